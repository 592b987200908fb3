// Where a door, window or custom opening goes: the interactive location (a pick near a wall, a
// base point and an offset, or two parallel LINEs) and one placement group of a LISP argument
// list. Shared by the window, door and custom-opening tools.
#pragma once

#include "ads.h"

// Asks for a location until one is given (1) or the user ends (0). offset_mode is the tool's
// offset toggle; offset is the along-wall offset (the Basepoint option asks it again); count is
// the number of openings placed so far (Undo is offered when it is not 0 and lowers it);
// kind_name names the opening in messages ("Window", "Door", "Opening"); array_flag, when not
// null, offers Array and is set to 1 when it was chosen. On 1: wall_out is the wall baseline
// (is_wall 1) or the first picked LINE (is_wall 0, second_out the opposite LINE), near_out is
// snapped to what was picked, near_given 1 when the opening goes at the offset from base_out.
int opening_pick_location(int offset_mode, ads_point base_out, double* offset, ads_point near_out,
                          int* near_given, ads_name wall_out, ads_name second_out, int* count,
                          int* is_wall, const char* kind_name, int* array_flag);
// Reads the group at *cursor (an entity name of a wall, a base point, a point near the wall and
// a real offset) and moves *cursor past it. 0, cursor unmoved, when the group has another shape;
// 0 with "\nPLANX_API_ERROR: Invalid wall entity passed!" when the entity is not a wall; 0 when
// the wall's layer is locked. LISP placement never goes between parallel lines.
int opening_api_location(ads_point base_out, ads_point near_out, int* near_given, ads_name wall_out,
                         int* is_wall, double* offset, const resbuf** cursor);
// 1 when the entity, or the second line when one is given (not null), lies on a locked layer,
// after an alert naming the layer; else 0.
int opening_check_locked(const ads_name entity, const ads_name second);
