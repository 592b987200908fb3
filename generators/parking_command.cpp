/*
 * Runs the parking command: rows of straight or sawtooth stalls on one or both sides of a picked
 * line. cmd_parking reads the defaults, asks for the kind of stall and hands over to parking_row,
 * which fills a row in sections. For each section parking_fit_prompt settles stall count and
 * spacing. The shared state carries the current position, the distance left and the last lines
 * drawn from step to step.
 */
#include "generators/parking_command.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "generators/parking_draw.h"

#include <numbers>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;

std::string angle_text(double a) {
    char buf[ADS_MAXFMT + 1] = {};
    ads_angtos(a, -1, -1, buf);
    return buf;
}

// "Maximum of N stalls @ Ww x Ll x Tt x Adeg ".
std::string maximum_text(const parking_state& st) {
    return "\nMaximum of " + std::to_string(st.n) + " stalls @ " + dist_text(st.w) + "w x " + dist_text(st.L) +
           "l " + "x " + dist_text(st.t) + "t " + "x " + angle_text(st.angle) + "deg ";
}

// The lines at the current position taken away before they are drawn again in new sizes.
void erase_position(parking_state& st) {
    if (!st.sawtooth) {
        parking_erase_last(st, 0);
        if (!st.single) parking_erase_last(st, 1);
        return;
    }
    if (st.chosen != 2) parking_erase_last(st, 0);
    if (!st.single && st.first) parking_erase_last(st, 1);
}

// The limits passed are st.D, so width and paint cannot exceed the stretch left. Geometry is
// recalculated before the position is erased and drawn again, so the new lines use the new sizes.
int change_sizes(parking_state& st) {
    if (!parking_size_prompts(st, st.D, st.D)) return 0;
    double v = st.angle;
    if (!prompt_angle_range(6, nullptr, nullptr, "\nStall angle ", st.angle, st.min_angle, st.max_angle, -1, -1, &v,
                            nullptr, nullptr))
        return 0;
    if (v != st.angle) {
        st.angle = v;
        parking_geometry(st, 0);
    }
    parking_geometry(st, 0);
    erase_position(st);
    return parking_draw_position(st, 0, st.first, st.first ? 0 : 1);
}

// The closing position of a row: its last lines drawn again without the stall tag.
int close_row(parking_state& st, const ads_point first_start) {
    // The guide line is drawn over from the row's first start, because st.start has moved forward
    // with the sections.
    ads_grdraw(first_start, st.end, 0, 0);
    parking_tag(st, 0);
    parking_erase_last(st, 0);
    if (!st.single) parking_erase_last(st, 1);
    const int ok = parking_draw_position(st, 1, 0, 0);
    undo_mark(1);
    return ok;
}

}  // namespace

// Accepted values go into the state one by one, so a cancel at the length returns 0 but leaves the
// new width set.
int parking_size_prompts(parking_state& st, double max_width, double max_paint) {
    double v = st.w;
    if (!prompt_dist_range(6, nullptr, nullptr, "\nStall width ", st.w, st.min_w, max_width, -1, -1, &v, nullptr,
                           nullptr))
        return 0;
    st.w = v;
    parking_geometry(st, 0);
    v = st.L;
    if (!prompt_dist_range(6, nullptr, nullptr, "\nStall length ", st.L, st.min_L, st.max_L, -1, -1, &v, nullptr,
                           nullptr))
        return 0;
    st.L = v;
    v = st.t;
    if (!prompt_dist_range(6, nullptr, nullptr, "\nStall paint width ", st.t, 0.0, max_paint, -1, -1, &v, nullptr,
                           nullptr))
        return 0;
    st.t = v;
    return 1;
}

// Loops until a count is accepted; after a change of sizes or spacing it shows the new maximum and
// asks again. A count above st.n is refused, and a smaller one leaves room for a further section.
int parking_fit_prompt(parking_state& st) {
    for (;;) {
        const std::string message = maximum_text(st);
        const std::string line = message + "with " + dist_text(st.leftover) + " left";
        ads_printf("%s", line.c_str());
        int count = st.n;
        std::string kw;
        if (!prompt_int_default(6, "Change Fit Number", "\nChange stall size/Fit stalls/number of stalls ", st.n, &count,
                                &kw, nullptr))
            return 0;
        if (kw.empty()) {
            if (count <= st.n) {
                st.n = count;
                return 1;
            }
            // The offset skips the leading line feed, which is meant for the command line.
            show_alert(message.c_str() + 1);
            continue;
        }
        if (kw == "Change") {
            if (!change_sizes(st)) return 0;
        } else if (kw == "Fit") {
            if (st.n == 0) continue;  // no stall fits the row: nothing to spread
            // Spreads the leftover over the stalls: a stretch of 100 with 11 stalls spaced 9
            // leaves 1, and the spacing becomes 100 / 11, about 9.09. parking_geometry gets 1 here
            // and in parking_row, where the caller has settled s itself.
            st.s = st.D / st.n;
            parking_geometry(st, 1);
            if (st.sawtooth && !parking_redraw_first(st)) return 0;
        } else {
            report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
            return 0;
        }
    }
}

