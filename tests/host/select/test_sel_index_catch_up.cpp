// The index brought up to date from the drawing's changes (block definitions changed, inserts
// added, erased and moved, polylines and meshes made, changed and erased, also before it looked,
// lines whose extended data alone changed, lines erased and made again where they lay, made and
// erased in one command, many entities changed at once, undo) answers every window, crossing,
// polygon, fence and pick exactly as an index filed afresh does, and windows and crossings as a
// look at every entity's shape does; a block's change files again only what draws it.
#include "select_fixture.h"

#include "host/db/db_erase.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_index.h"
#include "host/select/sel_shape.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

// Compares answers from an index that has followed the edits with two references: an index filed
// from nothing, and a direct look at shapes that uses no index. plan() fills the drawing and the
// id lists that later steps pick from, the table of edits changes it step by step, and
// expect_caught_up() runs the comparison after each. The order inside that check matters: the
// queries and the box snapshot must be taken before rebuild() replaces the index under test. The
// edits build on each other, so moving or dropping one changes what the later ones find.
class CatchUp : public SelectTest {
protected:
    // Answers are matched by position, so two functions can be compared only if they walk the same
    // areas in the same order. The order of ids within a list counts too.
    struct Found {
        std::vector<std::vector<ObjId>> lists;
        bool operator==(const Found&) const = default;
    };

    // Windows and crossings at three sizes over the plan, polygons, fences and picks.
    Found query_all() {
        Found f;
        // Seven starts, x = -6, 5, ... 60, at three sizes give 21 areas with five lists each; the
        // 38 picks below bring the total to 143 lists.
        for (double s : {4.0, 15.0, 45.0})
            for (double x = -6; x < 70; x += 11) {
                // The areas climb along a slope of 0.6. For s = 15 and x = 5, a is (5, 3) and b is
                // (20, 15).
                Point3 a{x, x * 0.6, 0}, b{x + s, x * 0.6 + s * 0.8, 0};
                f.lists.push_back(sel_window(d(), a, b, Area::Window));
                f.lists.push_back(sel_window(d(), a, b, Area::Crossing));
                // The fourth corner is lowered by a third of the size, so the polygon is no
                // rectangle and cannot agree with the window by accident: in the example above it
                // is (5, 10) instead of (5, 15).
                std::vector<Point3> poly{a, {b[0], a[1], 0}, b, {a[0], b[1] - s / 3, 0}};
                f.lists.push_back(sel_polygon(d(), poly, Area::Window));
                f.lists.push_back(sel_polygon(d(), poly, Area::Crossing));
                // The fence runs up the diagonal and then down the right side; it is left open.
                f.lists.push_back(sel_fence(d(), {a, b, {b[0], a[1], 0}}));
            }
        // The picks run down from (0, 64), across the rising line of the areas, and so reach parts
        // of the plan that the windows miss.
        for (double x = 0; x < 64; x += 1.7) {
            auto hit = sel_pick(d(), {x, 64 - x * 0.9, 0}, 0.8);
            // A miss is stored as an empty list, which keeps the later picks at their positions.
            f.lists.push_back(hit ? std::vector<ObjId>{hit->main} : std::vector<ObjId>{});
        }
        return f;
    }

