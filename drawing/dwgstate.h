// Drawing-state checks: the states a command refuses (paper space, perspective views, no
// suitable viewport) and measurements of the view and drawing many tools need.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// Refusals: 1 refuses (the LISP caller gets an empty result), 0 lets the command go on.
int no_paper_space(int alert);
int no_perspective(int alert);
// A suitable model-space viewport: mode 0 no perspective, -1 any view, else perspective. 1 to go on.
int viewport_check(int mode, const char* prompt, int alert);
// Into model space: 1, or 0 when it cannot be done.
int goto_mspace();

// The VIEWPORT entity with this id (group 69), read with the application's extended data; 1
// when found (the caller releases r.xdata).
int viewport_by_id(int id, ent_viewport& r, const char* app);

void ext_size(ads_point out);
void ext_center(ads_point out);
// dimscale, or the scale of the current model-space viewport of a layout, else 1.0. Gives 1.
int dwg_scale(double* out);
// The pick-box square around a point; every output may be null.
void pickbox_corners(const ads_point pt, ads_real* c1, ads_real* c2, double* half_diagonal);
// 1 when the segment a-b crosses a side or the diagonal p1-p3 of the outline.
int box_inters(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, const ads_point a,
               const ads_point b);
int is_plan_view();

// A counter on one command-line line; count is the caller's.
void progress_count(const char* label, long* count);
// The diagnostic stopwatch of the timer setting: mode 1 starts, any other reports.
void timer_report(int mode);
