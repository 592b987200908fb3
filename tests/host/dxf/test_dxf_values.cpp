/*
 * Checks single DXF values in both directions: text parsed to reals, integers, handles, binary
 * data and strings, and values appended as text, with angles and the version lookup besides. A
 * test wraps a text in a tag and parses it, or appends a value to an empty string, then compares
 * the result with a fixed table or with a slower reference built on the standard library. The
 * references repeat the rules here instead of calling the routine under test; the angle one does
 * lean on dxf_radians, which has its own round-trip check. The tests share no state and can run in
 * any order.
 */
#include "host/dxf/dxf_codepage.h"
#include "host/dxf/dxf_angles.h"
#include "host/dxf/dxf_value.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

using namespace planx;

namespace {

// The third member is the same for every tag, so no expectation here depends on it.
dxf::Tag tag(int code, std::string_view v) { return {code, v, 1}; }

TEST(DxfValues, NumbersAreReadStrictlyAndWrittenExactly) {
    struct Real {
        const char* text;
        double value;
    } reals[] = {{"1.5", 1.5}, {"  -2 ", -2}, {"+3.25", 3.25}, {"1e+20", 1e20}, {"1.0E-05", 1e-5}, {"0", 0}};
    // Blanks around the number and a leading plus are accepted, and the result must equal the
    // literal exactly, not nearly.
    for (const auto& c : reals) EXPECT_EQ(dxf::parse_real(tag(40, c.text)), c.value) << c.text;
    // Decimals of every length read as the C library reads them.
    std::vector<std::string> decimals = {"-0.0", ".5", "-.25", "7.", "0.1", "123456789012345", "1234567890123456",
                                         "0.000000000000001", "9007199254740993", "-99.99", "00012.50"};
    // The moduli 17 and 9 share no factor, so every pairing of 0 to 16 decimals with the nine
    // scales occurs. The longest text has a sign, 8 digits, a point and 16 decimals, 26
    // characters, which fits the buffer.
    for (int i = 1; i < 3000; ++i) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*f", i % 17, std::sin(i * 1.3) * std::pow(10.0, i % 9));
        decimals.push_back(buf);
    }
    for (const auto& text : decimals) {
        double v = dxf::parse_real(tag(10, text));
        double c = std::strtod(text.c_str(), nullptr);
        // Since -0.0 == 0.0 is true, the sign bit is compared as well; otherwise "-0.0" read as
        // plain zero would pass.
        EXPECT_TRUE(v == c && std::signbit(v) == std::signbit(c)) << text;
    }
    // strtod would take "nan" and "inf", turn "1e999" into infinity and stop quietly at the x of
    // "1.5x". The parser must refuse them all: the whole text has to be one finite number.
    for (const char* bad : {"", "1,5", "nan", "inf", "1e999", "1.5x", "--1", ".", "-", "1.2.3", "- 1"})
        EXPECT_THROW(dxf::parse_real(tag(40, bad)), dxf::ParseError) << bad;

    for (double v : {0.1, 1.0 / 3, 1e20, -1e-300, 123456789.125, 0.0, -0.0}) {
        std::string s;
        dxf::append_real(s, v);
        EXPECT_EQ(dxf::parse_real(tag(40, s)), v) << s;
        // A point or an exponent must be there, or a whole number such as 1 would look like an
        // integer in the text.
        EXPECT_NE(s.find_first_of(".e"), std::string::npos) << s << " reads as a real elsewhere too";
    }

    // The shortest form wins, and a tie goes to plain digits: 10000 and 1e+04 both take five
    // characters, so 10000 stays and gains ".0", while 100000 takes six against the five of 1e+05.
    // A text with an exponent gains no ".0".
    const std::pair<double, const char*> texts[] = {
        {0.0, "0.0"},         {-0.0, "-0.0"},   {7.0, "7.0"},     {-99999.0, "-99999.0"}, {10000.0, "10000.0"},
        {100000.0, "1e+05"}, {1e6, "1e+06"},   {12345.5, "12345.5"}, {0.5, "0.5"},         {-3e-7, "-3e-07"},
    };
    for (const auto& [v, text] : texts) {
        std::string s;
        dxf::append_real(s, v);
        EXPECT_EQ(s, text);
    }

