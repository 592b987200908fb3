// Parking layouts: the row geometry worked out by hand, and whole runs that lay rows of stalls
// between two points and along polylines, then count them. Every stall line is a polyline as wide
// as the paint; the tagged ones are what PARKING_CT counts.
#include "gen_run.h"

#include "generators/parking_state.h"
#include "support/files.h"

#include <cmath>
#include <numbers>

namespace gen_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

struct GeometryCase {
    const char* label;
    double w, angle_deg, L, D;
    int keep_spacing;
    double s;  // set first when the spacing is kept
    double want_s, want_w, want_a, want_short, want_long, want_leftover;
    int want_n;
};

// Sawtooth: s = 108 / sin 120 = 216 / sqrt 3, its run along the row a = s cos 60 = s / 2.
const double kSaw = 216 / std::sqrt(3.0);
const GeometryCase kGeometry[] = {
    {"straight_row_of_1000", 108, 90, 216, 1000, 0, 0, 108, 108, 0, 216, 216, 28, 9},
    {"row_of_exactly_nine", 108, 90, 216, 972, 0, 0, 108, 108, 0, 216, 216, 0, 9},
    {"row_just_short_of_nine", 108, 90, 216, 971.9999, 0, 0, 108, 108, 0, 216, 216, 0, 9},
    {"row_shorter_than_one_stall", 108, 90, 216, 100, 0, 0, 108, 108, 0, 216, 216, 100, 0},
    {"sawtooth", 108, 120, 216, 1000, 0, 0, kSaw, 108, kSaw / 2, 216 - kSaw / 4, 216 + kSaw / 4, 1000 - 8 * kSaw, 8},
    {"fit_of_nine_on_1000", 108, 90, 216, 1000, 1, 1000.0 / 9, 1000.0 / 9, 1000.0 / 9, 0, 216, 216, 0, 9},
    {"fit_at_60_degrees", 108, 60, 216, 600, 1, 150, 150, 75 * std::sqrt(3.0), 75, 216 - 37.5, 216 + 37.5, 0, 4},
};

TEST(ParkingGeometry, SpacingSlantSidesAndCount) {
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(c.label);
        parking_state st;
        st.w = c.w;
        st.angle = c.angle_deg * kDeg;
        st.L = c.L;
        st.D = c.D;
        st.s = c.s;
        st.row_angle = 30 * kDeg;
        parking_geometry(st, c.keep_spacing);
        EXPECT_NEAR(st.s, c.want_s, 1e-9);
        EXPECT_NEAR(st.w, c.want_w, 1e-9);
        EXPECT_NEAR(st.a, c.want_a, 1e-6);
        EXPECT_NEAR(st.short_side, c.want_short, 1e-6);
        EXPECT_NEAR(st.long_side, c.want_long, 1e-6);
        EXPECT_EQ(st.n, c.want_n);
        EXPECT_NEAR(st.leftover, c.want_leftover, 1e-3);
        EXPECT_NEAR(st.dir1, (c.angle_deg + 30) * kDeg, 1e-12);
        EXPECT_NEAR(st.dir2, (c.angle_deg - 180 + 30) * kDeg, 1e-12);
    }
}

// Lines of the drawing's stalls: the tagged and untagged ones.
struct stalls {
    std::vector<entity> tagged, untagged;
    std::size_t size() const { return tagged.size() + untagged.size(); }
};

stalls stall_lines() {
    stalls out;
    for (entity& e : GenRun::entities("POLYLINE")) {
        if (e.layer == "_NRV_CONTROL" || e.vertices.empty() || e.vertices[0].start_width == 0) continue;
        (e.tag(12000) == "PARKING_STALL" ? out.tagged : out.untagged).push_back(std::move(e));
    }
    return out;
}

