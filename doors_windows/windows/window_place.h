// Placing windows: the loop that asks for locations (or reads the LISP placement groups) and puts
// one window at each, the reuse of the blocks generated for a style, and the writers of a window
// in a wall (its marker on the baseline and its insert, linked both ways) and between two plain
// parallel LINEs (the cut in the lines and the insert).
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_work.h"
#include "drawing/ent.h"

#include <string>

// Places windows of the record's current style and size until the user ends (or the placement
// groups are used up); the baselines of the walls that received one join walls_set. 1 done,
// 0 a window could not be placed (the ones before it stay), -3 the window block could not be built.
int window_place_loop(window_work& work, const ads_name walls_set);

// A block generated for the style at this size and the current display settings: 1 with its name
// and the frame width it was built with; 0 when there is none (an entry whose block left the
// drawing is dropped from the style's list).
int window_block_find(const char* style, double height, double width, double spring, std::string& block_out,
                      double* frame_width_out);

// The block for the record's style and size now: found, or built from the style (whose values the
// record then takes; a shape other than 0 replaces the style's top shape). 1, 0 when the style is
// not loaded, -3 after the message when it cannot be built. frame_overall is set either way.
int window_block_get(window_work& work, std::string& block, int shape);

// The marker of the window on the baseline (a LINE record in UCS points): made as an entity and
// read back into marker_out (its _NRV_PLANX_BASELINE data with it; the caller releases it). With
// near_given the window goes at the record's offset from the base point's foot (base_foot_out)
// towards the near point; near_pt becomes the foot of the near point. 1, 0 after the message, or
// -1 (nothing made) when the window does not fit the wall there, after the message saying why.
int window_marker_write(const ent_line& baseline, ent_insert& marker_out, int near_given, ads_point near_pt,
                        const ads_point base, ads_point base_foot_out, window_work& work);
// One window in the wall of the baseline: the marker, then the insert of the block, linked both
// ways. Points in the current UCS. 1, or 0 (or -1, the window not fitting the wall) with nothing
// left behind.
int window_insert_write(const char* block, window_work& work, const ads_point base, const ads_point near_pt,
                        int near_given, const ads_name baseline);

// The window's position between the first and the second LINE (UCS points): placed on the first
// line as a marker would be, the lines cut around it, then moved half way across to the second
// line; line_distance of the record is set. 1 or 0.
int window_parl_cut(const ent_line& first, const ent_line& second, ads_point position_out, int near_given,
                    ads_point near_pt, const ads_point base, ads_point base_foot_out, window_work& work);
// One window between two parallel LINEs: the cut and the insert. 1 or 0.
int window_insert_write_parl(const char* block, window_work& work, const ads_point base, const ads_point near_pt,
                             int near_given, const ads_name first, const ads_name second);