    // 65535 does not fit a signed 16-bit value, so it wraps to 65535 - 65536 = -1 and keeps its
    // bits. 70000, below, fits neither the signed nor the unsigned range and is refused.
    EXPECT_EQ(dxf::parse_value(tag(70, "65535")), db::Value(std::int16_t{-1})) << "unsigned 16-bit flags";
    EXPECT_EQ(dxf::parse_value(tag(90, " 7 ")), db::Value(std::int32_t{7}));
    // This number is beyond 32 bits, so it shows that code 160 yields a 64-bit value.
    EXPECT_EQ(dxf::parse_value(tag(160, "-9000000000")), db::Value(std::int64_t{-9000000000}));
    EXPECT_THROW(dxf::parse_value(tag(70, "70000")), dxf::ParseError);
    EXPECT_THROW(dxf::parse_value(tag(70, "1.0")), dxf::ParseError);
    EXPECT_EQ(dxf::parse_handle(tag(5, "1aF")), 0x1AFu);
    // Integers and handles of every length and form read as the C library reads them (after
    // blanks and a plus), or are refused where it refuses them.
    const char* integers[] = {"0",   "-0",  "7",   "-7",  "007", " 12", "12 ", "+5",  "+",  "-",  "",
                              "1-",  "--1", "1.0", "1e3", "x",   "99999999999999999", "999999999999999999",
                              "-999999999999999999", "9223372036854775807", "-9223372036854775808",
                              "9223372036854775808", "12345678901234567890", " -3 ", "\t4"};
    auto library_integer = [](std::string_view v, std::int64_t& n) {
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
        // std::from_chars takes no plus, so one is dropped first. A lone "+" is left in place and
        // then fails, as it should.
        if (v.size() > 1 && v.front() == '+') v.remove_prefix(1);
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The end pointer must reach the end of the text, or "1.0" and "1e3" would count as 1.
        return !v.empty() && ec == std::errc() && p == v.data() + v.size();
    };
    for (const char* text : integers)
        for (auto [lo, hi] : {std::pair{INT64_MIN, INT64_MAX}, std::pair{std::int64_t{-32768}, std::int64_t{65535}}}) {
            // Both ranges are tried on each text: 99999999999999999 is read within the 64-bit
            // limits but must be refused within -32768 to 65535.
            std::int64_t want = 0;
            if (library_integer(text, want) && want >= lo && want <= hi)
                EXPECT_EQ(dxf::parse_integer(tag(90, text), lo, hi), want) << text;
            else
                EXPECT_THROW(dxf::parse_integer(tag(90, text), lo, hi), dxf::ParseError) << text;
        }
    // Sixteen F's are the largest handle, and a leading zero does not make it too long, but 1
    // followed by sixteen zeros is 2^64 and overflows. The characters / : @ and ` sit right beside
    // the ranges 0-9, A-F and a-f, where a digit test that is off by one would let them in.
    const char* handles[] = {"0", "1F", "1f", "aBcD", "FFFFFFFFFFFFFFFF", "0FFFFFFFFFFFFFFFF", "10000000000000000",
                             "", "G", "1G", "-1", "+1", " 2A ", "0x1", "@", "`", ":", "/"};
    for (const char* text : handles) {
        std::string_view v = text;
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        if (v.size() > 1 && v.front() == '+') v.remove_prefix(1);
        db::Handle want = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), want, 16);
        if (!v.empty() && ec == std::errc() && p == v.data() + v.size())
            EXPECT_EQ(dxf::parse_handle(tag(5, text)), want) << text;
        else
            EXPECT_THROW(dxf::parse_handle(tag(5, text)), dxf::ParseError) << text;
    }
    // Two hex digits make one byte: 00, FF, 10 give 0, 255, 16. An odd count leaves half a byte
    // and is refused.
    EXPECT_EQ(dxf::parse_value(tag(310, "00FF10")), db::Value(db::Binary{0, 255, 16}));
    EXPECT_THROW(dxf::parse_value(tag(310, "0F1")), dxf::ParseError);
    // Handles as the general route writes them: hex digits, upper case, without leading zeros.
    for (db::Handle v : {db::Handle{0}, db::Handle{1}, db::Handle{0xF}, db::Handle{0x10}, db::Handle{0xABCDEF},
                         db::Handle{0x7FFFFFFF}, db::Handle{0x100000000}, ~db::Handle{0}, db::Handle{1} << 63}) {
        char buf[20];
        std::string expected(buf, std::to_chars(buf, buf + sizeof buf, v, 16).ptr);
        // std::to_chars writes hex digits in lower case, so the expected text is raised to upper
        // case.
        for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string h;
        dxf::append_handle(h, v);
        EXPECT_EQ(h, expected) << expected;
    }
}

