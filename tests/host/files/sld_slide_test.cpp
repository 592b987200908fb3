// Slide files: the byte layout, the round trip, records written by other programs, and refusals.
#include "host/files/sld_slide.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace planx::host::sld;

namespace {

std::string w16(int v) {
    // The cast wraps negative numbers, so w16(-1) is FF FF, the mark used in fill records.
    auto u = static_cast<uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// A header as the format lays it out, then records.
std::string header(int hx = 100, int hy = 50, bool big = false) {
    // The length is given because the text holds a zero byte, which would otherwise end it.
    std::string h("AutoCAD Slide\r\n\x1a\0", 17);
    h += static_cast<char>(56);
    h += static_cast<char>(2);
    auto word = [&](int v) {
        std::string s = w16(v);
        if (big) std::swap(s[0], s[1]);
        return s;
    };
    h += word(hx) + word(hy);
    h += std::string("\x80\x96\x98\x00", 4);  // 10000000: aspect 1.0, always low byte first
    // The last word, at bytes 29 and 30, is the test number: 34 12 or 12 34 shows the reader which
    // byte order the words have.
    h += word(0) + word(0x1234);
    return h;
}

Slide sample() {
    Slide s;
    s.high_x = 1023;
    s.high_y = 767;
    s.aspect = 1023.0 / 767.0;
    // Covers a colour kept over two items, a single dot, a fill, and colour 255 with coordinates
    // at 32767.
    s.items = {{Item::Vector, 7, {{0, 0}, {1023, 767}}},
               {Item::Vector, 7, {{10, 700}, {20, 30}}},
               {Item::Vector, 1, {{5, 5}, {5, 5}}},
               {Item::Fill, 3, {{100, 100}, {200, 100}, {150, 200}}},
               {Item::Vector, 255, {{32767, 0}, {0, 32767}}}};
    return s;
}

Slide read_ok(const std::string& bytes) {
    Slide s;
    std::string why;
    EXPECT_TRUE(sld_read(bytes, s, why)) << why;
    return s;
}

}  // namespace

TEST(SlideFile, HeaderLayout) {
    Slide s;
    s.high_x = 0x0102;
    s.high_y = 0x0304;
    s.aspect = 1.5;
    std::string b = sld_write(s);
    ASSERT_EQ(b.size(), 33u);  // header and end record
    EXPECT_EQ(b.substr(0, 17), std::string("AutoCAD Slide\r\n\x1a\0", 17));
    EXPECT_EQ(b[17], 56);
    EXPECT_EQ(b[18], 2);
    EXPECT_EQ(b.substr(19, 4), std::string("\x02\x01\x04\x03"));
    // The aspect is stored times 10000000, low byte first: 1.5 gives 0x00E4E1C0.
    EXPECT_EQ(b.substr(23, 4), std::string("\xC0\xE1\xE4\x00", 4));  // 15000000
    EXPECT_EQ(b.substr(27, 2), std::string("\0\0", 2));
    EXPECT_EQ(b.substr(29, 2), std::string("\x34\x12"));
    EXPECT_EQ(b.substr(31), std::string("\x00\xFC", 2));
}

TEST(SlideFile, RecordLayout) {
    Slide s;
    s.high_x = 10;
    s.high_y = 10;
    s.items = {{Item::Vector, 2, {{1, 2}, {3, 4}}}, {Item::Fill, 2, {{5, 6}, {7, 8}, {9, 1}}}};
    std::string body = sld_write(s).substr(31);
    // 0xFF02 sets colour 2, and the fill in the same colour gets no second colour record. A fill
    // opens with its vertex count and -1, heads each vertex with 0xFD00, and closes with 0 and -1.
    std::string want = w16(0xFF02) + w16(1) + w16(2) + w16(3) + w16(4) +       // colour, vector
                       w16(0xFD00) + w16(3) + w16(-1) +                          // fill of 3
                       w16(0xFD00) + w16(5) + w16(6) + w16(0xFD00) + w16(7) + w16(8) + w16(0xFD00) + w16(9) +
                       w16(1) + w16(0xFD00) + w16(0) + w16(-1) + w16(0xFC00);  // fill end, end
    EXPECT_EQ(body, want);
}

TEST(SlideFile, RoundTrip) {
    Slide s = sample();
    Slide r = read_ok(sld_write(s));
    EXPECT_EQ(r.high_x, s.high_x);
    EXPECT_EQ(r.high_y, s.high_y);
    // The file keeps seven decimals of the aspect, so this one cannot come back exactly.
    EXPECT_NEAR(r.aspect, s.aspect, 1e-7);
    EXPECT_EQ(r.items, s.items);
}

TEST(SlideFile, RoundTripThroughAFile) {
    auto path = (std::filesystem::temp_directory_path() / "planx_sld_roundtrip.sld").string();
    std::string why;
    ASSERT_TRUE(sld_write_file(path, sample(), why)) << why;
    Slide r;
    ASSERT_TRUE(sld_read_file(path, r, why)) << why;
    EXPECT_EQ(r.items, sample().items);
    std::filesystem::remove(path);
    EXPECT_FALSE(sld_read_file(path, r, why));
    EXPECT_NE(why.find("cannot open"), std::string::npos);
    EXPECT_FALSE(sld_write_file("/nonexistent-dir/x.sld", sample(), why));
}

TEST(SlideFile, DotsOutsideTheScreenRangeAreClamped) {
    Slide s;
    s.high_x = 40000;
    s.high_y = -3;
    // Unclamped, 40000 is 0x9C40, up where record codes lie, and -1 is 0xFFFF, a colour record;
    // 70000 does not fit 16 bits at all.
    s.items = {{Item::Vector, 7, {{-5, 40000}, {70000, -1}}}};
    Slide r = read_ok(sld_write(s));
    EXPECT_EQ(r.high_x, kMaxDot);
    EXPECT_EQ(r.high_y, 0);
    EXPECT_EQ(r.items[0].points, (std::vector<Dot>{{0, kMaxDot}, {kMaxDot, 0}}));
}

TEST(SlideFile, OffsetAndCommonEndpointVectorsOfOtherWriters) {
    // Both ends of an offset vector count from the start of the vector before it, here (10,20):
    // 10+5, 20-2 and 10+1, 20+2. The low byte of the record word is already the first x offset,
    // and the offsets are signed bytes, FE being -2.
    std::string b = header() + w16(10) + w16(20) + w16(30) + w16(40) +  // vector (10,20)-(30,40)
                    std::string("\x05\xFB\xFE\x01\x02", 5) +              // offset: from (15,18) to (11,22)
                    std::string("\x03\xFE\x04", 3) +                      // common end: (15,18)-(18,22)
                    w16(0xFF05) + std::string("\xFF\xFE\xFF", 3) +        // colour 5, then (18,22)-(17,21)
                    w16(0xFC00);
    Slide r = read_ok(b);
    ASSERT_EQ(r.items.size(), 4u);
    EXPECT_EQ(r.items[1].points, (std::vector<Dot>{{15, 18}, {11, 22}}));
    // A common-end vector starts where the last one started, not where it ended: (15,18) plus
    // (3,4) gives (18,22). Its own end is then the start of the next, and a colour record between
    // them does not change that.
    EXPECT_EQ(r.items[2].points, (std::vector<Dot>{{15, 18}, {18, 22}}));
    EXPECT_EQ(r.items[3].points, (std::vector<Dot>{{18, 22}, {17, 21}}));
    EXPECT_EQ(r.items[3].color, 5);
    EXPECT_EQ(r.items[0].color, 7);  // before any colour record
}

TEST(SlideFile, HighByteFirstSlides) {
    auto be = [](int v) {
        auto u = static_cast<uint16_t>(v);
        return std::string{static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    };
    // The test number stands as 12 34 in this header. Read the wrong way round, 300 (01 2C) would
    // come out as 11265.
    std::string b = header(300, 200, true) + be(1) + be(2) + be(3) + be(4) + be(0xFC00);
    Slide r = read_ok(b);
    EXPECT_EQ(r.high_x, 300);
    EXPECT_EQ(r.high_y, 200);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].points, (std::vector<Dot>{{1, 2}, {3, 4}}));
}