    // Windows and crossings as a look at every selectable entity's whole shape finds them.
    Found looked_at_all() {
        Found f;
        const geom::ViewProjection view = geom::geom_parallel_view(sel_display());
        // These loops must stay the same as those in windows_and_crossings(), window list first
        // and then crossing list, or the comparison fails without any fault in the index.
        for (double s : {4.0, 15.0, 45.0})
            for (double x = -6; x < 70; x += 11) {
                geom::Rect r{x, x * 0.6, x + s, x * 0.6 + s * 0.8};
                std::vector<ObjId> window, crossing;
                for (ObjId id : d().entities()) {
                    const db::Entity* e = d().entity(id);
                    if (e == nullptr || !sel_selectable(d(), *e)) continue;
                    // `inside` starts out true and would remain so for an entity that draws
                    // nothing, such as an insert of the empty block LATER. `any` keeps such an
                    // entity out of the window list.
                    bool any = false, inside = true, touches = false;
                    for (const auto& p : sel_view_shape(d(), *e, view).pieces) {
                        const geom::Flat flat = geom::geom_view_flatten(p.piece, view);
                        any = true;
                        inside = inside && geom::geom_flat_inside_rect(flat, r);
                        touches = touches || geom::geom_flat_touches_rect(flat, r);
                    }
                    if (any && inside) window.push_back(id);
                    if (touches) crossing.push_back(id);
                }
                f.lists.push_back(window);
                f.lists.push_back(crossing);
            }
        return f;
    }
    // A subset of query_all() without polygons, fences and picks, for which looked_at_all() has no
    // counterpart.
    Found windows_and_crossings() {
        Found f;
        for (double s : {4.0, 15.0, 45.0})
            for (double x = -6; x < 70; x += 11) {
                Point3 a{x, x * 0.6, 0}, b{x + s, x * 0.6 + s * 0.8, 0};
                f.lists.push_back(sel_window(d(), a, b, Area::Window));
                f.lists.push_back(sel_window(d(), a, b, Area::Crossing));
            }
        return f;
    }

    // Files everything again: an index for another view, then for this one.
    void rebuild() {
        geom::Frame other;
        other.origin = {1, 2, 3};
        // Asking again for the same view would hand back the index that caught up, and the
        // comparison would set it against itself. The detour through another frame forces a new
        // filing.
        sel_index(d(), other);
        sel_index(d(), sel_display());
    }
    int move(const std::vector<ObjId>& ids, double dx, double dy) {
        ads_name ss;
        EXPECT_EQ(sel_new_set(ids, ss), RTNORM);
        ads_matrix m;
        Mat4::translation({dx, dy, 0}).to_ads(m);
        int rc = ads_xformss(ss, m);
        // Freed on each call, since one edit calls this 300 times and the sets would pile up.
        ads_ssfree(ss);
        return rc;
    }
    // Looked up anew on each call because the tests redefine blocks, after which an id kept from
    // before may no longer be a member. The block must exist.
    ObjId member(const char* block, std::size_t i) { return d().find_entry("BLOCK", block)->block->members().at(i); }
    void set(ObjId id, Group g) {
        // Just the entity's name and one group are handed over; the edits count on the other
        // groups staying as they were. A failed assertion leaves this helper, not the test that
        // called it.
        GroupList list = {{-1, db::EntRef{id}}, g};
        db::ResbufPtr rb(db::groups_to_resbuf(d(), list));
        ASSERT_EQ(ads_entmod(rb.get()), RTNORM);
    }
    ObjId insert_of(const char* name, Point3 at, double sx, double sy, double rot) {
        return make({{0, str("INSERT")}, {2, str(name)}, {10, at}, {41, sx}, {42, sy}, {43, 1.0}, {50, rot}});
    }

