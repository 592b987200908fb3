/*
 * Checks the conversion between angles in radians and typed text, in both directions, against
 * tables of known pairs. ads_angtos writes an angle in a given mode and precision, and ads_angtof
 * reads such text back as radians within one turn. The last test chains the two and expects the
 * text to survive a full round. The host's variables unitmode, aunits and auprec are shared state
 * that some tests change, so the fixture resets the host before a test runs.
 */
#include "geom_fixture.h"
#include "host/include/ads.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

// Radians in one degree. The tables hold degrees for legibility and are multiplied by this at the
// call.
constexpr double kDeg = std::numbers::pi / 180.0;

// Returns the text by value, so cases compare as strings. A refused call becomes "<error>", which
// no table expects, so it shows up as a plain mismatch. The extra byte in the buffer is for the
// terminating null.
std::string angtos(double v, int mode, int prec) {
    char buf[ADS_MAXFMT + 1];
    if (ads_angtos(v, mode, prec, buf) != RTNORM) return "<error>";
    return buf;
}

struct FormatCase {
    double deg;
    int mode, prec;
    const char* text;
};

// The reset before a test matters here: unitmode, aunits and auprec set by one test would
// otherwise change the texts another expects.
class Angtos : public FreshSession {};

TEST_F(Angtos, FormatsEveryModeAndPrecision) {
    // This is 45.504166... degrees. With precision 0 it rounds up to 46d because the fraction is
    // just over a half, while with precision 2 the 15 seconds are a quarter minute and drop away,
    // leaving 45d30'.
    const double dms = 45.0 + 30.0 / 60.0 + 15.0 / 3600.0;
    const FormatCase cases[] = {
        // degrees
        {45.5, 0, 2, "45.50"},
        {45.5, 0, 0, "46"},
        {0.0, 0, 2, "0.00"},
        {-90.0, 0, 1, "270.0"},           // reduced into one turn
        {360.0, 0, 2, "0.00"},
        {359.999, 0, 2, "0.00"},          // rounds to a full turn
        {725.0, 0, 0, "5"},
        // degrees, minutes, seconds
        {dms, 1, 0, "46d"},
        {dms, 1, 2, "45d30'"},
        {dms, 1, 4, "45d30'15\""},
        {dms, 1, 6, "45d30'15.00\""},
        {45.0 + 30.0 / 60.0 + 15.25 / 3600.0, 1, 6, "45d30'15.25\""},
        {10.0 + 5.0 / 60.0 + 3.0 / 3600.0, 1, 4, "10d5'3\""},
        {59.0 / 60.0 + 59.9 / 3600.0, 1, 4, "1d0'0\""},  // seconds carry into minutes and degrees
        {0.0, 1, 4, "0d0'0\""},
        {359.9999, 1, 2, "0d0'"},
        // grads
        {45.0, 2, 2, "50.00g"},
        {90.0, 2, 0, "100g"},
        {-45.0, 2, 1, "350.0g"},
        // radians
        {45.0, 3, 4, "0.7854r"},
        {180.0, 3, 2, "3.14r"},
        {0.0, 3, 0, "0r"},
        {359.99, 3, 1, "0.0r"},  // 6.3 would be more than a turn
        {359.99, 3, 3, "6.283r"},
        // surveyor
        {45.5, 4, 2, "N 44d30' E"},
        {90.0, 4, 4, "N"},
        {0.0, 4, 4, "E"},
        {180.0, 4, 4, "W"},
        {270.0, 4, 4, "S"},
        {135.0, 4, 0, "N 45d W"},
        {200.0, 4, 2, "S 70d0' W"},
        {315.0, 4, 4, "S 45d0'0\" E"},
        {89.9999, 4, 2, "N"},  // bearing rounds to nothing
        {0.00001, 4, 2, "E"},
    };
    for (const auto& c : cases) EXPECT_EQ(angtos(c.deg * kDeg, c.mode, c.prec), c.text) << c.deg << " mode " << c.mode << " prec " << c.prec;
}

TEST_F(Angtos, SurveyorWithoutBlanksUnderUnitmodeOne) {
    planx::host::sv_set_int("unitmode", 1);
    EXPECT_EQ(angtos(45.5 * kDeg, 4, 2), "N44d30'E");
    EXPECT_EQ(angtos(90.0 * kDeg, 4, 2), "N");
    EXPECT_EQ(angtos(45.5 * kDeg, 0, 2), "45.50");
}

TEST_F(Angtos, MinusOneTakesTheCurrentUnitsAndPrecision) {
    EXPECT_EQ(angtos(std::numbers::pi / 4, -1, -1), "45");  // aunits 0, auprec 0
    planx::host::sv_set_int("aunits", 3);
    planx::host::sv_set_int("auprec", 3);
    EXPECT_EQ(angtos(std::numbers::pi / 4, -1, -1), "0.785r");
}

