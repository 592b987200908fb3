// The grid index kept up to date from the drawing's changes finds what an index built afresh
// finds, in the drawing's order, for windows, crossings, polygons and fences.
#include "select_fixture.h"

#include "host/select/sel_geometry.h"
#include "host/select/sel_index.h"

#include "host/geom/geom_view.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

// Checks that an index which has followed a drawing through its edits answers as one filed from
// nothing does. Each round runs the same set of queries on the drawing as edited, has everything
// filed again, runs the queries once more and compares. The order matters: the first answers must
// be taken before rebuild(), or both sides would come from a fresh index. The later tests look at
// one record changed twice, at queries given a test, and at the box each entity is filed under,
// compared to the bit with its drawn shape.
class Index : public SelectTest {
protected:
    // Equality compares the lists in the order they were asked for and the ids within each in
    // sequence, so the same ids returned in another order count as a difference.
    struct Found {
        std::vector<std::vector<ObjId>> lists;
        bool operator==(const Found&) const = default;
    };
    // Three sizes at five places (x = -5, 8, 21, 34, 47) with five queries each give 75 lists. For
    // s = 12 and x = 8 the corners are a = (8, 4) and b = (20, 16), the polygon is the triangle
    // under their diagonal with its third corner at (20, 4), and the fence runs up the diagonal
    // and then down to that corner without closing.
    Found query_all() {
        Found f;
        for (double s : {3.0, 12.0, 40.0})
            for (double x = -5; x < 60; x += 13) {
                Point3 a{x, x / 2, 0}, b{x + s, x / 2 + s, 0};
                f.lists.push_back(sel_window(d(), a, b, Area::Window));
                f.lists.push_back(sel_window(d(), a, b, Area::Crossing));
                std::vector<Point3> poly{a, {b[0], a[1], 0}, b};
                f.lists.push_back(sel_polygon(d(), poly, Area::Window));
                f.lists.push_back(sel_polygon(d(), poly, Area::Crossing));
                f.lists.push_back(sel_fence(d(), {a, b, {b[0], a[1], 0}}));
            }
        return f;
    }
    // Files everything again: an index for another view, then for this one.
    void rebuild() {
        // The origin has to differ from the display's, since asking for the same view twice would
        // not call for a new filing.
        geom::Frame other;
        other.origin = {1, 2, 3};
        sel_index(d(), other);
        sel_index(d(), sel_display());
    }
    // Moves one entity through a selection set of its own and hands back the result of the
    // transform, which callers check. The set is made under EXPECT because an ASSERT can't be used
    // in a function that returns a value.
    int move(ObjId id, double dx, double dy) {
        ads_name ss;
        EXPECT_EQ(sel_new_set({id}, ss), RTNORM);
        ads_matrix m;
        Mat4::translation({dx, dy, 0}).to_ads(m);
        int rc = ads_xformss(ss, m);
        ads_ssfree(ss);
        return rc;
    }
};

TEST_F(Index, KeptUpToDateFindsWhatAFreshIndexFinds) {
    // The fixed seed draws the same entities on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 50), len(0.2, 8);
    block("B", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 1, 0}}}});
    std::vector<ObjId> ids;
    for (int i = 0; i < 400; ++i) {
        Point3 p{at(rng), at(rng), 0};
        switch (i % 4) {
        case 0: ids.push_back(line(p, {p[0] + len(rng), p[1] + len(rng), 0})); break;
        case 1: ids.push_back(circle(p, len(rng) / 4)); break;
        case 2: ids.push_back(arc(p, len(rng) / 3, 0.5, 2.5)); break;
        default: ids.push_back(insert("B", p, 1, len(rng))); break;
        }
    }
    Found first = query_all();
    for (const auto& l : first.lists) EXPECT_TRUE(std::is_sorted(l.begin(), l.end())) << "in the drawing's order";

    // Edits the index learns of: moves, erasures, new entities, undo, a changed block.
    for (std::size_t i = 0; i < ids.size(); i += 7) ASSERT_EQ(move(ids[i], 9, -4), RTNORM);
    for (std::size_t i = 3; i < ids.size(); i += 11) {
        ads_name n{static_cast<std::int64_t>(ids[i]), d().tag};
        ASSERT_EQ(ads_entdel(n), RTNORM);
    }
    for (int i = 0; i < 30; ++i) line({at(rng), at(rng), 0}, {at(rng), at(rng), 0});
    Found edited = query_all();
    // If the edits changed no answer, the comparison after the rebuild would prove nothing about
    // following them.
    EXPECT_FALSE(edited == first);
    rebuild();
    EXPECT_TRUE(edited == query_all());

    d().journal().steps(40);
    Found undone = query_all();
    rebuild();
    EXPECT_TRUE(undone == query_all());

    // Only the block is given anew, under the name the inserts already use. No insert is edited
    // itself, yet the box of each changes as its content goes from a short line to a circle of
    // radius 3.
    block("B", {{{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 3.0}}});
    Found redefined = query_all();
    rebuild();
    EXPECT_TRUE(redefined == query_all());
}

