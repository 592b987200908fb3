// C:NRV_PLANX_ROOFLINE: roof edges at the slope of a rise over a run. Four trial lines show the
// directions the slope allows; the one picked sets the snap angle, and ortho then holds the edge
// along the slope (or across it) while its end is given.
#include "app/pick.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_props.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Turns a rise and run into an angle and draws edges at it until a start point or an edge is not
// given. roof_edge makes the trial lines, waits for one to be picked and draws the final edge. It
// reuses the line_rec that cmd_roofline filled with the roof line properties, overwriting only its
// end points. The variables it pushes are popped again before it returns.
constexpr double pi = std::numbers::pi;

bool same(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }

// One roof edge from the start; 1 for the next, 0 to end the command.
int roof_edge(line_rec& line, double slope, double length, const ads_point start) {
    // Rise 6 and run 12 give about 26.57, 153.43, -26.57 and 206.57 degrees: up and down the
    // slope, to the right and to the left.
    const std::array<double, 4> angles = {slope, pi - slope, -slope, pi + slope};
    std::array<std::array<int64_t, 2>, 4> trial{};
    int made = 0;
    // Erases the trial lines made so far except the one at index keep; -1 spares none. Counting
    // with made covers a failure partway through the four.
    auto drop_trials = [&](int keep) {
        for (int i = 0; i < made; ++i)
            if (i != keep) {
                const ads_name n = {trial[i][0], trial[i][1]};
                ads_entdel(n);
            }
    };
    for (double a : angles) {
        ads_point_set(start, line.r.start);
        ads_polar(start, a, length, line.r.end);
        ads_name e;
        if (!entmake_line(line.r, ENT_MAKE, COORD_UCS) || !dr_last(e)) {
            drop_trials(-1);
            return 0;
        }
        trial[made++] = {e[0], e[1]};
    }
    int chosen = -1;
    ads_name picked;
    while (chosen < 0) {
        ads_point at;
        if (!pick_entity(nullptr, "\nSelect the desired line: ", picked, at, "LINE", nullptr, 0, nullptr)) {
            drop_trials(-1);
            return 0;
        }
        for (int i = 0; i < 4; ++i) {
            const ads_name n = {trial[i][0], trial[i][1]};
            if (same(n, picked)) chosen = i;
        }
        if (chosen < 0) ads_printf("%s", "\nOne of the lines drawn by this function must be selected.");
    }
    // The picked line stays visible as a guide until the end point is answered.
    drop_trials(chosen);
    line_rec shown;
    int found = 0;
    // The end is read from the picked entity, because line.r still holds the last trial line.
    if (!ent_read_line(picked, shown.r, COORD_UCS, nullptr, &found) || !found) return 0;
    var_push_real("SNAPANG", ads_angle(start, shown.r.end));
    var_push_int("ORTHOMODE", 1);
    // An object snap takes precedence over ortho and could pull the end off the slope.
    var_push_int("OSMODE", 0);
    ads_point end;
    ads_point_set(shown.r.end, end);
    const int answered = prompt_point(1, nullptr, start, "\nEndpoint of roofline: ", end, nullptr, nullptr, nullptr);
    var_pop("OSMODE");
    var_pop("ORTHOMODE");
    // The guide goes whether or not an end was given. Without one, drawn stays 0 and the command
    // ends.
    ads_entdel(picked);
    int drawn = 0;
    if (answered) {
        ads_point_set(start, line.r.start);
        ads_point_set(end, line.r.end);
        drawn = entmake_line(line.r, ENT_MAKE, COORD_UCS);
    }
    var_pop("SNAPANG");
    return drawn;
}

}  // namespace

int cmd_roofline() {
    // Checked before cmd_entry, so this return needs no matching cmd_exit.
    if (no_perspective(1)) return RSRSLT;
    cmd_entry(0);
    line_rec line;
    dr_resolve(2017, "Roof lines", line.r.h);
    double rise = 6, run = 12, length = 48;
    defdb_real(1004, &rise, 0);
    defdb_real(1005, &run, 0);
    defdb_real(1006, &length, 1);
    if (prompt_dist_default(6, nullptr, nullptr, "\nRoof rise ", rise, -1, -1, &rise, nullptr, nullptr) &&
        prompt_dist_default(6, nullptr, nullptr, "\nRoof run ", run, -1, -1, &run, nullptr, nullptr)) {
        // Only the ratio counts, so 3 over 6 gives the same angle as 6 over 12.
        const double slope = std::atan2(rise, run);
        for (;;) {
            ads_point start = {0, 0, 0};
            int none = 0;
            if (!prompt_point(0, nullptr, nullptr, "\nStart point: ", start, nullptr, &none, nullptr) || none) break;
            if (!roof_edge(line, slope, length, start)) break;
        }
    }
    cmd_exit();
    return RSRSLT;
}
