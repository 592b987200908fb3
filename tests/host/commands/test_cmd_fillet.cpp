// FILLET of two lines with the answers the steel-section tool sends (each line with a point on
// the part to keep): tangent points, centres and lines worked out by hand, tangency checked as
// an invariant, the arc's properties, refusals that change nothing and U.
#include "cmd_fixture.h"
#include "support/dxf_out.h"

#include <numbers>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;
using S16 = std::int16_t;

A line(Point3 a, Point3 b) { return entmake({{0, std::string("LINE")}, {10, a}, {11, b}}); }

struct FilletRow {
    const char* label;
    Point3 a1, b1, a2, b2;  // the two lines
    double pick1[2], pick2[2];
    double radius;
    int trimmode;
    Point3 want1a, want1b, want2a, want2b;  // the lines afterwards
    bool arc;
    Point3 centre;  // of the arc
};

const double kR3 = std::sqrt(3.0);

const FilletRow kFillets[] = {
    // A square corner at (10,0): tangent points 2 back along each line, the centre inside.
    {"square_corner", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {1, 0}, {10, 9}, 2, 1,
     {0, 0, 0}, {8, 0, 0}, {10, 2, 0}, {10, 10, 0}, true, {8, 2, 0}},
    // Lines that do not reach their corner are drawn on to the tangent points.
    {"lines_drawn_on", {0, 0, 0}, {7, 0, 0}, {10, 10, 0}, {10, 3, 0}, {1, 0}, {10, 9}, 2, 1,
     {0, 0, 0}, {8, 0, 0}, {10, 10, 0}, {10, 2, 0}, true, {8, 2, 0}},
    // Crossing lines: the picks choose the quarter rounded (north-east here).
    {"crossing_lines", {-5, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 5, 0}, {4, 0}, {0, 4}, 1, 1,
     {1, 0, 0}, {5, 0, 0}, {0, 1, 0}, {0, 5, 0}, true, {1, 1, 0}},
    {"crossing_lines_other_quarter", {-5, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 5, 0}, {-4, 0}, {0, -4}, 1, 1,
     {-5, 0, 0}, {-1, 0, 0}, {0, -5, 0}, {0, -1, 0}, true, {-1, -1, 0}},
    // 60 degrees at the origin: tangent points r / tan(30) out, the centre r / sin(30) along the
    // bisector.
    {"sixty_degrees", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {5, 5 * kR3, 0}, {8, 0}, {4, 4 * kR3}, 1, 1,
     {kR3, 0, 0}, {10, 0, 0}, {kR3 / 2, 1.5, 0}, {5, 5 * kR3, 0}, true, {kR3, 1, 0}},
    // Radius 0: a sharp corner where the lines meet, no arc.
    {"sharp_corner", {0, 0, 0}, {8, 0, 0}, {10, 10, 0}, {10, 2, 0}, {1, 0}, {10, 9}, 0, 1,
     {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 0, 0}, false, {0, 0, 0}},
    // TRIMMODE 0: the lines stay, the arc is added.
    {"no_trim", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {1, 0}, {10, 9}, 2, 0,
     {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, true, {8, 2, 0}},
};

class FilletRows : public CmdTest, public ::testing::WithParamInterface<FilletRow> {};

TEST_P(FilletRows, RoundTheCornerPicked) {
    const FilletRow& row = GetParam();
    A l1 = line(row.a1, row.b1), l2 = line(row.a2, row.b2);
    sv_set_real("filletrad", row.radius);
    sv_set_int("trimmode", row.trimmode);
    std::string before = without_handseed(dxf_text());
    ASSERT_EQ(send({S("_.FILLET"), PICK_AT(l1.n, row.pick1[0], row.pick1[1]), PICK_AT(l2.n, row.pick2[0], row.pick2[1])}),
              RTNORM)
        << transcript().text();
    EXPECT_FALSE(cmd_active());
    const db::Entity* e1 = drawing().entity(id_of(l1));
    const db::Entity* e2 = drawing().entity(id_of(l2));
    expect_point(db::group_point(e1->groups(), 10), row.want1a);
    expect_point(db::group_point(e1->groups(), 11), row.want1b);
    expect_point(db::group_point(e2->groups(), 10), row.want2a);
    expect_point(db::group_point(e2->groups(), 11), row.want2b);
    EXPECT_EQ(live_count(), row.arc ? 3u : 2u);
    if (row.arc) {
        const db::Entity* a = last();
        ASSERT_EQ(a->type, "ARC");
        Point3 c = db::group_point(a->groups(), 10);
        expect_point(c, row.centre);
        double r = db::group_real(a->groups(), 40);
        EXPECT_NEAR(r, row.radius, 1e-12);
        // Tangent to both lines: the centre lies r from each, and the arc's ends are the feet of
        // the centre on the lines, which with trimming are the lines' ends.
        for (auto [p, q] : {std::pair{row.a1, row.b1}, std::pair{row.a2, row.b2}}) {
            double dx = q[0] - p[0], dy = q[1] - p[1];
            EXPECT_NEAR(std::abs((c[0] - p[0]) * dy - (c[1] - p[1]) * dx) / std::hypot(dx, dy), r, 1e-9);
        }
        double s = db::group_real(a->groups(), 50), t = db::group_real(a->groups(), 51);
        double sweep = t - s;
        if (sweep < 0) sweep += 2 * kPi;
        EXPECT_LT(sweep, kPi) << "the short way round";
        Point3 ends[2] = {{c[0] + r * std::cos(s), c[1] + r * std::sin(s), 0}, {c[0] + r * std::cos(t), c[1] + r * std::sin(t), 0}};
        if (row.trimmode) {
            // Each end of the arc is an end of one of the lines.
            for (const Point3& end : ends) {
                bool on = false;
                for (const Point3& q : {row.want1a, row.want1b, row.want2a, row.want2b})
                    on = on || std::hypot(end[0] - q[0], end[1] - q[1]) < 1e-9;
                EXPECT_TRUE(on) << end[0] << "," << end[1];
            }
        }
    }
    ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out(std::string("cmd_fillet_") + row.label + ".dxf")).has_value());
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before);
}