TEST_F(Angtos, RefusesBadModesAndValues) {
    // The buffer starts non-empty so that the empty string checked below proves the refused call
    // cleared it.
    char buf[ADS_MAXFMT + 1] = "x";
    EXPECT_EQ(ads_angtos(1.0, 5, 2, buf), RTERROR);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(ads_angtos(1.0, -2, 2, buf), RTERROR);
    EXPECT_EQ(ads_angtos(1.0, 0, -3, buf), RTERROR);
    EXPECT_EQ(ads_angtos(std::numeric_limits<double>::infinity(), 0, 2, buf), RTERROR);
    EXPECT_EQ(ads_angtos(1.0, 0, 2, nullptr), RTERROR);
    // Precision beyond 8 is taken as 8, and huge angles reduce first.
    EXPECT_EQ(angtos(1e300, 1, 40).size() <= static_cast<std::size_t>(ADS_MAXFMT), true);
}

struct ParseCase {
    const char* text;
    int mode;
    double deg;
};

class Angtof : public FreshSession {};

// A suffix in the text wins over the mode: "100g" is 90 degrees even in mode 0. A bare number
// takes its unit from the mode, so "50" in mode 2 is 50 grads, or 45 degrees.
TEST_F(Angtof, ReadsTheTypedForms) {
    const ParseCase cases[] = {
        {"45", 0, 45.0},
        {"45.5", 1, 45.5},
        {"-90", 0, 270.0},
        {"370", 0, 10.0},
        {"45d30'15\"", 0, 45.0 + 30.0 / 60.0 + 15.0 / 3600.0},
        {"45D30'15\"", 3, 45.0 + 30.0 / 60.0 + 15.0 / 3600.0},
        {"45d", 1, 45.0},
        {"45d30'", 1, 45.5},
        {"30'", 1, 0.5},
        {"-45d30'", 1, 314.5},
        {"100g", 0, 90.0},
        {"50", 2, 45.0},
        {"1.5707963267948966r", 0, 90.0},
        {"1.5707963267948966", 3, 90.0},
        {"1.2R", 0, 1.2 / kDeg},
        {"N45d30'E", 0, 44.5},
        {"N 45d30' E", 4, 44.5},
        {"n45e", 4, 45.0},
        {"N45W", 4, 135.0},
        {"S45W", 4, 225.0},
        {"S 45d E", 4, 315.0},
        {"N", 4, 90.0},
        {"E", 4, 0.0},
        {"W", 0, 180.0},
        {"S", 0, 270.0},
        {"N90E", 4, 0.0},
        {"  12.5  ", 0, 12.5},
    };
    for (const auto& c : cases) {
        // Starts outside the accepted range, so a call that reports success without storing a
        // result fails below.
        double v = -1;
        ASSERT_EQ(ads_angtof(c.text, c.mode, &v), RTNORM) << c.text;
        EXPECT_NEAR(v, c.deg * kDeg, 1e-12) << c.text;
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 2 * std::numbers::pi);
    }
}

TEST_F(Angtof, RefusesMalformedTexts) {
    const ParseCase cases[] = {{"", 0, 0},      {"abc", 0, 0},   {"45x", 0, 0},   {"45'30d", 0, 0},
                               {"N95E", 4, 0},  {"N45", 4, 0},   {"N45Q", 4, 0},  {"45g30", 0, 0},
                               {"45", 5, 0},    {"45", -2, 0},   {"d", 0, 0},     {"1e999", 0, 0}};
    for (const auto& c : cases) {
        // A value that must survive the call: a refused text leaves the caller's variable
        // untouched.
        double v = 7;
        EXPECT_EQ(ads_angtof(c.text, c.mode, &v), RTERROR) << c.text;
        EXPECT_EQ(v, 7) << c.text;
    }
}

// Texts are compared, not angles, because rounding loses digits: 12.345 degrees at precision 0
// gives "12", which reads back as 12 degrees and must write "12" again. Both unitmode settings
// run, so surveyor texts are read with and without blanks.
TEST_F(Angtof, ReadsBackWhatAngtosWrites) {
    const double degs[] = {0.0, 0.001, 12.345, 45.5, 89.99, 90.0, 135.25, 180.0, 200.0, 270.0, 314.9, 359.99};
    for (int um = 0; um <= 1; ++um) {
        planx::host::sv_set_int("unitmode", um);
        for (int mode = 0; mode <= 4; ++mode)
            for (int prec = 0; prec <= 8; ++prec)
                for (double d : degs) {
                    std::string text = angtos(d * kDeg, mode, prec);
                    double back = 0;
                    ASSERT_EQ(ads_angtof(text.c_str(), mode, &back), RTNORM) << text;
                    EXPECT_EQ(angtos(back, mode, prec), text) << d << " mode " << mode << " prec " << prec;
                }
    }
}

}  // namespace
