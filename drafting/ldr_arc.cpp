// C:NRV_PLANX_LDR_ARC: a leader bent as two arcs meeting tangentially, drawn with the host's ARC
// and joined into one polyline; the arrow points along the first arc, the text goes at the end.
#include "core/context.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/ldr_leader.h"
#include "drawing/al_current.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"

#include <algorithm>
#include <cmath>

namespace {

// Sends the request; a refusal is reported under the command's name.
int send(resbuf* request, const char* name) {
    rb_owner req(request);
    if (host_cmd(req.get()) == RTNORM) return 1;
    report_u_error(msg_code::command_failed, name, 0);
    return 0;
}

int last_entity(ads_name out) { return ads_entlast(out) == RTNORM ? 1 : 0; }

// Where a chord of length a, laid from `start` along the first arc, meets the arc again. Arcs run
// counter-clockwise from their start angle, so the chord turns to opposite sides from the arc's
// two end points. An arrow longer than the diameter is laid along the diameter.
void chord_end(const ent_arc& arc, const ads_point start, double a, ads_point p) {
    const double r = arc.radius;
    const double c = std::clamp((2 * r * r - a * a) / (2 * r * r), -1.0, 1.0);
    const double theta = std::acos(c);
    const double phi = ads_angle(arc.center, start);
    const bool at_start = angles_equal_shown(phi, wcs_angle_to_ucs(arc.start_angle), 0, 6) != 0;
    ads_polar(arc.center, at_start ? phi + theta : phi - theta, r, p);
}

}  // namespace

int ldr_arc_draw(const ads_point start, ent_line& probe, ent_arc& first, ads_name first_arc, ads_name second_arc) {
    var_push_real("THICKNESS", 0.0);
    var_push_int("OSMODE", 0);
    if (!send(ads_buildlist(RTSTR, "_.ARC", RT3DPOINT, start, 0), "_.ARC")) return 0;
    // The user's picks snap as they are set to.
    var_pop("OSMODE");
    ads_printf("%s", "\nSecond point: ");
    if (!cmd_pause("_.ARC")) return 0;
    ads_printf("%s", "\nThird point: ");
    if (!cmd_pause("_.ARC")) return 0;
    int found = 0;
    if (!last_entity(first_arc) || !ent_read_arc(first_arc, first, COORD_UCS, nullptr, &found) || !found) return 0;
    ads_printf("%s", "\nLast point: ");
    if (!send(ads_buildlist(RTSTR, "_.ARC", RTSTR, "", 0), "_.ARC") || !cmd_pause("_.ARC")) return 0;
    if (!last_entity(second_arc)) return 0;
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    const int drawn = send(ads_buildlist(RTSTR, "_.LINE", RTSTR, "", RTREAL, 0.001, RTSTR, "", 0), "_.LINE");
    var_pop("THICKNESS");
    var_pop("LIMCHECK");
    var_pop("OSMODE");
    if (!drawn) return 0;
    ads_name line;
    found = 0;
    if (!last_entity(line) || !ent_read_line(line, probe, COORD_UCS, nullptr, &found) || !found) return 0;
    ads_entdel(line);
    return 1;
}

int cmd_ldr_arc() {
    cmd_entry(0);
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
    var_push_int("ORTHOMODE", 0);
    leader_work w;
    work_scope hang(w);
    getvar_real("ELEVATION", &w.elevation);
    if (leader_begin(w)) {
        for (;;) {
            ads_point start = {0, 0, 0};
            int none = 0;
            if (!prompt_point(0, nullptr, nullptr, "\nLeader start: ", start, nullptr, &none, nullptr) || none) break;
            al_put_current(w.layer.c_str(), w.ltype.c_str(), w.color);
            line_rec probe;
            owned_rec<ent_arc, ent_init_arc> first;
            ads_name arc1, arc2;
            const int drawn = ldr_arc_draw(start, probe.r, first.r, arc1, arc2);
            al_pop_current();
            if (!drawn) break;
            if (!send(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, arc1, RTSTR, "_Yes", RTSTR, "_Join", RTENAME, arc2,
                                    RTSTR, "", RTSTR, "", 0),
                      "_.PEDIT"))
                break;
            const double a = arrow_size();
            ads_point aim;
            chord_end(first.r, start, a, aim);
            const int rc = dr_insert(w.ins.r, w.arrow.c_str(), start, a, ads_angle(start, aim), nullptr, 0, nullptr,
                                         nullptr);
            if (rc == 0 || rc == -3) break;
            if (!leader_text(w, probe.r.end, probe.r.start[X] <= probe.r.end[X])) break;
        }
    }
    cmd_exit();
    return RSRSLT;
}