// The newest entity, looked up once and then moved: its second change must reach the index too.
TEST_F(Index, AChangeOfTheRecordChangedLastAfterALookIsFiled) {
    line({0, 0, 0}, {1, 0, 0});
    ObjId last = line({0, 5, 0}, {1, 5, 0});
    // This look must come between the making and the move: without it both changes could be filed
    // together, and the second would not be tested alone.
    EXPECT_EQ(sel_window(d(), {-1, 4, 0}, {2, 6, 0}, Area::Window), std::vector<ObjId>{last});
    ASSERT_EQ(move(last, 0, 10), RTNORM);
    // The move takes the line from y = 5 to y = 15. A crossing, the looser of the two queries,
    // must find nothing at the old place, and the window around y = 15 must find the line again.
    EXPECT_TRUE(sel_window(d(), {-1, 4, 0}, {2, 6, 0}, Area::Crossing).empty());
    EXPECT_EQ(sel_window(d(), {-1, 14, 0}, {2, 16, 0}, Area::Window), std::vector<ObjId>{last});
}

// A window or crossing given a test takes what it takes without one, less what the test refuses:
// candidates filed wholly inside as well as those drawn.
TEST_F(Index, AWindowGivenATestLeavesOutWhatItRefuses) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(0, 50), len(0.2, 8);
    block("B", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 1, 0}}}});
    for (int i = 0; i < 300; ++i) {
        Point3 p{at(rng), at(rng), 0};
        switch (i % 3) {
        case 0: line(p, {p[0] + len(rng), p[1] + len(rng), 0}); break;
        case 1: circle(p, len(rng) / 4); break;
        default: insert("B", p, 1, len(rng)); break;
        }
    }
    // Refuses by id and by kind: a line with id 8 is left out, a line with id 9 stays, and a
    // circle with id 9 is left out.
    const Accept taken = [](const db::Entity& e) { return e.id % 4 != 0 && !(e.type == "CIRCLE"); };
    std::size_t refused = 0;
    for (double s : {3.0, 12.0, 40.0})
        for (double x = -5; x < 60; x += 13)
            for (Area how : {Area::Window, Area::Crossing}) {
                const Point3 a{x, x / 2, 0}, b{x + s, x / 2 + s, 0};
                std::vector<ObjId> expected;
                // The answer without a test is the measure: filtering it here keeps its order, so
                // the query given the test must match in order as well as in content.
                const std::vector<ObjId> all = sel_window(d(), a, b, how);
                for (ObjId id : all)
                    if (taken(*d().entity(id))) expected.push_back(id);
                refused += all.size() - expected.size();
                EXPECT_EQ(sel_window(d(), a, b, how, taken), expected) << x << " " << s;
            }
    // Guards against a run in which the test refused nothing and both queries agreed for that
    // reason alone.
    EXPECT_GT(refused, 0u);
}

// Plan, views turned about and views that cut or look through an eye.
std::vector<geom::ViewProjection> views_to_file_in() {
    // Gives ten views: the plan at 0, then for each direction a parallel view, the same one cut in
    // front, and one through an eye. A failure naming view 5 therefore means the cut view along
    // (0, -1, 0).
    std::vector<geom::ViewProjection> views{geom::geom_parallel_view(sel_display())};
    for (const Point3& dir : {Point3{1, -1, 1}, Point3{0, -1, 0}, Point3{-2, 0.5, 3}}) {
        views.push_back(geom::geom_parallel_view(geom::geom_display_frame(dir, {3, 4, 1}, 0.7)));
        geom::ViewProjection cut = views.back();
        cut.clip_front = true;
        cut.front = 2;
        views.push_back(cut);
        // This starts as a copy of the cut view just added, so the front cut has to be turned off
        // again before the eye is set.
        geom::ViewProjection eye = views.back();
        eye.clip_front = false;
        eye.eye = 40;
        views.push_back(eye);
    }
    return views;
}

