// C:NRV_PLANX_LDR_LINE: a leader made of straight segments; the arrow at the first point follows
// the first segment, the text goes at the last point.
#include "core/context.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/ldr_leader.h"

int cmd_ldr_line() {
    cmd_entry(0);
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
    leader_work w;
    work_scope hang(w);
    getvar_real("ELEVATION", &w.elevation);
    if (leader_begin(w)) {
        for (;;) {
            leader_path path;
            if (leader_segments(w.line.r, path) != leader_result::drawn) break;
            const int rc = dr_insert(w.ins.r, w.arrow.c_str(), path.start, arrow_size(),
                                     ads_angle(path.start, path.first_end), nullptr, 0, nullptr, nullptr);
            if (rc == 0 || rc == -3) break;
            if (!leader_text(w, path.last_end, path.last_end[X] > path.last_start[X])) break;
        }
    }
    cmd_exit();
    return RSRSLT;
}
