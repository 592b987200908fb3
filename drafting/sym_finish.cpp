// The finish symbols C:NRV_PLANX_FINISH1 (round) and C:NRV_PLANX_FINISH2 (diamond): each symbol
// takes any number of arrowed leaders that end on its outline.
#include "core/context.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/ldr_leader.h"
#include "drafting/sym_frame.h"
#include "drawing/blkins.h"

#include <cmath>
#include <numbers>

namespace {

constexpr symbol_kind finish_round{"01psfn01", 1011, 3010, 2023, "Finish symbol"};
constexpr symbol_kind finish_diamond{"01psfn02", 1011, 3010, 2023, "Finish symbol"};
constexpr const char* finish_arrow = "01psah01";

enum class outline { round, diamond };

// Where the last segment from p meets the symbol's outline; 0 when it does not.
int outline_point(outline shape, const symbol_placed& s, const ads_point p, ads_point out) {
    const double r = 0.5 * s.scale;
    double a = ads_angle(s.centre, p);
    if (shape == outline::round) {
        ads_polar(s.centre, a, r, out);
        return 1;
    }
    // The edge between the corner at the first quarter turn not below the angle and the one before.
    const double quarter = std::numbers::pi / 2;
    const double k = std::ceil(a / quarter) * quarter;
    ads_point c1, c2;
    ads_polar(s.centre, k, r, c1);
    ads_polar(s.centre, k - quarter, r, c2);
    return ads_inters(p, s.centre, c1, c2, 0, out) == RTNORM ? 1 : 0;
}

// The leaders of one symbol; 1 for the next symbol, 0 to end the command.
int finish_leaders(symbol_work& w, outline shape, const symbol_placed& s) {
    for (;;) {
        ads_point start = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nLeader start: ", start, nullptr, &none, nullptr)) return 0;
        if (none) return 1;
        ads_point last, aim;
        ads_point_set(start, last);
        ads_point_set(s.centre, aim);
        for (bool first = true;; first = false) {
            ads_point to;
            ads_point_set(last, to);
            none = 0;
            if (!prompt_point(0, nullptr, last, "\nTo point or RETURN to draw line to symbol: ", to, nullptr, &none,
                              nullptr))
                return 0;
            if (none) break;
            if (!symbol_line(w, last, to)) return 0;
            if (first) ads_point_set(to, aim);
            ads_point_set(to, last);
        }
        ads_point end;
        if (!outline_point(shape, s, last, end)) {
            ads_printf("%s", "\nNo intersection found.");
            return 0;
        }
        if (!symbol_line(w, last, end)) return 0;
        if (dr_insert(w.ins.r, finish_arrow, start, arrow_size(), ads_angle(aim, start), nullptr, 0, nullptr,
                      nullptr) != 1)
            return 0;
    }
}

void finish(const symbol_kind& kind, outline shape) {
    cmd_entry(0);
    var_push_int("ATTREQ", 1);
    symbol_work w;
    work_scope hang(w);
    if (symbol_begin(w, kind, finish_arrow)) {
        symbol_placed s;
        while (symbol_place(w, kind, BLKINS_DRAG | BLKINS_VPSCALE, s) && finish_leaders(w, shape, s)) {
        }
    }
    cmd_exit();
}

}  // namespace

int cmd_finish1() {
    finish(finish_round, outline::round);
    return RSRSLT;
}

int cmd_finish2() {
    finish(finish_diamond, outline::diamond);
    return RSRSLT;
}
