/*
 * Checks the number texts of the ADS calls both ways: ads_rtos turns a double into text, and
 * ads_distof turns typed text back into a double. Tables of cases pass through the small rtos
 * wrapper or straight into ads_distof, and a last test joins the two directions. The tests also
 * set the unitmode, lunits and luprec variables, which change what the calls write or accept. Both
 * fixtures derive from FreshSession.
 */
#include "geom_fixture.h"
#include "host/geom/geom_linear.h"
#include "host/include/ads.h"

#include <limits>
#include <string>

namespace {

struct FormatCase {
    double v;
    int mode, prec;
    const char* text;
};

// A refusal comes back as "<error>", which equals no expected text here, so a failed call shows up
// as a plain mismatch in the table tests.
std::string rtos(double v, int mode, int prec) {
    char buf[ADS_MAXFMT + 1];
    if (ads_rtos(v, mode, prec, buf) != RTNORM) return "<error>";
    return buf;
}

class Rtos : public FreshSession {};

// The architectural and fractional modes count in steps of 1/2^prec inch, then reduce the
// fraction. 3.0625 at prec 3 is 24.5 eighths, which rounds to 25, so 3 1/8. 11.99 at prec 4 is
// 191.84 sixteenths, which rounds to 192, a full 12 inches, so the carry gives 1'-0".
TEST_F(Rtos, FormatsEveryModeAndPrecision) {
    const FormatCase cases[] = {
        // scientific
        {15.5, 1, 4, "1.5500E+01"},
        {-15.5, 1, 2, "-1.55E+01"},
        {0.0, 1, 2, "0.00E+00"},
        {1e-5, 1, 0, "1E-05"},
        {1e200, 1, 3, "1.000E+200"},
        // decimal
        {15.5, 2, 4, "15.5000"},
        {15.5, 2, 0, "16"},
        {-15.5, 2, 2, "-15.50"},
        {0.0, 2, 4, "0.0000"},
        {-0.00001, 2, 4, "0.0000"},  // rounds to zero: no sign
        {2.675, 2, 2, "2.67"},       // 2.675 is 2.67499999... in binary
        {0.125, 2, 2, "0.12"},       // exact tie goes to even
        {1234567.891, 2, 1, "1234567.9"},
        // engineering: feet and decimal inches
        {15.5, 3, 4, "1'-3.5000\""},
        {6.0, 3, 2, "0'-6.00\""},
        {24.0, 3, 0, "2'-0\""},
        {-15.5, 3, 1, "-1'-3.5\""},
        {11.9999, 3, 2, "1'-0.00\""},  // rounding carries into the feet
        {0.0, 3, 2, "0'-0.00\""},
        // architectural: feet, inches, fraction of 1/2^prec
        {15.5, 4, 4, "1'-3 1/2\""},
        {66.0, 4, 2, "5'-6\""},
        {66.5, 4, 0, "5'-7\""},  // halves round away from zero
        {3.0625, 4, 4, "0'-3 1/16\""},
        {3.0625, 4, 3, "0'-3 1/8\""},
        {12.25, 4, 2, "1'-0 1/4\""},
        {-18.75, 4, 2, "-1'-6 3/4\""},
        {-0.01, 4, 2, "0'-0\""},
        {11.99, 4, 4, "1'-0\""},
        {0.0, 4, 4, "0'-0\""},
        // fractional
        {15.5, 5, 4, "15 1/2"},
        {0.75, 5, 2, "3/4"},
        {2.0, 5, 3, "2"},
        {-2.375, 5, 3, "-2 3/8"},
        {1.0 / 3.0, 5, 8, "85/256"},
        {0.0, 5, 2, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtos(c.v, c.mode, c.prec), c.text) << c.v << " mode " << c.mode << " prec " << c.prec;
}

// With unitmode 1 the dash between feet and inches goes, and the space before a fraction becomes a
// dash, so 66.5 reads 5'6-1/2". Decimal text stays as it was.
TEST_F(Rtos, InputStyleUnderUnitmodeOne) {
    planx::host::sv_set_int("unitmode", 1);
    const FormatCase cases[] = {
        {15.5, 3, 2, "1'3.50\""},
        {66.5, 4, 1, "5'6-1/2\""},
        {66.0, 4, 1, "5'6\""},
        {15.5, 5, 1, "15-1/2"},
        {15.5, 2, 1, "15.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtos(c.v, c.mode, c.prec), c.text) << c.v << " mode " << c.mode;
}

// The two -1 arguments are looked up separately: mode from lunits, prec from luprec. A given mode
// with prec -1 therefore still takes luprec, which makes 15.5 in mode 2 come out with one decimal.
TEST_F(Rtos, MinusOneTakesTheCurrentUnitsAndPrecision) {
    EXPECT_EQ(rtos(15.5, -1, -1), "15.5000");  // lunits 2, luprec 4
    planx::host::sv_set_int("lunits", 4);
    planx::host::sv_set_int("luprec", 1);
    EXPECT_EQ(rtos(15.5, -1, -1), "1'-3 1/2\"");
    EXPECT_EQ(rtos(15.5, 2, -1), "15.5");
    EXPECT_EQ(rtos(15.5, -1, 3), "1'-3 1/2\"");
}

// 1e50 with 15 decimals would need 51 digits, a point and 15 more digits, 67 characters in all.
// The size check allows ADS_MAXFMT characters, which leaves the last place of rtos's buffer for
// the terminator.
TEST_F(Rtos, LongTextsFallBackToScientificWithinTheBuffer) {
    const FormatCase cases[] = {
        {1e300, 2, 4, "1.0000E+300"},
        {-1.7976931348623157e308, 2, 8, "-1.79769313E+308"},
        {1e100, 4, 8, "1.00000000E+100"},
        {1e100, 5, 2, "1.00E+100"},
        {1e100, 3, 4, "1.0000E+100"},
        {1e50, 2, 15, "1.000000000000000E+50"},
        {12345.0, 2, 60, "12345.000000000000000"},  // precision stops at 15 decimals
    };
    for (const auto& c : cases) {
        std::string s = rtos(c.v, c.mode, c.prec);
        EXPECT_EQ(s, c.text) << c.v << " mode " << c.mode;
        EXPECT_LE(s.size(), static_cast<std::size_t>(ADS_MAXFMT));
    }
}

TEST_F(Rtos, RefusesBadModesPrecisionsAndValues) {
    // The buffer starts as "x" so that the first refused call has to be seen emptying it.
    char buf[ADS_MAXFMT + 1] = "x";
    struct Bad {
        double v;
        int mode, prec;
    } cases[] = {{1, 0, 2}, {1, 6, 2}, {1, -2, 2}, {1, 2, -2}, {std::numeric_limits<double>::infinity(), 2, 2},
                 {std::numeric_limits<double>::quiet_NaN(), 4, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(ads_rtos(c.v, c.mode, c.prec, buf), RTERROR) << c.mode << " " << c.prec;
        EXPECT_STREQ(buf, "");
    }
    EXPECT_EQ(ads_rtos(1.0, 2, 2, nullptr), RTERROR);
}

struct ParseCase {
    const char* text;
    int mode;
    double v;
};

class Distof : public FreshSession {};

// A leading minus covers the whole text, feet and inches alike: -1'-6 3/4" is -(12 + 6.75) =
// -18.75. A bare number in architectural mode is inches, so 18 stays 18.
TEST_F(Distof, ReadsTheTypedForms) {
    const ParseCase cases[] = {
        {"15.5", 2, 15.5},
        {"-15.5", 2, -15.5},
        {"+2", 2, 2.0},
        {".5", 2, 0.5},
        {"5.", 2, 5.0},
        {"  7.25  ", 2, 7.25},
        {"1.5E+01", 2, 15.0},
        {"1.5e1", 1, 15.0},
        {"1.5500E+01", 1, 15.5},
        {"1/2", 2, 0.5},
        {"3 1/2", 5, 3.5},
        {"3-1/2", 5, 3.5},
        {"15 1/2", 5, 15.5},
        {"-2 3/8", 5, -2.375},
        {"85/256", 5, 85.0 / 256.0},
        {"5'", 4, 60.0},
        {"5'-6\"", 4, 66.0},
        {"5'6\"", 4, 66.0},
        {"5'6-1/2\"", 4, 66.5},
        {"5' 6 1/2\"", 4, 66.5},
        {"5'-6 1/2\"", 4, 66.5},
        {"6-1/2\"", 4, 6.5},
        {"6-1/2", 4, 6.5},
        {"6\"", 4, 6.0},
        {"18", 4, 18.0},
        {"1'-3.5\"", 3, 15.5},
        {"1'3.5\"", 3, 15.5},
        {"-1'-6 3/4\"", 4, -18.75},
        {"1.5'", 3, 18.0},
        {"0'-0\"", 4, 0.0},
    };
    for (const auto& c : cases) {
        // A start value that no row expects, so an output left unwritten cannot pass.
        double v = -999;
        EXPECT_EQ(ads_distof(c.text, c.mode, &v), RTNORM) << c.text;
        EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
}

// Feet and inch marks belong to modes 3 and 4, so 5' fails in mode 2 and 6" in mode 5. A dash
// after the inches must lead to a fraction, which rules out 6-1. The last two mode errors use a
// text that is fine in itself. The v column is filler here.
TEST_F(Distof, RefusesMalformedTexts) {
    const ParseCase cases[] = {
        {"", 2, 0},       {"   ", 2, 0},   {"-", 2, 0},       {"abc", 2, 0},    {"1.2.3", 2, 0},
        {"1/0", 2, 0},    {"1/", 2, 0},    {"5'", 2, 0},      {"6\"", 5, 0},    {"5'-", 4, 0},
        {"6-1", 4, 0},    {"1 2", 2, 0},   {"1.5 1/2", 5, 0}, {"5'6'", 4, 0},   {"inf", 2, 0},
        {"nan", 2, 0},    {"1e999", 2, 0}, {"1", 0, 0},       {"1", 6, 0},      {"--1", 2, 0},
    };
    for (const auto& c : cases) {
        // A refused text must leave the caller's number alone, so 42 has to survive the call.
        double v = 42;
        EXPECT_EQ(ads_distof(c.text, c.mode, &v), RTERROR) << "'" << c.text << "' mode " << c.mode;
        EXPECT_EQ(v, 42) << c.text;
    }
    double v = 0;
    EXPECT_EQ(ads_distof(nullptr, 2, &v), RTERROR);
}

TEST_F(Distof, MinusOneReadsInTheCurrentUnits) {
    double v = 0;
    EXPECT_EQ(ads_distof("5'", -1, &v), RTERROR);  // decimal units take no feet
    planx::host::sv_set_int("lunits", 4);
    EXPECT_EQ(ads_distof("5'", -1, &v), RTNORM);
    EXPECT_DOUBLE_EQ(v, 60.0);
}

// What the formatting side writes, the parsing side reads back to the shown value.
TEST_F(Distof, ReadsBackWhatRtosWrites) {
    // The comparison is between texts, since rounding loses digits of the value: 3.0625 in mode 4
    // at prec 3 is written 0'-3 1/8", read back as 3.125, and written the same way again. Both
    // unitmode styles have to be readable.
    const double values[] = {0.0, 15.5, -15.5, 66.5, 3.0625, 1234.875, -0.75, 1e-3, 98765.4321};
    for (int um = 0; um <= 1; ++um) {
        planx::host::sv_set_int("unitmode", um);
        for (int mode = 1; mode <= 5; ++mode)
            for (int prec = 0; prec <= 8; ++prec)
                for (double v : values) {
                    std::string text = rtos(v, mode, prec);
                    double back = 0;
                    ASSERT_EQ(ads_distof(text.c_str(), mode, &back), RTNORM) << text;
                    // The text read back formats to the same text.
                    EXPECT_EQ(rtos(back, mode, prec), text) << v << " mode " << mode << " prec " << prec;
                }
    }
}

}  // namespace
