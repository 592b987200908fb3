// TRIM with the answers the break-line, line-label and floor-drain tools send: cutting edges
// (a set, or RETURN for every entity), then objects picked at a point. What is left is checked
// against ends and angles worked out by hand; an object that crosses no edge is refused and the
// command goes on; U takes the command back.
#include "cmd_fixture.h"
#include "support/dxf_out.h"

#include <functional>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;

A line(double x0, double y0, double x1, double y1, const char* layer = "0") {
    return entmake({{0, std::string("LINE")}, {8, std::string(layer)}, {10, Point3{x0, y0, 0}}, {11, Point3{x1, y1, 0}}});
}
// Edges go on a layer of their own, so that edges_set can pick them by layer and left_on_layer_0
// leaves them out of the result.
A edge(double x0, double y0, double x1, double y1) { return line(x0, y0, x1, y1, "EDGE"); }
A circle(double cx, double cy, double r) {
    return entmake({{0, std::string("CIRCLE")}, {10, Point3{cx, cy, 0}}, {40, r}});
}
// Angles are in radians and run counterclockwise, as the database stores them.
A arc(double cx, double cy, double r, double from, double to) {
    return entmake({{0, std::string("ARC")}, {10, Point3{cx, cy, 0}}, {40, r}, {50, from}, {51, to}});
}
// Selects all entities on layer EDGE in the whole drawing. The filter is a list of one item, group
// 8 with no successor. The cast is there because rstring is not const.
A edges_set() {
    ads_name ss;
    resbuf filter{nullptr, 8, {}};
    filter.resval.rstring = const_cast<char*>("EDGE");
    EXPECT_EQ(ads_ssget("_X", nullptr, nullptr, &filter, ss), RTNORM);
    return PICKS(ss);
}

// What an entity left on layer 0 is, as numbers: a LINE's ends; an ARC's centre, radius and
// angles; a POLYLINE's flags and vertices (x, y, bulge, widths).
struct Shape {
    std::string type;
    std::vector<double> numbers;
};

// The type decides which numbers are taken. Any type not handled gives an empty list, which the
// size check in TrimRows then reports as a mismatch.
Shape shape_of(const db::Entity& e) {
    Shape s{e.type, {}};
    auto push = [&](const Point3& p) {
        s.numbers.push_back(p[0]);
        s.numbers.push_back(p[1]);
    };
    if (e.type == "LINE") {
        push(db::group_point(e.groups(), 10));
        push(db::group_point(e.groups(), 11));
    } else if (e.type == "ARC") {
        push(db::group_point(e.groups(), 10));
        for (int code : {40, 50, 51}) s.numbers.push_back(db::group_real(e.groups(), code));
    } else if (e.type == "POLYLINE") {
        s.numbers.push_back(db::group_int(e.groups(), 70));
        for (db::ObjId id : e.subs) {
            const db::Entity* v = drawing().entity(id);
            // A trimmed polyline can still list vertices that were erased, so these are skipped,
            // as is anything in the list that is not a VERTEX.
            if (v->erased || v->type != "VERTEX") continue;
            push(db::group_point(v->groups(), 10));
            for (int code : {42, 40, 41}) s.numbers.push_back(db::group_real(v->groups(), code));
        }
    }
    return s;
}

// Shapes come in the order of the drawing's entities, and the rows are compared one by one, so
// each row must name its pieces in that order.
std::vector<Shape> left_on_layer_0() {
    std::vector<Shape> out;
    for (db::ObjId id : drawing().entities()) {
        const db::Entity* e = drawing().entity(id);
        if (e && !e->erased && !e->dead() && db::group_str(e->groups(), 8) == "0") out.push_back(shape_of(*e));
    }
    return out;
}

