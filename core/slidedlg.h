// Slide dialogs: a slide show paged one slide at a time, and an icon menu of pages of six slides
// from which one is chosen by a double-click. Slide lists: STR1 the caption, STR2 the slide.
#pragma once

#include "core/nlist.h"

// 1 once the dialog has run, 0 when it cannot be shown.
int slide_show(const char* title, nlist* slides);
// The chosen node, or null.
nlist* icon_menu(const char* title, nlist* slides);
