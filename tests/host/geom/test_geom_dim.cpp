// Rotated linear dimensions: the text of the measurement in the unit modes with zero
// suppression, rounding, the linear factor and the prefix and suffix; and the pieces of the
// dimension's block, worked out by hand for horizontal, vertical and rotated dimensions.
#include "host/geom/geom_dim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

using namespace planx::geom;

namespace {

constexpr double kPi = std::numbers::pi;

// Sets the three variables that choose the number's format and leaves the rest at the defaults of
// DimVars, which the plain cases rely on: 4 comes out as 4.0000, so the default factor is one and
// there is no rounding, prefix or suffix.
DimVars vars(int lunits, int luprec, int dimzin = 0) {
    DimVars v;
    v.lunits = lunits;
    v.luprec = luprec;
    v.dimzin = dimzin;
    return v;
}

// The cases fix the order of the steps: linear factor, rounding, number format, then prefix and
// suffix. With a factor of 10 and rounding to 5, 3.26 becomes 32.6 and then 35; rounding first
// would give 5 and then 50. In dimzin, 4 drops the leading zero and 8 the trailing ones, while the
// values 0 to 3 decide about zero feet and zero inches: 0 drops both, 1 keeps both, 2 keeps the
// feet and 3 keeps the inches.
TEST(GeomDim, MeasuredText) {
    // Takes the variables by value, changes the copy and returns it, so that a case can set
    // further fields inside the table's initializer.
    auto with = [](DimVars v, auto change) {
        change(v);
        return v;
    };
    struct Case {
        const char* what;
        // The distance as measured in the drawing, before dimlfac and dimrnd are applied.
        double distance;
        DimVars v;
        const char* text;
    } cases[] = {
        {"decimal", 4, vars(2, 4), "4.0000"},
        {"decimal, two places", 3.14159, vars(2, 2), "3.14"},
        {"trailing zeros left out", 4, vars(2, 4, 8), "4"},
        {"trailing zeros of a fraction left out", 12.5, vars(2, 4, 8), "12.5"},
        {"leading zero left out", 0.5, vars(2, 4, 4), ".5000"},
        {"both left out", 0.5, vars(2, 4, 12), ".5"},
        {"nothing but zero", 0, vars(2, 4, 12), "0"},
        {"architectural", 15.5, vars(4, 4), "1'-3 1/2\""},
        {"architectural, zero feet left out", 6, vars(4, 4, 0), "6\""},
        {"architectural, zero inches left out", 24, vars(4, 4, 0), "2'"},
        {"architectural, nothing", 0, vars(4, 4, 0), "0\""},
        {"architectural, half an inch", 0.5, vars(4, 4, 0), "1/2\""},
        {"architectural, zeros kept", 6, vars(4, 4, 1), "0'-6\""},
        {"architectural, zeros kept", 24, vars(4, 4, 1), "2'-0\""},
        {"architectural, zero feet kept", 6, vars(4, 4, 2), "0'-6\""},
        {"architectural, zero feet kept", 24, vars(4, 4, 2), "2'"},
        {"architectural, zero feet kept, nothing", 0, vars(4, 4, 2), "0'"},
        {"architectural, zero inches kept", 6, vars(4, 4, 3), "6\""},
        {"architectural, zero inches kept", 24, vars(4, 4, 3), "2'-0\""},
        {"engineering", 15.5, vars(3, 2), "1'-3.50\""},
        {"engineering, trailing zeros left out", 15.5, vars(3, 2, 8), "1'-3.5\""},
        {"engineering, zero inches left out", 12, vars(3, 2, 0), "1'"},
        {"engineering, zeros kept", 12, vars(3, 2, 1), "1'-0.00\""},
        {"engineering, below a foot", 6, vars(3, 2, 0), "6.00\""},
        {"engineering, below an inch", 0.5, vars(3, 2, 12), ".5\""},
        {"fractional", 3.5, vars(5, 3), "3 1/2"},
        {"scientific", 1234, vars(1, 2), "1.23E+03"},
        {"linear factor", 4, with(vars(2, 4), [](DimVars& v) { v.dimlfac = 2; }), "8.0000"},
        {"linear factor below one", 3, with(vars(2, 4), [](DimVars& v) { v.dimlfac = 0.5; }), "1.5000"},
        {"rounded down", 3.1, with(vars(2, 4), [](DimVars& v) { v.dimrnd = 0.25; }), "3.0000"},
        {"rounded up", 3.13, with(vars(2, 4), [](DimVars& v) { v.dimrnd = 0.25; }), "3.2500"},
        {"rounded after the factor", 3.26,
         with(vars(2, 4), [](DimVars& v) { v.dimlfac = 10, v.dimrnd = 5; }), "35.0000"},
        {"rounded to whole inches", 15.4, with(vars(4, 4), [](DimVars& v) { v.dimrnd = 1; }), "1'-3\""},
        {"suffix", 4, with(vars(2, 4), [](DimVars& v) { v.dimpost = " mm"; }), "4.0000 mm"},
        {"suffix after the number", 4, with(vars(2, 4), [](DimVars& v) { v.dimpost = "<> mm"; }), "4.0000 mm"},
        {"prefix and suffix", 4, with(vars(2, 4), [](DimVars& v) { v.dimpost = "[<>]"; }), "[4.0000]"},
        {"prefix with zeros left out", 2.5, with(vars(2, 4, 8), [](DimVars& v) { v.dimpost = "approx. <>"; }),
         "approx. 2.5"},
    };
    for (const auto& c : cases) {
        std::string got;
        ASSERT_TRUE(geom_dim_measure_text(c.distance, c.v, got)) << c.what;
        EXPECT_EQ(got, c.text) << c.what << " (DIMZIN " << c.v.dimzin << ")";
    }
    std::string got;
    // The table above covers the unit modes 1 to 5; a mode outside them makes the call return
    // false, and so does a distance that is not a number.
    EXPECT_FALSE(geom_dim_measure_text(4, vars(7, 4), got));
    EXPECT_FALSE(geom_dim_measure_text(NAN, vars(2, 4), got));
}

// An empty user text stands for the measurement alone, and so does a bare <>. In longer text the
// first <> is replaced and a second one stays as typed; text without the mark is drawn unchanged,
// with no measurement in it.
TEST(GeomDim, UserText) {
    struct Case {
        const char* user;
        const char* drawn;
    } cases[] = {
        {"", "4.0000"},
        {"<>", "4.0000"},
        {"about <> mm", "about 4.0000 mm"},
        {"ABC", "ABC"},
        {"<> and <>", "4.0000 and <>"},
    };
    for (const auto& c : cases) EXPECT_EQ(geom_dim_text(c.user, "4.0000"), c.drawn) << c.user;
}

// The pieces as text, one a line, with coordinates to four decimals, so that a table can give
// a whole block worked out by hand.
std::string num(double x) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(4);
    // Values that would round to zero are replaced by a plain 0.0. Otherwise a tiny negative, such
    // as the -6e-17 that a cosine of a quarter turn can leave behind, would print as -0.0000 and
    // break the comparison with the table.
    s << (std::fabs(x) < 5e-5 ? 0.0 : x);
    return s.str();
}
std::string pt(Vec2 p) { return num(p.x) + "," + num(p.y); }

