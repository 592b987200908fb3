// The writer's output routes give the text of the general formatter: a real alone, a point's
// coordinates and a real read back in place, whole numbers (written by a route of their own) and
// any other value alike; texts, integers and handles of every size as files hold them; what
// cannot be written is refused.
#include "host/dxf/dxf_out.h"
#include "host/dxf/dxf_value.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace planx;

namespace {

// The general definition of a written real: std::to_chars's shortest text, ".0" after a whole number.
std::string general_real(double v) {
    char buf[40];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

// A code's line as files have it: right-aligned in three places.
std::string code_line(int code) {
    std::string c = std::to_string(code);
    return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n";
}

TEST(DxfOut, RealsAndPointsAreWrittenAsTheGeneralRouteWritesThem) {
    std::vector<double> values = {0.0, -0.0, 1, -1, 7, 42, 99999, -99999, 99998, 10000, -10000, 99999.5, -99999.5,
                                  1e5, -1e5, 100001, 65536, 32767, -32768, 2147483647.0, -2147483648.0, 1e10, 0.5,
                                  -0.25, 12345.5, 0.1, 1.0 / 3, 5e-324, -1e-300, 1e300, std::nextafter(1.0, 2.0),
                                  std::nextafter(99999.0, 1e9), std::nextafter(-99999.0, -1e9),
                                  std::nextafter(0.0, 1.0), std::nextafter(0.0, -1.0)};
    for (int i = -120000; i <= 120000; i += 37) {
        values.push_back(i);
        values.push_back(i + 0.5);
        values.push_back(i / 8.0);
    }
    for (int i = 1; i < 2000; ++i) values.push_back(std::sin(i * 0.7) * std::pow(10.0, i % 14 - 4));

    std::string expected;
    dxf::Out o;
    for (double v : values) {
        o.real(40, v);
        expected += code_line(40) + general_real(v) + "\n";
        o.point(10, {v, -v, v / 3});
        expected += code_line(10) + general_real(v) + "\n" + code_line(20) + general_real(-v) + "\n" + code_line(30) +
                    general_real(v / 3) + "\n";
        o.point(12, {v, v * 2, 0}, true);
        expected += code_line(12) + general_real(v) + "\n" + code_line(22) + general_real(v * 2) + "\n";
        db::GroupRef g;
        g.code = 1040;
        g.kind = 2;  // a real
        g.point[0] = v;
        o.group(g);
        expected += code_line(1040) + general_real(v) + "\n";
    }
    const std::string written = o.take();
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    // (the first line that differs, to read)
    for (std::size_t at = 0, line = 0; at < written.size(); ++line) {
        std::size_t end = written.find('\n', at);
        if (written.compare(at, end - at, expected, at, end - at) != 0) {
            ADD_FAILURE() << "line " << line << ": " << written.substr(at, end - at) << " for "
                          << expected.substr(at, expected.find('\n', at) - at);
            break;
        }
        at = end + 1;
    }
}

TEST(DxfOut, WhatCannotBeWrittenIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        dxf::Out o;
        EXPECT_THROW(o.real(40, bad), dxf::WriteError);
        EXPECT_THROW(o.point(10, {0, bad, 0}), dxf::WriteError);
        EXPECT_THROW(o.point(10, {bad, 0, 0}, true), dxf::WriteError);
    }
    dxf::Out o;
    EXPECT_THROW(o.real(2000, 1.0), dxf::WriteError) << "no such code";
    EXPECT_THROW(o.real(-6, 1.0), dxf::WriteError) << "no such code";
    EXPECT_THROW(o.raw(1, "two\nlines"), dxf::WriteError);
    db::GroupRef g;
    g.code = 9999;
    g.kind = 2;
    EXPECT_THROW(o.group(g), dxf::WriteError);
    o.marker(100, "AcDbEntity");
    EXPECT_EQ(o.take(), "100\nAcDbEntity\n");
}

// A text as files hold it: a caret written "^ ", a control character other than a tab as a
// caret and the letter 64 places on.
std::string file_text(const std::string& v) {
    std::string out;
    for (char c : v) {
        auto ch = static_cast<unsigned char>(c);
        if (ch == '^') out += "^ ";
        else if (ch < 0x20 && ch != '\t') out += {'^', static_cast<char>(ch + 0x40)};
        else out += c;
    }
    return out;
}

TEST(DxfOut, TextsIntegersAndHandlesOfEverySizeAreWrittenWhole) {
    dxf::Out o;
    std::string expected;
    // Texts of every length to past the short route's, plain and with a caret, a tab or a control
    // character at each place (the quick look at eight bytes must find each), in every route.
    for (std::size_t n = 0; n <= 70; ++n) {
        std::string plain;
        for (std::size_t i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
        std::vector<std::string> texts = {plain};
        for (std::size_t at = 0; at < n; at += 3)
            for (char odd : {'^', '\t', '\x01', '\x1f', '\x7f', '\xe9', ' '}) {
                std::string t = plain;
                t[at] = odd;
                texts.push_back(t);
            }
        for (const auto& t : texts) {
            o.str(1, t);
            expected += code_line(1) + file_text(t) + "\n";
            db::GroupRef g;
            g.code = 1000;
            g.kind = 1;  // a text
            g.bytes = t;
            o.group(g);
            expected += code_line(1000) + file_text(t) + "\n";
            if (t.find('\n') == std::string::npos) {
                o.raw(300, t);
                expected += code_line(300) + t + "\n";
                o.marker(100, t);
                expected += code_line(100) + t + "\n";
            }
        }
    }
    // A text longer than the writer's buffer holds at once.
    const std::string huge(3u << 20, 'h');
    o.str(1, huge);
    expected += code_line(1) + huge + "\n";
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{1}, std::int64_t{9}, std::int64_t{10}, std::int64_t{99},
                           std::int64_t{100}, std::int64_t{999}, std::int64_t{1000}, std::int64_t{9999},
                           std::int64_t{10000}, std::int64_t{99999}, std::int64_t{100000}, std::int64_t{123456789},
                           std::int64_t{-1}, std::int64_t{-9}, std::int64_t{-10}, std::int64_t{-99999},
                           std::int64_t{-100000}, std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()}) {
        o.integer(90, v);
        expected += code_line(90) + std::to_string(v) + "\n";
        db::GroupRef g;
        g.code = 1071;
        g.kind = 6;  // a 64-bit integer
        g.integer = v;
        o.group(g);
        expected += code_line(1071) + std::to_string(v) + "\n";
    }
    std::vector<db::Handle> handles = {0, 1, 0xF, 0x10, 0xFF, 0x100, 0xABC, 0xFFF, 0x1000, 0xFFFF, 0x10000,
                                       0xA49D5, 0x123456789ABCDEFull, 0x8000000000000000ull,
                                       std::numeric_limits<db::Handle>::max()};
    for (int bit = 0; bit < 64; ++bit) handles.push_back(db::Handle{1} << bit);
    for (db::Handle h : handles) {
        o.handle(5, h);
        char hex[20];
        std::string digits(hex, std::to_chars(hex, hex + sizeof hex, h, 16).ptr);
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expected += code_line(5) + digits + "\n";
    }
    const std::string written = o.take();
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    for (std::size_t at = 0, line = 0; at < written.size(); ++line) {
        std::size_t end = written.find('\n', at);
        if (written.compare(at, end - at, expected, at, end - at) != 0) {
            ADD_FAILURE() << "line " << line << ": " << written.substr(at, end - at) << " for "
                          << expected.substr(at, expected.find('\n', at) - at);
            break;
        }
        at = end + 1;
    }
}

}  // namespace
