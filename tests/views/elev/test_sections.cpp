// Section symbols drawn in plan and linked by handle, and the section viewports built from them:
// one clipped view per straight run (square jogs get none, also across the turn of the angle),
// looking to the marker's side, laid out left to right or right to left.
#include "vw_run.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace vw_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kPi = std::numbers::pi;

// A box 40 x 30 x 10 of 3D faces.
const std::vector<std::string> kHouse = {
    "(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 40.0 0.0 0.0) (12 40.0 0.0 10.0) (13 0.0 0.0 10.0)))",
    "(entmake '((0 . \"3DFACE\") (10 40.0 0.0 0.0) (11 40.0 30.0 0.0) (12 40.0 30.0 10.0) (13 40.0 0.0 10.0)))",
    "(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 40.0 0.0 0.0) (12 40.0 30.0 0.0) (13 0.0 30.0 0.0)))",
};

struct symbol {
    pt start;                 // the start symbol's point, where the marker stands
    double marker_degrees;    // the marker's rotation
    std::vector<pt> line;     // the section line's points after the marker
};

// The answers that draw one symbol: the start symbol dragged to its point with its two
// attributes, the marker turned, the line, and the arrow left at the line's end.
std::vector<std::string> draw(const symbol& s) {
    std::vector<std::string> out = {"#drag " + point(s.start[0], s.start[1]), point(s.start[0], s.start[1]), "", "",
                                    number(s.marker_degrees)};
    for (const pt& p : s.line) out.push_back(point(p[0], p[1]));
    out.push_back("");
    const pt& last = s.line.back();
    out.push_back(point(last[0], last[1]));
    return out;
}

struct view {
    double width;   // in drawing units
    double looks;   // degrees
};

struct SectCase {
    const char* name;
    symbol sym;
    pt pick;                  // a point on the section line's first run
    std::vector<view> views;  // in paper order, left to right
    bool reversed;
};

const SectCase kSections[] = {
    // North through the middle, marker turned west: one view looking west, from the marker's
    // point to the arrow.
    {"straight_line", {{20, -5, 0}, 180, {{20, 35, 0}}}, {20, 20, 0}, {{40, 180}}, false},
    // East, a square jog north, east again: the jog gets no view.
    {"square_jog", {{-5, 10, 0}, 90, {{10, 10, 0}, {10, 20, 0}, {45, 20, 0}}}, {-2, 10, 0}, {{15, 90}, {35, 90}}, false},
    // A jog south from a run east turns by -90 degrees: the same jog across the turn of the angle.
    {"square_jog_south", {{-5, 25, 0}, 90, {{10, 25, 0}, {10, 5, 0}, {45, 5, 0}}}, {-2, 25, 0}, {{15, 90}, {35, 90}}, false},
    // Each run is seen square to itself.
    {"turn_of_45_degrees", {{-5, 10, 0}, 90, {{10, 10, 0}, {30, 30, 0}}}, {-2, 10, 0}, {{15, 90}, {20 * std::sqrt(2.0), 135}}, false},
    // The marker on the other side of a line running east (270 + 90 is a whole turn): the views
    // look to the right of the line and run right to left, the first run rightmost.
    {"other_side_right_to_left", {{-5, 10, 0}, 270, {{10, 10, 0}, {30, -10, 0}}}, {-2, 10, 0},
     {{20 * std::sqrt(2.0), 225}, {15, 270}}, true},
};

class SectRun : public VwRun {};

TEST_F(SectRun, OneViewPerRun) {
    for (const SectCase& c : kSections) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> lines = kHouse + std::vector<std::string>{"NRV_PLANX_SECTSYM"} + draw(c.sym);
        lines = lines + std::vector<std::string>{"^C", "NRV_PLANX_SECTIONS", point(c.pick[0], c.pick[1]),
                                                 "10", "", "2,3"};
        const std::string out = run(lines);
        EXPECT_THAT(out, Not(HasSubstr("U_ERROR"))) << out;
        EXPECT_THAT(out, HasSubstr("\nSection scale <1.00>: ")) << out;
        std::vector<entity> made;
        for (const entity& v : entities("VIEWPORT"))
            if (v.id > 1) made.push_back(v);
        ASSERT_EQ(made.size(), c.views.size()) << out;
        // Made in the line's order; in paper they stand side by side from the point given.
        std::vector<entity> paper = made;
        if (c.reversed) std::reverse(paper.begin(), paper.end());
        double x = 2;
        for (std::size_t i = 0; i < paper.size(); ++i) {
            SCOPED_TRACE(i);
            const view& w = c.views[i];
            EXPECT_NEAR(paper[i].r40, w.width / 10, 1e-9);
            EXPECT_NEAR(paper[i].r41, 1.0, 1e-9);
            EXPECT_NEAR(paper[i].p[0][0], x + w.width / 20, 1e-9);
            EXPECT_NEAR(paper[i].p[0][1], 3.5, 1e-9);
            x += w.width / 10;
            const db_view v = viewport_view(paper[i].id);
            // The camera on the line looks the section's way: the eye lies behind the target.
            const double a = w.looks * kPi / 180;
            const double len = std::hypot(v.direction[0], v.direction[1], v.direction[2]);
            EXPECT_NEAR(v.direction[0] / len, -std::cos(a), 1e-9);
            EXPECT_NEAR(v.direction[1] / len, -std::sin(a), 1e-9);
            EXPECT_NEAR(v.direction[2], 0, 1e-9);
            EXPECT_NEAR(v.target[2], 5, 1e-9);  // the model's mid height
            EXPECT_NEAR(v.height / paper[i].r41, 10, 1e-4);
            EXPECT_EQ(v.view_mode & 2, 2);  // front clipping at the camera
            EXPECT_EQ(v.view_mode & 4, 0);  // no back clipping
            EXPECT_EQ(v.hide_plot, 1);
        }
    }
}

