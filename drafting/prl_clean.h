// Joints between two bands of parallel lines: a corner (L), a band stopping at another (T), a
// crossing (X). A picked set is parted into its two bands, each ordered from a reference point,
// and the lines are then cut back, lengthened or broken open two at a time. Wall lines keep their baseline's list of wall entities up to date.
#pragma once

#include "ads.h"

enum { PRL_CLEAN_NONE = 0, PRL_CLEAN_L = 100, PRL_CLEAN_T = 101, PRL_CLEAN_X = 102 };

// A selection ready to clean: the two bands, the reference point and (T) the T line's angle.
// type 0 is told by the pick. 1, or 0 when the command is to end.
int prl_clean_select(ads_name set1, ads_name set2, ads_point p, int* type, double* t_angle);
// Moves the lines not parallel to the set's first line into set2. 1, 0 on failure, -1 when the
// lines are not in one plane.
int prl_clean_split(ads_name set, ads_name set2, ads_point extrusion);
// The set's lines in order across them: from the farthest on the far side of the first line,
// seen from p, to the farthest on p's side. 1, or 0 when a line does not cross the sort line.
int prl_clean_sort(ads_name set, const ads_point p);
// Trims or extends the line to the reference line: the end on the far side from p when the line
// crosses it, else the end nearer to it. 1 or 0.
int prl_trim_to(const ads_name reference, const ads_name line, const ads_point p);
// Takes out the part of the line between the two cutters; only ever shortens it. 1 or 0.
int prl_break_between(const ads_name cutter1, const ads_name cutter2, const ads_name line);

int prl_clean_l(const ads_name set1, const ads_name set2, const ads_point p);
int prl_clean_t(const ads_name set1, const ads_name set2, const ads_point p, double t_angle);
int prl_clean_x(const ads_name set1, const ads_name set2);

int cmd_prl_lclean();
int cmd_prl_tclean();
int cmd_prl_xclean();
int cmd_prl_clean();
