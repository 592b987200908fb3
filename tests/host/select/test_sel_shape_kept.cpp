// Block contents drawn from what is kept of their definitions give the shapes, picks and windows
// of contents read afresh, bit for bit: inserts scaled, turned, mirrored, tilted, nested, in
// arrays and with attributes, in a drawing far from the origin too, and after the definitions
// change (a member moved, erased or added, a base point moved, a block defined anew, undo); near a
// pick, runs of chords left out at once leave the pieces each chord looked at alone would.
#include "select_fixture.h"

#include "host/db/db_erase.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"
#include "host/session/sv_frames.h"

#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

// Compares bits, not values: 0.0 and -0.0 count as different and a NaN matches a NaN of the same
// bits, where operator== would say the reverse in both cases. A result that is merely close fails
// as well.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool same(const Vec3& a, const Vec3& b) { return same(a[0], b[0]) && same(a[1], b[1]) && same(a[2], b[2]); }
bool same(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}
bool same(const geom::Frame& a, const geom::Frame& b) {
    return same(a.origin, b.origin) && same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
bool same(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!same(a.m[i][j], b.m[i][j])) return false;
    return true;
}
// The alternatives are compared first. Once both variants hold the same one, std::get on b cannot
// throw std::bad_variant_access.
bool same(const geom::HitPiece& a, const geom::HitPiece& b) {
    if (a.index() != b.index()) return false;
    if (const auto* s = std::get_if<geom::HitSegment>(&a)) {
        const auto& t = std::get<geom::HitSegment>(b);
        return same(s->a, t.a) && same(s->b, t.b);
    }
    if (const auto* p = std::get_if<geom::HitPoint>(&a)) return same(p->p, std::get<geom::HitPoint>(b).p);
    if (const auto* r = std::get_if<geom::HitArea>(&a)) return same(r->corners, std::get<geom::HitArea>(b).corners);
    // Segment, point and area have returned by now, so what remains is read as an arc. An
    // alternative without a branch above would make std::get throw here.
    const auto& x = std::get<geom::HitArc>(a);
    const auto& y = std::get<geom::HitArc>(b);
    return same(x.plane, y.plane) && same(x.radius, y.radius) && same(x.start, y.start) && same(x.end, y.end) &&
           x.full == y.full;
}
// The matrix goes by its bits, while picked and chain use their own ==. A shape with the right
// pieces but another chain therefore still differs.
bool same(const PieceSource& a, const PieceSource& b) {
    return a.picked == b.picked && a.chain == b.chain && same(a.xform, b.xform);
}

// Where two shapes first differ; empty when they are the same to the bit.
std::string difference(const Shape& a, const Shape& b) {
    // Each list's length is checked before its loop, because the loops index b by a's count and
    // would run past the end of a shorter b. The text returned is what a failing test prints, for
    // example "pieces 12 / 11".
    if (a.pieces.size() != b.pieces.size())
        return "pieces " + std::to_string(a.pieces.size()) + " / " + std::to_string(b.pieces.size());
    // A piece's source is an index into its own shape's sources, so equal indexes say little
    // alone; the loop over the sources further down compares what they lead to. The same sources
    // listed in another order count as a difference.
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        if (!same(a.pieces[i].piece, b.pieces[i].piece) || a.pieces[i].source != b.pieces[i].source)
            return "piece " + std::to_string(i);
    if (a.sources.size() != b.sources.size()) return "sources";
    for (std::size_t i = 0; i < a.sources.size(); ++i)
        if (!same(a.sources[i], b.sources[i])) return "source " + std::to_string(i);
    if (!same(a.insertion_points, b.insertion_points)) return "insertion points";
    if (!same(a.nodes, b.nodes)) return "nodes";
    if (a.faces.size() != b.faces.size()) return "faces";
    for (std::size_t i = 0; i < a.faces.size(); ++i)
        if (!same(a.faces[i], b.faces[i])) return "face " + std::to_string(i);
    return {};
}

