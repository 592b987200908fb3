/*
 * Passes hatch requests on through a single function pointer; a later registration replaces the
 * earlier one, and with none the result is 0.
 */
#include "wall_engine/wall_pouche_hatch.h"

namespace {

pouche_hatch_fn registered = nullptr;

}  // namespace

void wall_pouche_hatch_register(pouche_hatch_fn hatch) { registered = hatch; }

int wall_pouche_hatch(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                      const char* pattern, double scale, double angle, int angle_given, const ent_header& props) {
    return registered ? registered(a1, a2, b1, b2, pattern, scale, angle, angle_given, props) : 0;
}