// Angles of the crossings of the circle of radius 5 about the origin with x = 3 and x = -3.
const double kRight = std::atan2(4, 3), kLeft = std::atan2(4, -3);
// A bulge is the tangent of a quarter of the included angle. A quarter circle spans pi / 2, which
// gives tan(pi / 8), about 0.414.
const double kQuarterBulge = std::tan(kPi / 8);

// The setup is a function because the table is built before any test has a drawing; the entities
// can only be made once the test runs. It must create the object to trim last, since the test
// finds it as the last entity.
struct TrimRow {
    const char* label;
    std::function<std::vector<A>()> setup;  // the edges and the object; the answers after TRIM
    std::vector<Shape> left;
    // False when the trimmed object has to be replaced by a new entity, as when a circle becomes
    // an arc.
    bool first_keeps_the_entity = true;
};

const TrimRow kTrims[] = {
    {"line_cut_in_its_middle",
     [] {
         // The pick at x = 5 lies between the crossings at 4 and 6, so that stretch goes and two
         // lines remain.
         edge(4, -5, 4, 5), edge(6, -5, 6, 5);
         A l = line(0, 0, 10, 0);
         return std::vector<A>{edges_set(), kEnter, PICK_AT(l.n, 5, 0), kEnter};
     },
     {{"LINE", {0, 0, 4, 0}}, {"LINE", {6, 0, 10, 0}}}},
    {"line_end_cut_off",
     [] {
         // The pick lies beyond the last crossing, so the line is cut back to the nearest edge, at
         // 6. The edge at 4 has no effect.
         edge(4, -5, 4, 5), edge(6, -5, 6, 5);
         A l = line(0, 0, 10, 0);
         return std::vector<A>{edges_set(), kEnter, PICK_AT(l.n, 8, 0), kEnter};
     },
     {{"LINE", {0, 0, 6, 0}}}},
    {"line_start_cut_off",
     [] {
         edge(4, -5, 4, 5), edge(6, -5, 6, 5);
         A l = line(0, 0, 10, 0);
         return std::vector<A>{edges_set(), kEnter, PICK_AT(l.n, 1, 0), kEnter};
     },
     {{"LINE", {4, 0, 10, 0}}}},
    {"circle_becomes_an_arc",
     [] {
         // The edges cross the circle at four points, (3,4), (-3,4) and their mirror images below.
         // Only the part between the two upper ones holds the pick. The rest runs counterclockwise
         // from kLeft round the bottom to kRight, straight through the lower crossings.
         edge(3, -10, 3, 10), edge(-3, -10, -3, 10);
         A c = circle(0, 0, 5);
         return std::vector<A>{edges_set(), kEnter, PICK_AT(c.n, 0, 5), kEnter};
     },
     {{"ARC", {0, 0, 5, kLeft, kRight}}},
     false},
    {"arc_cut_in_its_middle",
     [] {
         edge(3, -10, 3, 10), edge(-3, -10, -3, 10);
         A a = arc(0, 0, 5, 0, kPi);
         return std::vector<A>{edges_set(), kEnter, PICK_AT(a.n, 0, 5), kEnter};
     },
     {{"ARC", {0, 0, 5, 0, kRight}}, {"ARC", {0, 0, 5, kLeft, kPi}}}},
    {"polyline_split_into_two",
     [] {
         // The crossings lie on different segments, (5,0) on the first and (10,5) on the second.
         // The part removed runs round the corner at (10,0), and that vertex disappears with it.
         edge(5, -5, 5, 5), edge(5, 5, 15, 5);
         A p = pline({{0, 0}, {10, 0}, {10, 10}});
         return std::vector<A>{edges_set(), kEnter, PICK_AT(p.n, 10, 2), kEnter};
     },
     {{"POLYLINE", {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0}}, {"POLYLINE", {0, 10, 5, 0, 0, 0, 10, 10, 0, 0, 0}}}},
    {"polyline_arc_segment_cut",
     [] {
         // A bulge of 1 is a half circle, counterclockwise from (-5,0) through (0,-5) to (5,0).
         // The edge cuts it at the bottom, and the half left over needs its bulge worked out anew
         // for a quarter circle.
         edge(0, -10, 0, 10);
         A p = pline({{-5, 0, 1}, {5, 0}});
         return std::vector<A>{edges_set(), kEnter, PICK_AT(p.n, 3, -4), kEnter};
     },
     {{"POLYLINE", {0, -5, 0, kQuarterBulge, 0, 0, 0, -5, 0, 0, 0}}}},
    {"closed_polyline_opened",
     [] {
         // Cutting a closed polyline leaves one open piece, so the flag drops from 1 to 0. The
         // piece starts at the crossing (5,10), passes through the closing segment and ends at
         // (5,0).
         edge(5, -5, 5, 15);
         A p = pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1);
         return std::vector<A>{edges_set(), kEnter, PICK_AT(p.n, 10, 5), kEnter};
     },
     {{"POLYLINE", {0, 5, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0}}}},
    {"polyline_width_shared_out",
     [] {
         // The width grows from 0 to 2 over a length of 10. At the cut, half way along, it is 1,
         // and the new last vertex takes that value too.
         edge(5, -5, 5, 5);
         A p = pline({{0, 0, 0, 0, 2}, {10, 0}});
         return std::vector<A>{edges_set(), kEnter, PICK_AT(p.n, 8, 0), kEnter};
     },
     {{"POLYLINE", {0, 0, 0, 0, 0, 1, 5, 0, 0, 1, 1}}}},
    {"every_entity_an_edge",
     [] {
         // RETURN in place of a selection makes every entity a cutting edge, so no second RETURN
         // is needed to close the selection.
         edge(4, -5, 4, 5);
         A l = line(0, 0, 10, 0);
         return std::vector<A>{kEnter, PICK_AT(l.n, 8, 0), kEnter};
     },
     {{"LINE", {0, 0, 4, 0}}}},
    {"picked_by_a_point",
     [] {
         // The object is found by the point alone, without an entity name. Only the line passes
         // through (8,0).
         edge(4, -5, 4, 5);
         line(0, 0, 10, 0);
         return std::vector<A>{kEnter, P(8, 0), kEnter};
     },
     {{"LINE", {0, 0, 4, 0}}}},
};

