// The geometry of the clean-ups: the split into two bands, the sort across a band, trimming to a
// reference line and opening a line between two cutters, and the L, T and X joints built of them.
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drafting/prl_clean.h"
#include "drafting/prl_lines.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_generated.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using planx::settings;

namespace {

// Signed distance of p from the unbounded line a-b: positive to its left.
double side_of(const ads_point a, const ads_point b, const ads_point p) {
    // The cross product of the line's direction and the vector from a to p, over the length. With
    // a = (0,0) and b = (10,0), p = (3,2) gives 20/10 = 2 and p = (3,-2) gives -2. A line without
    // length gives 0, which sign_of reads as "on the line".
    const double dx = b[X] - a[X], dy = b[Y] - a[Y];
    const double len = std::hypot(dx, dy);
    if (len == 0.0) return 0.0;
    return (dx * (p[Y] - a[Y]) - dy * (p[X] - a[X])) / len;
}

// Position of p along the line a-b, measured from a in the line's direction.
double along(const ads_point a, const ads_point b, const ads_point p) {
    // The dot product over the length. For the line (0,0)-(10,0), p = (-3,2) gives -3 and p =
    // (12,5) gives 12, so values below 0 or above the length lie outside the line.
    const double dx = b[X] - a[X], dy = b[Y] - a[Y];
    const double len = std::hypot(dx, dy);
    if (len == 0.0) return 0.0;
    return (dx * (p[X] - a[X]) + dy * (p[Y] - a[Y])) / len;
}

// Distances within the tolerance count as 0, on the line. The product of two signs is therefore
// negative only when the points lie clearly on opposite sides.
int sign_of(double v) {
    const double tol = settings().fuzzpt_tol;
    return v > tol ? 1 : v < -tol ? -1 : 0;
}

int set_line(const ads_name set, int32_t i, ads_name out) { return ads_ssname(set, i, out) == RTNORM ? 1 : 0; }

// A cleared set name counts as empty without asking the host.
int32_t set_count(const ads_name set) {
    int32_t n = 0;
    if (set[0] || set[1]) ss_length(set, &n);
    return n;
}

// A wall line's new piece joins its baseline's list of wall entities.
void add_to_wall(resbuf* xdata, const ads_name piece) {
    // Lines without this data, of another kind than WALL or without a baseline handle are passed
    // over silently; the break itself still succeeds.
    resbuf* own = xdata_find_app(xdata, "_NRV_PLANX");
    std::string kind, handle;
    if (!own || !xtag_get_string(own, 12000, kind, 0) || kind != "WALL") return;
    if (!xtag_get_handle(own, 13000, handle, 0)) return;
    ads_name baseline;
    if (handle.empty() || ads_handent(handle.c_str(), baseline) != RTNORM) return;
    std::string new_handle;
    if (ent_handle(piece, new_handle)) baseline_add_wall_entity(baseline, new_handle.c_str());
}

int modify_line(ent_line& l) {
    l.h.coord_mode = COORD_UCS;
    return entmake_line(l, ENT_MODIFY, COORD_UCS);
}

}  // namespace

int prl_clean_split(ads_name set, ads_name set2, ads_point extrusion) {
    const int32_t n = set_count(set);
    if (n == 0) return 0;
    ss_owner a;
    if (!ss_new(a.ss)) return 0;
    double a0 = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        line_rec l;
        if (!set_line(set, i, e) || !prl_read_line(e, l.r, nullptr)) return 0;
        // The first line fixes the band's direction and the plane that the others are measured
        // against.
        if (i == 0) {
            ads_point_set(l.r.extrusion, extrusion);
            a0 = prl_line_angle(l.r);
            ads_ssadd(e, a.ss, a.ss);
            continue;
        }
        // Leaving here keeps the set as it was, but set2 may already hold lines, so a caller that
        // tries again must empty both.
        for (int k = 0; k < 3; ++k)
            if (std::fabs(l.r.extrusion[k] - extrusion[k]) > settings().fuzzpt_tol) return -1;
        const double ang = prl_line_angle(l.r);
        // The second test accepts lines drawn the opposite way: with a0 = pi and ang = 0, ang + pi
        // matches a0 and the line stays in the first band.
        if (!prl_same_angle(ang, a0) && !prl_same_angle(ang + std::numbers::pi, a0)) ads_ssadd(e, set2, set2);
        else ads_ssadd(e, a.ss, a.ss);
    }
    // The caller's name now stands for the new set; release() keeps the owner from freeing it on
    // return.
    ss_free(set);
    ads_name_set(a.ss, set);
    a.release();
    return 1;
}

