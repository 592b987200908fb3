// C:NRV_PLANX_PAINT: paints with a selection, the host's COPY Multiple dropping a copy wherever
// the cursor moves, stroke after stroke.
#include "core/context.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/selset.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"

namespace {

int copy_at(const ads_point p) { return dr_send(ads_buildlist(RT3DPOINT, p, 0), "_.COPY"); }
// RETURN at COPY's next point ends it; the copies stay.
void end_copy() { host_cmd_texts({""}); }

enum class stroke_end { picked, finished };

// One stroke from the start point: a copy there and one at each new cursor position.
stroke_end stroke(const ads_point start) {
    // The prompt is printed by hand because ads_grread below shows none of its own.
    ads_printf("%s", "\nPick point to stop paint:");
    if (!copy_at(start)) return stroke_end::finished;
    // The place of the latest copy. A cursor report at the same coordinates is passed over, so a
    // resting cursor does not pile copies on one spot.
    ads_point last;
    ads_point_set(start, last);
    for (;;) {
        if (ads_usrbrk()) {
            end_copy();
            return stroke_end::finished;
        }
        resbuf rb;
        int type = 0;
        if (ads_grread(1, &type, &rb) != RTNORM) {
            end_copy();
            return stroke_end::finished;
        }
        // A cursor report carries its point in rb. The comparison is exact, so a shift in a single
        // coordinate is enough for another copy.
        if (type == 5) {
            const ads_real* p = rb.resval.rpoint;
            if (p[X] != last[X] || p[Y] != last[Y] || p[Z] != last[Z]) {
                if (!copy_at(p)) return stroke_end::finished;
                ads_point_set(p, last);
            }
        } else if (type == 3) {
            // COPY is left running here: paint() asks for the next start point and feeds it to the
            // same command.
            return stroke_end::picked;
        } else if (type == 2 && (rb.resval.rint == ' ' || rb.resval.rint == 13)) {
            end_copy();
            return stroke_end::finished;
        }
    }
}

void paint() {
    ads_name ss = {0, 0};
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, ss, 0, nullptr)) return;
    ads_point base = {0, 0, 0}, start = {0, 0, 0};
    if (prompt_point(1, nullptr, nullptr, "\nBase point: ", base, nullptr, nullptr, nullptr) &&
        prompt_point(1, nullptr, base, "\nStart point: ", start, nullptr, nullptr, nullptr)) {
        var_push_int("BLIPMODE", 0);
        var_push_int("ORTHOMODE", 0);
        // The empty string closes COPY's object selection. After the base point COPY waits for
        // second points, which copy_at supplies one by one.
        if (dr_send(ads_buildlist(RTSTR, "_.COPY", RTPICKS, ss, RTSTR, "", RTSTR, "_Multiple", RT3DPOINT, base, 0),
                    "_.COPY")) {
            for (;;) {
                // Both settings are pushed for the stroke alone and popped in reverse order, so
                // the start point prompt between strokes runs with the user's own object snaps.
                var_push_int("OSMODE", 0);
                var_push_int("LIMCHECK", 0);
                const stroke_end how = stroke(start);
                var_pop("LIMCHECK");
                var_pop("OSMODE");
                // No end_copy here: where a stroke finishes with COPY still taking points, it has
                // already ended it.
                if (how == stroke_end::finished) break;
                int none = 0;
                if (!prompt_point(0, nullptr, nullptr, "\nStart point: ", start, nullptr, &none, nullptr) || none) {
                    end_copy();
                    break;
                }
            }
        }
    }
    ss_free(ss);
}

}  // namespace

int cmd_paint() {
    cmd_entry(0x80);
    paint();
    cmd_exit();
    return RSRSLT;
}