// The general definition of a written real: std::to_chars's shortest text, ".0" after a whole number.
std::string general_real(double v) {
    char buf[40];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    // The n in the set covers "inf" and "nan", which get no ".0". So 7 becomes "7.0", while 1e+05
    // stays as it is.
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

TEST(DxfValues, RealsOfEveryFormAreWrittenAsTheGeneralRouteWritesThem) {
    std::vector<double> values = {0.001,  0.00099, 0.0015, 0.000999, 0.0001, 0.01, 0.1, 0.3, 2.5, -0.635, 1e15 - 0.5,
                                  999999999999999.0, 99999999999999.9, 123456789012.125, 0.03937007874,
                                  0.7071067811865475, -0.9999999999999999, 1e-3 * 3, 0.1 + 0.2, 1e20, 5e-324, -1e-300,
                                  std::nextafter(0.25, 1.0), std::nextafter(0.001, 0.0), 1e5, 99999.5, 100000.5};
    // Short decimals of every length and size, as drawings hold them, and their neighbours.
    for (int k = 0; k <= 10; ++k)
        for (long long digits : {1LL, 7LL, 25LL, 125LL, 999LL, 1001LL, 31415LL, 123456789LL, 99999999999999LL,
                                 999999999999999LL, 1234567890123456LL}) {
            // For example, 125 with k = 3 gives 0.125. The neighbours one step away usually need
            // 16 or 17 digits, so a shortcut that rounds to a short decimal too readily is caught.
            double v = static_cast<double>(digits) / std::pow(10.0, k);
            for (double x : {v, -v, std::nextafter(v, 0.0), std::nextafter(v, 1e300), v * 3, v / 7}) values.push_back(x);
        }
    // Whole numbers of every length, with and without trailing zeros.
    for (long long whole = 1; whole < 10000000000000000LL; whole *= 10)
        for (long long times : {1LL, 2LL, 12LL, 120LL, 1001LL, 99999LL})
            if (times < 10000000000000000LL / whole)
                for (double x : {static_cast<double>(whole * times), -static_cast<double>(whole * times),
                                 static_cast<double>(whole * times + 1)})
                    values.push_back(x);
    // Values printed with few digits and read back, and computed ones.
    for (int i = 1; i < 5000; ++i) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*f", i % 10, std::sin(i * 1.3) * std::pow(10.0, i % 12 - 3));
        values.push_back(std::strtod(buf, nullptr));
        // These carry full precision at scales from 1e-6 to 1e13, unlike the printed values above,
        // which have at most nine decimals.
        values.push_back(std::cos(i * 0.37) * std::pow(10.0, i % 20 - 6));
    }
    for (double v : values) {
        std::string s;
        dxf::append_real(s, v);
        // The texts are compared, not the numbers, and the first mismatch ends the test, since one
        // wrong rule could fail thousands of values.
        ASSERT_EQ(s, general_real(v)) << v;
    }
}

TEST(DxfValues, CaretsAndControlCharactersAreEscapedBothWays) {
    // A control character becomes a caret and the character 64 places on: a line break is 10, so
    // 74, which is J. A real caret gets a blank after it, so the text "^C" is not read back as
    // control character 3.
    struct Case {
        const char* text;
        const char* in_file;
    } cases[] = {
        {"plain", "plain"},
        {"2^3", "2^ 3"},
        {"^C^C", "^ C^ C"},
        {"line\nbreak", "line^Jbreak"},
        {"a\rb\x1b", "a^Mb^["},
        {"tab\tkept", "tab\tkept"},
        {"^", "^ "},
    };
    for (const auto& c : cases) {
        std::string written;
        dxf::append_text(written, c.text);
        EXPECT_EQ(written, c.in_file) << c.text;
        EXPECT_EQ(dxf::parse_value(tag(1, written)), db::Value(std::string(c.text))) << c.in_file;
    }
    // Carets of other programs' files that escape nothing are text.
    for (const char* text : {"x^", "^1", "a^b", "^~"}) EXPECT_EQ(dxf::decode_text(text), text) << text;
}

// The slow definition: the degree value of fewest digits that reads back as the same radians.
double fewest_digit_degrees(double radians) {
    // The division can round, so d may be a step away from the degree value that was converted;
    // the loop looks for a shorter one that gives the same radians.
    double d = radians / (std::numbers::pi / 180.0);
    char buf[40];
    // For pi, one digit tries 200, which does not convert back, and two digits try 180. The first
    // match has the fewest digits.
    for (int prec = 1; prec <= 17; ++prec) {
        auto end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, prec).ptr;
        double v = 0;
        std::from_chars(buf, end, v);
        if (dxf::dxf_radians(v) == radians) return v;
    }
    // Reached when no rounding of d gives the same radians; the plain quotient is then the answer.
    return d;
}

TEST(DxfValues, AnglesKeepTheirDegreeText) {
    // Read from a file, converted and written back: the file's own value.
    for (double degrees : {0.0, 30.0, 45.0, 90.0, 0.1, 12.3456, 359.99, -45.0, 1e-7, 270.0, 1e5, -0.0})
        EXPECT_EQ(dxf::dxf_degrees(dxf::dxf_radians(degrees)), degrees) << degrees;
    // Any radians at all: the same value as the slow definition gives.
    std::vector<double> radians = {0.0, std::numbers::pi, std::numbers::pi / 3, 1.0, -2.5, 1e-300, 6.283185307179586,
                                   5e-324, 1e300, std::numeric_limits<double>::infinity()};
    for (int i = 1; i <= 2000; ++i) radians.push_back(std::sin(i * 0.7548776662466927) * 7 + i * 1e-3);
    // EXPECT_EQ on doubles is exact here, so a value that is merely close fails.
    for (double r : radians) EXPECT_EQ(dxf::dxf_degrees(r), fewest_digit_degrees(r)) << r;
}

TEST(DxfValues, FilesFromR2007OnAreUtf8) {
    EXPECT_TRUE(dxf::utf8_version("AC1021"));
    EXPECT_TRUE(dxf::utf8_version("AC1032"));
    EXPECT_FALSE(dxf::utf8_version("AC1018"));
    EXPECT_FALSE(dxf::utf8_version(""));
    // The version line ends in a carriage return and a line feed, the others in a line feed alone;
    // the carriage return must not stay in the result.
    EXPECT_EQ(dxf::find_acadver("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\r\n"), "AC1024");
}

}  // namespace