class TrimRows : public CmdTest, public ::testing::WithParamInterface<TrimRow> {};

TEST_P(TrimRows, LeaveWhatLiesOutsideThePickedPart) {
    const TrimRow& row = GetParam();
    std::vector<A> answers = row.setup();
    db::ObjId object = db::last_entity(drawing());
    // Taken after the setup, so that the comparison after U concerns the TRIM alone. The handle
    // seed is left out because making entities can move it on.
    std::string before = without_handseed(dxf_text());
    answers.insert(answers.begin(), S("_.TRIM"));
    ASSERT_EQ(send(answers), RTNORM) << transcript().text();
    EXPECT_FALSE(cmd_active());
    std::vector<Shape> left = left_on_layer_0();
    ASSERT_EQ(left.size(), row.left.size()) << transcript().text();
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].type, row.left[i].type) << i;
        ASSERT_EQ(left[i].numbers.size(), row.left[i].numbers.size()) << i;
        for (std::size_t k = 0; k < left[i].numbers.size(); ++k)
            EXPECT_NEAR(left[i].numbers[k], row.left[i].numbers[k], 1e-9) << "entity " << i << " number " << k;
    }
    // The id stays valid for an erased entity, so the flag can be read even when the object was
    // replaced.
    EXPECT_EQ(!drawing().entity(object)->erased, row.first_keeps_the_entity);
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out(std::string("cmd_trim_") + row.label + ".dxf")).has_value());
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

INSTANTIATE_TEST_SUITE_P(All, TrimRows, ::testing::ValuesIn(kTrims),
                         [](const auto& info) { return std::string(info.param.label); });

