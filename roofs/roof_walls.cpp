/*
 * Sets wall heights from a picked plane. The plane is picked once in the current UCS, held in the
 * WCS, and brought into the UCS of each group of walls in turn, where every baseline is measured
 * straight up to it at both ends. The two heights go into the baseline's extended data and the
 * line is written back. The working UCS is restored after the last group.
 */
#include "roofs/roof_walls.h"

#include "app/pick.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "roofs/roof_mesh.h"
#include "roofs/roof_plane.h"

namespace {

constexpr const char* baseline_app = "_NRV_PLANX_BASELINE";
enum { TAG_START_HEIGHT = 13003, TAG_END_HEIGHT = 13004 };

// One baseline's heights up to the plane (current UCS, Z vertical).
void project(const ads_name e, const roof_quad& plane) {
    line_rec held;
    ent_line& line = held.r;
    int found = 0;
    if (!ent_read_line(e, line, COORD_UCS, baseline_app, &found) || !found || !line.xdata) return;
    const roof_pt s = {line.start[0], line.start[1], line.start[2]}, t = {line.end[0], line.end[1], line.end[2]};
    roof_pt at_s, at_t;
    // The second point, 2 units above the first, only makes the test line vertical. With a start
    // at z = 10 and the plane met at z = 130, the stored start height is 120.
    if (!line_plane_intersect(s, {s[0], s[1], s[2] + 2}, plane, at_s) ||
        !line_plane_intersect(t, {t[0], t[1], t[2] + 2}, plane, at_t)) {
        show_alert(roof_msg_no_intersection);
    } else if (at_s[2] < s[2] || at_t[2] < t[2]) {
        // A wall cannot rise downward: a plane below the baseline leaves it as it is.
        show_alert("The plane lies below the wall baseline.");
    } else {
        xtag_set_real(&line.xdata, TAG_START_HEIGHT, at_s[2] - s[2], baseline_app);
        xtag_set_real(&line.xdata, TAG_END_HEIGHT, at_t[2] - t[2], baseline_app);
        entmake_line(line, ENT_MODIFY, COORD_UCS);
    }
}

}  // namespace

int walls_project(nlist* groups) {
    std::string handle;
    int face = 0;
    roof_quad plane;
    if (!roof_pick_plane("\nSelect Roof, Wall, or 3D Face to project onto: ", handle, face, plane, ROOF_INTERIOR))
        return 0;
    // Each group changes the UCS, so the corners are kept in the WCS, which stays the same
    // throughout the loop.
    for (roof_pt& p : plane) pt_ucs_to_wcs(p.data(), p.data());
    ads_printf("%s", "\nProjecting walls...");
    for (nlist* g = groups; g; g = g->NEXT) {
        ucs_set_zaxis(g->POINT, 1);
        // Converted in a fresh copy: converting the shared plane itself would leave the next group
        // with corners in this group's UCS.
        roof_quad here = plane;
        for (roof_pt& p : here) pt_wcs_to_ucs(p.data(), p.data());
        int32_t n = 0;
        ss_length(g->ENAME, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            if (ads_ssname(g->ENAME, i, e) == RTNORM) project(e, here);
        }
    }
    work_ucs_restore();
    return 1;
}
