// Plan geometry of wall lines: where two lines meet, the elevation of a sloped line above a
// point, and the projection of a picked point onto a wall line. Points are compared within
// fuzzpt_tol and angles within fuzzreal_tol.
#pragma once

#include "ads.h"
#include "core/settings.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Plan helpers: x and y only.
// Within fuzzpt_tol in x and in y; inline, as the edge walks and the meeting tests ask it most.
inline bool plan_equal(const ads_point a, const ads_point b) {
    const double tol = planx::settings().fuzzpt_tol;
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol;
}
double plan_length(const ads_point a, const ads_point b);
// The fraction of the way from a to b of the point's plan projection on the line a-b (0 for a
// line without plan extent). Inline with the helpers below: the meeting tests and the cuts ask
// them for every pair of component lines.
inline double plan_fraction(const ads_point a, const ads_point b, const ads_point p) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
    return len2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0.0;
}
// The point with z 0.
inline void plan_copy(const ads_point p, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = 0.0;
}
// The cosine and sine of the plan angle, as std::cos and std::sin give them. A wall's drawing
// turns to a handful of angles (its direction and the normals either side, those of the walls
// meeting it) again and again: they are remembered by the bits of the angle (so that -0.0 keeps
// its own sine), one slot per hash.
inline void plan_cos_sin(double angle, double* c, double* s) {
    struct known {
        std::uint64_t angle;
        double c, s;
        bool used;
    };
    constexpr std::size_t size = 64;
    static known seen[size];
    const auto key = std::bit_cast<std::uint64_t>(angle);
    known& k = seen[((key * 0x9e3779b97f4a7c15ULL) >> 58) % size];
    if (!k.used || k.angle != key) k = {key, std::cos(angle), std::sin(angle), true};
    *c = k.c;
    *s = k.s;
}
// The host's angle of two points, remembered with its normalized value. The angle depends on
// the plan coordinates alone; the walls met while one is drawn ask for the same lines again and
// again. One slot per hash of the four coordinates' bits; found inline, filled out of line.
struct known_angle {
    std::uint64_t key[4];
    double angle;
    double normalized;
    std::uint64_t normalized_tol;  // the bits of the tolerance normalized with; 0 none yet
    bool used;
};
inline known_angle known_angles[256];
void known_angle_fill(known_angle& k, const ads_point a, const ads_point b);
double known_angle_normalize(known_angle& k, std::uint64_t tol);
inline known_angle& known_angle_of(const ads_point a, const ads_point b) {
    const std::uint64_t key[4] = {std::bit_cast<std::uint64_t>(a[0]), std::bit_cast<std::uint64_t>(a[1]),
                                  std::bit_cast<std::uint64_t>(b[0]), std::bit_cast<std::uint64_t>(b[1])};
    // Each coordinate turned by its own amount, so that the points taken the other way round
    // hash apart; one multiplication mixes every bit into the slot's.
    const std::uint64_t h = (key[0] ^ std::rotl(key[1], 17) ^ std::rotl(key[2], 31) ^ std::rotl(key[3], 47)) *
                            0x9e3779b97f4a7c15ULL;
    known_angle& k = known_angles[h >> 56];
    // All four compared at once: a slot seldom misses.
    const std::uint64_t differ = (k.key[0] ^ key[0]) | (k.key[1] ^ key[1]) | (k.key[2] ^ key[2]) | (k.key[3] ^ key[3]);
    if (!k.used || differ != 0) known_angle_fill(k, a, b);
    return k;
}
// ads_angle of the two points, the same value it gives; and angle_normalize of it.
inline double remembered_angle(const ads_point a, const ads_point b) { return known_angle_of(a, b).angle; }
inline double remembered_direction(const ads_point a, const ads_point b) {
    known_angle& k = known_angle_of(a, b);
    // A tolerance of 0.0 has the bits 0: it is normalized each time, which is right if slower.
    const auto tol = std::bit_cast<std::uint64_t>(planx::settings().fuzzreal_tol);
    if (k.normalized_tol != tol || tol == 0) return known_angle_normalize(k, tol);
    return k.normalized;
}
// The point a moved by dx and dy in plan.
inline void plan_moved(const ads_point a, double dx, double dy, ads_point out) {
    out[0] = a[0] + dx;
    out[1] = a[1] + dy;
    out[2] = a[2];
}
// ads_polar of a by the angle and distance, the same point it gives, the angle's cosine and sine
// remembered. The output may not be a.
inline void plan_polar(const ads_point a, double angle, double distance, ads_point out) {
    double c, s;
    plan_cos_sin(angle, &c, &s);
    plan_moved(a, distance * c, distance * s, out);
}
// ads_polar of a and of b by the same angle and distance, the same points it gives, with the
// angle's cosine and sine found once. The outputs may not be a or b.
inline void polar_pair(const ads_point a, const ads_point b, double angle, double distance, ads_point out_a,
                       ads_point out_b) {
    double c, s;
    plan_cos_sin(angle, &c, &s);
    const double dx = distance * c, dy = distance * s;
    plan_moved(a, dx, dy, out_a);
    plan_moved(b, dx, dy, out_b);
}

