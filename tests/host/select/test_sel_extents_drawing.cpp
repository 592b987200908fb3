// The extents of a space, measured through pieces-only shapes with block members that lie within
// the extents so far left out, agree to the bit with those of every entity's full selection shape:
// entities of every kind, inserts turned, mirrored, scaled, tilted, nested, in arrays and with
// attributes, near and far from the origin, in drawings made here and read from files.
#include "select_fixture.h"

#include "host/db/db_kinds.h"
#include "host/dxf/dxf.h"
#include "host/select/sel_extents.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_kept.h"
#include "host/select/sel_shape.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

const double kPi = std::numbers::pi;

// The low and high corners mean something only while `any` is true. The two routes start from
// different inverted boxes, so the corners of an empty space are not comparable.
struct Extents {
    bool any = false;
    Point3 lo{}, hi{};
};

// Bits, so that a zero's sign counts.
std::string bits(const Extents& x) {
    // Empty extents all give the same word, whatever is left in their corners. Without it an empty
    // space would compare unequal, as one route starts at infinity and the other at 1e20.
    if (!x.any) return "none";
    std::string s;
    // Each axis gives its low and then its high as the integer of its bit pattern: 0.0 prints as
    // 0, but -0.0 as 9223372036854775808. A plain comparison of doubles would take the two for
    // equal.
    for (std::size_t i = 0; i < 3; ++i)
        s += std::to_string(std::bit_cast<std::uint64_t>(x.lo[i])) + " " +
             std::to_string(std::bit_cast<std::uint64_t>(x.hi[i])) + " ";
    return s;
}

// Bit 1 of the layer's group 70 is the frozen flag and the other bits are ignored: a value of 5 is
// frozen, 4 is not. An entity whose layer has no table entry counts as not frozen.
bool frozen(const db::Drawing& d, const db::Entity& e) {
    const db::TableEntry* l = d.find_entry("LAYER", db::entity_layer(e));
    return l != nullptr && (db::group_int(l->groups(), 70) & 1) != 0;
}

// The extents through every entity's whole shape, its pieces in order (the route the save took
// before the pieces-only one), with the space's conventions for what is not finite.
Extents by_full_shapes(const db::Drawing& d, bool paper) {
    // An inverted box: any finite value is below the low and above the high, so the first one met
    // replaces both.
    const double inf = std::numeric_limits<double>::infinity();
    Extents x;
    x.lo = {inf, inf, inf};
    x.hi = {-inf, -inf, -inf};
    for (ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        // An id may have no entity behind it, so the null test has to come before the others. What
        // is left is live and in the space asked for.
        if (e == nullptr || e->erased || e->dead() || db::entity_in_paper_space(*e) != paper) continue;
        if (sel_overall_viewport(*e) || frozen(d, *e)) continue;
        // Pieces are taken in drawing order, and within an entity in shape order. The order
        // matters to the bits: 0.0 and -0.0 tie, so which of them is kept depends on which came
        // first.
        for (const auto& p : sel_entity_shape_anew(d, *e).pieces) sel_piece_extents(p.piece, x.lo, x.hi, x.any);
    }
    // An axis whose low is not finite, such as one still at its starting infinity, becomes 0 at
    // both ends. This is done only when something was measured; an empty space keeps its inverted
    // box, which `bits` never prints.
    for (std::size_t i = 0; x.any && i < 3; ++i)
        if (!std::isfinite(x.lo[i])) x.lo[i] = x.hi[i] = 0;
    return x;
}

// The measuring under test, wrapped so that its result can be compared with `by_full_shapes`. The
// corners go in as an inverted box of 1e20 and are updated in place; the returned flag tells
// whether they count.
Extents measured(const db::Drawing& d, bool paper) {
    Extents x;
    x.lo = {1e20, 1e20, 1e20};
    x.hi = {-1e20, -1e20, -1e20};
    x.any = sel_space_extents(d, paper, x.lo, x.hi);
    return x;
}

// Equality of two pieces by the bits of every number in them, so 0.0 differs from -0.0, and a NaN
// equals one with the same bits, which `==` would deny.
bool same_piece(const geom::HitPiece& a, const geom::HitPiece& b) {
    auto eq = [](const Point3& p, const Point3& q) {
        for (std::size_t i = 0; i < 3; ++i)
            if (std::bit_cast<std::uint64_t>(p[i]) != std::bit_cast<std::uint64_t>(q[i])) return false;
        return true;
    };
    auto eqd = [](double p, double q) { return std::bit_cast<std::uint64_t>(p) == std::bit_cast<std::uint64_t>(q); };
    // Both must hold the same alternative before anything else is compared: the `std::get` calls
    // on `b` below throw when it holds another one.
    if (a.index() != b.index()) return false;
    if (const auto* s = std::get_if<geom::HitSegment>(&a)) {
        const auto& t = std::get<geom::HitSegment>(b);
        return eq(s->a, t.a) && eq(s->b, t.b);
    }
    if (const auto* p = std::get_if<geom::HitPoint>(&a)) return eq(p->p, std::get<geom::HitPoint>(b).p);
    if (const auto* r = std::get_if<geom::HitArea>(&a)) {
        const auto& t = std::get<geom::HitArea>(b);
        // The loop indexes both corner lists with one counter, so the lengths have to agree first.
        if (r->corners.size() != t.corners.size()) return false;
        for (std::size_t i = 0; i < t.corners.size(); ++i)
            if (!eq(r->corners[i], t.corners[i])) return false;
        return true;
    }
    // Segment, point and area have returned by now, so an arc is what remains. A new alternative
    // in the variant needs its own branch above, or this line throws for it.
    const auto& x = std::get<geom::HitArc>(a);
    const auto& y = std::get<geom::HitArc>(b);
    return eq(x.plane.origin, y.plane.origin) && eq(x.plane.x, y.plane.x) && eq(x.plane.y, y.plane.y) &&
           eq(x.plane.z, y.plane.z) && eqd(x.radius, y.radius) && eqd(x.start, y.start) && eqd(x.end, y.end) &&
           x.full == y.full;
}

