// Windows already in the drawing: one picked to copy from, the working record loaded from a
// selection (values that differ marked *VARIES*), the record applied to every selected window,
// windows removed, the windows of changed styles rebuilt, and the rule that keeps a window's
// height and spring possible for its top shape. All work on the record hung.
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_work.h"
#include "opening_model/opening_read.h"

// Modes of window_select_match: the prompt it shows.
enum { WINDOW_MATCH_STYLE = 104, WINDOW_MATCH_ALL = 110, WINDOW_MATCH_PREDEFINED = 200 };

// Asks for a window until one is picked (1, its values read) or the user ends (0); other inserts
// are refused with a message naming kind_name.
int window_select_match(opening_values& picked, int mode, const char* kind_name);
// Loads the record from the windows of the selection: the first one's values, a *VARIES* mark
// for each value a later one differs in.
void window_collect_values(const ads_name selection);
// Applies the record to every window of the selection (keep_shape: each keeps its own top
// shape); baselines of walls to regenerate join walls_set, casings to rebuild the record's
// recase_set. count: the windows changed. 1, or 0 at the first window that could not be changed.
int window_modify_set(const ads_name selection, long* count, const ads_name walls_set, int keep_shape);
// Erases the windows of the selection with their markers and casings; walls they stood in join
// walls_set, cuts in parallel lines are closed. 1 or 0.
int window_remove_set(const ads_name selection, const ads_name walls_set);
// Rebuilds the windows of every style marked changed; count: the windows rebuilt. 1 or 0.
int window_styles_update(long* count, const ads_name walls_set);
// Raises the height or changes the spring where the top shape needs it (with alerts when report
// is set). 1 nothing changed, 0 a value was adjusted.
int window_size_adjust(window_work& work, int report);

// The record's size values into the edit boxes of the size dialogs, and back.
void window_sizes_to_boxes(window_work& work);
void window_sizes_from_boxes(window_work& work);