    // A plan of lines, circles, arcs and polylines, inserts of a block, of a block drawing it,
    // and of a block without contents yet.
    void plan() {
        // Defined empty so that inserts of it can be filed while they show nothing; later edits
        // give it contents.
        block("LATER", {});
        block("LEAF", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 1, 0}}},
                       {{0, str("ARC")}, {10, Point3{1, 0, 0}}, {40, 0.8}, {50, 0.3}, {51, 2.2}},
                       {{0, str("CIRCLE")}, {10, Point3{-0.5, 0.5, 0}}, {40, 0.25}}});
        // The order of members matters: the tests reach NEST's own line as member 1, after the
        // insert of LEAF.
        block("NEST", {{{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{1, 1, 0}}, {50, 0.7}},
                       {{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 3, 0}}}});
        // The fixed seed repeats the plan from run to run. Another standard library may lay it out
        // differently, so nothing here should rely on particular coordinates.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> at(0, 60), len(0.3, 6), turn(0, 6.28);
        // Each of the six cases comes up 40 times. The last is split in two, 20 inserts of LATER
        // (i = 5, 17, ...) and 20 polylines (i = 11, 23, ...), so `loose` ends with 140 entities
        // and `lines` with 40.
        for (int i = 0; i < 240; ++i) {
            Point3 p{at(rng), at(rng), 0};
            switch (i % 6) {
            case 0: {
                const Point3 q{p[0] + len(rng), p[1] - len(rng), 0};
                loose.push_back(line(p, q));
                lines.push_back({loose.back(), p, q});
                break;
            }
            case 1: loose.push_back(circle(p, len(rng) / 5)); break;
            case 2: loose.push_back(arc(p, len(rng) / 3, 0.4, 2.9)); break;
            // The two scales differ and the second is negative, so LEAF's arc and circle are drawn
            // stretched and mirrored.
            case 3: leaves.push_back(insert_of("LEAF", p, len(rng) / 2, -len(rng) / 3, turn(rng))); break;
            case 4: nests.push_back(insert_of("NEST", p, 1, 1, turn(rng))); break;
            default:
                if (i % 12 == 5) later.push_back(insert_of("LATER", p, 1, 1, 0));
                else loose.push_back(polyline({p, {p[0] + 2, p[1], 0}, {p[0] + 2, p[1] + 1.5, 0}}, {0.4, 0, 0}));
            }
        }
    }

    // What the index holds: how many, and each entity's box to the bit (none: not held).
    struct Held {
        // The count catches entries for ids that entities() no longer lists, which the boxes alone
        // would not show.
        std::size_t size = 0;
        std::vector<std::optional<std::array<std::uint64_t, 4>>> boxes;
        bool operator==(const Held&) const = default;
    };
    Held held() {
        const SelGrid& grid = sel_index(d(), sel_display());
        Held h;
        h.size = grid.size();
        for (ObjId id : d().entities()) {
            const geom::Rect* b = grid.box(id);
            // Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 differ here,
            // and so does a last-digit rounding difference between a box that was updated and one
            // filed afresh.
            h.boxes.push_back(b == nullptr ? std::nullopt
                                           : std::optional(std::array{std::bit_cast<std::uint64_t>(b->x0),
                                                                      std::bit_cast<std::uint64_t>(b->y0),
                                                                      std::bit_cast<std::uint64_t>(b->x1),
                                                                      std::bit_cast<std::uint64_t>(b->y1)}));
        }
        return h;
    }

    // `builds`: the index's builds before the edit (and its settling).
    void expect_caught_up(const std::string& what, bool rebuilt_allowed, std::size_t builds) {
        // Must come first: when the edit was not settled, these queries are what brings the index
        // up to date.
        const Found caught = query_all();
        if (!rebuilt_allowed) {
            // Checked after the queries, which could have caused a build, and before rebuild(),
            // which is meant to cause one.
            EXPECT_EQ(sel_index_builds(), builds) << what << ": the index caught up";
        }
        const Held kept = held();
        // This reference uses no index, so it also catches a mistake that a caught-up and a fresh
        // index would share.
        EXPECT_TRUE(windows_and_crossings() == looked_at_all()) << what << ": as every shape looked at finds";
        rebuild();
        EXPECT_TRUE(caught == query_all()) << what << ": as an index filed afresh finds";
        EXPECT_TRUE(kept == held()) << what << ": the boxes an index filed afresh holds";
    }

    // Two polylines, one with an arc, and a polyface mesh of two faces (an edge hidden).
    void complex_made() {
        // The edits address these by position: meshes[0] is the polyline with the arc, meshes[1]
        // the second polyline and meshes[2] the mesh.
        meshes.push_back(polyline({{26, 58, 0}, {28, 60, 0}, {31, 59, 0}}, {0, 0.6, 0}));
        meshes.push_back(polyline({{40, 10, 0}, {44, 10, 0}, {44, 13, 0}}, {}, 1));
        make({{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(64)}, {71, S(4)}, {72, S(2)}});
        for (Point3 p : {Point3{2, 2, 0}, Point3{6, 2, 1}, Point3{6, 5, 2}, Point3{2, 5, 1}})
            make({{0, str("VERTEX")}, {10, p}, {70, S(192)}});
        // Faces name their corners by position, counted from 1, and a negative number hides the
        // edge that starts there: -3 hides the edge from corner 3 back to corner 1.
        make({{0, str("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S(128)}, {71, S(1)}, {72, S(2)}, {73, S(-3)}});
        make({{0, str("VERTEX")}, {10, Point3{0, 0, 0}}, {70, S(128)}, {71, S(1)}, {72, S(3)}, {73, S(4)}});
        meshes.push_back(make({{0, str("SEQEND")}}));
    }
    int entdel(ObjId id) {
        // Kept in a local so that the pointer passed on stays valid during the call.
        const Name n = name_of(id);
        return ads_entdel(n.data());
    }
    ObjId vertex_of(ObjId main, std::size_t i) { return d().entity(main)->subs.at(i); }

    // Extended data of an application on an entity, in place of what it had.
    void give_data(ObjId id, const char* text) {
        // The list carries no geometry, so the shape stays the same while the entity still counts
        // as changed.
        GroupList list = {{-1, db::EntRef{id}}, {-3, std::monostate{}}, {1001, str("WALLDATA")}, {1000, str(text)}};
        db::ResbufPtr rb(db::groups_to_resbuf(d(), list));
        ASSERT_EQ(ads_entmod(rb.get()), RTNORM);
    }
    // Lines of the plan erased and made again where they lay, within one undo group: the first
    // half in their order, the rest from the last, and some made elsewhere.
    void remake_lines(std::size_t from, std::size_t to) {
        d().journal().group_begin();
        // All are erased before the first is made again, so a new line has the place of an erased
        // one but another id.
        for (std::size_t i = from; i < to; ++i) ASSERT_EQ(entdel(lines[i].id), RTNORM);
        const std::size_t half = from + (to - from) / 2;
        for (std::size_t i = from; i < half; ++i) remade.push_back(line(lines[i].a, lines[i].b));
        for (std::size_t i = to; i-- > half;) remade.push_back(line(lines[i].a, lines[i].b));
        for (int k = 0; k < 3; ++k) remade.push_back(line({10.0 * k, 3, 0}, {10.0 * k + 4, 5, 0}));
        d().journal().group_end();
    }

    struct Line {
        ObjId id;
        Point3 a, b;
    };
    // Holds the ends as plan() drew them; edits do not update it. The first twelve lines get their
    // ends moved, which is why remaking starts at 12.
    std::vector<Line> lines;
    std::vector<ObjId> loose, leaves, nests, later, meshes, remade;
};

TEST_F(CatchUp, EveryEditFindsWhatAFreshIndexFinds) {
    plan();
    // The final back() returns to this mark, so it has to follow plan() and precede every edit.
    d().journal().mark();
    expect_caught_up("as made", true, sel_index_builds());
    const Found made = query_all();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(0, 60);
    const struct {
        const char* what;
        std::function<void()> edit;
        bool settle;  // brought up to date at once, as when a command ends
        // When true, the build count goes unchecked; the answers and boxes must match all the
        // same.
        bool rebuilt_allowed;
    } edits[] = {
        {"inserts added",
         [&] {
             for (int i = 0; i < 12; ++i) leaves.push_back(insert_of("LEAF", {at(rng), at(rng), 0}, 1.5, 1.5, 0.2 * i));
         },
         false, false},
        {"inserts moved", [&] { ASSERT_EQ(move({leaves[0], leaves[3], nests[1], nests[4]}, 7, -3), RTNORM); }, true,
         false},
        {"inserts erased",
         [&] {
             ASSERT_TRUE(db::set_erased(d(), leaves[1], true));
             ASSERT_TRUE(db::set_erased(d(), nests[2], true));
         },
         false, false},
        {"a member of the nested block moved", [&] { set(member("LEAF", 0), {11, Point3{6, -2, 0}}); }, false, false},
        {"a member of the outer block moved", [&] { set(member("NEST", 1), {11, Point3{-4, 5, 0}}); }, true, false},
        {"the nested block defined anew",
         [&] { block("LEAF", {{{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 2.5}}}, {0.5, 0.5, 0}); }, false, false},
        {"the outer block defined anew",
         [&] {
             // The members now stand the other way round, line first, so from here on member 1 of
             // NEST is the insert.
             block("NEST", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{5, 5, 0}}},
                            {{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{-2, 0, 0}}}});
         },
         true, false},
        {"a block without contents given some",
         [&] { block("LATER", {{{0, str("LINE")}, {10, Point3{-3, 0, 0}}, {11, Point3{3, 0, 0}}}}); }, false, false},
        {"polylines and a polyface mesh made", [&] { complex_made(); }, false, false},
        {"a vertex of a polyline moved", [&] { set(vertex_of(meshes[0], 1), {10, Point3{30, 62, 0}}); }, true, false},
        {"polylines and a line made and changed before a look: a vertex moved, one erased, an end moved",
         [&] {
             // No query runs between making and changing these, so the index first meets `a` and
             // `c` in their final shape, and `b` already erased.
             const ObjId a = polyline({{12, 50, 0}, {16, 52, 0}, {20, 49, 0}});
             const ObjId b = polyline({{30, 30, 0}, {33, 34, 0}}, {}, 1);
             const ObjId c = line({50, 5, 0}, {52, 9, 0});
             set(vertex_of(a, 2), {10, Point3{26, 60, 0}});
             ASSERT_EQ(entdel(b), RTNORM);
             set(c, {11, Point3{58, 1, 0}});
         },
         true, false},
        {"a corner of the mesh moved", [&] { set(vertex_of(meshes[2], 0), {10, Point3{-8, 3, 0}}); }, false, false},
        {"the corner's move undone", [&] { d().journal().steps(1); }, false, false},
        {"a polyline and the mesh erased",
         [&] {
             ASSERT_EQ(entdel(meshes[1]), RTNORM);
             ASSERT_EQ(entdel(meshes[2]), RTNORM);
         },
         true, false},
        {"the erase undone", [&] { d().journal().steps(1); }, false, false},
        {"long polylines erased and brought back, beyond what the change log keeps of their vertices",
         [&] {
             std::vector<Point3> pts;
             for (int i = 0; i < 400; ++i) pts.push_back({0.15 * i, 20.0 + (i % 2), 0});
             const ObjId a = polyline(pts), b = polyline(pts, {}, 1);
             // Each erase and its undoing go through every vertex.
             for (int i = 0; i < 171; ++i) {
                 ASSERT_EQ(entdel(a), RTNORM);
                 // Erasing an erased entity brings it back. `a` is toggled 171 times and `b` 57
                 // times, both odd, so both end erased.
                 if (i % 3 == 0) {
                     ASSERT_EQ(entdel(b), RTNORM);
                 }
             }
         },
         true, false},
        {"the last of those erases undone", [&] { d().journal().steps(3); }, false, false},
        {"lines' extended data alone changed",
         [&] {
             // An application's name has to be registered before entities can carry its extended
             // data.
             ASSERT_EQ(ads_regapp("WALLDATA"), RTNORM);
             for (std::size_t i = 0; i < 12; ++i) give_data(lines[i].id, i % 2 ? "a" : "b");
         },
         true, false},
        {"then their ends moved",
         [&] {
             for (std::size_t i = 0; i < 12; ++i) set(lines[i].id, {11, Point3{lines[i].b[0] + 1, lines[i].b[1] + 2, 0}});
         },
         false, false},
        {"lines erased and made again where they lay in one command, some in another order, some elsewhere",
         [&] { remake_lines(12, 36); }, true, false},
        {"lines made and erased in one command",
         [&] {
             d().journal().group_begin();
             std::vector<ObjId> made;
             for (int k = 0; k < 6; ++k) made.push_back(line({5.0 * k, 40, 0}, {5.0 * k + 3, 44, 0}));
             for (int k = 0; k < 4; ++k) ASSERT_EQ(entdel(made[static_cast<std::size_t>(k) * 5 % 6]), RTNORM);
             // (one made where an erased one lay, and erased again)
             ASSERT_EQ(entdel(lines[36].id), RTNORM);
             ASSERT_EQ(entdel(line(lines[36].a, lines[36].b)), RTNORM);
             d().journal().group_end();
         },
         true, false},
        {"that command undone", [&] { d().journal().steps(1); }, true, false},
        {"the lines' remaking undone", [&] { d().journal().steps(1); }, false, false},
        {"the lines made again once more, each where it lay", [&] { remake_lines(12, 40); }, false, false},
        {"many entities changed, beyond what the change log keeps",
         [&] {
             // These lists still name entities erased by earlier edits, such as leaves[1] and the
             // lines remade above.
             std::vector<ObjId> all = loose;
             all.insert(all.end(), leaves.begin(), leaves.end());
             // The sideways steps cancel out while the upward ones add up, so the 300 moves leave
             // a shift of (0, 75).
             for (int i = 0; i < 300; ++i) ASSERT_EQ(move(all, i % 2 ? -0.5 : 0.5, 0.25), RTNORM);
         },
         true, true},
        {"some of it undone", [&] { d().journal().steps(7); }, false, false},
        {"all of it undone", [&] { d().journal().back(); }, false, true},
    };
    for (const auto& e : edits) {
        // Read anew for each edit, because the check after the previous one rebuilt the index.
        const std::size_t builds = sel_index_builds();
        e.edit();
        if (e.settle) sel_index_settle(d());
        expect_caught_up(e.what, e.rebuilt_allowed, builds);
    }
    // The lists hold ids, so undo has to bring back the same entities, not just the same shapes.
    EXPECT_TRUE(query_all() == made) << "undone to the plan as made";
    EXPECT_FALSE(d().journal().redo().empty());
    expect_caught_up("redone", true, sel_index_builds());
}

