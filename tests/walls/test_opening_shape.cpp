// Opening shapes: the display names of the codes, and the overall size of an opening with its
// frame by shape and kind, against values worked out by hand from the outlines grown by the frame.
#include "opening_model/opening_shape.h"
#include "core/owned.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;

// Checks the shape names and the overall size calculation against tables of expected results. The
// name test runs the same codes through the single lookup and through a list whose texts are
// replaced in place. The size tests pass an opening's measures, frame, shape and kind and compare
// the height, width and spring that come back through pointers, including flat Gothic arches and a
// radius top without a usable spring.
class OpeningShape : public WallsTest {};

TEST_F(OpeningShape, DisplayNames) {
    // Only codes 1 to 12 and 18 have a name; the others, negative ones included, give an empty
    // string and not a null pointer.
    const struct {
        int code;
        const char* name;
    } rows[] = {{0, ""},          {1, "Rectangular"},   {2, "Gothic"},    {3, "Half-round"}, {4, "Quarter-round"},
                {5, "Radius"},    {6, "Round"},         {7, "Ellipse"},   {8, "Trapezoid"},  {9, "Pentagon"},
                {10, "Hexagon"},  {11, "Octagon"},      {12, "Half-ellipse"}, {13, ""},    {16, ""},
                {17, ""},         {18, "*VARIES*"},     {19, ""},         {-1, ""}};
    nlist_ptr list;
    for (const auto& r : rows) {
        EXPECT_STREQ(opening_shape_name(r.code), r.name) << r.code;
        // Starting with a different text shows that it is replaced, even where the new name is
        // empty.
        nlist* n = nlist_new("old text", nullptr, nullptr, r.code, 0, 0.0, nullptr, nullptr);
        // Appending keeps the list in table order, which the second loop relies on when it steps
        // through both together.
        nlist_insert(slot_of(list), n, NLIST_LAST);
    }
    opening_shape_names(list.get());
    const nlist* n = list.get();
    for (const auto& r : rows) {
        ASSERT_NE(n, nullptr);
        EXPECT_STREQ(n->STR1, r.name) << r.code;
        n = n->NEXT;
    }
    // A null list must be accepted.
    opening_shape_names(nullptr);
}

// H, W, S and F are passed to the call in that order; height, width and spring are the expected
// results.
struct size_row {
    const char* name;
    int shape;
    double H, W, S, F;
    const char* kind;
    int sill;
    double height, width, spring;
};

constexpr double root3 = 1.7320508075688772;