int prl_clean_sort(ads_name set, const ads_point p) {
    const int32_t n = set_count(set);
    if (n == 0) return 1;
    ads_name e;
    line_rec first;
    if (!set_line(set, 0, e) || !prl_read_line(e, first.r, nullptr)) return 0;
    ads_point pp, f;
    // The point is nudged a hair square to the first line. If p lay exactly on that line, it would
    // coincide with its own foot and the sort line would have no direction.
    ads_polar(p, ads_angle(first.r.start, first.r.end) + std::numbers::pi / 2, 0.000012, pp);
    if (!perp_foot_3d(pp, first.r.start, first.r.end, f)) return 0;
    // Heights are dropped here and on each line below, so that the crossings are found in plan.
    pp[Z] = f[Z] = 0.0;
    struct keyed {
        double key;
        ads_name e;
    };
    std::vector<keyed> lines;
    for (int32_t i = 0; i < n; ++i) {
        line_rec l;
        keyed k{};
        if (!set_line(set, i, k.e) || !prl_read_line(k.e, l.r, nullptr)) return 0;
        l.r.start[Z] = l.r.end[Z] = 0.0;
        ads_point x;
        // The 0 treats both lines as unbounded: a line that stops short of the sort line still
        // gets its place, and only one parallel to it fails.
        if (ads_inters(pp, f, l.r.start, l.r.end, 0, x) != RTNORM) {
            show_alert("Not a true clean-up, not all lines intersect.");
            return 0;
        }
        // How far the line lies from p' in the sort direction (behind p': negative).
        k.key = along(pp, f, x);
        lines.push_back(k);
    }
    ss_owner sorted;
    if (!ss_new(sorted.ss)) return 0;
    // The largest key goes first, so keys 0, 8 and 4 come out as 8, 4, 0. The joints pair lines by
    // their index in the set, and so depend on this order.
    while (!lines.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].key > lines[best].key) best = i;
        ads_ssadd(lines[best].e, sorted.ss, sorted.ss);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(best));
    }
    ss_free(set);
    ads_name_set(sorted.ss, set);
    sorted.release();
    return 1;
}

int prl_trim_to(const ads_name reference, const ads_name line, const ads_point p) {
    line_rec r, a;
    if (!prl_read_line(reference, r.r, nullptr) || !prl_read_line(line, a.r, "*")) return 0;
    ads_point x;
    // Unbounded again, so the line may be lengthened to a reference it does not reach. Parallel
    // lines have no crossing and fail.
    if (ads_inters(r.r.start, r.r.end, a.r.start, a.r.end, 0, x) != RTNORM) return 0;
    const double sp = side_of(r.r.start, r.r.end, p);
    const double ss = side_of(r.r.start, r.r.end, a.r.start);
    const double se = side_of(r.r.start, r.r.end, a.r.end);
    bool move_start;
    // With the reference along the X axis and p above it, a line (5,-2)-(5,6) crosses, and its
    // start, on the far side, moves to (5,0). A line (5,2)-(5,6) does not cross, so the nearer
    // end, again the start, is extended to (5,0) and p plays no part.
    if (sign_of(ss) * sign_of(se) < 0) move_start = sign_of(ss) != sign_of(sp);
    else move_start = std::fabs(se) >= std::fabs(ss);
    ads_point_set(x, move_start ? a.r.start : a.r.end);
    return modify_line(a.r);
}