struct BadSlide {
    const char* name;
    std::string bytes;
    const char* why;
};

class SlideRefused : public testing::TestWithParam<BadSlide> {};

TEST_P(SlideRefused, WithAReason) {
    Slide s;
    std::string why;
    EXPECT_FALSE(sld_read(GetParam().bytes, s, why));
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

void PrintTo(const BadSlide& b, std::ostream* os) { *os << b.name; }

// short_header is one byte less than the 31 a header takes. other_file has enough bytes and the
// same first words, so its text has to be compared further to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlideRefused,
    testing::Values(
        BadSlide{"empty", "", "not a slide"},
        BadSlide{"short_header", header().substr(0, 30), "not a slide"},
        BadSlide{"other_file", "AutoCAD Slide Library 1.0\r\n\x1a" + std::string(40, '\0'), "not a slide"},
        BadSlide{"old_level", header().replace(18, 1, "\x01"), "level"},
        BadSlide{"bad_test_number", header().replace(29, 2, "\x11\x11"), "test number"},
        BadSlide{"no_end", header() + w16(1) + w16(2) + w16(3) + w16(4), "ends before"},
        BadSlide{"cut_vector", header() + w16(1) + w16(2), "ends before"},
        BadSlide{"cut_offset", header() + std::string("\x01\xFB\x01", 3), "ends before"},
        BadSlide{"unknown_record", header() + w16(0x8000) + w16(0xFC00), "unknown slide record"},
        BadSlide{"vertex_outside_fill", header() + w16(0xFD00) + w16(1) + w16(1) + w16(0xFC00), "outside a fill"},
        BadSlide{"fill_not_closed", header() + w16(0xFD00) + w16(3) + w16(-1) + w16(0xFC00), "not closed"},
        BadSlide{"fill_too_big",
                 [] {
                     // The fill is complete and closed, so its eleven vertices are the one thing
                     // wrong with it.
                     std::string b = header() + w16(0xFD00) + w16(11) + w16(-1);
                     for (int i = 0; i < 11; ++i) b += w16(0xFD00) + w16(i) + w16(i);
                     return b + w16(0xFD00) + w16(0) + w16(-1) + w16(0xFC00);
                 }(),
                 "too many vertices"}),
    [](const testing::TestParamInfo<BadSlide>& i) { return std::string(i.param.name); });

