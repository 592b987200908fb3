// STRETCH by a crossing window, as the floor-drain tool sends it: which points move, what moves
// whole and what stays, an arc keeping its height over its chord (worked out by hand), the second
// point from a pause, and U.
#include "cmd_fixture.h"
#include "support/dxf_out.h"

#include <numbers>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;
using S16 = std::int16_t;

// An entity's defining numbers: a LINE's ends, a CIRCLE's or TEXT's point, an ARC's centre,
// radius and angles, a POLYLINE's vertices.
std::vector<double> numbers_of(const db::Entity& e) {
    std::vector<double> out;
    auto push = [&](const Point3& p) {
        out.push_back(p[0]);
        out.push_back(p[1]);
    };
    if (e.type == "LINE") {
        push(db::group_point(e.groups(), 10));
        push(db::group_point(e.groups(), 11));
    } else if (e.type == "CIRCLE" || e.type == "TEXT") {
        push(db::group_point(e.groups(), 10));
    } else if (e.type == "ARC") {
        push(db::group_point(e.groups(), 10));
        for (int code : {40, 50, 51}) out.push_back(db::group_real(e.groups(), code));
    } else if (e.type == "POLYLINE") {
        for (db::ObjId id : e.subs)
            if (const db::Entity* v = drawing().entity(id); v->type == "VERTEX") push(db::group_point(v->groups(), 10));
    }
    return out;
}

struct StretchRow {
    const char* label;
    db::GroupList entity;  // the entity made (a POLYLINE row gives its vertices below)
    std::vector<Point3> vertices;
    Point3 c1, c2, base, to;
    bool displacement;  // the base point is the displacement, RETURN at the second point
    std::vector<double> want;
};

const db::GroupList kLine = {{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{10, 0, 0}}};
const db::GroupList kCircle = {{0, std::string("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 5.0}};
const db::GroupList kHalfCircle = {{0, std::string("ARC")}, {10, Point3{0, 0, 0}}, {40, 5.0}, {50, 0.0}, {51, kPi}};
const db::GroupList kText = {{0, std::string("TEXT")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, std::string("abc")}};
const db::GroupList kPolyline = {{0, std::string("POLYLINE")}, {66, S16{1}}, {10, Point3{0, 0, 0}}, {70, S16{0}}};

// The half circle of radius 5 from (5,0) to (-5,0) with its start moved to (7,0): the arc through
// (7,0) and (-5,0) rising 5 over its chord has its centre at (1, -1.1) (36 + k^2 = (5 - k)^2) and
// radius 6.1.
const double kStart = std::atan2(1.1, 6), kEnd = std::atan2(1.1, -6);

const StretchRow kStretches[] = {
    {"line_end_inside", kLine, {}, {8, -1, 0}, {12, 1, 0}, {0, 0, 0}, {2, 3, 0}, false, {0, 0, 12, 3}},
    {"line_wholly_inside", kLine, {}, {-1, -1, 0}, {11, 1, 0}, {0, 0, 0}, {2, 3, 0}, false, {2, 3, 12, 3}},
    {"line_crossed_between_its_ends", kLine, {}, {4, -1, 0}, {6, 1, 0}, {0, 0, 0}, {2, 3, 0}, false, {0, 0, 10, 0}},
    {"line_by_a_displacement", kLine, {}, {8, -1, 0}, {12, 1, 0}, {2, 3, 0}, {0, 0, 0}, true, {0, 0, 12, 3}},
    {"circle_centre_inside", kCircle, {}, {-1, -1, 0}, {6, 1, 0}, {0, 0, 0}, {2, 3, 0}, false, {2, 3}},
    {"circle_centre_outside", kCircle, {}, {4, -1, 0}, {6, 1, 0}, {0, 0, 0}, {2, 3, 0}, false, {0, 0}},
    {"text_point_inside", kText, {}, {-1, -1, 0}, {1, 0.5, 0}, {0, 0, 0}, {2, 3, 0}, false, {2, 3}},
    {"polyline_vertices_inside", kPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {9, -1, 0}, {11, 11, 0},
     {0, 0, 0}, {2, 0, 0}, false, {0, 0, 12, 0, 12, 10, 0, 10}},
    {"arc_end_inside", kHalfCircle, {}, {4, -1, 0}, {6, 1, 0}, {0, 0, 0}, {2, 0, 0}, false, {1, -1.1, 6.1, kStart, kEnd}},
    {"arc_wholly_inside", kHalfCircle, {}, {-6, -1, 0}, {6, 6, 0}, {0, 0, 0}, {2, 0, 0}, false, {2, 0, 5, 0, kPi}},
};

class StretchRows : public CmdTest, public ::testing::WithParamInterface<StretchRow> {};

TEST_P(StretchRows, MoveWhatTheWindowHolds) {
    const StretchRow& row = GetParam();
    A e = entmake(row.entity);
    if (!row.vertices.empty()) {
        for (const Point3& p : row.vertices) entmake({{0, std::string("VERTEX")}, {10, p}});
        e = entmake({{0, std::string("SEQEND")}});
    }
    std::string before = without_handseed(dxf_text());
    std::vector<A> answers{S("_.STRETCH"), S("_Crossing"), P(row.c1[0], row.c1[1]), P(row.c2[0], row.c2[1]), kEnter,
                           P(row.base[0], row.base[1])};
    answers.push_back(row.displacement ? kEnter : P(row.to[0], row.to[1]));
    ASSERT_EQ(send(answers), RTNORM) << transcript().text();
    EXPECT_FALSE(cmd_active());
    std::vector<double> got = numbers_of(*drawing().entity(id_of(e)));
    ASSERT_EQ(got.size(), row.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], row.want[i], 1e-9) << "number " << i;
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out(std::string("cmd_stretch_") + row.label + ".dxf")).has_value());
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

INSTANTIATE_TEST_SUITE_P(All, StretchRows, ::testing::ValuesIn(kStretches),
                         [](const auto& info) { return std::string(info.param.label); });

// The floor drain moved: the window round its circle, the base point at its centre and the
// second point from the script. The circle moves; the diagonals' ends on the circle go with it.
TEST_F(CmdTest, StretchOfTheFloorDrainTakesTheSecondPointFromAPause) {
    A d1 = entmake({{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{4, 1.6, 0}}});
    A c = entmake({{0, std::string("CIRCLE")}, {10, Point3{5, 2, 0}}, {40, 1.0}});
    script({"15,12"});
    ASSERT_EQ(send({S("_.STRETCH"), S("_Crossing"), P(6, 3), P(4, 1), kEnter, P(5, 2), kPause}), RTNORM)
        << transcript().text();
    EXPECT_FALSE(cmd_active());
    expect_point(db::group_point(drawing().entity(id_of(c))->groups(), 10), {15, 12, 0});
    expect_point(db::group_point(drawing().entity(id_of(d1))->groups(), 10), {0, 0, 0});
    expect_point(db::group_point(drawing().entity(id_of(d1))->groups(), 11), {14, 11.6, 0});
}

TEST_F(CmdTest, StretchWithoutAWindowMovesNothing) {
    A l = entmake(kLine);
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(send({S("_.STRETCH"), l, kEnter, P(0, 0), P(5, 5)}), RTNORM);
    EXPECT_TRUE(said("No window was given: nothing is stretched."));
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

}  // namespace
}  // namespace planx::host::cmd::testing
