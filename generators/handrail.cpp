/*
 * Draws wall handrails from two picked points and three sizes. cmd_handrails defines the two
 * blocks and prepares the insert record once, then loops: it asks for points and sizes, keeps
 * accepted sizes as defaults for the next rail, and has handrail_place insert the pieces. RETURN
 * at the first point ends the loop, as does a cancelled prompt or a failed insert.
 */
#include "generators/handrail.h"

#include "core/context.h"
#include "core/defdb.h"
#include "core/prompt.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drawing/style_guard.h"

#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

struct rail_values {
    double depth = 1, max_depth = 1, dia = 1, min_dia = 1, max_dia = 1, height = 1, min_height = 1, max_height = 1;
};

void read_values(rail_values& v) {
    // The order fixes which id fills which value: 1014 goes to depth, 1015 to max_depth, and so on
    // to 1021 for max_height.
    double* out[] = {&v.depth, &v.max_depth, &v.dia, &v.min_dia, &v.max_dia, &v.height, &v.min_height, &v.max_height};
    for (int i = 0; i < 8; ++i) defdb_real(1014 + i, out[i], 1);
}

// The second point of a rail at the first point's elevation; RETURN asks again. 0 on cancel.
int second_point(const ads_point p1, ads_point p2) {
    ads_point_set(p1, p2);
    for (;;) {
        int none = 0;
        if (!prompt_point(0, nullptr, p1, "\nSecond point of rail: ", p2, nullptr, &none, nullptr)) return 0;
        if (none) continue;
        p2[2] = p1[2];
        return 1;
    }
}

void raised(const ads_point p, double h, ads_point out) {
    ads_point_set(p, out);
    // Without draw_3d the points stay at the picked elevation; the height still reaches
    // swap_insert through &h.
    if (settings().draw_3d) out[2] += h;
}

}  // namespace

int handrail_place(const ads_point p1, const ads_point p2, double d, double p, double h, ads_name ss,
                   const block_item& straight, const block_item& corner, ent_insert& rec) {
    // The rail stands to the left of the direction from p1 to p2, so the order of the picks
    // chooses the side. With picks at (0,0) and (36,0), d 1.5 and p 3, m is (0,3), k is (36,3) and
    // nn is (2.25,3).
    const double a = ads_angle(p1, p2);
    const double n = a + pi / 2;
    const double run = ads_distance(p1, p2);
    ads_point m, nn, k;
    ads_polar(p1, n, p, m);
    ads_polar(m, a, 1.5 * d, nn);
    ads_polar(m, a, run, k);
    ads_point P1, P2, M, N, K;
    raised(p1, h, P1);
    raised(p2, h, P2);
    raised(m, h, M);
    raised(nn, h, N);
    raised(k, h, K);
    // A bend takes 1.5 diameters of each leg it joins. In the same example the legs to the wall
    // are 3 - 2.25 = 0.75 long and the rail between the bends is 36 - 4.5 = 31.5.
    const double m1 = p - 1.5 * d;
    const double m2 = run - 3 * d;
    return swap_insert(rec, straight, P1, m1, d, d, a + pi / 2, &h, ss) &&
           swap_insert(rec, straight, P2, m1, d, d, a + pi / 2, &h, ss) &&
           swap_insert(rec, straight, N, m2, d, d, a, &h, ss) &&
           swap_insert(rec, corner, M, -d, -d, d, a - pi / 2, &h, ss) &&
           swap_insert(rec, corner, K, -d, d, d, a - pi / 2, &h, ss);
}

int cmd_handrails() {
    cmd_entry(CMD_XDATA);
    block_item straight{"", "^/15/15ptrl01", "^/15/15ztrl01"};
    block_item corner{"", "^/15/15ptrl02", "^/15/15ztrl02"};
    if (!block_item_define(straight) || !block_item_define(corner)) {
        cmd_exit();
        return RSRSLT;
    }
    std::string group;
    al_group(1999, group);
    ent_insert rec;
    swap_record(rec, "Handrail", group);
    rail_values v;
    read_values(v);
    for (;;) {
        ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nFirst point of rail: ", p1, nullptr, &none, nullptr) || none) break;
        if (!second_point(p1, p2)) break;
        double d = v.dia, p = v.depth, h = v.height;
        if (!prompt_dist_range(6, nullptr, nullptr, "\nRail diameter ", v.dia, v.min_dia, v.max_dia, -1, -1, &d,
                               nullptr, nullptr))
            break;
        // Stored before the length check, so after a rail found too short the new diameter is
        // already the next default.
        v.dia = d;
        // The rail between its bends takes three diameters of the run.
        if (!(ads_distance(p1, p2) > 3 * d)) {
            ads_printf("\nThe rail is too short for its bends: it needs more than %s between its points.",
                       dist_text(3 * d).c_str());
            continue;
        }
        // The lower limit is the 1.5 diameters a bend takes of the depth, so the diameter has to
        // be asked first.
        if (!prompt_dist_range(6, nullptr, p1, "\nRail depth from wall ", v.depth, 1.5 * d,
                               v.max_depth, -1, -1, &p, nullptr, nullptr))
            break;
        v.depth = p;
        if (!prompt_dist_range(6, nullptr, p1, "\nRail height on wall ", v.height, v.min_height, v.max_height, -1, -1,
                               &h, nullptr, nullptr))
            break;
        v.height = h;
        ss_owner set;
        if (!ss_new(set.ss) || !handrail_place(p1, p2, d, p, h, set.ss, straight, corner, rec)) break;
    }
    cmd_exit();
    return RSRSLT;
}