// Fixture for the tests below. A test defines blocks, places entities and calls `expect_same`,
// usually once on the drawing as made and again after `read_back`. `left_out` adds the proof that
// the shortcut was really used, since equal extents alone would also come from a route that skips
// nothing.
class SpaceExtents : public SelectTest {
protected:
    // Block definitions: pieces of every kind, one nesting it twice, one with an attribute.
    void define(Point3 base = {0, 0, 0}) {
        // Angles are given in radians here, as the quarter turn of kPi / 2 in `place` shows. The
        // polyline is closed by its flag 1 and mixes a bulged side, a straight one and one of
        // bulge -1, which is a half circle run clockwise. The face gives the block height, from 1
        // to 3 in z. Only this block takes the caller's base point.
        block("LEAF",
              {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{3, 1, 0}}},
               {{0, str("ARC")}, {10, Point3{1, 1, 0}}, {40, 2.0}, {50, 0.3}, {51, 2.9}},
               {{0, str("CIRCLE")}, {10, Point3{-2, 0.5, 0}}, {40, 0.75}},
               {{0, str("POINT")}, {10, Point3{4, -1, 0}}},
               {{0, str("TEXT")}, {10, Point3{0, -2, 0}}, {40, 0.5}, {1, str("DOOR")}, {50, 0.2}},
               {{0, str("SOLID")}, {10, Point3{6, 6, 0}}, {11, Point3{7, 6, 0}}, {12, Point3{6, 7, 0}}, {13, Point3{7, 7, 0}}},
               {{0, str("3DFACE")}, {10, Point3{0, 0, 1}}, {11, Point3{1, 0, 2}}, {12, Point3{1, 1, 3}}, {13, Point3{0, 1, 1}}},
               {{0, str("ELLIPSE")}, {10, Point3{-4, -4, 0}}, {11, Point3{2, 1, 0}}, {40, 0.4}, {41, 0.0}, {42, 4.0}},
               {{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(1)}},
               {{0, str("VERTEX")}, {10, Point3{5, 0, 0}}, {42, 0.4}},
               {{0, str("VERTEX")}, {10, Point3{7, 0, 0}}, {42, 0.0}},
               {{0, str("VERTEX")}, {10, Point3{6, 2, 0}}, {42, -1.0}},
               {{0, str("SEQEND")}},
               {{0, str("ATTDEF")}, {10, Point3{0, 3, 0}}, {40, 0.4}, {1, str("X")}, {2, str("TAG")}, {3, str("Tag?")},
                {70, S(0)}}},
              base);
        // One nested insert is scaled unlike in x and y and turned, the other is mirrored. The
        // line between them puts a piece of the block's own amid the nested ones, so a change in
        // the order of pieces would show.
        block("NEST", {{{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{10, 0, 0}}, {41, 2.0}, {42, 0.5}, {50, 0.7}},
                       {{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 6, 0}}},
                       {{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{-8, 2, 0}}, {41, -1.0}, {42, 1.0}}});
        // Its attribute definition has the tag NO, the same as the visible attribute that `place`
        // attaches to its insert of this block.
        block("ATT", {{{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0}},
                      {{0, str("ATTDEF")}, {10, Point3{1, 0, 0}}, {40, 0.3}, {1, str("A")}, {2, str("NO")},
                       {3, str("No?")}, {70, S(0)}}});
    }
    ObjId scaled(const char* name, Point3 at, double sx, double sy, double sz, double rot, Point3 normal = {0, 0, 1}) {
        return make({{0, str("INSERT")}, {2, str(name)}, {10, at}, {41, sx}, {42, sy}, {43, sz}, {50, rot},
                     {210, normal}});
    }
    // Inserts of every kind around `at`, and plain entities of the kinds a drawing holds.
    void place(Point3 at) {
        // Far from the origin these sums are rounded: near 3.7e7 neighbouring doubles lie about
        // 7e-9 apart. Both routes must therefore round alike, not just come close.
        auto p = [&](double x, double y, double z = 0) { return Point3{at[0] + x, at[1] + y, at[2] + z}; };
        scaled("LEAF", p(0, 0), 1, 1, 1, 0);
        scaled("LEAF", p(20, 0), 1, 1, 1, kPi / 2);                 // turned a quarter
        scaled("LEAF", p(20, 20), 2.5, 2.5, 2.5, 0.6);             // scaled alike
        scaled("LEAF", p(40, 0), 36, -36, 1, 0);                   // a door swing's mirror
        scaled("LEAF", p(0, 30), -1, 1, 1, 1.1);                   // mirrored and turned
        scaled("LEAF", p(20, 30), 0.3, 1.7, 1, -2.4);              // scaled unlike: arcs as chords
        scaled("LEAF", p(40, 30), 1, 1, 1, 0.4, {0.2, -0.3, 0.93});  // tilted
        scaled("LEAF", p(50, 30, 5), 1, 1, 1, 0, {0, 0, -1});      // upside down, raised
        scaled("LEAF", p(70, 70), 1e-6, 1e-6, 1e-6, 3);            // tiny
        // A thousand times its size, the block's solid reaches past even the 5000 frame when base
        // and origin are zero: its corner at 7,7 lands at x = 1000 * (7 cos 0.1 - 7 sin 0.1) - 60,
        // about 6206.
        scaled("LEAF", p(-60, 0), 1e3, 1e3, 1, 0.1);
        scaled("NEST", p(60, 0), 1, 1, 1, 0.25);
        scaled("NEST", p(60, 40), 1.5, -0.75, 1, 3.0);
        // Three columns 9 apart and two rows 7 apart: one insert that stands for six copies of the
        // block.
        make({{0, str("INSERT")}, {2, str("LEAF")}, {10, p(0, 60)}, {41, 0.5}, {42, 0.8}, {70, S(3)}, {71, S(2)},
              {44, 9.0}, {45, 7.0}});
        // Flag 66 announces attributes, so the next records belong to this insert until the
        // SEQEND. Nothing may be made between them.
        make({{0, str("INSERT")}, {66, S(1)}, {2, str("ATT")}, {10, p(80, 10)}, {41, 2.0}, {42, 3.0}, {50, 0.5}});
        make({{0, str("ATTRIB")}, {10, p(81, 10)}, {40, 0.6}, {1, str("D12")}, {2, str("NO")}, {70, S(0)}});
        // Bit 1 of an attribute's flags makes it invisible, and its tag has no definition in the
        // block.
        make({{0, str("ATTRIB")}, {10, p(81, 12)}, {40, 0.6}, {1, str("H")}, {2, str("HID")}, {70, S(1)}});
        make({{0, str("SEQEND")}});
        line(p(-5, -5), p(5, -7));
        circle(p(10, -10), 2);
        arc(p(15, -10), 3, 0.5, 5);
        polyline({p(0, -20), p(10, -20), p(10, -25)}, {0.5, -0.3});
        make({{0, str("TEXT")}, {10, p(-10, 10)}, {40, 1.0}, {1, str("PLAN")}, {50, 0.3}});
        make({{0, str("MTEXT")}, {10, p(-10, 20)}, {40, 1.0}, {41, 6.0}, {1, str("ROOM")}, {71, S(5)}});
        // The only plain entity here placed below the others in z, so the low z is tested as well
        // as x and y.
        make({{0, str("POINT")}, {10, p(-12, -12, -3)}});
        make({{0, str("SPLINE")}, {70, S(8)}, {71, S(3)}, {10, p(0, 0)}, {10, p(2, 3)}, {10, p(5, 1)}, {10, p(7, 4)}});
    }
    // A frame of lines around `at`, from `-r` to `r` in x and y and from `-h` to `h` in z.
    void frame(Point3 at, double r, double h = 0) {
        // The four lines form a closed loop whose corners alternate in z: -h, h, -h, h. Each line
        // thus spans the full height. With `h` left at 0 the frame is flat, and whatever has
        // height reaches out of it.
        auto p = [&](double x, double y, double z) { return Point3{at[0] + x, at[1] + y, at[2] + z}; };
        line(p(-r, -r, -h), p(r, -r, h));
        line(p(r, -r, h), p(r, r, -h));
        line(p(r, r, -h), p(-r, r, h));
        line(p(-r, r, h), p(-r, -r, -h));
    }

    void expect_same(const std::string& what) {
        // Both spaces are compared even when a test fills only one: the other must then give
        // "none" by both routes.
        for (bool paper : {false, true}) {
            EXPECT_EQ(bits(measured(d(), paper)), bits(by_full_shapes(d(), paper)))
                << what << (paper ? ", paper space" : ", model space");
        }
        // Pieces-only shapes are the full shapes' pieces, in order.
        SelPieces pieces(d());
        // This goes through the live entities of both spaces and of frozen layers too, since
        // pieces must agree even where the extents ignore them. One `SelPieces` serves the whole
        // walk, so anything carried over wrongly from one entity to the next would show.
        for (ObjId id : d().entities()) {
            const db::Entity* e = d().entity(id);
            if (e == nullptr || e->erased || e->dead()) continue;
            const Shape full = sel_entity_shape_anew(d(), *e);
            const auto& only = pieces.of(*e);
            // The count is asserted before the loop indexes both lists. A failed ASSERT leaves
            // this helper only; the test that called it goes on.
            ASSERT_EQ(only.size(), full.pieces.size()) << what << ", entity " << id;
            for (std::size_t i = 0; i < only.size(); ++i) {
                ASSERT_TRUE(same_piece(only[i].piece, full.pieces[i].piece)) << what << ", entity " << id << " piece " << i;
            }
        }
    }
    // Pieces of inserts left out when the bounds are the space's own extents: the route is taken.
    std::size_t left_out() {
        const Extents x = measured(d(), false);
        // These bounds are the final extents, not those reached so far while measuring. The result
        // shows that members can be left out of this drawing, not how many a real measuring skips.
        SelBounds b{x.lo, x.hi};
        SelPieces pieces(d());
        std::size_t all = 0, within = 0;
        for (ObjId id : d().entities()) {
            const db::Entity* e = d().entity(id);
            if (e == nullptr || e->row().kind != db::Kind::Insert) continue;
            // Each list is asked for and counted at once, first without bounds and then with them.
            // The difference is the number of pieces dropped for lying within the bounds.
            all += pieces.of(*e).size();
            within += pieces.of(*e, &b).size();
        }
        return all - within;
    }
    // The drawing written and read back: its records packed as read from a file.
    void read_back() {
        // The drawing goes through DXF text and replaces the current one, so pointers to entities
        // or table entries taken before this call must be looked up again.
        const std::string text = dxf::dxf_write_string(d());
        ASSERT_FALSE(text.empty());
        auto r = dxf::dxf_read_buffer(text);
        ASSERT_TRUE(r.ok());
        host::set_drawing(std::move(r.drawing));
        // Proves that the last entity still holds its groups packed; otherwise the comparisons
        // that follow would merely repeat the ones already made. It needs a drawing with at least
        // one entity.
        ASSERT_NE(d().record(d().entities().back())->packed_groups().size(), 0u) << "read packed";
    }
};