TEST_F(SectRun, SymbolLinkedByHandle) {
    const symbol s{{20, -5, 0}, 180, {{20, 35, 0}}};
    run(kHouse + std::vector<std::string>{"NRV_PLANX_SECTSYM"} + draw(s) + std::vector<std::string>{"^C"});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 3u);
    std::vector<entity> lines;
    for (const entity& p : entities("POLYLINE"))
        if (p.layer == inserts[0].layer) lines.push_back(p);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(inserts[0].block, "01PSBB01");
    EXPECT_EQ(inserts[1].block, "01PSEL01");
    EXPECT_EQ(inserts[2].block, "01PSSF01");
    const std::vector<std::string> handles = {inserts[0].handle, inserts[1].handle, lines[0].handle, inserts[2].handle};
    for (const entity* e : {&inserts[0], &inserts[1], &lines[0], &inserts[2]}) {
        EXPECT_EQ(e->tag(10030), handles);
        EXPECT_EQ(e->tag(12015), (std::vector<std::string>{"0,0,0", "1,0,0", "0,1,0"}));
    }
    // Marker turned west of a line running north: the arrow is not mirrored.
    const double m = inserts[1].r41;
    EXPECT_NEAR(m, 0.5, 1e-12);
    EXPECT_NEAR(inserts[1].rotation, kPi, 1e-9);
    EXPECT_NEAR(inserts[2].r41, m, 1e-12);
    EXPECT_NEAR(inserts[2].r42, m, 1e-12);
    EXPECT_NEAR(std::remainder(inserts[2].rotation - kPi / 2, 2 * kPi), 0, 1e-9);
    // The line starts half a marker from the marker toward the first point, m / 16 wide.
    ASSERT_EQ(lines[0].vertices.size(), 2u);
    EXPECT_NEAR(lines[0].vertices[0].p[0][0], 20, 1e-9);
    EXPECT_NEAR(lines[0].vertices[0].p[0][1], -5 + m / 2, 1e-9);
    EXPECT_NEAR(lines[0].vertices[0].r40, m / 16, 1e-12);
    EXPECT_NEAR(lines[0].vertices[1].p[0][1], 35, 1e-9);
}

// The marker turned east of a line running north; RETURN at the arrow leaves it at the end.
TEST_F(SectRun, OtherSideMirrorsTheArrow) {
    const symbol s{{20, -5, 0}, 0, {{20, 35, 0}}};
    std::vector<std::string> answers = draw(s);
    answers.back() = "";
    const std::string out = run(kHouse + std::vector<std::string>{"NRV_PLANX_SECTSYM"} + answers +
                                std::vector<std::string>{"^C"});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 3u) << out;
    EXPECT_NEAR(inserts[2].r42, -0.5, 1e-12);
    EXPECT_NEAR(inserts[2].p[0][0], 20, 1e-9);
    EXPECT_NEAR(inserts[2].p[0][1], 35, 1e-9);
    EXPECT_EQ(inserts[2].tag(10030).size(), 4u);
}

TEST_F(SectRun, ThicknessClipsBehindTheTarget) {
    const symbol s{{20, -5, 0}, 180, {{20, 35, 0}}};
    run(kHouse + std::vector<std::string>{"NRV_PLANX_SECTSYM"} + draw(s) +
        std::vector<std::string>{"^C", "NRV_PLANX_SECTIONS", "20,20", "", "120", "0,0"});
    std::vector<entity> made;
    for (const entity& v : entities("VIEWPORT"))
        if (v.id > 1) made.push_back(v);
    ASSERT_EQ(made.size(), 1u);
    const db_view v = viewport_view(made[0].id);
    EXPECT_EQ(v.view_mode & 4, 4);
    EXPECT_NEAR(v.back, -120, 1e-9);
    EXPECT_NEAR(v.front, 1, 1e-9);
    // At the default scale, the one the symbol was drawn at.
    EXPECT_NEAR(made[0].r40, 40, 1e-9);
}

TEST_F(SectRun, Refusals) {
    struct refusal {
        const char* name;
        std::vector<std::string> lines;
        const char* alert;
    };
    const refusal cases[] = {
        {"flat_model", {"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))", "NRV_PLANX_SECTIONS"},
         "Must be a 3D model to do a section."},
        {"no_program_data", kHouse + std::vector<std::string>{"NRV_PLANX_SECTIONS", "20,0,5"},
         "A valid section line was not selected."},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        run(c.lines);
        ASSERT_FALSE(alerts().empty());
        EXPECT_EQ(alerts().back(), c.alert);
        EXPECT_EQ(var_int("TILEMODE"), 1);
    }
}

}  // namespace
}  // namespace vw_test