// Plain equality takes 0.0 and -0.0 as the same, so the signs are compared too. A NaN would never
// match, even itself, but the expected boxes are built from finite points only.
bool same_bits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// The entities' boxes, as the index files them, against the boxes of their shapes drawn the
// general way and flattened piece by piece, to the bit.
void expect_filed_as_shapes(const db::Drawing& d, const std::vector<ObjId>& ids) {
    const std::vector<geom::ViewProjection> views = views_to_file_in();
    for (std::size_t v = 0; v < views.size(); ++v)
        for (ObjId id : ids) {
            const db::Entity& e = *d.entity(id);
            geom::Rect expected{}, filed{};
            bool any = false;
            for (const auto& p : sel_view_shape(d, e, views[v]).pieces)
                for (const auto& q : geom::geom_view_flatten(p.piece, views[v]).pts) {
                    // A point is dropped whole when either coordinate is not finite, so its other
                    // coordinate does not stretch the box either.
                    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
                    if (!any) expected = {q.x, q.y, q.x, q.y};
                    // On a tie std::min and std::max both return their first argument, so of 0.0
                    // and -0.0 the one met first stays in the box. The signs are compared below,
                    // which makes the order of the arguments here, and the order of the points,
                    // part of what is expected.
                    expected = {std::min(expected.x0, q.x), std::min(expected.y0, q.y), std::max(expected.x1, q.x),
                                std::max(expected.y1, q.y)};
                    any = true;
                }
            // A shape that leaves no finite point has no box: the call must then return false, and
            // what it left in the rectangle is not looked at.
            ASSERT_EQ(sel_display_extents(d, e, views[v], filed), any) << "view " << v << " " << e.type << " " << id;
            if (!any) continue;
            EXPECT_TRUE(same_bits(filed.x0, expected.x0) && same_bits(filed.y0, expected.y0) &&
                        same_bits(filed.x1, expected.x1) && same_bits(filed.y1, expected.y1))
                << "view " << v << " " << e.type << " " << id;
        }
}

// A line's box: for lines of every sort.
TEST_F(Index, ALineIsFiledUnderTheBoxOfItsShape) {
    // The ends are chosen for where arithmetic gives way: zeros of either sign, a length of 1 at
    // 1e15, a line of no length, and ends at 1e308 and -1e308 whose difference is beyond the range
    // of a double. The last two carry a thickness (39) and an extrusion direction (210) off the Z
    // axis.
    const std::vector<ObjId> lines = {
        line({0, 0, 0}, {10, 5, 0}),
        line({-0.0, 3, -0.0}, {-0.0, -4, 7}),
        line({1e15, -1e15, 3}, {1e15 + 1, 2, -8}),
        line({2, 2, 2}, {2, 2, 2}),
        line({1e308, -1e308, 0}, {-1e308, 1, 1e308}),
        make({{0, str("LINE")}, {8, str("0")}, {10, Point3{1, 2, 3}}, {11, Point3{4, -5, 6}}, {39, 2.5}}),
        make({{0, str("LINE")}, {8, str("0")}, {10, Point3{1, 2, 0}}, {11, Point3{3, 1, 0}}, {210, Point3{0.6, 0, 0.8}}}),
    };
    expect_filed_as_shapes(d(), lines);
}

