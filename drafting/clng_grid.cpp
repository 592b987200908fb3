// C:NRV_PLANX_CLNG_GRID: a reflected-ceiling grid of two user-defined hatches, one turned 90
// degrees from the other, with the spacings of the standards table "cgrids"; the grid lines pass
// through the snap base, set to the grid origin while hatching. The origin is the middle of two
// diagonal points or the point where a one-module alignment block is dragged; it can then be
// shifted by typed distances.
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/stdtbl.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"

#include <numbers>
#include <string>

namespace {

constexpr const char* align_block = "09c01x01";
// The grid angle is held in radians, and HATCH is given degrees.
constexpr double to_degrees = 180 / std::numbers::pi;

// State carried through one run of the command. The spacings of one grid are passed as the
// starting values for the next, while ss belongs to a single round and is cleared at its start and
// end.
struct grid {
    ads_point saved_base = {0, 0, 0};  // SNAPBASE at the start
    // The point the grid lines pass through; placing, hatching and repositioning all work from it.
    ads_point origin = {0, 0, 0};
    double angle = 0.0;  // UCS radians
    double x = 1.0, y = 1.0;
    ads_name ss = {0, 0};
};

void base_back(const grid& g) { setvar_point2d("SNAPBASE", g.saved_base); }

// Sends two single user-defined hatches because the spacings can differ. The lines at the grid
// angle are y apart and those turned 90 degrees are x apart: with x 2, y 4 and angle 0, horizontal
// lines lie 4 apart and vertical ones 2 apart. SNAPBASE is left at the grid origin, so the caller
// must follow with base_back.
int hatch_pair(const grid& g) {
    setvar_point2d("SNAPBASE", g.origin);
    var_push_real("THICKNESS", 0.0);
    const double deg = g.angle * to_degrees;
    const int ok = dr_send(ads_buildlist(RTSTR, "_.HATCH", RTSTR, "_U", RTREAL, deg, RTREAL, g.y, RTSTR, "_No",
                                         RTPICKS, g.ss, RTSTR, "", 0),
                           "_.HATCH") &&
                   dr_send(ads_buildlist(RTSTR, "_.HATCH", RTSTR, "_U", RTREAL, deg + 90, RTREAL, g.x, RTSTR, "_No",
                                         RTPICKS, g.ss, RTSTR, "", 0),
                           "_.HATCH");
    var_pop("THICKNESS");
    return ok;
}

// Asks for spacings and angle; 0 when either is cancelled. The spacings start from the present
// ones, the angle prompt from 0.
int spacings(grid& g) {
    ads_point v = {g.x, g.y, 0};
    if (!stdtbl_pick("^/cgrids", "cgrids", STDTBL_TWO, v)) return 0;
    g.x = v[0];
    g.y = v[1];
    return prompt_angle_default(0, nullptr, nullptr, "\nCeiling grid angle ", 0.0, -1, -1, &g.angle, nullptr,
                                nullptr);
}

// Inserts the alignment block scaled by the two spacings and turned to the grid angle. With a
// prompt and the drag flag the user places it; with a null prompt and flags 0 it goes back to
// g.origin after a shift.
int insert_align(grid& g, const char* prompt, int flags) {
    insert_rec ins;
    ent_use_current_props(ins.r.h, 1, 1, 1);
    ent_set_text(ins.r.block, align_block);
    ads_point_set(g.origin, ins.r.point);
    ins.r.xscale = g.x;
    ins.r.yscale = g.y;
    ins.r.zscale = 1.0;
    ins.r.rotation = ucs_angle_to_wcs(g.angle);
    ads_name e;
    const int rc = blk_insert(prompt, ins.r, flags, nullptr, e, nullptr);
    if (rc == 0 || rc == -3) return 0;
    // The insert is read back in UCS coordinates because g.origin must be the point where the
    // block ended up, which dragging may have changed.
    insert_rec placed;
    int found = 0;
    if (!ent_read_insert(e, placed.r, COORD_UCS, nullptr, &found) || !found) return 0;
    ads_point_set(placed.r.point, g.origin);
    return 1;
}

// Erases the newest entity, so it suits callers that have drawn nothing else since the one they
// want gone.
void delete_last() {
    ads_name e;
    if (dr_last(e)) ads_entdel(e);
}

// The "Reposition grid" loop: 1 when the user answers No, 0 on cancel or failure.
int clng_reposition(grid& g, int mode) {
    for (;;) {
        std::string answer;
        if (!prompt_kword_default(0, "Yes No", "\nReposition grid ", "N", answer, nullptr)) return 0;
        if (answer == "No") return 1;
        if (answer != "Yes") {
            report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
            return 0;
        }
        double dx = 0.0, dy = 0.0;
        if (!prompt_dist_default(0, nullptr, g.origin, "\nX distance to move grid ", 0.0, -1, -1, &dx, nullptr,
                                 nullptr) ||
            !prompt_dist_default(0, nullptr, g.origin, "\nY distance to move grid ", 0.0, -1, -1, &dy, nullptr,
                                 nullptr))
            return 0;
        // The shift runs along the UCS axes, not along a turned grid.
        g.origin[X] += dx;
        g.origin[Y] += dy;
        // In mode 1 this removes the alignment block. In mode 0 it removes the second hatch, and
        // the call below removes the first, before the pair is drawn anew at the shifted origin.
        delete_last();
        if (mode == 0) {
            delete_last();
            if (!hatch_pair(g)) return 0;
        } else if (!insert_align(g, nullptr, 0)) {
            return 0;
        }
    }
}

}  // namespace