int prl_break_between(const ads_name cutter1, const ads_name cutter2, const ads_name line) {
    line_rec c1, c2, l;
    if (!prl_read_line(cutter1, c1.r, nullptr) || !prl_read_line(cutter2, c2.r, nullptr) ||
        !prl_read_line(line, l.r, "*"))
        return 0;
    ads_point x1, x2;
    if (ads_inters(l.r.start, l.r.end, c1.r.start, c1.r.end, 0, x1) != RTNORM ||
        ads_inters(l.r.start, l.r.end, c2.r.start, c2.r.end, 0, x2) != RTNORM)
        return 0;
    // Positions along the line, so that a cutter behind its start or beyond its end is seen as such.
    double t1 = along(l.r.start, l.r.end, x1), t2 = along(l.r.start, l.r.end, x2);
    // Put in order along the line, so that the cutters may be passed either way round.
    if (t2 < t1) {
        std::swap(t1, t2);
        std::swap(x1, x2);
    }
    const double len = ads_distance(l.r.start, l.r.end);
    const double tol = settings().fuzzpt_tol;
    const bool start_out = t1 > tol, end_out = t2 < len - tol;
    // On a line of length 10, cutters at 12 and 15 miss it and cutters at -1 and 11 enclose it;
    // both leave it untouched, so a line is never erased. Cutters at 4 and 12 cut it to 0-4, at -2
    // and 3 to 3-10, and at 4 and 6 to 0-4 and 6-10.
    if (t2 <= tol || t1 >= len - tol || (!start_out && !end_out)) return 1;
    if (!end_out) {
        ads_point_set(x1, l.r.end);
        return modify_line(l.r);
    }
    if (!start_out) {
        ads_point_set(x2, l.r.start);
        return modify_line(l.r);
    }
    // The old end is kept because the record is shortened first and then serves as the pattern for
    // the second piece.
    ads_point old_end;
    ads_point_set(l.r.end, old_end);
    ads_point_set(x1, l.r.end);
    if (!modify_line(l.r)) return 0;
    ads_name piece;
    if (!prl_make_line(l.r, x2, old_end, piece)) return 0;
    add_to_wall(l.r.xdata, piece);
    return 1;
}

int prl_clean_l(const ads_name set1, const ads_name set2, const ads_point p) {
    const int32_t n = set_count(set1);
    for (int32_t i = 0; i < n; ++i) {
        ads_name a, b;
        if (!set_line(set1, i, a) || !set_line(set2, i, b)) return 0;
        // Equal indexes meet, so the bands' farthest lines join each other and the nearest join
        // each other. The second trim can use the line just changed, since only its direction and
        // position count.
        if (!prl_trim_to(a, b, p) || !prl_trim_to(b, a, p)) return 0;
    }
    return 1;
}

int prl_clean_t(const ads_name set1, const ads_name set2, const ads_point p, double t_angle) {
    ads_name e;
    line_rec first;
    if (!set_line(set1, 0, e) || !prl_read_line(e, first.r, nullptr)) return 0;
    const double a = prl_line_angle(first.r);
    // The stem is the band parallel to the T line, whichever set it landed in and whichever way
    // its lines were drawn.
    const bool set1_is_bar = !prl_same_angle(a, t_angle) && !prl_same_angle(a + std::numbers::pi, t_angle);
    const int64_t* stem = set1_is_bar ? set2 : set1;
    const int64_t* bar = set1_is_bar ? set1 : set2;
    const int32_t n = set_count(stem);
    for (int32_t k = 0; k < (n + 1) / 2; ++k) {
        ads_name s1, s2, b;
        if (!set_line(stem, k, s1) || !set_line(stem, n - k - 1, s2) || !set_line(bar, n - k - 1, b)) return 0;
        const bool pair = k < n / 2;
        if (pair && !prl_break_between(s1, s2, b)) return 0;
        if (!prl_trim_to(b, s1, p)) return 0;
        if (pair && !prl_trim_to(b, s2, p)) return 0;
    }
    return 1;
}

int prl_clean_x(const ads_name set1, const ads_name set2) {
    const int32_t n = set_count(set1);
    for (int32_t i = 0; i < n / 2; ++i) {
        ads_name a1, a2, b1, b2;
        if (!set_line(set1, i, a1) || !set_line(set1, n - i - 1, a2) || !set_line(set2, n - i - 1, b2) ||
            !set_line(set2, i, b1))
            return 0;
        // Each pair opens the other band's matching pair, and the reverse. Lines already broken
        // still serve as cutters, because cutters are taken as unbounded. With an odd count the
        // middle lines run through uncut.
        if (!prl_break_between(a1, a2, b2) || !prl_break_between(a1, a2, b1) || !prl_break_between(b2, b1, a1) ||
            !prl_break_between(b2, b1, a2))
            return 0;
    }
    return 1;
}