INSTANTIATE_TEST_SUITE_P(All, FilletRows, ::testing::ValuesIn(kFillets),
                         [](const auto& info) { return std::string(info.param.label); });

// The steel-section outlines: lines of colour BYBLOCK, linetype BYBLOCK and thickness 1 on layer 0
// rounded with TRIMMODE 1 and a point at each line's far end: the arc has their properties and is
// the last entity.
TEST_F(CmdTest, FilletArcTakesTheFirstLinesPropertiesAndIsLast) {
    auto outline = [](Point3 a, Point3 b) {
        return entmake({{0, std::string("LINE")}, {8, std::string("0")}, {6, std::string("BYBLOCK")}, {62, S16{0}},
                        {39, 1.0}, {10, a}, {11, b}});
    };
    ASSERT_EQ(send({S("_.LAYER"), S("_Make"), S("OTHER"), kEnter}), RTNORM);
    A web = outline({0.1425, 0.435, 0}, {0.1425, 7.565, 0});
    A flange = outline({3.9975, 0.435, 0}, {0.1425, 0.435, 0});
    sv_set_real("filletrad", 0.435);
    ASSERT_EQ(send({S("_.FILLET"), PICK_AT(web.n, 0.1425, 7.565), PICK_AT(flange.n, 3.9975, 0.435)}), RTNORM)
        << transcript().text();
    const db::Entity* a = last();
    ASSERT_EQ(a->type, "ARC");
    EXPECT_EQ(db::group_str(a->groups(), 8), "0");
    EXPECT_EQ(db::group_str(a->groups(), 6), "BYBLOCK");
    EXPECT_EQ(db::group_int(a->groups(), 62, 256), 0);
    EXPECT_DOUBLE_EQ(db::group_real(a->groups(), 39), 1.0);
    expect_point(db::group_point(a->groups(), 10), {0.1425 + 0.435, 0.435 + 0.435, 0});
    expect_point(db::group_point(drawing().entity(id_of(web))->groups(), 10), {0.1425, 0.87, 0});
    expect_point(db::group_point(drawing().entity(id_of(flange))->groups(), 11), {0.5775, 0.435, 0});
}

TEST_F(CmdTest, FilletRadiusAndTrimOptionsSetTheirVariables) {
    A l1 = line({0, 0, 0}, {10, 0, 0}), l2 = line({10, 0, 0}, {10, 10, 0});
    ASSERT_EQ(send({S("_.FILLET"), S("_Radius"), R(3), S("_Trim"), S("_Notrim"), PICK_AT(l1.n, 1, 0),
                    PICK_AT(l2.n, 10, 9)}),
              RTNORM)
        << transcript().text();
    EXPECT_DOUBLE_EQ(sv_get_real("filletrad"), 3);
    EXPECT_EQ(sv_get_int("trimmode"), 0);
    expect_point(db::group_point(last()->groups(), 10), {7, 3, 0});
    expect_point(db::group_point(drawing().entity(id_of(l1))->groups(), 11), {10, 0, 0});
}

TEST_F(CmdTest, FilletRefusalsLeaveTheDrawingAsItWas) {
    A l1 = line({0, 0, 0}, {10, 0, 0}), parallel = line({0, 5, 0}, {10, 5, 0}), short_one = line({10, 1, 0}, {10, 2, 0});
    A above = line({20, 0, 5}, {20, 10, 6});
    A circle = entmake({{0, std::string("CIRCLE")}, {10, Point3{30, 0, 0}}, {40, 1.0}});
    sv_set_real("filletrad", 5);
    struct Case {
        const char* what;
        std::vector<A> answers;
    } cases[] = {
        {"parallel lines", {S("_.FILLET"), PICK_AT(l1.n, 1, 0), PICK_AT(parallel.n, 1, 5)}},
        {"a radius too large", {S("_.FILLET"), PICK_AT(l1.n, 1, 0), PICK_AT(short_one.n, 10, 2)}},
        {"lines in different planes", {S("_.FILLET"), PICK_AT(l1.n, 1, 0), PICK_AT(above.n, 20, 5)}},
        {"one line twice", {S("_.FILLET"), PICK_AT(l1.n, 1, 0), PICK_AT(l1.n, 9, 0)}},
        {"a circle", {S("_.FILLET"), PICK_AT(l1.n, 1, 0), PICK_AT(circle.n, 30, 1)}},
        {"a whole polyline", {S("_.FILLET"), S("_Polyline")}},
    };
    for (const Case& k : cases) {
        std::string before = without_handseed(dxf_text());
        EXPECT_EQ(send(k.answers), RTERROR) << k.what;
        EXPECT_FALSE(cmd_active()) << k.what;
        EXPECT_EQ(without_handseed(dxf_text()), before) << k.what;
    }
    EXPECT_TRUE(said("Lines are parallel."));
    EXPECT_TRUE(said("Radius is too large."));
}

}  // namespace
}  // namespace planx::host::cmd::testing
