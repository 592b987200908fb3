// C:NRV_PLANX_FLRDRAIN: a floor drain, the diagonals of a rectangle with a circle where they
// cross, trimmed inside the circle; it can be stretched to its place afterwards.
#include "core/context.h"
#include "core/defdb.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_props.h"
#include "drawing/blk.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Key under which defdb_real looks for the default diameter; the caller presets 6 before the
// lookup.
constexpr int drain_dia_tag = 1000;

void drain() {
    line_rec line;
    // The header filled here is used for both diagonals and, through &line.r.h, for the circle, so
    // the three objects share the same properties.
    dr_resolve(2015, "Floor drain", line.r.h);
    ads_point c1 = {0, 0, 0}, c2 = {0, 0, 0};
    if (!prompt_point(1, nullptr, nullptr, "\nFirst corner: ", c1, nullptr, nullptr, nullptr)) return;
    ads_point_set(c1, c2);
    if (!prompt_corner(1, nullptr, c1, "\nDiagonal corner: ", c2, nullptr, nullptr, nullptr)) return;
    const ads_point d1 = {c2[X], c1[Y], c1[Z]}, d2 = {c1[X], c2[Y], c1[Z]};
    ads_point centre;
    // The fourth argument 1 asks for a crossing within both segments. A rectangle without width or
    // height makes the diagonals coincide, so no crossing is found and nothing is drawn.
    if (ads_inters(c1, c2, d1, d2, 1, centre) != RTNORM) return;
    const double largest = std::max(std::fabs(c2[X] - c1[X]), std::fabs(c2[Y] - c1[Y]));
    double dia = 6;
    defdb_real(drain_dia_tag, &dia, 1);
    // A refused value stays in asked and does not reach dia, so the next prompt offers the same
    // default again.
    for (double asked = dia;;) {
        if (!prompt_dist_default(6, nullptr, nullptr, "\nDrain diameter ", dia, -1, -1, &asked, nullptr, nullptr))
            return;
        if (asked <= largest) {
            dia = asked;
            break;
        }
        show_alert("The diameter is too large to fit within\nthe specified area.");
    }
    ads_name first, second, circle;
    ads_point_set(c1, line.r.start);
    ads_point_set(c2, line.r.end);
    if (!entmake_line(line.r, ENT_MAKE, COORD_UCS) || !dr_last(first)) return;
    ads_point_set(d1, line.r.start);
    ads_point_set(d2, line.r.end);
    if (!entmake_line(line.r, ENT_MAKE, COORD_UCS) || !dr_last(second)) return;
    const double r = dia / 2;
    if (!dr_circle(centre, r, &line.r.h, circle)) return;
    var_push_int("BLIPMODE", 0);
    // With a running object snap, the points sent to TRIM and STRETCH could jump to nearby
    // geometry.
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    // The centre lies on both diagonals and inside the circle, so picking each line there makes
    // TRIM remove its inner part.
    const dr_pick at_first{{first[0], first[1]}, {centre[X], centre[Y], centre[Z]}};
    const dr_pick at_second{{second[0], second[1]}, {centre[X], centre[Y], centre[Z]}};
    if (!dr_trim(circle, {at_first, at_second})) return;
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", "\nMove drain? ", "Y", answer, nullptr) || answer != "Yes") return;
    ads_printf("%s", "\nDrain location: ");
    // The crossing window is the square around the circle. It takes in the circle and the trimmed
    // ends of the lines, so these move while line ends outside the window stay at their corners.
    const ads_point hi = {centre[X] + r, centre[Y] + r, centre[Z]};
    const ads_point lo = {centre[X] - r, centre[Y] - r, centre[Z]};
    if (!dr_send(ads_buildlist(RTSTR, "_.STRETCH", RTSTR, "_Crossing", RT3DPOINT, hi, RT3DPOINT, lo, RTSTR, "",
                               RT3DPOINT, centre, 0),
                 "_.STRETCH"))
        return;
    // STRETCH has its base point, the centre, and still needs the second point, which the user
    // gives here.
    cmd_pause("_.STRETCH");
}

}  // namespace

int cmd_flrdrain() {
    if (no_perspective(1)) return RSRSLT;
    cmd_entry(0);
    if (!is_plan_view()) show_alert("Must be in plan view to create floor drain.");
    else drain();
    cmd_exit();
    return RSRSLT;
}
