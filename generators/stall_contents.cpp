/*
 * Places what stands in a toilet stall: the fixture and its dispensers, the front panels with a
 * door swing picked on screen, and the grab bars. Positions are measured from the stall's start,
 * along the row and then along the stall direction, with the back wall at 0 and the front near the
 * stall length. Finished blocks are gathered in the caller's selection set. stall_rail_prompts
 * sets the sizes that stall_grab_bars reads, so it has to run first when they are to be changed.
 */
#include "generators/stall_contents.h"

#include "app/pick.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ucs.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// Does nothing in a 2D drawing, so callers can raise points without testing the setting; the
// height is still handed to swap_insert separately.
void raise(ads_point p, double h) {
    if (settings().draw_3d) p[2] += h;
}

// Moves p by d along the angle.
void move(ads_point p, double angle, double d) { ads_polar(p, angle, d, p); }

// The stall direction is the row angle turned left (up) or right (down), as the host shows them.
bool up(const stall_set& s) { return angles_equal_shown(s.direction, s.row_angle + pi / 2, 2, 4); }
// With the row at 0 degrees, a direction of 90 is up and 270 is down. For a stall not square to
// the row both are false, so neither can stand for the opposite of the other.
bool down(const stall_set& s) { return angles_equal_shown(s.direction, s.row_angle - pi / 2, 2, 4); }

}  // namespace

void stall_point(const stall_set& s, double along, double into, ads_point out) {
    ads_point_set(s.start, out);
    move(out, s.row_angle, along);
    move(out, s.direction, into);
}

int stall_fixtures(stall_set& s, fixture_set& f, const stall_rails* rails, ads_name ss) {
    const double W = s.width.value, T = s.thickness.value;
    // Without rails, or with rails for an ordinary stall, the fixture sits midway between the
    // partitions.
    const double along = rails && rails->handicap ? f.offset : W / 2;
    double k = 1.0;
    // One inch in the drawing's base unit, 25.4 in millimetres, becomes the scale of the fixture
    // and dispenser blocks.
    unit_convert("in", unit_base().c_str(), 1.0, &k);
    ads_point p;
    stall_point(s, along, 0.0, p);
    ent_insert rec;
    swap_record(rec, "Fixture", f.group);
    ads_point at;
    ads_point_set(p, at);
    raise(at, f.height);
    if (!swap_insert(rec, f.fixture, at, k, k, k, s.direction, &f.height, ss)) return 0;
    if (f.seat_on) {
        swap_record(rec, "Seat cover dispenser", f.accessory_group);
        ads_point_set(p, at);
        raise(at, f.seat_height.value);
        if (!swap_insert(rec, f.seat, at, k, k, k, s.direction, &f.seat_height.value, ss)) return 0;
    }
    if (f.paper_on) {
        swap_record(rec, "Toilet paper dispenser", f.accessory_group);
        // Partitions are centred on 0 and W, so W - T / 2 is the inner face of the far one. The
        // rotation turns the dispenser back towards the stall.
        stall_point(s, W - T / 2, f.paper_offset.value, at);
        raise(at, f.paper_height.value);
        if (!swap_insert(rec, f.paper, at, k, k, k, s.row_angle + pi, &f.paper_height.value, ss)) return 0;
    }
    return 1;
}

int stall_front(stall_set& s, stall_door& door, const stall_rails& rails, ads_name ss, const ent_insert& partition) {
    const double W = s.width.value, L = s.length.value, T = s.thickness.value, H = s.height.value;
    const double G = s.floor_gap.value;
    // The front runs between the outer faces of both partitions. With W 36, T 1 and a door of 24,
    // the span is 37 and each panel 6.5. A handicap stall places the door by its offset instead,
    // and the second panel takes what remains.
    const double span = W + T;
    // A door wider than the clear opening is cut down to it, and the caller's door record keeps
    // the reduced width.
    if (W - T < door.width.value) door.width.value = W - T;
    const double dw = door.width.value;
    const double a = rails.handicap ? door.offset : (span - dw) / 2;
    const double c = span - (dw + a);
    ads_point o, d1, d2, right;
    stall_point(s, -T / 2, L - T / 2, o);
    ads_point_set(o, d1);
    move(d1, s.row_angle, a);
    ads_point_set(d1, d2);
    move(d2, s.row_angle, dw);
    ads_point_set(o, right);
    move(right, s.row_angle, a + dw);
    ent_insert rec = partition;
    // This is a copy, so the partition's own record keeps its extended data while the panels and
    // doors are made without it.
    rec.xdata = nullptr;
    if (!swap_insert(rec, s.stall, o, a, T, H, s.row_angle, nullptr, ss) ||
        !swap_insert(rec, s.stall, right, c, T, H, s.row_angle, nullptr, ss))
        return 0;

    // The trial doors, each hung at one jamb and swinging one way.
    const bool is_up = up(s), is_down = down(s);
    struct trial {
        const double* at;
        double xs, ys;
    };
    // Negative scales mirror the door block. The sign of ys depends on the jamb and on whether the
    // stall faces up or down, and the sign of xs on which side of the front the door is drawn. A
    // handicap stall is offered only the pair with positive xs.
    std::vector<trial> trials = {{d1, dw, is_up ? dw : -dw}, {d2, dw, is_up ? -dw : dw}};
    if (!rails.handicap) {
        trials.push_back({d2, -dw, is_down ? dw : -dw});
        trials.push_back({d1, -dw, is_down ? -dw : dw});
    }
    // A raw ads_name is an array and can't be a vector element, hence the wrapper.
    struct named {
        ads_name n = {0, 0};
    };
    std::vector<named> made(trials.size());
    for (std::size_t i = 0; i < trials.size(); ++i) {
        ads_point at;
        ads_point_set(trials[i].at, at);
        raise(at, G);
        // Trial doors are kept out of the selection set; only the one picked is added at the end.
        if (!swap_insert(rec, door.door, at, trials[i].xs, trials[i].ys, H - G, s.direction, &G, nullptr)) return 0;
        ads_entlast(made[i].n);
    }
    var_push_int("SNAPMODE", 0);
    int chosen = -1;
    while (chosen < 0) {
        ads_name e;
        // Cancelling leaves the loop instead of returning, so SNAPMODE is restored and, with
        // chosen still -1, every trial door is erased.
        if (!pick_entity(nullptr, "\nSelect the door swing: ", e, nullptr, "INSERT", nullptr, 0, nullptr)) break;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (ads_name_equal(e, made[i].n)) chosen = static_cast<int>(i);
        if (chosen < 0) ads_printf("%s", "\nA stall door block must be selected.");
    }
    var_pop("SNAPMODE");
    for (std::size_t i = 0; i < made.size(); ++i)
        if (static_cast<int>(i) != chosen) ads_entdel(made[i].n);
    if (chosen < 0) return 0;
    ads_ssadd(made[static_cast<std::size_t>(chosen)].n, ss, ss);
    return 1;
}

