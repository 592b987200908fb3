// Whether a new opening fits its wall, as a table of plans: a wall from (0,0) to (100,0), other
// walls meeting it, openings already in it, and the opening to place (its centre along the wall
// and its width). Refused: wholly beyond the ends, or a joint inside the span; warned: past a free
// end, over another opening.
#include "support/case_names.h"
#include "walls/walls_fixture.h"

#include "wall_engine/opening_fit.h"

#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "opening_model/wall_tags.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;
using ::testing::Not;

struct fit_case {
    const char* name;
    std::vector<std::array<P, 2>> others;     // other walls of the group
    std::vector<std::array<double, 2>> held;  // openings in the wall: centre along it, width
    double centre, width;
    int fits;
    const char* says;  // a part of what is printed, or "" for nothing
    friend void PrintTo(const fit_case& c, std::ostream* os) { *os << c.name; }
};

const char* const beyond = "Door not placed: it lies beyond the ends of its wall.";
const char* const joint = "Door not placed: it would cross a joint with another wall.";
const char* const past = "WARNING: Door runs past the end of its wall.";
const char* const over = "WARNING: Door overlaps another opening of its wall.";

const fit_case fit_cases[] = {
    {"inside", {}, {}, 50, 30, 1, ""},
    {"wholly past its end", {}, {}, 130, 30, 0, beyond},
    {"wholly before its start", {}, {}, -30, 30, 0, beyond},
    {"touching its end from beyond", {}, {}, 115, 30, 0, beyond},
    {"centred on a free end", {}, {}, 100, 30, 1, past},
    {"wider than its wall", {}, {}, 50, 120, 1, past},
    {"centred on an L corner", {{P{100, 0, 0}, P{100, 100, 0}}}, {}, 100, 30, 0, joint},
    {"ending at an L corner", {{P{100, 0, 0}, P{100, 100, 0}}}, {}, 85, 30, 1, ""},
    {"on a T joint", {{P{50, 0, 0}, P{50, 100, 0}}}, {}, 50, 30, 0, joint},
    {"on a T joint from the right", {{P{50, -100, 0}, P{50, 0, 0}}}, {}, 40, 30, 0, joint},
    {"beside a T joint", {{P{50, 0, 0}, P{50, 100, 0}}}, {}, 20, 30, 1, ""},
    {"across a crossing wall", {{P{60, -50, 0}, P{60, 50, 0}}}, {}, 50, 30, 0, joint},
    {"across the joint of a wall in line", {{P{100, 0, 0}, P{200, 0, 0}}}, {}, 95, 30, 0, joint},
    {"under a wall a storey up", {{P{50, 0, 96}, P{50, 100, 96}}}, {}, 50, 30, 1, ""},
    {"over another opening", {}, {{40, 30}}, 60, 30, 1, over},
    {"next to another opening", {}, {{25, 30}}, 55, 30, 1, ""},
    {"inside a wide opening", {}, {{50, 90}}, 70, 10, 1, over},
    {"over a wide opening past the end", {}, {{110, 80}}, 80, 10, 1, over},
    {"between two openings", {}, {{20, 20}, {80, 20}}, 50, 30, 1, ""},
    {"across a crossing wall near the end", {{P{95, -50, 0}, P{95, 50, 0}}}, {}, 90, 12, 0, joint},
    {"beside a crossing wall near the end", {{P{95, -50, 0}, P{95, 50, 0}}}, {}, 80, 12, 1, ""},
};

class OpeningFit : public WallsTest, public testing::WithParamInterface<fit_case> {};

