/*
 * Checks the parsers that turn typed text into points, integers and reals. parse_point works
 * against a PointContext, which supplies the last point, the elevation and the angle settings,
 * while parse_int and parse_real need the text alone. A text is accepted or refused as a whole, so
 * trailing characters or a missing part make it fail.
 */
#include "host/session/in_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace planx::host::input;

namespace {
// The last point's Z is 5 and the elevation is 1, so the Z of a result tells which of the two it
// was taken from.
PointContext context() {
    PointContext c;
    c.last[0] = 10;
    c.last[1] = 20;
    c.last[2] = 5;
    c.elevation = 1;
    // Takes the text as degrees whatever unit is passed and returns radians, so these tests do not
    // depend on the host's own unit settings.
    c.angtof = [](const char* t, int, ads_real* v) {
        if (!parse_real(t, v)) return RTERROR;
        *v *= std::numbers::pi / 180;
        return RTNORM;
    };
    return c;
}
}  // namespace

TEST(InParse, PointForms) {
    // With @ the offset is added to the last point: "@5<90" goes 5 along Y, from 10,20 to 10,25,
    // and keeps Z 5. Without it "5<90" is measured from the origin and takes the elevation, giving
    // 0,5,1. Hexadecimal, "inf" and a number too large for a double are refused.
    struct Case {
        const char* text;
        bool ok;
        double x, y, z;
    } cases[] = {
        {"1,2", true, 1, 2, 1},            // two coordinates: the elevation
        {"1,2,3", true, 1, 2, 3},
        {" 1.5 , -2 , 0 ", true, 1.5, -2, 0},
        {"@1,2", true, 11, 22, 5},         // relative keeps the last Z
        {"@1,2,3", true, 11, 22, 8},
        {"@", true, 10, 20, 5},
        {"@5<90", true, 10, 25, 5},
        {"@2<0", true, 12, 20, 5},
        {"5<90", true, 0, 5, 1},
        {"1e1,2", true, 10, 2, 1},
        {"1,2,3,4", false, 0, 0, 0},
        {"1", false, 0, 0, 0},
        {"1,", false, 0, 0, 0},
        {",1", false, 0, 0, 0},
        {"a,b", false, 0, 0, 0},
        {"@5<", false, 0, 0, 0},
        {"<90", false, 0, 0, 0},
        {"5<9<0", false, 0, 0, 0},
        {"5<90,1", false, 0, 0, 0},
        {"0x10,1", false, 0, 0, 0},
        {"inf,1", false, 0, 0, 0},
        {"1e999,1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No accepted row expects this point, so a parser that returned true without writing a
        // result would be caught.
        ads_point p = {-1, -1, -1};
        bool ok = parse_point(c.text, context(), p);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok && c.ok) {
            EXPECT_NEAR(p[0], c.x, 1e-9) << c.text;
            EXPECT_NEAR(p[1], c.y, 1e-9) << c.text;
            EXPECT_NEAR(p[2], c.z, 1e-9) << c.text;
        }
    }
}

TEST(InParse, PolarAnglesFollowTheUsersAngleSystem) {
    PointContext c = context();
    c.angbase = std::numbers::pi / 2;  // 0 is north
    c.angdir = 1;                      // clockwise
    ads_point p;
    ASSERT_TRUE(parse_point("@1<90", c, p));  // 90 clockwise from north: east
    // The angle is 90 degrees for the base less 90 clockwise, which is 0, so the offset is 1,0 and
    // X goes from 10 to 11.
    EXPECT_NEAR(p[0], 11, 1e-9);
    EXPECT_NEAR(p[1], 20, 1e-9);
}

TEST(InParse, Numbers) {
    // Each text goes to both parsers. A whole number is also a real, but "1e3" is only a real, and
    // 99999999999 is too large for parse_int while parse_real takes it. Blanks around a number do
    // no harm.
    struct Case {
        const char* text;
        bool is_int;
        long i;
        bool is_real;
        double r;
    } cases[] = {
        {"42", true, 42, true, 42},        {"-7", true, -7, true, -7},     {"+3", true, 3, true, 3},
        {"2.5", false, 0, true, 2.5},      {"1e3", false, 0, true, 1000},  {"", false, 0, false, 0},
        {"-", false, 0, false, 0},         {"12a", false, 0, false, 0},    {"99999999999", false, 0, true, 99999999999},
        {"nan", false, 0, false, 0},       {".", false, 0, false, 0},      {" 5 ", true, 5, true, 5},
    };
    for (const auto& c : cases) {
        long i = 0;
        double r = 0;
        EXPECT_EQ(parse_int(c.text, &i), c.is_int) << c.text;
        if (c.is_int) { EXPECT_EQ(i, c.i); }
        EXPECT_EQ(parse_real(c.text, &r), c.is_real) << c.text;
        if (c.is_real) { EXPECT_DOUBLE_EQ(r, c.r); }
    }
}