// The least squared sine of the angle between two directions that plan_clearly_crossing takes,
// for the angle tolerance; found again only when the tolerance changes.
double plan_crossing_min_sin2(double tol);
inline double plan_crossing_tol = -1.0, plan_crossing_sin2 = 2.0;

// Whether the plan directions of the lines a1-a2 and b1-b2 are so far from parallel that no
// comparison of their normalized angles within fuzzreal_tol (directly or with one reversed) can
// find them parallel, and which way the second turns from the first then: 1 to the left
// (counter-clockwise), -1 to the right. Decided on the cross product, with no angle computed;
// lines too near parallel for this, or degenerate, give 0 and are left to the comparison.
inline int plan_crossing_turn(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    const double tol = planx::settings().fuzzreal_tol;
    const double min_sin2 = tol == plan_crossing_tol ? plan_crossing_sin2 : plan_crossing_min_sin2(tol);
    const double ax = a2[0] - a1[0], ay = a2[1] - a1[1], bx = b2[0] - b1[0], by = b2[1] - b1[1];
    const double cross = ax * by - ay * bx;
    if (!(cross * cross > min_sin2 * ((ax * ax + ay * ay) * (bx * bx + by * by)))) return 0;
    return cross > 0.0 ? 1 : -1;
}
inline bool plan_clearly_crossing(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    return plan_crossing_turn(a1, a2, b1, b2) != 0;
}

// The turn from the direction of a1-a2 to that of b1-b2 by their normalized angles: 0 the same
// direction (the turn within fuzzreal_tol of 0), 1 to the left (the turn below pi), else -1.
int plan_turn_compared(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2);
// The same answer, clearly crossing lines told by the cross product.
inline int plan_turn(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    const int turn = plan_crossing_turn(a1, a2, b1, b2);
    return turn ? turn : plan_turn_compared(a1, a2, b1, b2);
}

// Whether the normalized angles of the two directions are within fuzzreal_tol of each other,
// their difference normalized, directly or with the second reversed.
bool plan_parallel_compared(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2);
// The same answer, clearly crossing lines passed without their angles.
inline bool plan_parallel(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    return !plan_clearly_crossing(a1, a2, b1, b2) && plan_parallel_compared(a1, a2, b1, b2);
}

// Where the lines a1-a2 and b1-b2 meet, on the points as given: lines whose plan directions differ
// (also with one reversed) are intersected by the host, as segments when segments_only is set;
// parallel ones give the first of a1, a2, b1, b2 that lies on the other segment. 1 with the point,
// else 0. The directions are always compared by their angles here.
int lines_intersect_compared(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                             int segments_only, ads_point out);
// The same answer, lines clearly crossing sent to the host at once.
inline int lines_intersect(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                           int segments_only, ads_point out) {
    if (plan_clearly_crossing(a1, a2, b1, b2)) return ads_inters(a1, a2, b1, b2, segments_only ? 1 : 0, out) == RTNORM;
    return lines_intersect_compared(a1, a2, b1, b2, segments_only, out);
}
// The Z of the sloped line start-end above the point, interpolated by the point's plan distance
// from the start along the line, negative behind the start (the start's Z for a line without plan
// extent). Gives 1.
int elevation_on_line(const ads_point start, const ads_point end, const ads_point point, double* z);
// The picked point projected in plan onto the unbounded wall line, with the line's elevation
// there. 1, or 0 after the alert when the line has no direction.
int find_nea_point(const ads_point start, const ads_point end, const ads_point picked, ads_point out);
