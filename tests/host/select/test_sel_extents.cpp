// The extents of a piece agree to the bit with those of its flattened chains, the route that
// draws and picks it: seen from above for x and y, from the side for z.
#include "host/geom/geom_hit_shape.h"
#include "host/select/sel_extents.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

using namespace planx;
using geom::Frame;
using geom::HitArc;
using geom::HitPiece;

namespace {

// Begins inverted, lo at plus and hi at minus infinity, so that the first finite value becomes
// both bounds without a special case; any stays false until a value has been taken.
struct Box {
    db::Point3 lo{}, hi{};
    bool any = false;
    Box() {
        const double inf = std::numeric_limits<double>::infinity();
        lo = {inf, inf, inf};
        hi = {-inf, -inf, -inf};
    }
};

// The flattened chains' extents: every point of each chain, in the chain's order.
void by_chains(const HitPiece& p, Box& b) {
    // Flattened points come in the frame's own axes. The side frame has the world's z as its x
    // axis, so q.x of the second flattening is a height; its axes, the world's z, x and y in turn,
    // still form a right-handed set.
    Frame top, side;
    side.x = {0, 0, 1};
    side.y = {1, 0, 0};
    side.z = {0, 1, 0};
    auto grow = [&](std::size_t axis, double v) {
        // Drops an infinite or NaN value by itself, so the point's other coordinates can still
        // count.
        if (!std::isfinite(v)) return;
        // On equal arguments std::min and std::max return the first, so the bound already there
        // wins: with lo at -0.0 a new 0.0 changes nothing. The order in which points arrive
        // therefore decides the sign of a zero.
        b.lo[axis] = std::min(b.lo[axis], v);
        b.hi[axis] = std::max(b.hi[axis], v);
        b.any = true;
    };
    for (const auto& q : geom::geom_flatten(p, top).pts) {
        grow(0, q.x);
        grow(1, q.y);
    }
    for (const auto& q : geom::geom_flatten(p, side).pts) grow(2, q.x);
}

// Bits, so that a zero's sign counts.
std::string bits(const Box& b) {
    std::string s;
    for (std::size_t i = 0; i < 3; ++i)
        s += std::to_string(std::bit_cast<std::uint64_t>(b.lo[i])) + " " +
             std::to_string(std::bit_cast<std::uint64_t>(b.hi[i])) + " ";
    return s + (b.any ? "any" : "none");
}

// Both routes start from copies of the same box, which may be empty or hold earlier extents, so a
// difference can come only from how the piece is measured.
void expect_same(const HitPiece& p, Box before, const std::string& what) {
    Box chains = before, fast = before;
    by_chains(p, chains);
    select::sel_piece_extents(p, fast.lo, fast.hi, fast.any);
    EXPECT_EQ(bits(fast), bits(chains)) << what;
}

// Sets the plane's origin and leaves its axes at their defaults; tilted and with_axes replace them
// afterwards. Angles are in radians, and end may be less than start: the case from 5.5 to 0.7 runs
// across angle 0.
HitArc arc(db::Point3 origin, double r, double start, double end, bool full = false) {
    HitArc a;
    a.plane.origin = origin;
    a.radius = r;
    a.start = start;
    a.end = end;
    a.full = full;
    return a;
}

// A plane tilted about x by `tilt` and then about z by `turn`.
HitArc tilted(HitArc a, double tilt, double turn) {
    // The x axis stays level at (cos turn, sin turn, 0) while the y axis rises by sin tilt. With
    // turn 0, a tilt of pi/2 makes y about (0, 0, 1), an upright arc, and a tilt of pi makes it
    // about (0, -1, 0), so the normal points down.
    double ct = std::cos(tilt), st = std::sin(tilt), cz = std::cos(turn), sz = std::sin(turn);
    a.plane.x = {cz, sz, 0};
    a.plane.y = {-sz * ct, cz * ct, st};
    a.plane.z = geom::geom_cross(a.plane.x, a.plane.y);
    return a;
}

// The same arc in a plane of the axes given (the normal as their cross product).
HitArc with_axes(HitArc a, geom::Vec3 x, geom::Vec3 y) {
    a.plane.x = x;
    a.plane.y = y;
    a.plane.z = geom::geom_cross(x, y);
    return a;
}

}  // namespace

