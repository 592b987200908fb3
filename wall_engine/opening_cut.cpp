/*
 * Forwards each cut through one program-wide function pointer that registration replaces.
 */
#include "wall_engine/opening_cut.h"

namespace {

int cut_nothing(cline_draw_state&, const wall_line&, const wall_intersection&, const cline&, ads_point, ads_point,
                int) {
    return 1;
}

// Never null, so opening_cut calls it unchecked; constant-initialized, so a registration made
// during static start-up is not overwritten.
opening_cut_fn registered = cut_nothing;

}  // namespace

void opening_cut_register(opening_cut_fn cut) { registered = cut ? cut : cut_nothing; }

int opening_cut(cline_draw_state& st, const wall_line& w, const wall_intersection& marker, const cline& c,
                ads_point a, ads_point b, int side) {
    return registered(st, w, marker, c, a, b, side);
}
