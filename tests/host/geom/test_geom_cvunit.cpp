/*
 * Exercises unit conversion in two ways: through the host function ads_cvunit, and through a
 * UnitTable parsed from text given in the test. The first two tests walk tables of cases and check
 * the return code together with the output value, so a conversion must both report its outcome and
 * treat the result correctly. The last test builds its own small table and needs nothing from the
 * host's data.
 */
#include "host/geom/geom_cvunit.h"
#include "host/include/ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Case {
    double v;
    const char* from;
    const char* to;
    double result;
};

TEST(Cvunit, ConvertsAlongTheHostsTable) {
    const Case cases[] = {
        {1, "in", "mm", 25.4},
        {1, "inch", "cm", 2.54},
        {2, "inches", "m", 0.0508},
        {1, "ft", "in", 12},
        {3, "feet", "yd", 1},
        {1, "foot", "inches", 12},
        {1, "yard", "ft", 3},
        {1, "mi", "ft", 5280},
        {1, "mile", "km", 1.609344},
        {1500, "mm", "m", 1.5},
        {1, "km", "meters", 1000},
        {1, "metre", "centimetres", 100},
        {-2, "M", "MM", -2000},  // names without regard to case
        {0, "in", "mm", 0},
        {180, "degrees", "radians", 3.141592653589793},
        {100, "grads", "degree", 90},
        {1, "sq ft", "square inches", 144},
        {1, "acre", "sq ft", 43560},
        {1, "cubic yard", "cu ft", 27},
        {1, "in", "in", 1},
        {1, "  square   feet ", "sq in", 144},  // blanks inside a name count once
    };
    for (const auto& c : cases) {
        double r = -1;
        ASSERT_EQ(ads_cvunit(c.v, c.from, c.to, &r), RTNORM) << c.from << " -> " << c.to;
        // The tolerance grows with the expected value but stays at 1e-9 below one: 43560 may be
        // off by about 4.4e-5, while a result of 0 still has to be met within 1e-9.
        EXPECT_NEAR(r, c.result, 1e-9 * std::max(1.0, std::fabs(c.result))) << c.from << " -> " << c.to;
    }
}

TEST(Cvunit, UnknownUnitsAndMixedQuantitiesFail) {
    const Case cases[] = {
        {1, "in", "furlongs per fortnight", 0},
        {1, "parsec", "m", 0},
        {1, "", "m", 0},
        {1, "in", "sq in", 0},    // length against area
        {1, "degree", "in", 0},
        {1, "kg", "m", 0},
    };
    for (const auto& c : cases) {
        // 42 is a marker that no conversion here would give; finding it again shows that a failed
        // call left the output alone.
        double r = 42;
        EXPECT_EQ(ads_cvunit(c.v, c.from, c.to, &r), RTERROR) << c.from << " -> " << c.to;
        EXPECT_EQ(r, 42);
    }
    double r = 0;
    EXPECT_EQ(ads_cvunit(1, nullptr, "m", &r), RTERROR);
    EXPECT_EQ(ads_cvunit(1, "m", "in", nullptr), RTERROR);
}

TEST(Cvunit, TableTextSkipsCommentsAndBadLines) {
    auto t = planx::geom::UnitTable::parse(
        "# comment\n"
        "\n"
        "length 1 m, metre\n"
        "length x bad\n"
        "length -1 negative\n"
        "length 0.5 half, , half metre\n");
    EXPECT_EQ(t.size(), 4u);  // m, metre, half, half metre
    double r = 0;
    EXPECT_TRUE(t.convert(1, "half metre", "m", r));
    EXPECT_DOUBLE_EQ(r, 0.5);
    EXPECT_FALSE(t.convert(1, "bad", "m", r));
    EXPECT_FALSE(t.convert(1, "negative", "m", r));
}

}  // namespace