// Two bars are built, one along the partition and one along the back wall. Each has a short piece
// out from the wall at both ends, two corner bends and a straight run between them. Points a, c
// and b, e are the corners where the bends go.
int stall_grab_bars(stall_set& s, stall_rails& r, ads_name ss) {
    const double T = s.thickness.value;
    const double d = r.dia.value, Lr = r.length.value, Wr = r.width.value, p = r.depth.value, h = r.height.value;
    const double row = s.row_angle, dir = s.direction;
    ads_point a0, a, p1, c, dd, b0, b, e0, e, f1;
    stall_point(s, T / 2, Lr, a0);
    ads_point_set(a0, a);
    move(a, row, p);
    ads_point_set(a, p1);
    move(p1, dir, -1.5 * d);
    ads_point_set(a, c);
    move(c, dir, -(Lr - d - p));
    ads_point_set(c, dd);
    move(dd, row, -p);
    stall_point(s, T / 2 + Wr, 0.0, b0);
    ads_point_set(b0, b);
    move(b, dir, p);
    stall_point(s, d + p, 0.0, e0);
    ads_point_set(e0, e);
    move(e, dir, p);
    ads_point_set(e, f1);
    move(f1, row, 1.5 * d);
    // Each bend takes up 1.5 diameters of a straight piece. With a diameter of 1.5, depth 3 and
    // rail length 42, the wall pieces are 0.75; the corners a and c lie 37.5 apart, which leaves a
    // run of 33.
    const double m1 = std::fabs(p - 1.5 * d);
    const double m2 = std::fabs(ads_distance(a, c) - 3 * d);
    const double m3 = std::fabs(ads_distance(b, e) - 3 * d);
    for (double* pt : {a0, a, p1, c, dd, b0, b, e0, e, f1}) raise(pt, h);
    ent_insert rec;
    swap_record(rec, "Stall handrail", r.group);
    struct piece {
        const double* at;
        double xs;
        double rot;
    };
    const piece straight[] = {{a0, m1, row}, {dd, m1, row}, {b0, m1, dir}, {e0, m1, dir}, {p1, m2, dir + pi},
                              {f1, m3, row}};
    for (const piece& q : straight)
        if (!swap_insert(rec, r.straight, q.at, q.xs, d, d, q.rot, &h, ss)) return 0;
    const bool is_down = down(s);
    struct bend {
        const double* at;
        double xs, ys;
    };
    // The bends are mirrored across the row when the stall faces down. The two ends of a bar need
    // opposite hands, so c flips ys against a, and e flips xs against b.
    const bend corners[] = {
        {a, is_down ? -d : d, d}, {c, is_down ? -d : d, -d}, {b, is_down ? -d : d, d}, {e, is_down ? d : -d, d}};
    for (const bend& q : corners)
        if (!swap_insert(rec, r.corner, q.at, q.xs, q.ys, d, dir - pi / 2, &h, ss)) return 0;
    return 1;
}

int stall_rail_prompts(stall_set& s, stall_rails& r) {
    struct question {
        const char* prompt;
        double minimum, maximum;
        size_triple* into;
    };
    // Each bound is read when its question comes: the depth's minimum is the diameter answered.
    auto ask = [](const question& q) {
        // The answer goes into a copy first, so a cancelled question leaves its size unchanged.
        double v = q.into->value;
        if (!prompt_dist_range(6, nullptr, nullptr, q.prompt, q.into->value, q.minimum, q.maximum, -1, -1, &v, nullptr,
                               nullptr))
            return false;
        q.into->value = v;
        return true;
    };
    // The first cancel stops the chain and gives 0, but sizes answered before it stay changed in
    // r.
    return ask({"\nRail diameter ", r.min_dia.value, r.max_dia.value, &r.dia}) &&
           ask({"\nRail width ", s.min_width.value, s.max_width.value, &r.width}) &&
           ask({"\nRail length ", s.min_length.value, s.max_length.value, &r.length}) &&
           ask({"\nRail depth from wall ", r.dia.value, s.max_length.value, &r.depth}) &&
           ask({"\nRail height on wall ", r.min_height.value, r.max_height.value, &r.height});
}
