// C:NRV_PLANX_ISNAP_INT and C:NRV_PLANX_ISNAP_MID: the intersection of two lines taken as
// infinite, or the middle between two points, handed to the host command waiting for a point.
#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drawing/ent_read.h"
#include "drawing/geo.h"
#include "drawing/owned_rec.h"

#include <cmath>

namespace {

// Typed at another command's point prompt: the point answers that prompt.
void hand_over(const ads_point p) {
    var_push_int("OSMODE", 0);
    dr_send(ads_buildlist(RT3DPOINT, p, 0), "point");
    var_pop("OSMODE");
}

int pick_line(const char* prompt, line_rec& l) {
    ads_name e;
    ads_point at;
    int found = 0;
    return pick_entity(nullptr, prompt, e, at, "LINE", nullptr, 0, nullptr) &&
           ent_read_line(e, l.r, COORD_UCS, nullptr, &found) && found;
}

void isnap_int() {
    ads_point last = {0, 0, 0};
    getvar_point("LASTPOINT", last);
    line_rec a, b;
    if (!pick_line("\nSelect first line: ", a) || !pick_line("\nSelect second line: ", b)) return;
    ads_point p;
    if (ads_inters(a.r.start, a.r.end, b.r.start, b.r.end, 0, p) != RTNORM) {
        ads_printf("%s", "\nLines do not ever intersect.");
        if (ads_getpoint(last, "\nPoint: ", p) != RTNORM) return;
    }
    hand_over(p);
}

void isnap_mid() {
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    if (!prompt_point(1, nullptr, nullptr, "\nFirst point: ", a, nullptr, nullptr, nullptr) ||
        !prompt_point(1, nullptr, a, "\nSecond point: ", b, nullptr, nullptr, nullptr))
        return;
    // Half the distance in plan: the 3D distance would overshoot the middle of points at two
    // elevations. The point keeps the first one's elevation.
    ads_point p;
    ads_polar(a, ads_angle(a, b), geo_plan_dist(a, b) / 2, p);
    p[Z] = a[Z];
    hand_over(p);
}

}  // namespace

int cmd_isnap_int() {
    cmd_entry(0x83);
    isnap_int();
    cmd_exit();
    return RSRSLT;
}

int cmd_isnap_mid() {
    cmd_entry(0x83);
    isnap_mid();
    cmd_exit();
    return RSRSLT;
}
