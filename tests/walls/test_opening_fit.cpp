// Whether a new opening fits its wall, as a table of plans: a wall from (0,0) to (100,0), other
// walls meeting it, openings already in it, and the opening to place (its centre along the wall
// and its width). Refused: wholly beyond the ends, or a joint inside the span; warned: past a free
// end, over another opening.
#include "support/case_names.h"
#include "walls/walls_fixture.h"

#include "wall_engine/opening_fit.h"

#include <gmock/gmock.h>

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

}  // namespace