TEST(SelExtents, ArcsAsTheirChains) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* what;
        HitArc a;
    } cases[] = {
        {"quarter through the top", arc({0, 0, 0}, 2, 0.1, pi - 0.1)},
        {"full circle", arc({5, -3, 0}, 1.5, 0, 0, true)},
        {"circle at the origin (zeros of both signs)", arc({0, 0, 0}, 1, 0, 0, true)},
        {"negative zero centre", arc({-0.0, -0.0, -0.0}, 3, 0, 2 * pi - 1e-3)},
        {"across the start angle", arc({1, 1, 0}, 4, 5.5, 0.7)},
        {"tiny sweep", arc({10, 20, 0}, 7, 1.0, 1.0 + 1e-9)},
        {"sweep of a few chords", arc({0, 0, 0}, 100, 0.3, 0.31)},
        {"far from the origin", arc({1e7, -3e6, 12}, 0.25, 2, 4)},
        {"small radius far out", arc({123456.789, 98765.4321, 0}, 1e-4, 0, 0, true)},
        {"large start angle", arc({0, 0, 0}, 5, 1e6, 1e6 + 2)},
        {"negative angles", arc({2, 2, 2}, 3, -7, -1)},
        {"zero radius", arc({4, 5, 6}, 0, 0, 1)},
        {"turning point on a chord angle", arc({0, 0, 0}, 1, 0, pi / 2)},
        {"tilted", tilted(arc({1, 2, 3}, 2, 0.2, 4), 0.7, 0.3)},
        {"upright", tilted(arc({0, 0, 0}, 2, 0, 0, true), pi / 2, 0)},
        {"upside down", tilted(arc({0, 0, -1}, 2, 1, 2), pi, 0)},
        {"level, axes of height -0", with_axes(arc({0, 0, 0}, 2, 0.3, 5), {1, 0, -0.0}, {0, 1, -0.0})},
        {"level, axes of height -0, centre at -0", with_axes(arc({1, -2, -0.0}, 2, 1, 3), {-1, 0, -0.0}, {0, -1, -0.0})},
        {"level, high above", arc({3, 4, 7.5}, 2, 0.5, 5)},
        {"level, start at -0", arc({0, 0, 0}, 1, -0.0, 1)},
        {"nearly level: an axis rising by 1e-300", with_axes(arc({0, 0, 0}, 1, 0, 0, true), {1, 0, 1e-300}, {0, 1, 0})},
        {"nearly level, below zero", with_axes(arc({0, 0, 0}, 1, 0, 0, true), {1, 0, 0}, {0, 1, -1e-300})},
        {"level, radius near the largest number", arc({0, 0, 0}, 1e307, 0, 1)},
        {"level, centre near the largest number", arc({1.5e308, 0, 1}, 1e308, 0, 0, true)},
    };
    for (const auto& c : cases) {
        expect_same(c.a, Box{}, c.what);
        // After other pieces: a zero already taken keeps its sign, a lower value stays.
        Box after;
        after.lo = {-0.0, 0.0, -0.0};
        after.hi = {0.0, -0.0, 0.0};
        after.any = true;
        expect_same(c.a, after, std::string(c.what) + ", after zeros");
    }
}

TEST(SelExtents, ManyArcsAsTheirChains) {
    // A fixed walk through starts, sweeps, radii, centres and planes.
    std::uint64_t seed = 0x2545F4914F6CDD1Dull;
    auto next = [&] {
        // Three xor-shifts step the 64-bit state, which must not be 0 or it would stay 0. Dropping
        // 11 bits leaves 53, as many as a double holds exactly, and the divisor is 2 to the 53rd,
        // so the result stays below 1.
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    };
    int differ = 0;
    for (int i = 0; i < 3000; ++i) {
        // The floor gives 0 to 7, so scale is a power of ten from 0.001 to 10000. Centres then lie
        // within 5 * scale of zero in x and y, radii below scale and angles between -10 and 10
        // radians.
        double scale = std::pow(10.0, std::floor(next() * 8) - 3);
        HitArc a = arc({(next() - 0.5) * scale * 10, (next() - 0.5) * scale * 10, i % 3 == 0 ? 0 : next() * scale},
                       next() * scale, (next() - 0.5) * 20, (next() - 0.5) * 20, i % 17 == 0);
        if (i % 4 == 1) a = tilted(a, next() * std::numbers::pi, next() * 2 * std::numbers::pi);
        Box chains, fast;
        by_chains(a, chains);
        select::sel_piece_extents(a, fast.lo, fast.hi, fast.any);
        if (bits(fast) != bits(chains)) ++differ;
    }
    EXPECT_EQ(differ, 0);
}

TEST(SelExtents, OtherPiecesAsTheirChains) {
    geom::HitArea area;
    area.corners = {{0, 0, 0}, {3, -0.0, 1}, {3, 4, -2}, {-0.0, 4, 0}};
    struct Case {
        const char* what;
        HitPiece p;
    } cases[] = {
        {"segment", geom::HitSegment{{1, 2, 3}, {-4, 5, -6}}},
        {"segment of zeros", geom::HitSegment{{-0.0, 0, -0.0}, {0, -0.0, 0}}},
        {"point", geom::HitPoint{{7, -8, 9}}},
        {"area", area},
        {"not finite", geom::HitSegment{{std::numeric_limits<double>::infinity(), 0, 0}, {1, 1, 1}}},
    };
    for (const auto& c : cases) expect_same(c.p, Box{}, c.what);
}
