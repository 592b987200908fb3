// The actions of the window command's menu, each on the record hung. Each adds to
// walls_set the baselines of the walls it changed; the command regenerates them once at its end.
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_work.h"

// The record ready for adding: its mode, the running defaults and the size boxes from them.
void window_add_start(window_work& work);
// The running defaults and the styles written back after adding (imported: a style was imported
// from its file meanwhile).
void window_add_end(window_work& work, int imported);

// Windows of the current style, their sizes from win_add, placed until the dialog is cancelled.
void window_add(const ads_name walls_set);
// Windows of a predefined window file: the named one once, or one chosen in the predefined
// dialog again and again.
void window_predefined(const ads_name walls_set, const char* name);
// Selected windows changed through win_mod.
void window_modify(const ads_name walls_set);
// Selected windows rebuilt with their own values and the current styles and display settings.
void window_update_set(const ads_name walls_set);
void window_remove(const ads_name walls_set);
// The window styles (the style dialog).
void window_styles(const ads_name walls_set);
// Debug: the generated blocks of every loaded style.
void window_spy_blocks();