TEST_F(SpaceExtents, EveryKindNearAndFarAsTheFullShapes) {
    const struct {
        const char* what;
        Point3 origin, base;
        // Before the inserts: nothing, a frame holding them, one they reach out of, a point at
        // zeros of negative sign.
        int before;
    } cases[] = {
        {"at the origin, alone", {0, 0, 0}, {0, 0, 0}, 0},
        {"at the origin, in a frame", {0, 0, 0}, {0, 0, 0}, 1},
        {"at the origin, in a frame with height", {0, 0, 0}, {0, 0, 0}, 2},
        {"at the origin, out of a small frame", {0, 0, 0}, {0, 0, 0}, 3},
        {"after negative zeros, in a frame", {0, 0, 0}, {0, 0, 0}, 4},
        {"far out, base far out, in a frame", {3.7e7, -1.2e6, 0}, {5e5, 2.5e5, 0}, 1},
        {"far out, alone", {-4.4e6, 9.1e6, 12}, {0, 0, 0}, 0},
        {"raised, in a frame with height", {100, 200, 50}, {1, 2, 3}, 2},
    };
    for (const auto& c : cases) {
        // Every case starts from an empty drawing, so the blocks have to be defined again before
        // anything is inserted.
        host::reset_host();
        define(c.base);
        // What goes in here must come before `place`: members are left out only when they lie
        // within what earlier entities have reached. The same frame drawn last would leave nothing
        // out.
        switch (c.before) {
        case 1: frame(c.origin, 5000); break;
        case 2: frame(c.origin, 5000, 500); break;
        case 3: frame(c.origin, 8); break;
        case 4:
            // -0.0 ties with 0.0 but has other bits. The flat frame that follows has z = 0 + -0.0,
            // which is 0.0, so its lines meet an equal value with the other sign.
            make({{0, str("POINT")}, {10, Point3{-0.0, -0.0, -0.0}}});
            frame(c.origin, 5000);
            break;
        default: break;
        }
        place(c.origin);
        expect_same(c.what);
        // Asked only of the two large plain frames. Drawings without a frame or with a small one
        // are there for equal results, whatever is left out.
        if (c.before == 1 || c.before == 2) {
            EXPECT_GT(left_out(), 0u) << c.what << ": members left out";
        }
        read_back();
        expect_same(std::string(c.what) + ", read back");
    }
}