TEST_P(OpeningFit, RefusesOrWarns) {
    const fit_case& c = GetParam();
    ads_name wall;
    const std::string handle = baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", wall);
    for (const auto& o : c.others) baseline(o[0], o[1], "standard");
    for (const auto& h : c.held) {
        opening_marker m;
        m.kind = marker_kind_door;
        m.baseline = handle;
        marker({h[0], 0, 0}, 0.0, h[1], m);
    }
    clear_output();
    const ads_point centre = {c.centre, 0, 0};
    EXPECT_EQ(opening_fits_wall(wall, centre, c.width, "Door"), c.fits);
    if (*c.says) {
        EXPECT_THAT(output(), HasSubstr(c.says));
    } else {
        EXPECT_EQ(output(), "");
    }
    // A refusal says only why; a warning never stops the opening.
    if (!c.fits) {
        EXPECT_THAT(output(), Not(HasSubstr("WARNING")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningFit, testing::ValuesIn(fit_cases), planx::test::PrintedName());

// The check works in the current UCS: under one moved and turned, every plan of the table gives
// its answer and its words, the centre being given in that UCS (the walls that meet the wall are
// taken into it as it is).
class OpeningFitUcs : public WallsTest, public testing::WithParamInterface<fit_case> {};

TEST_P(OpeningFitUcs, SameAnswerInAMovedUcs) {
    const fit_case& c = GetParam();
    ads_name wall;
    const std::string handle = baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", wall);
    for (const auto& o : c.others) baseline(o[0], o[1], "standard");
    for (const auto& h : c.held) {
        opening_marker m;
        m.kind = marker_kind_door;
        m.baseline = handle;
        marker({h[0], 0, 0}, 0.0, h[1], m);
    }
    const ads_point origin = {300, -200, 0};
    ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_O", RT3DPOINT, origin, RTNONE), RTNORM);
    ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_Z", RTREAL, 30.0, RTNONE), RTNORM);
    const ads_point world = {c.centre, 0, 0};
    ads_point centre;
    pt_wcs_to_ucs(world, centre);
    // The UCS is not the world's: the centre moved.
    ASSERT_GT(std::hypot(centre[0] - world[0], centre[1] - world[1]), 100.0);
    clear_output();
    EXPECT_EQ(opening_fits_wall(wall, centre, c.width, "Door"), c.fits);
    if (*c.says) {
        EXPECT_THAT(output(), HasSubstr(c.says));
    } else {
        EXPECT_EQ(output(), "");
    }
    ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_W", RTNONE), RTNORM);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningFitUcs, testing::ValuesIn(fit_cases), planx::test::PrintedName());

// Two routes to one answer: the check finds what meets the wall through a crossing window while
// the baseline layer is shown, and by reading every entity with wall data once it is off. Each
// plan of the table, turned about the origin, gives the table's answer and the same words both
// ways.
struct turned_case {
    fit_case c;
    double degrees;
    friend void PrintTo(const turned_case& t, std::ostream* os) { *os << t.c.name << " turned " << t.degrees; }
};

std::vector<turned_case> turned_cases() {
    std::vector<turned_case> out;
    for (double degrees : {0.0, 37.0, 210.0})
        for (const fit_case& c : fit_cases) out.push_back({c, degrees});
    return out;
}

class OpeningFitRoutes : public WallsTest, public testing::WithParamInterface<turned_case> {};

TEST_P(OpeningFitRoutes, CrossingAgreesWithFullScan) {
    const fit_case& c = GetParam().c;
    const double turn = GetParam().degrees * 3.14159265358979323846 / 180.0;
    auto turned = [&](P p) { return P{p[0] * std::cos(turn) - p[1] * std::sin(turn), p[0] * std::sin(turn) + p[1] * std::cos(turn), p[2]}; };
    ads_name wall;
    const std::string handle = baseline(turned({0, 0, 0}), turned({100, 0, 0}), "standard", "A-WALL_BLINE", wall);
    for (const auto& o : c.others) baseline(turned(o[0]), turned(o[1]), "standard");
    for (const auto& h : c.held) {
        opening_marker m;
        m.kind = marker_kind_door;
        m.baseline = handle;
        marker(turned({h[0], 0, 0}), turn, h[1], m);
    }
    // Walls and openings of another group cross everything and never count.
    baseline(turned({50, -50, 0}), turned({50, 50, 0}), "standard", "B-WALL_BLINE");
    baseline(turned({-10, 0, 0}), turned({110, 0, 0}), "standard", "B-WALL_BLINE");
    const P at = turned({c.centre, 0, 0});
    const ads_point centre = {at[0], at[1], at[2]};
    line_rec line;
    ASSERT_EQ(ent_read_line(wall, line.r, COORD_UCS, wall_baseline_app, nullptr), 1);
    std::string said[2];
    for (int off = 0; off < 2; ++off) {
        if (off) {
            ASSERT_EQ(ads_command(RTSTR, "_.LAYER", RTSTR, "_OFF", RTSTR, "A-WALL_BLINE", RTSTR, "", RTNONE), RTNORM);
        }
        EXPECT_EQ(opening_fit_by_crossing(line), off ? 0 : 1);
        clear_output();
        EXPECT_EQ(opening_fits_wall(wall, centre, c.width, "Door"), c.fits) << (off ? "full scan" : "crossing");
        said[off] = output();
        // The caller's reading of the baseline gives the same answer and words.
        clear_output();
        std::string handle_read;
        ASSERT_EQ(ent_handle(wall, handle_read), 1);
        EXPECT_EQ(opening_fits_wall_read(wall, line, handle_read, centre, c.width, "Door"), c.fits);
        EXPECT_EQ(output(), said[off]);
    }
    EXPECT_EQ(said[0], said[1]);
    if (*c.says) {
        EXPECT_THAT(said[0], HasSubstr(c.says));
    } else {
        EXPECT_EQ(said[0], "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningFitRoutes, testing::ValuesIn(turned_cases()), planx::test::PrintedName());

}  // namespace
