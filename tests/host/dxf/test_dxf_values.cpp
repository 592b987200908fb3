#include "host/dxf/dxf_codepage.h"
#include "host/dxf/dxf_value.h"

#include <gtest/gtest.h>

#include <limits>

using namespace planx;

namespace {

dxf::Tag tag(int code, std::string_view v) { return {code, v, 1}; }

TEST(DxfValues, NumbersAreReadStrictlyAndWrittenExactly) {
    struct Real {
        const char* text;
        double value;
    } reals[] = {{"1.5", 1.5}, {"  -2 ", -2}, {"+3.25", 3.25}, {"1e+20", 1e20}, {"1.0E-05", 1e-5}, {"0", 0}};
    for (const auto& c : reals) EXPECT_EQ(dxf::parse_real(tag(40, c.text)), c.value) << c.text;
    for (const char* bad : {"", "1,5", "nan", "inf", "1e999", "1.5x", "--1"})
        EXPECT_THROW(dxf::parse_real(tag(40, bad)), dxf::ParseError) << bad;

    for (double v : {0.1, 1.0 / 3, 1e20, -1e-300, 123456789.125, 0.0, -0.0}) {
        std::string s;
        dxf::append_real(s, v);
        EXPECT_EQ(dxf::parse_real(tag(40, s)), v) << s;
        EXPECT_NE(s.find_first_of(".e"), std::string::npos) << s << " reads as a real elsewhere too";
    }

    EXPECT_EQ(dxf::parse_value(tag(70, "65535")), db::Value(std::int16_t{-1})) << "unsigned 16-bit flags";
    EXPECT_EQ(dxf::parse_value(tag(90, " 7 ")), db::Value(std::int32_t{7}));
    EXPECT_EQ(dxf::parse_value(tag(160, "-9000000000")), db::Value(std::int64_t{-9000000000}));
    EXPECT_THROW(dxf::parse_value(tag(70, "70000")), dxf::ParseError);
    EXPECT_THROW(dxf::parse_value(tag(70, "1.0")), dxf::ParseError);
    EXPECT_EQ(dxf::parse_handle(tag(5, "1aF")), 0x1AFu);
    EXPECT_EQ(dxf::parse_value(tag(310, "00FF10")), db::Value(db::Binary{0, 255, 16}));
    EXPECT_THROW(dxf::parse_value(tag(310, "0F1")), dxf::ParseError);
    std::string h;
    dxf::append_handle(h, 0xABCDEF);
    EXPECT_EQ(h, "ABCDEF");
}

TEST(DxfValues, CaretsAndControlCharactersAreEscapedBothWays) {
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

TEST(DxfValues, FilesFromR2007OnAreUtf8) {
    EXPECT_TRUE(dxf::utf8_version("AC1021"));
    EXPECT_TRUE(dxf::utf8_version("AC1032"));
    EXPECT_FALSE(dxf::utf8_version("AC1018"));
    EXPECT_FALSE(dxf::utf8_version(""));
    EXPECT_EQ(dxf::find_acadver("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\r\n"), "AC1024");
}

}  // namespace
