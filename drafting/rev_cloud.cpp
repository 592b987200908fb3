// C:NRV_PLANX_REVCLOUD: a revision cloud, a closed polyline through the user's points whose every
// segment is then bent into an arc; drawn clockwise the arcs bulge outward.
#include "core/context.h"
#include "core/hostcmd.h"
#include "core/hostcall.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

namespace {

// Keeps the host's PLINE command open and feeds it a point after each prompt, then closes it and
// rewrites the vertices of the result. While PLINE is open, a prompt left without a point goes
// through drop, which ends the command before anything is erased. bend runs only after _Close,
// when the polyline is complete in the drawing.
constexpr double cloud_bulge = -0.5;

int send_point(const ads_point p) { return dr_send(ads_buildlist(RT3DPOINT, p, 0), "_.PLINE"); }

// Every vertex of the new polyline bent by the cloud's bulge.
void bend(const ads_name pline) {
    owned_rec<ent_polyline, ent_init_polyline> pl;
    int found = 0;
    if (!ent_read_polyline(pline, pl.r, COORD_STORED, nullptr, &found) || !found) {
        report_u_error(msg_code::entnext_failed, nullptr, 0);
        return;
    }
    ads_name e;
    ads_name_set(pline, e);
    for (;;) {
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) {
            report_u_error(msg_code::entnext_failed, nullptr, 0);
            return;
        }
        ads_name_set(next, e);
        owned_rec<ent_vertex, ent_init_vertex> v;
        found = 0;
        if (!ent_read_vertex(e, v.r, COORD_STORED, nullptr, &found, pl.r.extrusion)) {
            report_u_error(msg_code::entnext_failed, nullptr, 0);
            return;
        }
        // The vertices follow the polyline's header entity, and the first entity that is not a
        // vertex marks their end.
        if (!found) break;
        // A bulge is the tangent of a quarter of the arc's angle, negative for clockwise: -0.5
        // gives about 106 degrees.
        v.r.bulge = cloud_bulge;
        if (!entmake_vertex(v.r, ENT_MODIFY, COORD_STORED, pl.r.extrusion)) {
            report_u_error(msg_code::entnext_failed, nullptr, 0);
            return;
        }
    }
    // Changed vertices show on the screen only once the whole polyline is regenerated.
    ads_entupd(pline);
}

void revcloud() {
    ads_printf("%s", "\nCreate the cloud in a clockwise direction.");
    ads_point p = {0, 0, 0};
    if (!prompt_point(1, nullptr, nullptr, "\nStart point: ", p, nullptr, nullptr, nullptr)) return;
    // The newest entity before the cloud. drop compares against it, so that an older entity is not
    // erased when PLINE left nothing behind.
    ads_name before = {0, 0};
    dr_last(before);
    var_push_real("THICKNESS", 0.0);
    var_push_int("OSMODE", 0);
    const int started = dr_send(
        ads_buildlist(RTSTR, "_.PLINE", RT3DPOINT, p, RTSTR, "_Width", RTREAL, 0.0, RTSTR, "", 0), "_.PLINE");
    var_pop("OSMODE");
    if (!started) return;
    // A cancel ends PLINE and takes away what it had drawn.
    auto drop = [&] {
        host_command_cancel();
        ads_name last;
        if (dr_last(last) && (last[0] != before[0] || last[1] != before[1])) ads_entdel(last);
    };
    if (!prompt_point(1, nullptr, p, "\nTo point: ", p, nullptr, nullptr, nullptr)) return drop();
    if (!send_point(p)) return;
    // This point is sent by the first pass of the loop. RETURN is therefore offered only after
    // three points, enough for a closed outline with an area.
    if (!prompt_point(1, nullptr, p, "\nTo point: ", p, nullptr, nullptr, nullptr)) return drop();
    for (;;) {
        // Running object snaps could shift the point on its way to PLINE. They are off only for
        // the sending, so the user still has them at the next prompt.
        var_push_int("OSMODE", 0);
        const int sent = send_point(p);
        var_pop("OSMODE");
        if (!sent) return;
        int none = 0;
        if (!prompt_point(0, nullptr, p, "\nTo point or RETURN to close: ", p, nullptr, &none, nullptr))
            return drop();
        if (none) break;
    }
    if (!dr_send(ads_buildlist(RTSTR, "_Close", 0), "_.PLINE")) return;
    ads_name pline;
    if (dr_last(pline)) bend(pline);
}

}  // namespace

int cmd_revcloud() {
    cmd_entry(0);
    dr_group_current(2016, "Revision cloud");
    revcloud();
    cmd_exit();
    return RSRSLT;
}