TEST_F(SpaceExtents, FrameAtTheInsertsOwnExtents) {
    // Lines drawn first exactly at the extremes the inserts reach: members that touch them are
    // measured, those inside are not; either way the first value taken stays.
    define();
    place({0, 0, 0});
    // The extents of the inserts and entities without any lines, by the exact route. The drawing
    // is then made again with these values as its first lines.
    const Extents x = by_full_shapes(d(), false);
    host::reset_host();
    define();
    // This diagonal alone sets all six values, and the next line sets them again from the other
    // corners. Everything placed afterwards can at most tie with them.
    line(x.lo, x.hi);
    line({x.lo[0], x.hi[1], x.hi[2]}, {x.hi[0], x.lo[1], x.lo[2]});
    place({0, 0, 0});
    expect_same("a frame at the extents");
    // The added lines end on the extremes, so they must change nothing, not even the sign of a
    // zero.
    EXPECT_EQ(bits(measured(d(), false)), bits(x));
    read_back();
    expect_same("a frame at the extents, read back");
}

TEST_F(SpaceExtents, InsertsAndCurvesLeftOutOrMeasuredAsTheExactRoute) {
    // Each insert (or curve, or text) measured alone, inside a frame far around it (members,
    // nested plain inserts, arcs, ellipses and texts left out without being worked out), after
    // lines a little short of its extents, and after lines exactly at them (every value met with
    // an equal one): always the bits of the full shapes.
    auto define_all = [&] {
        // Mostly kinds whose exact extents take work: texts, a part of an ellipse and an arc, with
        // a sloping line for height and a base point off the origin.
        block("SKIP", {{{0, str("TEXT")}, {10, Point3{1, 2, 0}}, {40, 0.8}, {1, str("W1")}, {50, 0.7}},
                       {{0, str("ELLIPSE")}, {10, Point3{-3, 1, 0}}, {11, Point3{2, 0.5, 0}}, {40, 0.3}, {41, 0.2}, {42, 5.5}},
                       {{0, str("ARC")}, {10, Point3{2, -2, 0}}, {40, 1.5}, {50, 1.0}, {51, 4.0}},
                       {{0, str("LINE")}, {10, Point3{-4, -4, 0}}, {11, Point3{4, 3, 1}}},
                       {{0, str("MTEXT")}, {10, Point3{0, 5, 0}}, {40, 0.5}, {41, 3.0}, {1, str("NOTE")}, {71, S(8)}},
                       {{0, str("ATTDEF")}, {10, Point3{0, 9, 0}}, {40, 0.4}, {1, str("X")}, {2, str("T")}, {3, str("T?")},
                        {70, S(0)}}},
              {0.5, 0.25, 0});
        block("PLAIN", {{{0, str("INSERT")}, {2, str("SKIP")}, {10, Point3{6, 1, 0}}, {41, 1.5}, {42, 1.5}, {50, 0.4}},
                        {{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 8, 0}}}});
        // No pieces of its own: all that it shows comes through the nested insert.
        block("ONLY", {{{0, str("INSERT")}, {2, str("SKIP")}, {10, Point3{6, 1, 0}}, {41, 1.5}, {42, 1.5}, {43, 1.5},
                        {50, 0.4}}});
        // Two levels above the pieces: this block holds PLAIN, which holds SKIP. The unlike scales
        // here act on top of the 1.5 and the turn inside PLAIN.
        block("DEEP", {{{0, str("INSERT")}, {2, str("PLAIN")}, {10, Point3{-5, 2, 1}}, {41, 0.5}, {42, 0.7}, {43, 2.0}},
                       {{0, str("CIRCLE")}, {10, Point3{3, 3, 0}}, {40, 1.0}}});
        block("ARRAY", {{{0, str("INSERT")}, {2, str("SKIP")}, {10, Point3{0, 0, 0}}, {70, S(2)}, {71, S(2)}, {44, 12.0},
                         {45, 9.0}}});
        block("FLIP", {{{0, str("INSERT")}, {2, str("SKIP")}, {10, Point3{1, 1, 0}}, {210, Point3{0, 0, -1}}},
                       {{0, str("INSERT")}, {2, str("SKIP")}, {10, Point3{9, 0, 0}}, {210, Point3{0.3, 0.1, 0.9}}}});
        // Were the frozen layer ignored, the low x would be -9e6 in nearly every drawing below.
        // The line comes before the lookup, which needs the layer to exist.
        line({-9e6, 0, 0}, {-8e6, 0, 0}, "OFF");  // (left out: the layer is frozen)
        const db::TableEntry* off = d().find_entry("LAYER", "OFF");
        ASSERT_NE(off, nullptr);
        // The lookup gives a const entry, so the flag is set through `edit` by the entry's id.
        db::set_group(d().edit(off->id)->groups(), {70, S(1)});
    };
    const struct {
        const char* what;
        const char* name;
        Point3 at;
        double sx, sy, sz, rot;
        Point3 normal;
        const char* layer;
        std::vector<GroupList> plain;  // made in place of the insert when given
    } cases[] = {
        {"moved only", "SKIP", {40, -30, 0}, 1, 1, 1, 0, {0, 0, 1}, "0"},
        {"scaled alike, not turned", "SKIP", {-7, 3, 0}, 2.5, 2.5, 2.5, 0, {0, 0, 1}, "0"},
        {"scaled unlike, not turned", "SKIP", {12, 0, 0}, 3, 0.25, 1, 0, {0, 0, 1}, "0"},
        {"mirrored", "SKIP", {0, 12, 0}, -1, 1, 1, 0, {0, 0, 1}, "0"},
        {"turned", "SKIP", {5, 5, 0}, 1, 1, 1, 2.2, {0, 0, 1}, "0"},
        {"scaled unlike and turned", "SKIP", {5, -5, 0}, 0.4, 1.9, 1, -0.9, {0, 0, 1}, "0"},
        {"tilted", "SKIP", {1, 2, 3}, 1, 1, 1, 0.3, {0.2, -0.4, 0.89}, "0"},
        {"upside down", "SKIP", {1, 2, 3}, 1, 1, 1, 0, {0, 0, -1}, "0"},
        {"tiny, far out", "SKIP", {3.1e6, -2.7e6, 0}, 1e-5, 1e-5, 1e-5, 1.0, {0, 0, 1}, "0"},
        {"large", "SKIP", {0, 0, 0}, 1e4, 1e4, 1, 0.5, {0, 0, 1}, "0"},
        {"nested plain", "PLAIN", {-20, 4, 0}, 1, 1, 1, 0.8, {0, 0, 1}, "0"},
        {"nested alone", "ONLY", {3, 4, 0}, 1, 1, 1, 0, {0, 0, 1}, "0"},
        {"nested twice, scaled unlike", "DEEP", {8, 8, 2}, 1.2, -0.6, 1, 0.1, {0, 0, 1}, "0"},
        {"nested array", "ARRAY", {-3, -9, 0}, 1, 1, 1, 0, {0, 0, 1}, "0"},
        {"nested with extrusions", "FLIP", {2, 0, 0}, 2, 2, 2, 0, {0, 0, 1}, "0"},
        {"on a frozen layer", "DEEP", {500, 500, 0}, 1, 1, 1, 0, {0, 0, 1}, "OFF"},
        {"a circle", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0", {{{0, str("CIRCLE")}, {10, Point3{7, -3, 0}}, {40, 2.5}}}},
        {"a tilted arc", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("ARC")}, {10, Point3{1, 1, 1}}, {40, 4.0}, {50, 0.2}, {51, 5.0}, {210, Point3{0.5, 0.5, 0.7}}}}},
        {"an ellipse", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("ELLIPSE")}, {10, Point3{-2, 4, 0}}, {11, Point3{6, 1, 0}}, {40, 0.5}, {41, 0.0},
           {42, 6.2831853071795862}}}},
        {"a turned text", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("TEXT")}, {10, Point3{3, 3, 0}}, {40, 2.0}, {1, str("ROOMS")}, {50, 0.6}}}},
        {"a text of no turn", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("TEXT")}, {10, Point3{3, 3, 0}}, {40, 2.0}, {1, str("HALL")}}}},
        {"a raised, tilted 2D polyline", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 2.5}}, {70, S(1)}, {210, Point3{0.1, -0.6, 0.8}}},
          {{0, str("VERTEX")}, {10, Point3{-3, -1, 0}}},
          {{0, str("VERTEX")}, {10, Point3{4, -2, 0}}},
          {{0, str("VERTEX")}, {10, Point3{5, 6, 0}}},
          {{0, str("SEQEND")}}}},
        {"a raised 2D polyline", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, -1.5}}, {70, S(0)}},
          {{0, str("VERTEX")}, {10, Point3{-3, -1, 0}}},
          {{0, str("VERTEX")}, {10, Point3{4, -2, 0}}},
          {{0, str("VERTEX")}, {10, Point3{5, 6, 0}}},
          {{0, str("SEQEND")}}}},
        {"a 3D polyline", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(8)}},
          {{0, str("VERTEX")}, {10, Point3{-3, -1, 4}}, {70, S(32)}},
          {{0, str("VERTEX")}, {10, Point3{4, -2, -1}}, {70, S(32)}},
          {{0, str("VERTEX")}, {10, Point3{5, 6, 2}}, {70, S(32)}},
          {{0, str("SEQEND")}}}},
        {"a polygon mesh", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(16)}, {71, S(2)}, {72, S(3)}},
          {{0, str("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S(64)}},
          {{0, str("VERTEX")}, {10, Point3{0, 3, 1}}, {70, S(64)}},
          {{0, str("VERTEX")}, {10, Point3{0, 6, 0}}, {70, S(64)}},
          {{0, str("VERTEX")}, {10, Point3{4, 0, 2}}, {70, S(64)}},
          {{0, str("VERTEX")}, {10, Point3{4, 3, 3}}, {70, S(64)}},
          {{0, str("VERTEX")}, {10, Point3{4, 6, -2}}, {70, S(64)}},
          {{0, str("SEQEND")}}}},
        {"a polyface mesh", "", {}, 1, 1, 1, 0, {0, 0, 1}, "0",
         {{{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(64)}, {71, S(4)}, {72, S(2)}},
          {{0, str("VERTEX")}, {10, Point3{-2, -2, 0}}, {70, S(192)}},
          {{0, str("VERTEX")}, {10, Point3{3, -2, 1}}, {70, S(192)}},
          {{0, str("VERTEX")}, {10, Point3{3, 5, 2}}, {70, S(192)}},
          {{0, str("VERTEX")}, {10, Point3{-2, 4, 3}}, {70, S(192)}},
          {{0, str("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S(128)}, {71, S(1)}, {72, S(2)}, {73, S(3)}},
          {{0, str("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S(128)}, {71, S(1)}, {72, S(-3)}, {73, S(4)}},
          {{0, str("SEQEND")}}}},
    };
    // Hides the fixture's `place` within this test. It makes one case's entity: either the listed
    // records in their order, as a polyline needs its vertices and SEQEND right after it, or a
    // single insert.
    auto place = [&](const auto& c) {
        if (!c.plain.empty()) {
            for (const GroupList& g : c.plain) make(g);
            return;
        }
        make({{0, str("INSERT")}, {8, str(c.layer)}, {2, str(c.name)}, {10, c.at}, {41, c.sx}, {42, c.sy}, {43, c.sz},
              {50, c.rot}, {210, c.normal}});
    };
    for (const auto& c : cases) {
        host::reset_host();
        define_all();
        place(c);
        expect_same(std::string(c.what) + ", alone");
        // The extents of this case alone, reused below to draw lines just short of them and
        // exactly at them. For the case on the frozen layer nothing is measured, hence the tests
        // of `own.any`.
        const Extents own = by_full_shapes(d(), false);

        host::reset_host();
        define_all();
        // Wide enough to hold every case, the one at 3.1e6 and the one scaled by 1e4 included, and
        // high enough for those with z.
        frame({0, 0, 0}, 1e7, 1e3);
        place(c);
        expect_same(std::string(c.what) + ", in a frame");
        // `left_out` counts pieces of inserts only, so it would be 0 for the cases made from plain
        // records.
        if (std::string_view(c.layer) == "0" && c.plain.empty()) {
            EXPECT_GT(left_out(), 0u) << c.what << ": left out within the frame";
        }

        // Lines first within its extents, short of them by a little each way in x and y (and past
        // them in z): what reaches out of them must be measured (a box taken too small shows).
        host::reset_host();
        define_all();
        if (own.any) {
            Point3 lo, hi;
            for (std::size_t i = 0; i < 3; ++i) {
                // In x and y the lines stop short by a ten-thousandth of the width; in z the -1
                // moves them out by one unit. The circle at 7,-3 of radius 2.5 spans x from 4.5 to
                // 9.5, so its lines run from 4.5005 to 9.4995, and z from -1 to 1.
                const double in = i < 2 ? (own.hi[i] - own.lo[i]) * 1e-4 : -1;
                lo[i] = own.lo[i] + in;
                hi[i] = own.hi[i] - in;
            }
            line(lo, hi);
            line({lo[0], hi[1], lo[2]}, {hi[0], lo[1], hi[2]});
        }
        place(c);
        expect_same(std::string(c.what) + ", lines short of its extents");

        host::reset_host();
        define_all();
        if (own.any) {
            line(own.lo, own.hi);
            line({own.lo[0], own.hi[1], own.lo[2]}, {own.hi[0], own.lo[1], own.hi[2]});
        }
        place(c);
        expect_same(std::string(c.what) + ", lines at its extents");
        if (own.any) {
            // The lines bring in no value that was not already an extreme, so the result must be
            // that of the case alone, bit for bit.
            EXPECT_EQ(bits(measured(d(), false)), bits(own)) << c.what;
        }
        read_back();
        expect_same(std::string(c.what) + ", lines at its extents, read back");
    }
}

TEST_F(SpaceExtents, FilesOfEveryKind) {
    for (const char* name : {"sample_r12", "sample_r2000", "sample_r2018", "every_kind_r2018"}) {
        std::ifstream f(std::string(PLANX_SOURCE_DIR) + "/tests/host/dxf/data/" + name + ".dxf", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        auto r = dxf::dxf_read_buffer(s.str());
        ASSERT_TRUE(r.ok()) << name;
        host::set_drawing(std::move(r.drawing));
        expect_same(name);
        // Again with the drawing's entities repeated by inserting it as a block in many places
        // and ways: most members then lie within what the earlier ones reached.
        std::vector<GroupList> members;
        for (ObjId id : d().entities()) {
            const db::Entity* e = d().entity(id);
            // Only live lines of model space are collected. Their two ends are all that is copied,
            // so layer and other properties do not carry over to the block.
            if (e == nullptr || e->erased || db::entity_in_paper_space(*e) || e->row().kind != db::Kind::Line) continue;
            GroupList g = {{0, str("LINE")}, {10, db::group_point(e->groups(), 10)}, {11, db::group_point(e->groups(), 11)}};
            members.push_back(g);
        }
        // A file without such lines has had its comparison above and needs no copies.
        if (members.empty()) continue;
        block("COPY", members);
        // The seed is fixed, but the draws inside one call's arguments may be taken in another
        // order by another compiler. That does no harm: both routes measure the same drawing,
        // whatever it is.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-1, 1);
        // The x scale lies between 0.2 and 1.2 while y is 1 or, for every third copy, -1. Most
        // copies are thus scaled unlike, and 14 of the 40 are mirrored.
        for (int i = 0; i < 40; ++i)
            scaled("COPY", {u(rng) * 20, u(rng) * 20, 0}, 0.2 + std::abs(u(rng)), i % 3 == 0 ? -1 : 1, 1, u(rng) * kPi);
        expect_same(std::string(name) + " with copies");
    }
}

TEST_F(SpaceExtents, GeneratedDrawing) {
    // A walk through kinds, places, sizes, scales and turns, with far-flung and nested inserts.
    std::mt19937_64 rng(0x5eed);
    std::uniform_real_distribution<double> u(0, 1);
    define({0.5, -0.25, 0});
    const char* blocks[] = {"LEAF", "NEST", "ATT"};
    for (int i = 0; i < 400; ++i) {
        // A power of ten from 0.1 to 10000: a draw of 0.5 gives floor(3) - 1 = 2, so 100. Places
        // and radii follow it, which mixes tiny and far-flung entities.
        const double size = std::pow(10.0, std::floor(u(rng) * 6) - 1);
        const Point3 at{(u(rng) - 0.5) * size, (u(rng) - 0.5) * size, i % 5 == 0 ? (u(rng) - 0.5) * size : 0};
        switch (i % 7) {
        case 0: line(at, {at[0] + u(rng), at[1] - u(rng), at[2]}); break;
        case 1: circle(at, u(rng) * size / 10); break;
        // Angles run up to 7, past a full turn of about 6.28, and the start may be greater than
        // the end.
        case 2: arc(at, u(rng) * size / 10, u(rng) * 7, u(rng) * 7); break;
        case 3: polyline({at, {at[0] + 1, at[1], 0}, {at[0] + 1, at[1] + 2, 0}}, {u(rng) - 0.5, 0, 2 * u(rng)}); break;
        default: {
            // The scale is 0.01, 0.1, 1 or 10, and negative about three times in ten. As it is
            // used for x, y and z alike, a negative one turns all three axes round.
            const double s = std::pow(10.0, std::floor(u(rng) * 4) - 2) * (u(rng) < 0.3 ? -1 : 1);
            // About a quarter of the inserts get a y scale of 0.5 to 1.5 times the x scale, the
            // others keep them equal.
            const double sy = u(rng) < 0.25 ? s * (0.5 + u(rng)) : s;
            Point3 normal{0, 0, 1};
            // A leaning normal that is not of unit length, so it has to be normalized wherever it
            // is used as a direction.
            if (u(rng) < 0.15) normal = {u(rng) - 0.5, u(rng) - 0.5, 1};
            scaled(blocks[i % 3], at, s, sy, s, (u(rng) - 0.5) * 4 * kPi, normal);
            break;
        }
        }
    }
    expect_same("generated");
    // No frame was drawn here: the spread of the entities alone must be enough for members to be
    // left out.
    EXPECT_GT(left_out(), 0u);
    read_back();
    expect_same("generated, read back");
}


TEST_F(SpaceExtents, SpacesFrozenLayersAndViewportsAsTheFullShapes) {
    // Each entity far from the others, so that leaving out or taking in the wrong one shows: the
    // space told by 67 and a frozen layer (the files' viewports are measured in FilesOfEveryKind).
    frame({0, 0, 0}, 10);
    line({-500, 0, 0}, {-400, 0, 0}, "FROZEN");
    line({0, 700, 0}, {0, 800, 0}, "THAWED");
    make({{0, str("LINE")}, {67, S(1)}, {10, Point3{3000, 0, 0}}, {11, Point3{3100, 5, 0}}});
    make({{0, str("CIRCLE")}, {67, S(0)}, {8, str("THAWED")}, {10, Point3{0, -900, 0}}, {40, 4.0}});
    // In paper space and on the layer about to be frozen, so both conditions apply to one entity.
    // If it counted, the low x of paper space would be near -9004.
    make({{0, str("CIRCLE")}, {67, S(1)}, {8, str("FROZEN")}, {10, Point3{-9000, 0, 0}}, {40, 4.0}});
    make({{0, str("TEXT")}, {67, S(1)}, {10, Point3{-7, -7, 0}}, {40, 1.0}, {1, str("SHEET")}});
    const db::TableEntry* frozen_layer = d().find_entry("LAYER", "FROZEN");
    ASSERT_NE(frozen_layer, nullptr);
    // Frozen only after the entities are made, so the flag must be looked up when measuring and
    // not taken from when they were drawn.
    db::set_group(d().edit(frozen_layer->id)->groups(), {70, S(1)});
    expect_same("spaces, layers and viewports");
    EXPECT_LT(measured(d(), false).lo[0], -1.0);
    // With the frozen line out, the low x is the frame's -10; with it, -500. The bounds -100 and
    // -1 tell the two apart.
    EXPECT_GT(measured(d(), false).lo[0], -100.0) << "the frozen layer's line is left out";
    EXPECT_GT(measured(d(), true).hi[0], 3000.0) << "paper space";
    read_back();
    expect_same("spaces, layers and viewports, read back");
    // The layer thawed: its entities count again, in either space.
    const db::TableEntry* thawed = d().find_entry("LAYER", "FROZEN");
    ASSERT_NE(thawed, nullptr);
    // `read_back` has replaced the drawing, so the layer was looked up afresh by name; the earlier
    // pointer belongs to the drawing before it.
    db::set_group(d().edit(thawed->id)->groups(), {70, S(0)});
    expect_same("the layer thawed");
    EXPECT_EQ(measured(d(), false).lo[0], -500.0);
}

TEST_F(SpaceExtents, KeptOutlinesReadInPlaceAsDecoded) {
    // The outline of a kind kept as read (a hatch reads its tags in place while they are packed)
    // is the one of its decoded tags, to the bit.
    auto same_chains = [](const std::vector<std::vector<Vec3>>& a, const std::vector<std::vector<Vec3>>& b) {
        // Chains are compared by count, then length, then bits, so each index is valid in both
        // before it is used.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].size() != b[i].size()) return false;
            for (std::size_t j = 0; j < a[i].size(); ++j)
                for (std::size_t k = 0; k < 3; ++k)
                    if (std::bit_cast<std::uint64_t>(a[i][j][k]) != std::bit_cast<std::uint64_t>(b[i][j][k]))
                        return false;
        }
        return true;
    };
    // Counts hatches met while still packed. Without it the test could pass with every outline
    // read from decoded tags.
    std::size_t packed_hatches = 0;
    for (const char* name : {"sample_r2000", "sample_r2018", "every_kind_r2018"}) {
        std::ifstream f(std::string(PLANX_SOURCE_DIR) + "/tests/host/dxf/data/" + name + ".dxf", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        auto r = dxf::dxf_read_buffer(s.str());
        ASSERT_TRUE(r.ok()) << name;
        // The drawing stays in the read result and is not made the host's current one, so the
        // records are still packed when the loop reaches them.
        const db::Drawing& read = *r.drawing;  // (as read: nothing has looked at it yet)
        for (ObjId id : read.entities()) {
            const db::Entity* e = read.entity(id);
            if (e == nullptr || e->row().carry != db::Carry::Kept) continue;
            const bool packed = !e->packed_kept().empty();
            // Noted before the outline is asked for and before `kept()`, which empties the packed
            // form.
            if (packed && e->row().kind == db::Kind::Hatch) ++packed_hatches;
            // The order is the point of the test: outline from the packed tags first, then decode,
            // then the outline again. Asked after `kept()`, both would come from the decoded tags
            // and agree trivially.
            const auto in_place = sel_kept_outline(*e);
            (void)e->kept();  // decoded now
            EXPECT_TRUE(e->packed_kept().empty()) << name << ", entity " << id;
            const auto decoded = sel_kept_outline(*e);
            // Two empty outlines would also be equal, so the comparison below counts only if there
            // is something in them.
            EXPECT_FALSE(decoded.empty()) << name << ", entity " << id << " (" << e->type << ")";
            EXPECT_TRUE(same_chains(in_place, decoded)) << name << ", entity " << id << " (" << e->type << ")";
        }
    }
    EXPECT_GT(packed_hatches, 1u) << "hatches read packed";
}

}  // namespace