// Turns a drawing into text in the order of its pieces, so the comparison fixes the sequence as
// well as the shapes. A piece holds one alternative at a time, hence one of the four tests matches
// and adds one line. A new kind of piece would be left out of the text without notice until it
// gets a branch here.
std::string describe(const DimDrawing& d) {
    std::string out;
    for (const auto& piece : d.pieces) {
        if (auto* l = std::get_if<DimLine>(&piece)) out += "line " + pt(l->a) + " " + pt(l->b) + "\n";
        // The corners are written in stored order. An arrowhead is a triangle stored in four
        // corners: its tip, its two wing ends and the last wing end once more, which is why the
        // expected texts repeat their final point.
        if (auto* s = std::get_if<DimSolid>(&piece))
            out += "solid " + pt(s->corners[0]) + " " + pt(s->corners[1]) + " " + pt(s->corners[2]) + " " +
                   pt(s->corners[3]) + "\n";
        if (auto* t = std::get_if<DimText>(&piece))
            out += "text " + pt(t->at) + " h" + num(t->height) + " r" + num(t->rotation) + " " + t->text + "\n";
        if (auto* p = std::get_if<DimPoint>(&piece)) out += "point " + pt(p->p) + "\n";
    }
    return out;
}

// The horizontal dimension of the tests: origins (0,0) and (4,0), its line through (2,1).
const char* const kHorizontal =
    "line 0.0000,1.0000 1.3700,1.0000\n"  // the text 4.0000 is 1.08 wide, broken 0.09 clear of it
    "line 2.6300,1.0000 4.0000,1.0000\n"
    "line 0.0000,0.0625 0.0000,1.1800\n"
    "line 4.0000,0.0625 4.0000,1.1800\n"
    "solid 0.0000,1.0000 0.1800,1.0300 0.1800,0.9700 0.1800,0.9700\n"
    "solid 4.0000,1.0000 3.8200,0.9700 3.8200,1.0300 3.8200,1.0300\n"
    "text 2.0000,1.0000 h0.1800 r0.0000 4.0000\n"
    "point 0.0000,0.0000\n"
    "point 4.0000,0.0000\n"
    "point 4.0000,1.0000\n";