double length(const entity& e) {
    const pt& a = e.vertices[e.vertices.size() - 2].p;
    const pt& b = e.vertices.back().p;
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

class ParkingRun : public GenRun {
protected:
    static std::vector<std::string> row(const char* kind, const char* sides, double x1, std::vector<std::string> rest) {
        return std::vector<std::string>{"NRV_PLANX_PARKING", kind, sides, "0,0", point(x1, 0)} + rest;
    }
};

// The starts of the lines along the row (single sided, at right angles, all 216 long).
std::vector<double> starts_of(const stalls& s) {
    std::vector<double> x;
    for (const auto* list : {&s.tagged, &s.untagged})
        for (const entity& e : *list) x.push_back(e.vertices[0].p[0]);
    std::sort(x.begin(), x.end());
    return x;
}

struct RowCase {
    const char* label;
    double length;
    std::vector<std::string> answers;  // after the direction pick
    std::vector<double> starts;
    std::size_t tagged;
};

std::vector<double> every(double step, int count) {
    std::vector<double> x;
    for (int i = 0; i < count; ++i) x.push_back(step * i);
    return x;
}

const RowCase kRows[] = {
    // Nine stalls of 108 leave 28, less than the minimum of 36: the row closes at once.
    {"row_of_1000", 1000, {""}, every(108, 10), 9},
    {"row_of_exactly_972", 972, {""}, every(108, 10), 9},
    // Five stalls, then Continue with the 460 left: four more of 108, leaving 28.
    {"five_then_continue", 1000, {"5", "Continue", ""}, every(108, 10), 9},
    // Five, then Exit: the row ends after the sixth line.
    {"five_then_exit", 1000, {"5", "X"}, every(108, 6), 5},
    // Twelve is more than fit: the maximum is shown and asked again.
    {"too_many_then_the_maximum", 1000, {"12", ""}, every(108, 10), 9},
    // Fit spreads the nine over the whole row.
    {"fit", 1000, {"Fit", ""}, every(1000.0 / 9, 10), 9},
    // Wider stalls of 120 and 200 long: eight of them, 40 left.
    {"change", 1000, {"Change", "120", "200", "", "", "", "X"}, every(120, 9), 8},
};

TEST_F(ParkingRun, StraightSingleSidedRows) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const std::string out = run(row("", "", c.length, {"0,100"}) + c.answers + std::vector<std::string>{""});
        stalls s = stall_lines();
        EXPECT_EQ(s.tagged.size(), c.tagged) << out;
        EXPECT_EQ(s.untagged.size(), 1u) << "the line closing the row is not a stall";
        std::vector<double> x = starts_of(s);
        ASSERT_EQ(x.size(), c.starts.size()) << out;
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.starts[i], 1e-9) << "line " << i;
        for (const auto* list : {&s.tagged, &s.untagged})
            for (const entity& e : *list) {
                ASSERT_EQ(e.vertices.size(), 2u);
                EXPECT_NEAR(e.vertices[0].p[1], 0, 1e-9);
                EXPECT_NEAR(e.vertices[1].p[0], e.vertices[0].p[0], 1e-9) << "at right angles to the row";
                EXPECT_GT(e.vertices[1].p[1], 0) << "on the side picked";
                EXPECT_DOUBLE_EQ(e.vertices[0].start_width, 4);
                EXPECT_EQ(e.layer, "PARKING");
            }
        if (std::string(c.label) == "too_many_then_the_maximum") {
            ASSERT_FALSE(alerts().empty());
            EXPECT_EQ(alerts().back(), "Maximum of 9 stalls @ 108.0000w x 216.0000l x 4.0000t x 90deg ");
        }
        save(std::string("parking_") + c.label + ".dxf");
    }
}

TEST_F(ParkingRun, DoubleSidedRowsHaveLinesBothWays) {
    run(row("", "Double", 1000, {"", ""}));
    stalls s = stall_lines();
    EXPECT_EQ(s.tagged.size(), 18u);
    EXPECT_EQ(s.untagged.size(), 2u);
    int up = 0, down = 0;
    for (const entity& e : s.tagged) (e.vertices[1].p[1] > 0 ? up : down)++;
    EXPECT_EQ(up, 9);
    EXPECT_EQ(down, 9);
}

// Sawtooth stalls of width 108 at 120 degrees: eight of them on a row of 1000; every middle
// line starts with a hook of the stall width at right angles and runs the long side.
TEST_F(ParkingRun, SawtoothRowsHookedLongSides) {
    // Picked on the upper trial line, 100 along it from its slanted start.
    run(row("Sawtooth", "", 1000, {"-34.4115,59.6025", "", ""}));
    stalls s = stall_lines();
    EXPECT_EQ(s.tagged.size(), 8u);
    EXPECT_EQ(s.untagged.size(), 1u);
    std::size_t hooked = 0;
    for (const entity& e : s.tagged) {
        if (e.vertices.size() != 3) continue;
        ++hooked;
        const pt& h = e.vertices[0].p;
        const pt& p = e.vertices[1].p;
        const pt& q = e.vertices[2].p;
        EXPECT_NEAR(std::hypot(p[0] - h[0], p[1] - h[1]), 108, 1e-9);
        EXPECT_NEAR(std::hypot(q[0] - p[0], q[1] - p[1]), 216 + kSaw / 4, 1e-9);
        EXPECT_NEAR((p[0] - h[0]) * (q[0] - p[0]) + (p[1] - h[1]) * (q[1] - p[1]), 0, 1e-6) << "a right angle";
        EXPECT_NEAR(std::atan2(q[1] - p[1], q[0] - p[0]), 120 * kDeg, 1e-12);
    }
    EXPECT_EQ(hooked, 8u);
    EXPECT_NEAR(length(s.untagged[0]), 216 - kSaw / 4, 1e-9) << "the row ends on a short side";
    save("parking_sawtooth.dxf");
}