// The box of every other kind, measured as the shape's pieces are made rather than from a shape:
// curves, polylines with arcs and widths, meshes with hidden edges, areas, text and inserts.
TEST_F(Index, EveryKindIsFiledUnderTheBoxOfItsShape) {
    block("LEAF", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 1, 0}}},
                   {{0, str("ARC")}, {10, Point3{1, 0, 0}}, {40, 0.8}, {50, 0.3}, {51, 2.2}}});
    // An insert within a block makes the NEST entities below go through two placements before
    // their points are known.
    block("NEST", {{{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{1, 1, 0}}, {50, 0.7}},
                   {{0, str("CIRCLE")}, {10, Point3{-0.0, 0, 0}}, {40, 0.5}}});
    // Makes a polyline the way DXF lists it: the head with 66 set to say that vertices follow, the
    // vertices, then SEQEND. The groups common to all heads go in front of the caller's own, and
    // the id comes from the make that closes the sequence.
    auto mesh = [&](int flags, const std::vector<GroupList>& vertices, GroupList head) {
        head.insert(head.begin(), {{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(flags)}});
        make(head);
        for (const GroupList& v : vertices) {
            GroupList g{{0, str("VERTEX")}};
            g.insert(g.end(), v.begin(), v.end());
            make(g);
        }
        return make({{0, str("SEQEND")}});
    };
    // Vertex flags of a polyface mesh: a corner carries 64 and 128, a face record 128 alone. Faces
    // name corners counting from 1, and a negative number hides the edge that starts there, as -3
    // does below.
    const S corner = 192, face = 128;
    // Several coordinates are -0.0 so that the sign of a zero edge is put to the test, the arc
    // runs from 2.5 round through zero to 0.5, and the last insert has unequal scales, one of them
    // mirroring.
    const std::vector<ObjId> ids = {
        circle({3, -0.0, 0}, 2),
        arc({-0.0, 0, 0}, 1.5, 2.5, 0.5),
        make({{0, str("ELLIPSE")}, {10, Point3{1, 2, 0}}, {11, Point3{3, 1, 0}}, {40, 0.4}, {41, 0.2}, {42, 5.0}}),
        polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {-0.0, 3, 0}}, {0.5, 0, -1.2, 0}, 1),
        polyline({{1, 1, 0}}),
        mesh(8, {{{10, Point3{0, 0, 1}}, {70, S(32)}}, {{10, Point3{2, -1, 5}}, {70, S(32)}}, {{10, Point3{-3, 4, 2}}, {70, S(32)}}}, {}),
        // A polyface mesh: four corners, two faces, one edge hidden, a corner named by no edge.
        mesh(64,
             {{{10, Point3{0, 0, 0}}, {70, corner}}, {{10, Point3{4, 0, 1}}, {70, corner}},
              {{10, Point3{4, 3, 2}}, {70, corner}}, {{10, Point3{-0.0, 3, -1}}, {70, corner}},
              {{10, Point3{9, 9, 9}}, {70, corner}},
              {{10, Point3{0, 0, 0}}, {70, face}, {71, S(1)}, {72, S(2)}, {73, S(-3)}},
              {{10, Point3{0, 0, 0}}, {70, face}, {71, S(3)}, {72, S(4)}, {73, S(1)}}},
             {{71, S(5)}, {72, S(2)}}),
        // A polygon mesh of 2 x 3 vertices, closed in N.
        mesh(16 | 32,
             {{{10, Point3{0, 0, 0}}, {70, S(64)}}, {{10, Point3{1, 0, 1}}, {70, S(64)}}, {{10, Point3{2, 0, 0}}, {70, S(64)}},
              {{10, Point3{0, 2, 0}}, {70, S(64)}}, {{10, Point3{1, 2, 2}}, {70, S(64)}}, {{10, Point3{2, 2, 0}}, {70, S(64)}}},
             {{71, S(2)}, {72, S(3)}}),
        make({{0, str("SOLID")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 0, 0}}, {12, Point3{0, 2, 0}}, {13, Point3{2, 2, 0}}}),
        make({{0, str("3DFACE")}, {10, Point3{0, 0, 0}}, {11, Point3{2, 0, 1}}, {12, Point3{2, 2, 3}}, {13, Point3{0, 2, 1}}}),
        make({{0, str("POINT")}, {10, Point3{-0.0, 7, 1}}}),
        make({{0, str("TEXT")}, {10, Point3{1, 1, 0}}, {40, 0.8}, {1, str("box")}, {50, 0.4}}),
        insert("LEAF", {5, 5, 0}, 1.5, 0.3),
        insert("NEST", {-2, 1, 0}, 1, 2.0),
        make({{0, str("INSERT")}, {2, str("NEST")}, {10, Point3{1, 1, 0}}, {41, 2.0}, {42, -0.5}, {43, 1.0}, {50, 0.2}}),
    };
    expect_filed_as_shapes(d(), ids);
}

}  // namespace
