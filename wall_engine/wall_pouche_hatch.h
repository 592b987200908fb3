// The hatch of a 2D pouche between two parallel sides comes from the drafting tools (their
// pouche_hatch), which register it when the program starts; until then no hatch is made.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// The quadrilateral between the first side a1-a2 and the second side b1-b2 hatched with the
// pattern (scale 0: the distance between the sides; the angle used when angle_given, else the
// first side's), on the header's layer, colour and linetype. 1 with the hatch the last entity.
using pouche_hatch_fn = int (*)(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                                const char* pattern, double scale, double angle, int angle_given,
                                const ent_header& props);

void wall_pouche_hatch_register(pouche_hatch_fn hatch);
// The registered hatch; 0 without one.
int wall_pouche_hatch(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                      const char* pattern, double scale, double angle, int angle_given, const ent_header& props);