int parking_row(parking_state& st) {
    for (;;) {
        parking_records(st);
        ads_point start = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nStarting point for row of parking stalls: ", start, nullptr, &none,
                          nullptr))
            return 0;
        // RETURN where a new row would start is the normal way out.
        if (none) return 1;
        parking_tag(st, 1);
        ads_point end;
        ads_point_set(start, end);
        none = 0;
        // A row needs its end: RETURN asks again.
        for (;;) {
            if (!prompt_point(0, nullptr, start, "\nEndpoint for row of parking stalls: ", end, nullptr, &none,
                              nullptr))
                return 0;
            if (!none) break;
        }
        // Opened after both points are known, so a cancel at those prompts leaves no mark to
        // close; later exits close it through fail or close_row.
        undo_mark(0);
        ads_point_set(start, st.start);
        ads_point_set(end, st.end);
        ads_grdraw(st.start, st.end, 2, 1);
        st.row_angle = ads_angle(st.start, st.end);
        st.D = ads_distance(st.start, st.end);
        st.first = 1;
        parking_geometry(st, 0);
        ads_point_set(st.start, st.cur);
        st.chosen = 1;
        st.last[0][0] = st.last[0][1] = st.last[1][0] = st.last[1][1] = 0;

        auto fail = [&]() {
            undo_mark(1);
            return 0;
        };
        const int single = st.single;
        // Both sides are drawn even for a single row, to have two stalls to pick the direction
        // from; the real setting is back before the result is tested.
        st.single = 0;
        const int drawn = parking_draw_position(st, 0, 1, 0);
        st.single = single;
        if (!drawn) return fail();
        if (st.single) {
            for (;;) {
                ads_name picked;
                if (!pick_entity(nullptr, "\nSelect stall to show direction: ", picked, nullptr, "POLYLINE", nullptr, 0,
                                 nullptr))
                    return fail();
                const int side = ads_name_equal(picked, st.last[0]) ? 0 : ads_name_equal(picked, st.last[1]) ? 1 : -1;
                if (side < 0) {
                    ads_printf("%s", "\nA stall must be selected.");
                    continue;
                }
                // The stall not picked is deleted. If the second was picked, its name moves to
                // slot 0, which then holds the kept side.
                ads_entdel(st.last[1 - side]);
                if (side == 1) {
                    st.chosen = 2;
                    st.last[0][0] = st.last[1][0];
                    st.last[0][1] = st.last[1][1];
                }
                st.last[1][0] = st.last[1][1] = 0;
                break;
            }
        }
        for (;;) {
            if (!parking_fit_prompt(st)) return fail();
            if (st.n >= 1) {
                // The first position is already drawn. Straight stalls need one line more than
                // there are stalls, so 5 stalls take 5 further positions; sawtooth counts the
                // first position as a stall, leaving 4.
                const int k = st.sawtooth ? st.n - 1 : st.n;
                for (int i = 0; i < k; ++i) {
                    ads_polar(st.cur, st.row_angle, st.s, st.cur);
                    if (!parking_draw_position(st, 0, 0, 0)) return fail();
                }
            } else {
                ads_polar(st.cur, st.row_angle, st.s, st.cur);
            }
            if (st.sawtooth) {
                if (st.chosen == 2) ads_polar(st.cur, st.row_angle, st.s, st.cur);
                if (!parking_draw_position(st, 1, 0, 0)) return fail();
            }
            // The remaining stretch begins after the placed stalls: 5 stalls at 9 on a row of 100
            // move start by 45 and leave 55. A rest no wider than min_w ends the row.
            ads_polar(st.start, st.row_angle, st.n * st.s, st.start);
            st.D = ads_distance(st.start, st.end);
            if (st.D <= st.min_w) break;
            st.first = 0;
            std::string kw;
            if (!prompt_kword_default(0, "Exit X Continue", "\nExit and start new row/", "Continue", kw, nullptr))
                return fail();
            if (kw == "Exit" || kw == "X") break;
            if (kw != "Continue") {
                report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
                return fail();
            }
            if (st.sawtooth) ads_polar(st.cur, st.row_angle, st.s, st.cur);
            // A rest shorter than the spacing, say 8 after stalls of 9, becomes the new spacing.
            // This comes after the sawtooth step above, which still needs the old one.
            if (st.s > st.D) st.s = st.D;
            parking_geometry(st, 1);
            if (st.sawtooth && !parking_redraw_first(st)) return fail();
        }
        if (!close_row(st, start)) return 0;
    }
}

int cmd_parking() {
    cmd_entry(CMD_NO_UNDO | CMD_XDATA);
    parking_state st;
    work_scope hang(st);
    parking_defaults_read(st);
    std::string kw;
    // The capitals are the shortest accepted entries: S gives Sawtooth, ST gives STraight.
    if (prompt_kword_default(0, "Sawtooth STraight", "\nSawtooth stall/", "STraight", kw, nullptr)) {
        if (kw == "Sawtooth") {
            st.sawtooth = 1;
            st.angle = 120 * pi / 180;
        }
        if (prompt_kword_default(0, "Double Single", "\nDouble sided/", "Single", kw, nullptr)) {
            st.single = kw == "Double" ? 0 : 1;
            parking_row(st);
        }
    }
    // Reached after a cancel as well, so the defaults are written with the sizes accepted so far.
    parking_defaults_write(st);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
