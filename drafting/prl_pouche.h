// Parallel-line pouches: the fill between the two lines that draw a wall or a similar band, as a
// SOLID or as a hatch. pouche_hatch hatches the quadrilateral between two sides through the
// host's HATCH over a temporary boundary; the wall engine draws its 2D pouches with it.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <string>

// Hatches the quadrilateral a1, a2, b2, b1 (UCS) with the pattern: scale 0 is the distance between
// the two sides, the angle is used when angle_given, else the first side's (the pattern then
// starts at a1). The hatch goes on the header's layer, colour and linetype. 1 with the hatch the
// last entity, the boundary gone and the hatch variables as before; else 0.
int pouche_hatch(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                 const char* pattern, double scale, double angle, int angle_given, const ent_header& props);
// The user-defined pattern: "U", or a name beginning "U," or "_U".
bool prl_user_pattern(const std::string& pattern);
// Asks for the pouche pattern: a name, "~" for the icon menu, "=" to take it from an existing
// hatch (then scale and angle too when the user says so: same_scale 1). 1, or 0 on cancel.
int prl_pattern_prompt(std::string& pattern, int* same_scale, double* scale, double* angle);
// Lets the user move the four corners, then puts b1 and b2 in filling order. 1, or 0 on cancel.
int prl_adjust_points(ads_point a1, ads_point a2, ads_point b1, ads_point b2);
// The command C:NRV_PLANX_PRL_POUCHE.
int cmd_prl_pouche();