// PARKING_C around a closed rectangle 500 by 300 (perimeter 1600): after the line at the
// start, one every 108 along the path, the closing side included: 14 more, all outside.
TEST_F(ParkingRun, AlongAClosedPolylineTheClosingSideCounts) {
    const std::string out = run({"PLINE", "0,0", "500,0", "500,300", "0,300", "C", "NRV_PLANX_PARKING_C", "250,0",
                                 "0,-100", "", ""});
    stalls s = stall_lines();
    EXPECT_EQ(s.tagged.size(), 14u) << out;
    EXPECT_EQ(s.untagged.size(), 1u);
    // Along the path: 0 (the start), then 108, 216 ... 1512.
    std::vector<pt> want;
    for (int k = 0; k <= 14; ++k) {
        const double d = 108.0 * k;
        if (d <= 500) want.push_back({d, 0, 0});
        else if (d <= 800) want.push_back({500, d - 500, 0});
        else if (d <= 1300) want.push_back({500 - (d - 800), 300, 0});
        else want.push_back({0, 300 - (d - 1300), 0});
    }
    std::vector<entity> all = s.tagged;
    all.push_back(s.untagged[0]);
    ASSERT_EQ(all.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(all[i].vertices[0].p[0], want[i][0], 1e-9) << i;
        EXPECT_NEAR(all[i].vertices[0].p[1], want[i][1], 1e-9) << i;
        // Every line points out of the rectangle, at right angles to its side.
        const pt& end = all[i].vertices[1].p;
        EXPECT_NEAR(length(all[i]), 216, 1e-9);
        const double out = std::max({-end[0], end[0] - 500, -end[1], end[1] - 300});
        EXPECT_NEAR(out, 216, 1e-9) << i;
    }
}

struct ArcCase {
    const char* label;
    const char* pick;  // the trial line taken
    std::size_t lines;
};

// A straight of 500 east and a half circle of radius 100 turning left. Inside, the stalls of
// 216 reach past the centre: the arc counts as nothing. Outside, the lines stand on the arc,
// one every 108 of its length (100 pi), the first 40 after the 68 carried from the straight.
const ArcCase kArcs[] = {{"inside", "0,100", 5}, {"outside", "0,-100", 8}};

TEST_F(ParkingRun, AlongAPolylineWithAnArc) {
    for (const ArcCase& c : kArcs) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        run({"PLINE", "0,0", "500,0", "A", "500,200", "", "NRV_PLANX_PARKING_C", "250,0", c.pick, "", ""});
        stalls s = stall_lines();
        EXPECT_EQ(s.size(), c.lines);
        if (std::string(c.label) != "outside") continue;
        std::vector<entity> all = s.tagged;
        all.push_back(s.untagged[0]);
        for (int k = 0; k < 3; ++k) {
            const double angle = -kPi / 2 + (40 + 108.0 * k) / 100;
            const entity& e = all[static_cast<std::size_t>(5 + k)];
            EXPECT_NEAR(e.vertices[0].p[0], 500 + 100 * std::cos(angle), 1e-9) << k;
            EXPECT_NEAR(e.vertices[0].p[1], 100 + 100 * std::sin(angle), 1e-9) << k;
            EXPECT_NEAR(e.vertices[1].p[0], 500 + 316 * std::cos(angle), 1e-9) << "outward along the radius";
            EXPECT_NEAR(e.vertices[1].p[1], 100 + 316 * std::sin(angle), 1e-9);
        }
        save("parking_arc.dxf");
    }
}

TEST_F(ParkingRun, CountFindsTheTaggedStallLines) {
    run(row("", "", 1000, {"0,100", "", "", "NRV_PLANX_PARKING_CT", "ALL", ""}));
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back(), "9 parking stall(s) were found.");
    TearDown();
    SetUp();
    run({"PLINE", "0,0", "10,0", "", "NRV_PLANX_PARKING_CT", "ALL", ""});
    EXPECT_TRUE(alerts().empty() || alerts().back().find("parking stall") == std::string::npos)
        << "nothing with the program's data is selected: nothing to say";
}

// Without parking.dfl the built-in sizes are written: the millimetre column a stall above its
// minimum width. A minimum length above the maximum refuses the length prompt with a message.
TEST_F(ParkingRun, DefaultsFileAndAnImpossibleRange) {
    std::filesystem::remove(install / "defaults" / "parking.dfl");
    run(row("", "", 1000, {"0,100", "", ""}));
    const std::string written = planx::test::read_file(install / "defaults" / "parking.dfl");
    EXPECT_NE(written.find("STALL_WID           : [108][2700]\n"), std::string::npos) << written;
    EXPECT_NE(written.find("STALL_MIN_WID       : [36][900]\n"), std::string::npos) << written;
    write_support("defaults/parking.dfl", "STALL_MIN_LEN : [400][10000]\nSTALL_MAX_LEN : [300][9000]\n");
    TearDown();
    SetUp();
    write_support("defaults/parking.dfl", "STALL_MIN_LEN : [400][10000]\nSTALL_MAX_LEN : [300][9000]\n");
    const std::string out = run(row("", "", 1000, {"0,100", "Change", "", ""}));
    EXPECT_NE(out.find("\nNo distance fits: the minimum 400.0000 is above the maximum 300.0000."), std::string::npos)
        << out;
}

}  // namespace
}  // namespace gen_test
