// The re-cut of an opening standing in plain parallel LINEs when it changes, is removed or gets a
// new casing: the old cut is closed (erase, then meld) and a new one made (break). The door and
// window tools, the custom-opening tool and the style manager call these.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// Closes the cut of the old opening and, with a new record, cuts the lines for it. 1, or 0 after
// the alert of the step that failed.
int parl_opening_update(const ent_insert& old_opening, ent_insert* new_opening, int sills);
// The same with the opening's casing changing from the old extra width to the new one.
int parl_opening_casing_recut(const ent_insert& opening, double old_extra, double new_extra, int sills);