// The expected numbers follow from a few default sizes. Extension lines start 0.0625 off their
// origin and run 0.18 past the dimension line, hence 0.0625 to 1.18 for a line at height 1. The
// gap for the text is half its width plus 0.09 to either side: 0.54 + 0.09 = 0.63, so the line
// through 2 stops at 1.37 and resumes at 2.63. The three points at the end are the two origins and
// the second origin's foot on the dimension line.
TEST(GeomDim, BlockPieces) {
    // Begins from default variables, unlike the helper of the same name in MeasuredText, which
    // changes variables handed to it.
    auto with = [](auto change) {
        DimVars v;
        change(v);
        return v;
    };
    // The 3-4-5 triangle keeps the hand calculation exact: length 5, direction (0.8, 0.6), normal
    // (-0.6, 0.8). The dimension line passes 2 along the normal at (-1.2, 1.6), and the extension
    // line ends at 2.18 times the normal, (-1.308, 1.744). A tick of size 0.2 reaches 0.1 along
    // plus 0.1 across to either side, which is (0.02, 0.14).
    const double slope = std::atan2(3, 4);  // along (0.8, 0.6)
    struct Case {
        const char* what;
        // The two origins and a point the dimension line passes through; that point need not lie
        // between the extension lines or at the middle.
        Vec2 p1, p2, at;
        double angle;
        // With dimscale 2 the text height, arrows and gaps double, but the measurement still reads
        // 4.0000. When the text with its gaps is wider than the dimension line, as 1.08 + 0.18
        // against a length of 1, no dimension line is drawn, while the arrowheads and the text
        // remain.
        DimVars v;
        const char* user;
        std::string want;
    } cases[] = {
        {"horizontal", {0, 0}, {4, 0}, {2, 1}, 0, {}, "", kHorizontal},
        {"horizontal given a half turn", {0, 0}, {4, 0}, {2, 1}, kPi, {}, "", kHorizontal},
        {"vertical, text horizontal inside",
         {0, 0},
         {0, 3},
         {-1, 1.5},
         kPi / 2,
         {},
         "",
         "line -1.0000,0.0000 -1.0000,1.3200\n"  // broken 0.09 above and below the text's height
         "line -1.0000,1.6800 -1.0000,3.0000\n"
         "line -0.0625,0.0000 -1.1800,0.0000\n"
         "line -0.0625,3.0000 -1.1800,3.0000\n"
         "solid -1.0000,0.0000 -1.0300,0.1800 -0.9700,0.1800 -0.9700,0.1800\n"
         "solid -1.0000,3.0000 -0.9700,2.8200 -1.0300,2.8200 -1.0300,2.8200\n"
         "text -1.0000,1.5000 h0.1800 r0.0000 3.0000\n"
         "point 0.0000,0.0000\n"
         "point 0.0000,3.0000\n"
         "point -1.0000,3.0000\n"},
        {"vertical, text along the line",
         {0, 0},
         {0, 3},
         {-1, 1.5},
         kPi / 2,
         with([](DimVars& v) { v.dimtih = false; }),
         "",
         "line -1.0000,0.0000 -1.0000,0.8700\n"
         "line -1.0000,2.1300 -1.0000,3.0000\n"
         "line -0.0625,0.0000 -1.1800,0.0000\n"
         "line -0.0625,3.0000 -1.1800,3.0000\n"
         "solid -1.0000,0.0000 -1.0300,0.1800 -0.9700,0.1800 -0.9700,0.1800\n"
         "solid -1.0000,3.0000 -0.9700,2.8200 -1.0300,2.8200 -1.0300,2.8200\n"
         "text -1.0000,1.5000 h0.1800 r1.5708 3.0000\n"
         "point 0.0000,0.0000\n"
         "point 0.0000,3.0000\n"
         "point -1.0000,3.0000\n"},
        {"rotated, ticks, text above the line",
         {0, 0},
         {4, 3},
         {-1.2, 1.6},
         slope,
         with([](DimVars& v) { v.dimtih = false, v.dimtad = true, v.dimtsz = 0.2; }),
         "",
         "line -1.2000,1.6000 2.8000,4.6000\n"
         "line -0.0375,0.0500 -1.3080,1.7440\n"
         "line 3.9625,3.0500 2.6920,4.7440\n"
         "line -1.2200,1.4600 -1.1800,1.7400\n"
         "line 2.7800,4.4600 2.8200,4.7400\n"
         "text 0.6920,3.2440 h0.1800 r0.6435 5.0000\n"  // 0.09 + half the height above the middle
         "point 0.0000,0.0000\n"
         "point 4.0000,3.0000\n"
         "point 2.8000,4.6000\n"},
        {"rotated, text horizontal above the line stays on it",
         {0, 0},
         {4, 3},
         {-1.2, 1.6},
         slope,
         with([](DimVars& v) { v.dimtad = true, v.dimasz = 0; }),
         "",
         // The text's box (1.08 + 0.18 by 0.18 + 0.18) cut by the line through its middle.
         "line -1.2000,1.6000 0.5600,2.9200\n"
         "line 1.0400,3.2800 2.8000,4.6000\n"
         "line -0.0375,0.0500 -1.3080,1.7440\n"
         "line 3.9625,3.0500 2.6920,4.7440\n"
         "text 0.8000,3.1000 h0.1800 r0.0000 5.0000\n"
         "point 0.0000,0.0000\n"
         "point 4.0000,3.0000\n"
         "point 2.8000,4.6000\n"},
        {"extension lines suppressed, scaled twice, the user's text",
         {0, 0},
         {4, 0},
         {2, 1},
         0,
         with([](DimVars& v) { v.dimse1 = v.dimse2 = true, v.dimscale = 2; }),
         "<>+",
         "line 0.0000,1.0000 0.5600,1.0000\n"  // 7 characters 0.36 high, broken 0.18 clear
         "line 3.4400,1.0000 4.0000,1.0000\n"
         "solid 0.0000,1.0000 0.3600,1.0600 0.3600,0.9400 0.3600,0.9400\n"
         "solid 4.0000,1.0000 3.6400,0.9400 3.6400,1.0600 3.6400,1.0600\n"
         "text 2.0000,1.0000 h0.3600 r0.0000 4.0000+\n"
         "point 0.0000,0.0000\n"
         "point 4.0000,0.0000\n"
         "point 4.0000,1.0000\n"},
        {"only the first extension line suppressed, text wider than the line",
         {0, 0},
         {1, 0},
         {0.5, -1},
         0,
         with([](DimVars& v) { v.dimse1 = true; }),
         "",
         "line 1.0000,-0.0625 1.0000,-1.1800\n"
         "solid 0.0000,-1.0000 0.1800,-0.9700 0.1800,-1.0300 0.1800,-1.0300\n"
         "solid 1.0000,-1.0000 0.8200,-1.0300 0.8200,-0.9700 0.8200,-0.9700\n"
         "text 0.5000,-1.0000 h0.1800 r0.0000 1.0000\n"
         "point 0.0000,0.0000\n"
         "point 1.0000,0.0000\n"
         "point 1.0000,-1.0000\n"},
        {"origins on the dimension line",
         {0, 0},
         {4, 0},
         {2, 0},
         0,
         with([](DimVars& v) { v.dimtad = true; }),
         "",
         "line 0.0000,0.0000 4.0000,0.0000\n"
         "line 0.0000,0.0625 0.0000,0.1800\n"
         "line 4.0000,0.0625 4.0000,0.1800\n"
         "solid 0.0000,0.0000 0.1800,0.0300 0.1800,-0.0300 0.1800,-0.0300\n"
         "solid 4.0000,0.0000 3.8200,-0.0300 3.8200,0.0300 3.8200,0.0300\n"
         "text 2.0000,0.1800 h0.1800 r0.0000 4.0000\n"
         "point 0.0000,0.0000\n"
         "point 4.0000,0.0000\n"
         "point 4.0000,0.0000\n"},
    };
    for (const auto& c : cases) {
        DimDrawing d;
        // A fresh drawing for each case keeps the pieces of one block from turning up in the next.
        // The assertion ends the test on a refusal, since there would be no block to compare.
        ASSERT_TRUE(geom_dim_rotated(c.p1, c.p2, c.at, c.angle, c.user, c.v, d)) << c.what;
        EXPECT_EQ(describe(d), c.want) << c.what;
    }
}