int cmd_clng_grid() {
    cmd_entry(0);
    std::string name = align_block;
    if (blk_find("09", name, nullptr, 1, 1)) {
        dr_group_current(2027, "Ceiling grid");
        grid g;
        getvar_point2d("SNAPBASE", g.saved_base);
        // Pushed with its own present value, so the variable stack holds the user's base before
        // hatch_pair changes it.
        var_push_point2d("SNAPBASE", g.saved_base);
        var_push_int("ORTHOMODE", 0);
        for (bool more = true; more;) {
            ads_name_clear(g.ss);
            // Endpoint snap helps in picking the diagonal points; both branches pop it before they
            // place or hatch anything.
            var_push_int("OSMODE", 1);
            ads_point first = {0, 0, 0};
            std::string kw;
            int none = 0;
            if (!prompt_point(0, "Drag", nullptr, "\nDrag grid/center grid on two diagonal points <first point>: ",
                              first, &kw, &none, nullptr) ||
                none)
                break;
            int selected = 0;
            if (kw.empty()) {
                ads_point second;
                ads_point_set(first, second);
                if (!prompt_point(0, nullptr, first, "\nSecond diagonal point: ", second, nullptr, &none, nullptr))
                    break;
                var_pop("OSMODE");
                // An empty answer starts the round again. It is tested after the pop, so the
                // OSMODE pushes do not pile up.
                if (none) continue;
                if (!spacings(g)) break;
                none = 0;
                if (!ss_get(nullptr, nullptr, nullptr, nullptr, g.ss, 1, &none)) break;
                if (none) continue;
                selected = 1;
                // The origin is the middle of the diagonal: (0,0) and (10,8) give (5,4).
                g.origin[X] = (first[X] + second[X]) / 2;
                g.origin[Y] = (first[Y] + second[Y]) / 2;
                g.origin[Z] = 0.0;
                more = hatch_pair(g);
                // The base goes back before the user is prompted, and once more below, because
                // repositioning hatches again.
                base_back(g);
                more = more && clng_reposition(g, 0);
                base_back(g);
            } else {
                var_pop("OSMODE");
                if (!spacings(g)) break;
                var_push_int("DRAGMODE", 2);
                const int placed = insert_align(g, "Grid alignment point", BLKINS_DRAG_AT);
                var_pop("DRAGMODE");
                if (!placed) break;
                // In this branch the block alone is moved about; the hatches are drawn once its
                // place has been accepted.
                const int kept = clng_reposition(g, 1);
                base_back(g);
                // The block goes before the answer is tested, so a cancel removes it too, and it
                // cannot be picked among the objects to hatch.
                delete_last();
                if (!kept) break;
                none = 0;
                if (!ss_get(nullptr, nullptr, nullptr, nullptr, g.ss, 1, &none)) break;
                if (none) continue;
                selected = 1;
                more = hatch_pair(g);
                base_back(g);
            }
            // The host can hold only a limited number of selection sets open, so each round gives
            // its own back.
            if (selected) ss_free(g.ss);
            ads_name_clear(g.ss);
        }
    }
    cmd_exit();
    return RSRSLT;
}