// A refused pick neither fails the command nor changes the drawing. The second send continues the
// same TRIM, with the same edges, and cuts the other line at x = 4.
TEST_F(CmdTest, TrimRefusesAnObjectCrossingNoEdgeAndGoesOn) {
    edge(4, -5, 4, 5);
    A away = line(0, 20, 10, 20);
    A l = line(0, 0, 10, 0);
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(send({S("_.TRIM"), edges_set(), kEnter, PICK_AT(away.n, 5, 20)}), RTNORM);
    EXPECT_TRUE(said("Entity does not intersect an edge."));
    EXPECT_TRUE(cmd_active()) << "the command asks for the next object";
    EXPECT_EQ(without_handseed(dxf_text()), before);
    ASSERT_EQ(send({PICK_AT(l.n, 8, 0), kEnter}), RTNORM);
    expect_point(db::group_point(drawing().entity(id_of(l))->groups(), 11), {4, 0, 0});
    expect_point(db::group_point(drawing().entity(id_of(away))->groups(), 11), {10, 20, 0});
}

// The Undo option works within the command and takes back just the latest pick, here the one that
// replaced the circle. The line is then cut at 3, not at 5 where it meets the circle, since the
// circle is not among the edges. The U afterwards undoes the command as a whole.
TEST_F(CmdTest, TrimUndoTakesBackTheLastTrim) {
    edge(3, -10, 3, 10), edge(-3, -10, -3, 10);
    A c = circle(0, 0, 5);
    A l = line(-10, 0, 10, 0);
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(send({S("_.TRIM"), edges_set(), kEnter, PICK_AT(c.n, 0, 5), S("_Undo"), PICK_AT(l.n, 9, 0), kEnter}), RTNORM);
    EXPECT_FALSE(drawing().entity(id_of(c))->erased) << "the circle's trim was taken back";
    expect_point(db::group_point(drawing().entity(id_of(l))->groups(), 11), {3, 0, 0});
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

// The floor drain: a circle about the crossing of two diagonals trims both where they pass
// through it, each picked at the crossing.
TEST_F(CmdTest, TrimOfTheFloorDrain) {
    // The circle is put on layer EDGE to keep it out of the shapes counted at the end.
    A d1 = line(0, 0, 10, 4), d2 = line(10, 0, 0, 4);
    A c = entmake({{0, std::string("CIRCLE")}, {8, std::string("EDGE")}, {10, Point3{5, 2, 0}}, {40, 1.0}});
    ASSERT_EQ(send({S("_.TRIM"), c, kEnter, PICK_AT(d1.n, 5, 2), PICK_AT(d2.n, 5, 2), kEnter}), RTNORM)
        << transcript().text();
    auto left = left_on_layer_0();
    ASSERT_EQ(left.size(), 4u);
    // Each half diagonal is sqrt(116) / 2, about 5.385, and loses the circle's radius of 1, which
    // leaves four lines of about 4.385.
    const double half = std::hypot(10, 4) / 2;
    for (const Shape& s : left) {
        ASSERT_EQ(s.type, "LINE");
        double len = std::hypot(s.numbers[2] - s.numbers[0], s.numbers[3] - s.numbers[1]);
        EXPECT_NEAR(len, half - 1, 1e-9);
        // One end on a corner of the rectangle, the other on the circle.
        double d_start = std::hypot(s.numbers[0] - 5, s.numbers[1] - 2), d_end = std::hypot(s.numbers[2] - 5, s.numbers[3] - 2);
        // Which end of a piece touches the circle depends on the side of the cut it comes from, so
        // the smaller and larger distances are compared rather than start and end.
        EXPECT_NEAR(std::min(d_start, d_end), 1, 1e-9);
        EXPECT_NEAR(std::max(d_start, d_end), half, 1e-9);
    }
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out("cmd_trim_floor_drain.dxf")).has_value());
}

}  // namespace
}  // namespace planx::host::cmd::testing