TEST(SlideFromView, MapsTheViewCentredAndKeepsItsProportions) {
    // A view twice as wide as high on a square screen: x fills it, y is centred.
    Slide s = sld_from_vectors({{0, 0, 20, 10, 3}, {0, 10, 20, 0, 1}}, 0, 0, 20, 10, 100, 100);
    EXPECT_EQ(s.high_x, 100);
    EXPECT_DOUBLE_EQ(s.aspect, 1.0);
    ASSERT_EQ(s.items.size(), 2u);
    // The scale is the smaller of 100/20 and 100/10, so 5 dots a unit. The height takes 50 dots
    // and the 50 left are split, 25 below and 25 above: y 0 gives 25, y 10 gives 75.
    EXPECT_EQ(s.items[0].points, (std::vector<Dot>{{0, 25}, {100, 75}}));
    EXPECT_EQ(s.items[0].color, 3);
    EXPECT_EQ(s.items[1].points, (std::vector<Dot>{{0, 75}, {100, 25}}));
}

TEST(SlideFromView, ClipsToTheViewAndDropsWhatLiesOutside) {
    Slide s = sld_from_vectors({{-10, 5, 30, 5, 7}, {50, 50, 60, 60, 7}, {5, -5, 5, 15, 2}}, 0, 0, 10, 10, 100, 100);
    ASSERT_EQ(s.items.size(), 2u);
    // Ten dots a unit: the line from x -10 to 30 is cut to 0 to 10, giving dots 0 to 100 at y 50.
    EXPECT_EQ(s.items[0].points, (std::vector<Dot>{{0, 50}, {100, 50}}));
    EXPECT_EQ(s.items[1].points, (std::vector<Dot>{{50, 0}, {50, 100}}));
}

TEST(SlideFromView, AnEmptyOrBrokenViewGivesAnEmptySlide) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A view without width has no scale, since the screen size would be divided by zero.
    EXPECT_TRUE(sld_from_vectors({{0, 0, 1, 1, 7}}, 0, 0, 0, 10).items.empty());
    // NaN compares false with every number, so a check such as width <= 0 does not catch it.
    EXPECT_TRUE(sld_from_vectors({{0, 0, 1, 1, 7}}, 0, 0, nan, 10).items.empty());
    EXPECT_TRUE(sld_from_vectors({{nan, 0, 1, 1, 7}}, 0, 0, 10, 10).items.empty());
}