// A block's change files again the entities that draw it, inside other blocks too.
TEST_F(CatchUp, ABlockChangedReachesWhatDrawsIt) {
    plan();
    const auto plan_area = [&] { return sel_window(d(), {-10, -10, 0}, {70, 70, 0}, Area::Crossing); };
    std::vector<ObjId> shown = loose;
    shown.insert(shown.end(), leaves.begin(), leaves.end());
    shown.insert(shown.end(), nests.begin(), nests.end());
    // The id lists were joined kind by kind, whereas the query's answer is compared in ascending
    // order of id.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(plan_area(), shown) << "LATER holds nothing: its inserts show nothing";
    // LEAF's contents moved far off: its inserts leave the plan; NEST's inserts still draw their
    // own line.
    const std::size_t builds = sel_index_builds();
    // Far enough for any insert in the plan: even the smallest scales, 0.15 and 0.1, leave the
    // line more than 1000 units from the insert's point.
    block("LEAF", {{{0, str("LINE")}, {10, Point3{1e4, 1e4, 0}}, {11, Point3{1e4, 1e4 + 1, 0}}}});
    std::vector<ObjId> without_leaves = loose;
    without_leaves.insert(without_leaves.end(), nests.begin(), nests.end());
    std::sort(without_leaves.begin(), without_leaves.end());
    EXPECT_EQ(plan_area(), without_leaves);
    // NEST's own line moved far off too: it shows only what lies far off.
    set(member("NEST", 1), {10, Point3{1e4, 0, 0}});
    set(member("NEST", 1), {11, Point3{1e4, 1, 0}});
    std::sort(loose.begin(), loose.end());
    // NEST's inserts drop out because both things they draw are now far away: LEAF's line through
    // the nested insert, and their own.
    EXPECT_EQ(plan_area(), loose);
    // LATER's inserts had nothing to show until now, so the index has to reach them through the
    // block they name, not through an earlier box.
    block("LATER", {{{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 0.5}}});
    std::vector<ObjId> with_later = loose;
    with_later.insert(with_later.end(), later.begin(), later.end());
    std::sort(with_later.begin(), with_later.end());
    EXPECT_EQ(plan_area(), with_later) << "LATER given contents";
    // The count was taken after the first query, so it covers all the block changes above: none of
    // them may cause a full filing.
    EXPECT_EQ(sel_index_builds(), builds);
}

}  // namespace