TEST(GeomDim, WallDimensionsReadTheirMeasurement) {
    // Wall ends, meeting walls and opening edges dimensioned along X, along Y and at a rotation
    // angle, in inches with architectural units as the wall strings draw them.
    struct Case {
        const char* what;
        Vec2 p1, p2;
        // Distances are measured along this direction, not from point to point: (0,0) to (42,30)
        // at angle 0 reads 42 inches, or 3'-6\". The sign is dropped, so 78 to 42 reads 3'. At 45
        // degrees, (72,72) is 101.82 inches, which to sixteenths is 8'-5 13/16\".
        double angle;
        const char* text;
    } cases[] = {
        {"wall ends along X", {0, 0}, {120, 0}, 0, "10'"},
        {"wall ends along Y", {0, 0}, {0, 96}, kPi / 2, "8'"},
        {"points at different heights along X", {0, 0}, {42, 30}, 0, "3'-6\""},
        {"points at different places along Y", {10, 0}, {-5, 64.5}, kPi / 2, "5'-4 1/2\""},
        {"opening edges, drawn backwards", {78, 0}, {42, 0}, 0, "3'"},
        {"at the rotation angle", {0, 0}, {72, 72}, kPi / 4, "8'-5 13/16\""},
    };
    DimVars v = vars(4, 4);
    for (const auto& c : cases) {
        DimDrawing d;
        // Moves 24 from the first point along (-sin, cos), the direction across the measurement.
        // At angle 0 the line lies 24 above the point, at a quarter turn 24 to its left.
        Vec2 at{c.p1.x - 24 * std::sin(c.angle), c.p1.y + 24 * std::cos(c.angle)};
        ASSERT_TRUE(geom_dim_rotated(c.p1, c.p2, at, c.angle, "", v, d)) << c.what;
        EXPECT_EQ(d.text, c.text) << c.what;
        // The text is followed by the three definition points, so it is the fourth piece from the
        // end, however many lines and solids come before it. Adding a piece after the text means
        // changing this index.
        auto* text = std::get_if<DimText>(&d.pieces[d.pieces.size() - 4]);
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(text->text, c.text) << c.what;
    }
    DimDrawing d;
    EXPECT_FALSE(geom_dim_rotated({0, 0}, {NAN, 0}, {0, 1}, 0, "", v, d));
    // A unit mode that cannot be written as text makes the whole dimension fail, even though its
    // geometry is sound.
    EXPECT_FALSE(geom_dim_rotated({0, 0}, {1, 0}, {0, 1}, 0, "", vars(9, 4), d));
}

}  // namespace