using Groups = std::vector<GroupList>;

// Fixture that checks one drawing's inserts by two routes: sel_entity_shape, sel_pick and
// sel_window on one side, sel_entity_shape_anew and plain loops over its pieces on the other. A
// test calls define(), then place(), then expect_same(), since an INSERT needs its block and the
// checks walk the inserts that place() recorded.
class KeptShapes : public SelectTest {
protected:
    // Block definitions: plain pieces of every kind, a nested one, one with attributes.
    void define(Point3 base = {0, 0, 0}) {
        // Members are used by position: the test of changed definitions takes 0 as the line, 1 as
        // the arc, 2 as the circle and 5 as the polyline, whose vertices sit in its subs and take
        // no position of their own. A member put in before these would make the steps change
        // something else. The closed polyline has a bulged side, a straight one and, with bulge
        // -1, a clockwise half circle back to its first vertex.
        block("LEAF",
              {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{3, 1, 0}}},
               {{0, str("ARC")}, {10, Point3{1, 1, 0}}, {40, 2.0}, {50, 0.3}, {51, 2.9}},
               {{0, str("CIRCLE")}, {10, Point3{-2, 0.5, 0}}, {40, 0.75}},
               {{0, str("POINT")}, {10, Point3{4, -1, 0}}},
               {{0, str("TEXT")}, {10, Point3{0, -2, 0}}, {40, 0.5}, {1, str("DOOR")}, {50, 0.2}},
               {{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(1)}},
               {{0, str("VERTEX")}, {10, Point3{5, 0, 0}}, {42, 0.4}},
               {{0, str("VERTEX")}, {10, Point3{7, 0, 0}}, {42, 0.0}},
               {{0, str("VERTEX")}, {10, Point3{6, 2, 0}}, {42, -1.0}},
               {{0, str("SEQEND")}},
               {{0, str("ATTDEF")}, {10, Point3{0, 3, 0}}, {40, 0.4}, {1, str("X")}, {2, str("TAG")}, {3, str("Tag?")},
                {70, S(0)}}},
              base);
        // LEAF is reached one level further down here, once stretched by 2 and 0.5 and once
        // mirrored. Inserts of NEST depend on LEAF without naming it, so a change to LEAF has to
        // reach them too.
        block("NEST", {{{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{10, 0, 0}}, {41, 2.0}, {42, 0.5}, {50, 0.7}},
                       {{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 6, 0}}},
                       {{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{-8, 2, 0}}, {41, -1.0}, {42, 1.0}}});
        block("ATT", {{{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0}},
                      {{0, str("ATTDEF")}, {10, Point3{1, 0, 0}}, {40, 0.3}, {1, str("A")}, {2, str("NO")},
                       {3, str("No?")}, {70, S(0)}}});
    }
    // Angles are in radians, as in other ADS entity lists. With a tilted normal, group 10 is a
    // point in the insert's own coordinate system, so the tilted insert of place() does not stand
    // at `at` in world coordinates.
    ObjId scaled(const char* name, Point3 at, double sx, double sy, double sz, double rot,
                 Point3 normal = {0, 0, 1}) {
        return make({{0, str("INSERT")}, {2, str(name)}, {10, at}, {41, sx}, {42, sy}, {43, sz}, {50, rot},
                     {210, normal}});
    }
    // Inserts of every kind around `at`.
    void place(Point3 at) {
        auto p = [&](double x, double y) { return Point3{at[0] + x, at[1] + y, at[2]}; };
        // This plain insert has to stay first: the test of changed definitions takes
        // inserts.front() as the one that shows each change to LEAF.
        inserts.push_back(scaled("LEAF", p(0, 0), 1, 1, 1, 0));
        inserts.push_back(scaled("LEAF", p(20, 0), 2.5, 2.5, 2.5, 0.6));
        inserts.push_back(scaled("LEAF", p(40, 0), 36, -36, 1, 0));  // a door swing's scale
        inserts.push_back(scaled("LEAF", p(0, 30), -1, 1, 1, 1.1));
        inserts.push_back(scaled("LEAF", p(20, 30), 0.3, 1.7, 1, -2.4));
        inserts.push_back(scaled("LEAF", p(40, 30), 1, 1, 1, 0.4, {0.2, -0.3, 0.93}));
        inserts.push_back(scaled("NEST", p(60, 0), 1, 1, 1, 0.25));
        inserts.push_back(scaled("NEST", p(60, 40), 1.5, -0.75, 1, 3.0));
        // Three columns 9 apart and two rows 7 apart, so this one insert draws LEAF six times.
        inserts.push_back(make({{0, str("INSERT")}, {2, str("LEAF")}, {10, p(0, 60)}, {41, 0.5}, {42, 0.8},
                                {70, S(3)}, {71, S(2)}, {44, 9.0}, {45, 7.0}}));
        // With attributes (the tag's own text drawn beside the block), one of them hidden.
        inserts.push_back(make({{0, str("INSERT")}, {66, S(1)}, {2, str("ATT")}, {10, p(80, 10)}, {41, 2.0},
                                {42, 3.0}, {50, 0.5}}));
        // Group 66 in the INSERT announces attributes, so the ATTRIBs and the closing SEQEND must
        // follow it directly, with no other entity made in between. Group 70 set to 1 is what
        // hides the second attribute.
        make({{0, str("ATTRIB")}, {10, p(81, 10)}, {40, 0.6}, {1, str("D12")}, {2, str("NO")}, {70, S(0)}});
        make({{0, str("ATTRIB")}, {10, p(81, 12)}, {40, 0.6}, {1, str("H")}, {2, str("HID")}, {70, S(1)}});
        make({{0, str("SEQEND")}});
    }

    // Every insert's shape through the kept contents (twice: made, then kept) and read anew.
    void expect_same_shapes(const std::string& when) {
        for (ObjId id : inserts) {
            const db::Entity* e = d().entity(id);
            ASSERT_NE(e, nullptr);
            const Shape anew = sel_entity_shape_anew(d(), *e);
            // Two empty shapes would compare equal, so without this check a reader that returned
            // nothing on both routes would pass.
            EXPECT_FALSE(anew.pieces.empty()) << when;
            for (int pass = 0; pass < 2; ++pass)
                EXPECT_EQ(difference(sel_entity_shape(d(), *e), anew), "") << when << ", insert " << id;
        }
    }

    // Every selectable entity in the drawing's order with its shape read anew, as the view shows it.
    struct Seen {
        ObjId id = 0;
        Shape shape;
        // Runs parallel to shape.pieces, as boxes does: index i means the same piece in all three,
        // and both pick_anew() and expect_same_windows() rely on it.
        std::vector<geom::Flat> flats;
        std::vector<geom::Rect> boxes;  // of each flat: one that does not meet a rectangle cannot touch it
    };
    // Rectangles that share no more than an edge still meet, so a flat touching exactly at the
    // border is not lost. This is a cheap first test; geom_flat_touches_rect decides.
    static bool meets(const geom::Rect& a, const geom::Rect& b) {
        return !(a.x1 < b.x0 || a.x0 > b.x1 || a.y1 < b.y0 || a.y0 > b.y1);
    }
    std::vector<Seen> seen_anew() {
        const geom::ViewProjection view = host::sv_view_projection();
        std::vector<Seen> out;
        // The drawing's order must be kept: pick_anew() gives a tie to the later entity, and
        // expect_same_windows() compares its lists element by element.
        for (ObjId id : d().entities()) {
            const db::Entity* e = d().entity(id);
            if (e == nullptr || !sel_selectable(d(), *e)) continue;
            Seen s{id, sel_entity_shape_anew(d(), *e), {}};
            for (const auto& p : s.shape.pieces) {
                s.flats.push_back(geom::geom_view_flatten(p.piece, view));
                // The box starts inside out so that the first point sets all four sides. A flat
                // without points leaves it that way, and meets() then turns it down, its right
                // side of -INFINITY lying left of a finite rectangle.
                geom::Rect b{INFINITY, INFINITY, -INFINITY, -INFINITY};
                for (const auto& q : s.flats.back().pts) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
                s.boxes.push_back(b);
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    // The pick the old route makes: the nearest piece through the box (a tie to the later).
    std::optional<PickHit> pick_anew(const std::vector<Seen>& all, const Vec3& at, double half) {
        const geom::ViewProjection view = host::sv_view_projection();
        const Vec3 v = geom::geom_view_point(view, at);
        const geom::Rect box{v[0] - half, v[1] - half, v[0] + half, v[1] + half};
        std::optional<PickHit> best;
        double best_dist = INFINITY;
        for (const Seen& e : all) {
            const Shape& s = e.shape;
            for (std::size_t i = 0; i < s.pieces.size(); ++i) {
                const geom::Flat& f = e.flats[i];
                if (!meets(e.boxes[i], box) || !geom::geom_flat_touches_rect(f, box)) continue;
                const double dist = geom::geom_flat_distance(f, {v[0], v[1]});
                // Only a greater distance is passed over, which is how a tie goes to the later
                // piece: with distances 0.3, 0.2 and 0.2 the second replaces the first and the
                // third replaces the second. With >= the earlier one would stay.
                if (dist > best_dist) continue;
                best_dist = dist;
                best = PickHit{e.id, s.sources[static_cast<std::size_t>(s.pieces[i].source)]};
            }
        }
        return best;
    }

    // Picks on and about every piece of every insert, with boxes of three sizes: the same entity,
    // the same nested source and matrix.
    void expect_same_picks(const std::string& when) {
        const std::vector<Seen> all = seen_anew();
        // The fixed seed gives the same offsets in each run, so a failure can be repeated.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> off(-1, 1);
        int hits = 0;
        for (ObjId id : inserts) {
            const Shape s = sel_entity_shape_anew(d(), *d().entity(id));
            // Every fifth piece is enough of a sample. The aim is a chord's middle, 0.4 radian
            // past an arc's start, a point itself or the second corner of an area.
            for (std::size_t i = 0; i < s.pieces.size(); i += 5) {
                Vec3 p{};
                if (const auto* seg = std::get_if<geom::HitSegment>(&s.pieces[i].piece))
                    p = geom::geom_scale(geom::geom_add(seg->a, seg->b), 0.5);
                else if (const auto* a = std::get_if<geom::HitArc>(&s.pieces[i].piece))
                    p = geom::geom_arc_point(*a, a->start + 0.4);
                else if (const auto* q = std::get_if<geom::HitPoint>(&s.pieces[i].piece))
                    p = q->p;
                else
                    p = std::get<geom::HitArea>(s.pieces[i].piece).corners.at(1);
                // The offset is at most half in x and in y, so the aim stays near the box made
                // around the shifted point. Far from the origin the smallest size still matters:
                // near x = 3.7e7 neighbouring doubles lie about 7.5e-9 apart, well below 1e-6.
                for (double half : {1e-6, 0.05, 0.6}) {
                    const Vec3 at{p[0] + half * off(rng), p[1] + half * off(rng), p[2]};
                    const auto want = pick_anew(all, at, half);
                    // pick_anew() works from the world point, while sel_pick is given the same
                    // point in the user coordinate system.
                    const auto got = sel_pick(d(), sel_wcs_to_ucs(at), half);
                    // This has to be an ASSERT, because got is dereferenced below whenever want
                    // holds a hit. A miss on both routes is agreement too, but it is not counted
                    // in hits.
                    ASSERT_EQ(got.has_value(), want.has_value()) << when << ", insert " << id << " piece " << i;
                    if (!want) continue;
                    ++hits;
                    EXPECT_EQ(got->main, want->main) << when << ", insert " << id << " piece " << i;
                    EXPECT_TRUE(same(got->source, want->source)) << when << ", insert " << id << " piece " << i;
                }
            }
        }
        // Keeps the test from passing on misses alone.
        EXPECT_GT(hits, 60) << when;
    }

    // Windows and crossings over the inserts: what the selection finds is what the shapes read
    // anew say.
    void expect_same_windows(const std::string& when) {
        const std::vector<Seen> all = seen_anew();
        const geom::ViewProjection view = host::sv_view_projection();
        // Nine x positions (-10 to 94) and six y positions (-10 to 65) for each of three sizes
        // make 162 rectangles, each tried as a window and as a crossing.
        for (double size : {4.0, 15.0, 45.0})
            for (double x = -10; x < 100; x += 13)
                for (double y = -10; y < 80; y += 15) {
                    const Vec3 a{x + origin[0], y + origin[1], 0}, b{a[0] + size, a[1] + size * 0.7, 0};
                    const Vec3 va = geom::geom_view_point(view, a), vb = geom::geom_view_point(view, b);
                    const geom::Rect r = geom::geom_rect({va[0], va[1]}, {vb[0], vb[1]});
                    for (Area how : {Area::Window, Area::Crossing}) {
                        std::vector<ObjId> want;
                        for (const Seen& e : all) {
                            // An entity without pieces starts as not inside; starting from true,
                            // it would count as enclosed by every rectangle, since no flat could
                            // speak against it. The loop does not stop at the first flat outside,
                            // because a later one may still touch.
                            bool inside = !e.flats.empty(), touches = false;
                            for (std::size_t i = 0; i < e.flats.size(); ++i) {
                                if (!geom::geom_flat_inside_rect(e.flats[i], r)) inside = false;
                                if (!touches && meets(e.boxes[i], r) && geom::geom_flat_touches_rect(e.flats[i], r)) touches = true;
                            }
                            if (inside || (how == Area::Crossing && touches)) want.push_back(e.id);
                        }
                        // The vectors are compared whole, so the order of the entities found is
                        // checked along with the choice of them.
                        EXPECT_EQ(sel_window(d(), sel_wcs_to_ucs(a), sel_wcs_to_ucs(b), how), want)
                            << when << " at " << x << "," << y << " size " << size;
                    }
                }
    }

    // Near a pick's box, runs of an arc's chords clear of it are left out at once: the same
    // pieces as each chord looked at on its own, for boxes of three sizes on, beside and at a
    // corner of chord ends.
    void expect_same_near(const std::string& when) {
        const geom::ViewProjection view = host::sv_view_projection();
        int compared = 0, fewer = 0;
        for (ObjId id : inserts) {
            const db::Entity& e = *d().entity(id);
            const Shape all = sel_entity_shape(d(), e);
            for (std::size_t i = 0; i < all.pieces.size(); i += 7) {
                const auto* seg = std::get_if<geom::HitSegment>(&all.pieces[i].piece);
                if (seg == nullptr) continue;
                const Vec3 v = geom::geom_view_point(view, seg->a);
                // Takes the chord's end v and sets four boxes about it: centred on v, with v on
                // the left edge, with v at the lower right corner, and clear of v. With half = 0.4
                // the last one spans v + 0.4 to v + 1.2 both ways.
                for (double half : {1e-9, 1e-3, 0.4})
                    for (const geom::Vec2 off : {geom::Vec2{0, 0}, geom::Vec2{half, 0}, geom::Vec2{-half, half},
                                                 geom::Vec2{2 * half, 2 * half}}) {
                        const geom::Rect r{v[0] + off.x - half, v[1] + off.y - half, v[0] + off.x + half,
                                           v[1] + off.y + half};
                        const Shape near = sel_entity_shape_near(d(), e, view.display, r);
                        EXPECT_EQ(difference(near, sel_entity_shape_near_chordwise(d(), e, view.display, r)), "")
                            << when << ", insert " << id << " piece " << i << " half " << half;
                        ++compared;
                        if (near.pieces.size() < all.pieces.size()) ++fewer;
                    }
            }
        }
        EXPECT_GT(compared, 100) << when;
        // When nothing is left out, both routes just return the whole shape and agree cheaply.
        // More than half of the comparisons must have dropped pieces for the skipping of runs to
        // be tested at all.
        EXPECT_GT(fewer, compared / 2) << when;
    }

    // The shapes come first, so each insert has already been drawn by the kept route when the
    // picks and windows begin. A failed ASSERT leaves only the helper it stands in; the checks
    // after it still run.
    void expect_same(const std::string& when) {
        expect_same_shapes(when);
        expect_same_picks(when);
        expect_same_windows(when);
        expect_same_near(when);
    }

    // Looks the block up at each call instead of keeping ids, since defining a block anew can give
    // it other members. The block must already be defined, and at() throws for a position past its
    // last member.
    ObjId member(const char* block, std::size_t i) { return d().find_entry("BLOCK", block)->block->members().at(i); }
    // The change goes through ads_entmod with a list of just the entity's name and the one group.
    // A failed ASSERT here returns from set() alone, not from the test.
    void set(ObjId id, Group g) {
        GroupList list = {{-1, db::EntRef{id}}, g};
        db::ResbufPtr rb(db::groups_to_resbuf(d(), list));
        ASSERT_EQ(ads_entmod(rb.get()), RTNORM);
    }

    std::vector<ObjId> inserts;
    // expect_same_windows() adds this to its grid, so place() must be given the same point;
    // otherwise the windows would fall away from the inserts.
    Point3 origin{0, 0, 0};
};

TEST_F(KeptShapes, InsertsOfEveryKindDrawAsTheirContentsReadAnew) {
    define();
    place(origin);
    expect_same("as made");
}

// LEAF's base point is far from its contents as well. The line's start at 0,0 in the first insert
// lands at 3.7e7 - 5e5 = 3.65e7 in x and -1.45e6 in y. Sums of such size round, so arithmetic done
// in another order would show in the last bits.
TEST_F(KeptShapes, FarFromTheOriginToo) {
    origin = {3.7e7, -1.2e6, 0};
    define({5e5, 2.5e5, 0});
    place(origin);
    expect_same("far away");
}

TEST_F(KeptShapes, ChangedDefinitionsAreDrawnAsTheyStandNow) {
    define();
    place(origin);
    expect_same("before the changes");
    ObjId leaf = inserts.front();
    auto shape = [&] { return sel_entity_shape(d(), *d().entity(leaf)); };
    // The steps build on one another: each starts from the definitions the previous one left, so
    // their order is part of the test. member() is called inside the functions and thus finds the
    // members as they are when the step runs, not when the table is made.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a member moved", [&] { set(member("LEAF", 0), {11, Point3{2, 5, 0}}); }},
        {"an arc member's radius", [&] { set(member("LEAF", 1), {40, 3.5}); }},
        {"a vertex of a member polyline",
         [&] { set(d().entity(member("LEAF", 5))->subs.at(1), {10, Point3{9, 1, 0}}); }},
        {"a member erased", [&] { ASSERT_TRUE(db::set_erased(d(), member("LEAF", 2), true)); }},
        {"defined anew about another base point",
         [&] { block("LEAF", {{{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 4.0}}}, {1, -1, 0}); }},
        {"the changes undone", [&] { d().journal().steps(3); }},
    };
    for (const auto& s : steps) {
        // Taken before the change, and through the kept route, so that there is an earlier state
        // to differ from.
        const Shape before = shape();
        s.change();
        // Proves that the change shows in the drawing. If it did not, contents kept from before
        // would still match the shape read anew, and expect_same() would pass without testing
        // anything.
        EXPECT_NE(difference(sel_entity_shape_anew(d(), *d().entity(leaf)), before), "") << s.what << " changes it";
        expect_same(s.what);
    }
}

}  // namespace
