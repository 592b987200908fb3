// C:NRV_PLANX_LDR_LINE: a leader of straight segments with an arrow at its start along the first
// segment and lines of text at its end.
#include "core/context.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/ldr_leader.h"
#include "drawing/entmake.h"

int cmd_ldr_line() {
    cmd_entry(0);
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
    leader_work w;
    work_scope hang(w);
    getvar_real("ELEVATION", &w.elevation);
    bool go = leader_begin(w) != 0;
    while (go) {
        ads_point start = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nLeader start: ", start, nullptr, &none, nullptr) || none) break;
        ads_point first_end = {0, 0, 0}, last_start = {0, 0, 0}, last_end = {0, 0, 0};
        ads_point prev;
        ads_point_set(start, prev);
        int segments = 0;
        for (;;) {
            ads_point to;
            ads_point_set(prev, to);
            none = 0;
            if (!prompt_point(0, nullptr, prev, "\nTo point: ", to, nullptr, &none, nullptr)) {
                go = false;
                break;
            }
            if (none) break;
            ent_line& l = w.line.r;
            ads_point_set(prev, l.start);
            ads_point_set(to, l.end);
            if (!entmake_line(l, ENT_MAKE, COORD_UCS)) {
                go = false;
                break;
            }
            if (segments++ == 0) ads_point_set(to, first_end);
            ads_point_set(prev, last_start);
            ads_point_set(to, last_end);
            ads_point_set(to, prev);
        }
        if (!go || segments == 0) break;
        const double a = arrow_size();
        const int rc = dr_insert(w.ins.r, w.arrow.c_str(), start, a, ads_angle(start, first_end), nullptr, 0, nullptr,
                                     nullptr);
        if (rc == 0 || rc == -3) break;
        if (!leader_text(w, last_end, last_end[X] > last_start[X])) break;
    }
    cmd_exit();
    return RSRSLT;
}