TEST_F(OpeningShape, OverallSizeByShapeAndKind) {
    // The frame moves each edge outward by F, so sloped and curved tops gain more than F in
    // height. For the pentagon the slope is 10 over 18: the spring grows to 20 * 10 / 18 = 11.1111
    // and the height by 2 * sqrt(18^2 + 10^2) / 18 = 2.2879. For the Gothic door the radius grows
    // from 36 to 38, giving sqrt(38^2 - 18^2) = 33.4664. A rectangular window gets the frame at
    // top and bottom, 60 + 4 = 64, a door only at the top.
    const size_row rows[] = {
        // The worked values: H 80, W 36, F 2.
        {"radius", OPENING_RADIUS, 80, 36, 10, 2, "DOOR", 0, 82, 40, 11.4424},
        {"gothic door", OPENING_GOTHIC, 80, 36, 18 * root3, 2, "DOOR", 0, 82.2895, 40, 33.4664},
        {"gothic window", OPENING_GOTHIC, 80, 36, 18 * root3, 2, "WINDOW", 0, 84.2895, 40, 33.4664},
        {"pentagon", OPENING_PENTAGON, 80, 36, 10, 2, "DOOR", 0, 82.2879, 40, 11.1111},
        {"trapezoid", OPENING_TRAPEZOID, 80, 36, 10, 2, "DOOR", 0, 82.6313, 40, 11.1111},
        {"trapezoid mirrored takes the default row", OPENING_TRAPEZOID_MIRRORED, 80, 36, 10, 2, "DOOR", 0, 82, 40, 12},
        // Hexagons and octagons.
        {"hexagon tall", OPENING_HEXAGON, 60, 40, 0, 2, "WINDOW", 0, 64.6188, 44, 12.7017},
        {"hexagon wide", OPENING_HEXAGON, 40, 60, 0, 2, "WINDOW", 0, 44, 64.6188, 12.7017},
        {"hexagon door keeps its sill frame", OPENING_HEXAGON, 60, 40, 0, 2, "DOOR", 0, 64.6188, 44, 12.7017},
        {"hexagon square is tall", OPENING_HEXAGON, 40, 40, 0, 2, "DOOR", 0, 40 + 4 / (root3 / 2), 44,
         22 / (root3 / 2) - 22 / root3},
        {"octagon", OPENING_OCTAGON, 60, 40, 0, 2, "WINDOW", 0, 64, 44, 12.8873},
        {"octagon wide takes the height", OPENING_OCTAGON, 40, 60, 0, 2, "WINDOW", 0, 44, 64,
         22 - std::tan(M_PI / 8) * 22},
        // The frame by kind.
        {"rectangle door", OPENING_RECTANGULAR, 80, 36, 30, 2, "DOOR", 0, 82, 40, 32},
        {"rectangle door, sill flag ignored", OPENING_RECTANGULAR, 80, 36, 30, 2, "DOOR", 1, 82, 40, 32},
        {"rectangle window", OPENING_RECTANGULAR, 60, 36, 30, 2, "WINDOW", 0, 64, 40, 32},
        {"custom without sill", OPENING_RECTANGULAR, 80, 36, 30, 2, "CUSTOM_OPENING", 0, 82, 40, 32},
        {"custom with sill", OPENING_RECTANGULAR, 80, 36, 30, 2, "CUSTOM_OPENING", 1, 84, 40, 32},
        {"lower-case door is a window", OPENING_RECTANGULAR, 80, 36, 30, 2, "door", 0, 84, 40, 32},
        {"empty kind is a window", OPENING_RECTANGULAR, 80, 36, 30, 2, "", 0, 84, 40, 32},
        {"half-round", OPENING_HALF_ROUND, 80, 36, 0, 2, "DOOR", 0, 82, 40, 20},
        {"quarter-round", OPENING_QUARTER_ROUND, 80, 36, 0, 2, "WINDOW", 0, 84, 40, 38},
        // Without a frame.
        {"no frame, pentagon", OPENING_PENTAGON, 80, 36, 10, 0, "WINDOW", 0, 80, 36, 10},
        {"no frame, trapezoid", OPENING_TRAPEZOID, 80, 36, 10, 0, "WINDOW", 0, 80, 36, 10},
        {"no frame, half-round", OPENING_HALF_ROUND, 80, 36, 0, 0, "WINDOW", 0, 80, 36, 18},
        {"no frame, quarter-round", OPENING_QUARTER_ROUND, 80, 36, 0, 0, "WINDOW", 0, 80, 36, 36},
        {"no frame, radius", OPENING_RADIUS, 80, 36, 10, 0, "WINDOW", 0, 80, 36, 10},
        {"no frame, gothic", OPENING_GOTHIC, 80, 36, 18 * root3, 0, "WINDOW", 0, 80, 36, 18 * root3},
        {"no frame, ellipse", OPENING_ELLIPSE, 80, 36, 12, 0, "WINDOW", 0, 80, 36, 12},
        // A Gothic arch lower than half its width: centres beyond the centre line.
        {"flat gothic", OPENING_GOTHIC, 80, 36, 10, 0, "DOOR", 0, 80, 36, 10},
    };
    for (const size_row& r : rows) {
        SCOPED_TRACE(r.name);
        // Starting at -1 makes a result that was never written fail its comparison.
        double h = -1, w = -1, s = -1;
        ASSERT_EQ(opening_overall_size(r.shape, r.H, r.W, r.S, r.F, &h, &w, &s, r.kind, r.sill), 1);
        // The expected values are rounded to four decimals, hence the tolerance of half the last
        // digit.
        EXPECT_NEAR(h, r.height, 5e-5);
        EXPECT_NEAR(w, r.width, 5e-5);
        EXPECT_NEAR(s, r.spring, 5e-5);
    }
}

TEST_F(OpeningShape, FlatGothicWithAFrameStaysAbove) {
    double h = 0, w = 0, s = 0;
    ASSERT_EQ(opening_overall_size(OPENING_GOTHIC, 80, 36, 10, 2, &h, &w, &s, "DOOR", 0), 1);
    // R = (18^2 + 10^2) / 36; the grown arc's apex over the centre line.
    const double R = (18.0 * 18 + 100) / 36;
    // R is about 11.78, less than the half width of 18, so R - 18 is negative and the centres lie
    // beyond the centre line. The result is about 12.29; with no frame the same formula gives back
    // 10.
    EXPECT_NEAR(s, std::sqrt((R + 2) * (R + 2) - (R - 18) * (R - 18)), 1e-9);
    EXPECT_GT(s, 10.0);
}

// An arc's radius follows from its width and rise by dividing by the rise, so 0 has no answer and
// a negative rise is refused too. The call gives 0 and names the shape in its message, yet the
// results must be finite and the width still 36 + 2 * 2 = 40.
TEST_F(OpeningShape, ARadiusTopNeedsASpring) {
    for (double spring : {0.0, -5.0}) {
        clear_output();
        double h = -1, w = -1, s = -1;
        EXPECT_EQ(opening_overall_size(OPENING_RADIUS, 80, 36, spring, 2, &h, &w, &s, "DOOR", 0), 0);
        EXPECT_THAT(out(), HasSubstr("Radius"));
        EXPECT_TRUE(std::isfinite(h) && std::isfinite(w) && std::isfinite(s));
        EXPECT_DOUBLE_EQ(w, 40);
    }
}

}  // namespace
