// Text tools: export in selection or top-to-bottom order, import with its cut lines, tabs and
// column direction, circular text's character angles and refusals, number arrays' sequences and
// places, and the property matching of MATCH_PROP and MATCHTEXT.
#include "anno_run.h"
#include "drafting/dr_annot.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double pi = std::numbers::pi;

// Brings an angle into the range from 0 to below 360, so that rotations a full turn apart compare
// equal. std::fmod keeps the sign of its first argument: -90 stays -90, adding 360 gives 270, and
// the outer call brings 90 + 360 = 450 back to 90.
double turn(double deg) { return std::fmod(std::fmod(deg, 360) + 360, 360); }

class TextFiles : public AnnoRun {
protected:
    // The DOS form is what gets typed at a command's file prompt; read and write reach the same
    // file through its native path.
    std::string dos(const char* name) const { return planx::fs::to_dos((install / name).string()); }
    std::string read(const char* name) const { return planx::test::read_file(install / name); }
    void write(const char* name, const std::string& text) const { planx::test::write_file(install / name, text); }
};

// Three texts: a at Y 5, b at Y 10, c at Y 5, made in that order.
const lines three_texts = {"TEXT 0,5 1 0 a", "TEXT 20,10 1 0 b", "TEXT 40,5 1 0 c"};

// The picks are a, b, c, each half a unit in from the text's start point, and the empty answer
// ends the selection. After "Y" the text at Y 10 comes first. The two at Y 5 come out as c, a, so
// texts at equal height do not follow the order of picking.
TEST_F(TextFiles, AnOrderedExportRunsFromTopToBottom) {
    std::string out = run(three_texts + lines{"NRV_PLANX_TEXT_EXPRT", dos("out.txt"), "0.5,5.5", "20.5,10.5",
                                              "40.5,5.5", "", "Y"});
    EXPECT_EQ(read("out.txt"), "b\nc\na\n");
    EXPECT_THAT(out, HasSubstr("3 line(s) of text written to \""));
}

// The picks run c, a, b, which is neither the order the texts were made in nor the order by
// height, so the expected file can come from the selection's order alone.
TEST_F(TextFiles, AnUnorderedExportKeepsTheSelectionsOrder) {
    run(three_texts + lines{"NRV_PLANX_TEXT_EXPRT", dos("out.txt"), "40.5,5.5", "0.5,5.5", "20.5,10.5", "", "N"});
    EXPECT_EQ(read("out.txt"), "c\na\nb\n");
}

// The cancel comes at the question about ordering, when the file name and the selection are
// already given. Even then no file may be left behind, not even an empty one.
TEST_F(TextFiles, ACancelledExportWritesNoFile) {
    run(three_texts + lines{"NRV_PLANX_TEXT_EXPRT", dos("out.txt"), "0.5,5.5", "", "^C"});
    EXPECT_FALSE(stdfs::exists(install / "out.txt"));
}

struct import_case {
    const char* name;
    std::string file;
    // An empty spacing takes the command's default. The tab answer "Y" needs one more entry, the
    // number of spaces for a tab.
    lines options;  // angle, spacing, tabs
    std::vector<std::string> texts;
    const char* summary;
    const char* cut;  // the truncation message, or ""
};

class TextImport : public TextFiles, public ::testing::WithParamInterface<import_case> {};

TEST_P(TextImport, PlacesEachLineAndCountsTheCutOnes) {
    const import_case& c = GetParam();
    write("in.txt", c.file);
    // Insertion point and height are the same for the whole suite; the case's own answers follow
    // them in the order the command asks.
    std::string out = run(lines{"NRV_PLANX_TEXT_IMPRT", dos("in.txt"), "0,0", "1"} + c.options);
    std::vector<std::string> got;
    for (const auto& t : entities("TEXT")) got.push_back(t.text);
    EXPECT_EQ(got, c.texts);
    EXPECT_THAT(out, HasSubstr(c.summary));
    // A case without cut lines checks that no truncation message appears, so a wrongly reported
    // cut fails as well.
    if (*c.cut) {
        EXPECT_THAT(out, HasSubstr(c.cut));
    } else {
        EXPECT_THAT(out, Not(HasSubstr("longer than 255")));
    }
}

// One line over the limit of 255 and one exactly at it. The first loses its last 45 characters,
// the second is imported whole and is not counted, which is why the case using both expects a
// count of 1.
const std::string long300(300, 'x');
const std::string long255(255, 'y');

// A tab becomes a fixed run of spaces and does not advance to a tab stop: with width 8, "a", tab,
// "b" gives eight spaces between the letters, not seven. Tabs are expanded before the length is
// checked: 250 + 8 + 1 = 259 characters are cut to 255, which leaves the z's and five spaces and
// drops the q. The "\r" of a line end must not become part of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextImport,
    ::testing::Values(
        import_case{"last_line_without_end", "one\ntwo\nthree", {"0", "", "N"}, {"one", "two", "three"},
                    "3 lines of text were imported.", ""},
        import_case{"cut_at_255", long300 + "\n" + long255 + "\n", {"0", "", "N"}, {std::string(255, 'x'), long255},
                    "2 lines of text were imported.", "1 line of text was longer than 255 characters and was truncated."},
        import_case{"one_line", "only\r\n", {"0", "", "N"}, {"only"}, "1 line of text was imported.", ""},
        import_case{"tabs", "a\tb\n" + std::string(250, 'z') + "\tq\n", {"0", "", "Y", "8"},
                    {"a        b", std::string(250, 'z') + "     "}, "2 lines of text were imported.",
                    "1 line of text was longer than 255 characters and was truncated."}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty line makes no entity but still uses up a step. With a spacing of 5 the third line
// therefore lands at Y -10, not at -5.
TEST_F(TextFiles, ImportedLinesStepDownByTheSpacingEvenOverAnEmptyLine) {
    write("in.txt", "first\n\nthird\n");
    run({"NRV_PLANX_TEXT_IMPRT", dos("in.txt"), "0,0", "2", "0", "5", "N"});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].p10, (pt{0, 0, 0}));
    EXPECT_NEAR(texts[1].p10[1], -10, 1e-9);
    EXPECT_EQ(texts[0].layer, "TEXT");
}

// The step to the next line turns with the text. Down, (0, -1), turned by 90 degrees is (1, 0), so
// a spacing of 3 moves the second line to X 3 and leaves Y at 0.
TEST_F(TextFiles, AtNinetyDegreesTheLinesRunToTheRight) {
    write("in.txt", "a\nb\n");
    run({"NRV_PLANX_TEXT_IMPRT", dos("in.txt"), "0,0", "1", "90", "3", "N"});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1].p10[0], 3, 1e-9);
    EXPECT_NEAR(texts[1].p10[1], 0, 1e-9);
    EXPECT_NEAR(texts[1].rotation, 90, 1e-9);
}

// "J" is answered in place of the insertion point, then the justification, then the point itself.
// For a middle-centre text that point is stored in p11 with codes 1 and 2; p10 depends on the size
// of the characters and is not compared.
TEST_F(TextFiles, AJustifiedImportPlacesTheJustificationPoint) {
    write("in.txt", "mid\n");
    run({"NRV_PLANX_TEXT_IMPRT", dos("in.txt"), "J", "MC", "5,5", "1", "0", "", "N"});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].p11, (pt{5, 5, 0}));
    EXPECT_EQ(texts[0].hjust, 1);
    EXPECT_EQ(texts[0].vjust, 2);
}

// The host's dialog asks again for a missing file; a path that exists but is no file fails the read.
TEST_F(TextFiles, AnUnreadableImportFileIsReported) {
    stdfs::create_directory(install / "folder.txt");
    std::string out = run({"NRV_PLANX_TEXT_IMPRT", dos("folder.txt"), "0,0", "1", "0", "", "N"});
    EXPECT_THAT(out, HasSubstr("folder.txt\" (read)."));
    EXPECT_TRUE(entities("TEXT").empty());
}

// The file question comes back after the message, so the ^C is needed to leave the command.
TEST_F(TextFiles, AMissingImportFileIsAskedAgain) {
    std::string out = run({"NRV_PLANX_TEXT_IMPRT", dos("none.txt"), "^C"});
    EXPECT_THAT(out, HasSubstr("File not found: "));
    EXPECT_TRUE(entities("TEXT").empty());
}

// circtext_layout fills in spacing, first angle, step and, for aligned text, the height of the
// layout it is given, and returns null or the text of the refusal. Angles are in radians, and a
// positive step means clockwise.
TEST(CircularText, SpacesCharactersByChordsOfTheArc) {
    struct row {
        const char* name;
        circ_layout in;
        const char* refusal;
        double spacing, first, step, height;
    };
    // A chord c on radius r spans 2 x asin(c / 2r), here about 0.10004 radians or 5.73 degrees.
    const double t1 = 2 * std::asin(0.05);                 // a chord of 1 on a radius of 10
    // Counterclockwise text is spread by r / (r - h), which makes the spacing 1 again at radius 9,
    // one text height further in. The same divisor would be 0 when the height equals the radius,
    // the case refused in the row "height_at_radius".
    const double d_ccw = 10.0 / 9;                          // 1 x 10 / (10 - 1)
    const double t_ccw = 2 * std::asin(d_ccw / 20);
    // The end angle matters for the aligned rows; left and centred rows just pass 0. Aligned rows
    // pass a height of 0 because the height is a result there.
    auto layout = [](double r, bool cw, circ_just j, double a0, double a1, double h, int n) {
        circ_layout l;
        l.radius = r, l.clockwise = cw, l.justification = j, l.start = a0, l.end = a1, l.height = h, l.count = n;
        return l;
    };
    // A centred start is offset by arc length, (5 - 1) / 2 x 1 / 10 = 0.2, while the step comes
    // from the chord; twice 0.10004 would miss the tolerance. Aligned characters divide the arc of
    // 10 x pi by count - 1, so one character has no spacing at all. Two would be 31.4 apart, more
    // than the diameter of 20, and no such chord exists. In "too_long" seven characters need 7
    // units, but the whole circle of radius 1 has 6.28.
    const row rows[] = {
        {"left", layout(10, true, circ_just::left, pi / 2, 0, 1, 3), nullptr, 1, pi / 2, t1, 1},
        {"counter", layout(10, false, circ_just::left, pi / 2, 0, 1, 3), nullptr, d_ccw, pi / 2, -t_ccw, 1},
        // Five characters start two spacings before the centre angle.
        {"centred", layout(10, true, circ_just::centered, pi / 2, 0, 1, 5), nullptr, 1, pi / 2 + 0.2, t1, 1},
        {"centred_counter", layout(10, false, circ_just::centered, pi / 2, 0, 1, 5), nullptr, d_ccw,
         pi / 2 - 2 * d_ccw / 10, -t_ccw, 1},
        // Aligned over the upper half, clockwise from 180 to 0: three characters pi x 10 / 2 apart.
        {"aligned", layout(10, true, circ_just::aligned, pi, 0, 0, 3), nullptr, 5 * pi, pi,
         2 * std::asin(5 * pi / 20), 5 * pi},
        {"aligned_one", layout(10, true, circ_just::aligned, pi, 0, 0, 1), "\nAligned text needs at least two characters.", 0, 0, 0, 0},
        {"height_at_radius", layout(2, false, circ_just::left, 0, 0, 2, 3), "\nThe text height must be less than the arc radius.", 0, 0, 0, 0},
        {"too_long", layout(1, true, circ_just::left, 0, 0, 1, 7), "\nText string too long for arc radius.", 0, 0, 0, 0},
        {"wider_than_circle", layout(10, true, circ_just::aligned, pi, 0, 0, 2), "\nThe characters are too wide for the arc.", 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        // A copy, because the layout is filled in place and the table is const.
        circ_layout l = r.in;
        const char* refused = circtext_layout(l);
        // The zeros in the refused rows are placeholders; such a row compares the message and goes
        // no further.
        if (r.refusal) {
            EXPECT_STREQ(refused, r.refusal) << r.name;
            continue;
        }
        ASSERT_EQ(refused, nullptr) << r.name;
        EXPECT_NEAR(l.spacing, r.spacing, 1e-9) << r.name;
        EXPECT_NEAR(l.first, r.first, 1e-9) << r.name;
        EXPECT_NEAR(l.step, r.step, 1e-9) << r.name;
        EXPECT_NEAR(l.height, r.height, 1e-9) << r.name;
    }
}

// Each character is centred on its point of the arc, so p11 is compared and not p10. The angles go
// down from 90 degrees: A at 90, B at about 84.27, C at about 78.54. A rotation of the angle less
// 90 sets A upright at the top and turns the others with the arc.
TEST_F(AnnoRun, CircularTextRunsClockwiseFromTheTopWithItsTopsOutward) {
    run({"NRV_PLANX_CIRCTEXT", "0,0", "10", "CL", "L", "90", "1", "ABC"});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 3u);
    const double t = 2 * std::asin(0.05);
    for (int i = 0; i < 3; ++i) {
        const double a = pi / 2 - i * t;
        EXPECT_EQ(texts[i].text, std::string(1, static_cast<char>('A' + i)));
        EXPECT_NEAR(texts[i].p11[0], 10 * std::cos(a), 1e-9) << i;
        EXPECT_NEAR(texts[i].p11[1], 10 * std::sin(a), 1e-9) << i;
        // The rotation goes through the drawing's precision of 4 decimals.
        EXPECT_NEAR(turn(texts[i].rotation), turn(a * 180 / pi - 90), 1e-4) << i;
        EXPECT_EQ(texts[i].hjust, 1);
        EXPECT_EQ(texts[i].layer, "TEXT");
    }
}

// The refusal has to come before the first character is drawn; part of the string left in the
// drawing would fail the second check.
TEST_F(AnnoRun, ATextTooLongForTheArcIsRefused) {
    std::string out = run({"NRV_PLANX_CIRCTEXT", "0,0", "1", "CL", "L", "90", "1", "TOOLONG"});
    EXPECT_THAT(out, HasSubstr("Text string too long for arc radius."));
    EXPECT_TRUE(entities("TEXT").empty());
}

TEST(ArrayNumbers, CountTheNumbersFromStartToEnd) {
    struct row {
        int start, end, inc, count;
    };
    // The counts agree with (end - start) / increment in whole numbers, plus 1. From 1 to 10 by 2
    // that is 9 / 2 = 4, plus 1 = 5: 1, 3, 5, 7, 9, and 10 is not reached. From 10 to 1 by -3 it
    // is 3 + 1 = 4. An increment that leads away from the end gives 0, and so does an increment of
    // 0, which could not be divided by.
    const row rows[] = {{1, 10, 1, 10}, {1, 10, 2, 5}, {1, 9, 2, 5}, {10, 1, -3, 4}, {5, 1, 1, 0}, {3, 3, 1, 1},
                        {1, 10, 0, 0}};
    for (const row& r : rows) EXPECT_EQ(arraynum_count(r.start, r.end, r.inc), r.count) << r.start << " " << r.end;
}

struct array_case {
    const char* name;
    // The full order is rows, columns, row distance, column distance, H or V, first number,
    // increment. With a single row or column the distance across it and the direction are not
    // asked, so those lists are shorter. With the rows left open, the last number is asked between
    // the first number and the increment.
    lines answers;  // after the start point and height
    std::vector<std::pair<std::string, pt>> numbers;
};

class RectangularNumbers : public AnnoRun, public ::testing::WithParamInterface<array_case> {};

TEST_P(RectangularNumbers, RunInRowsOrColumns) {
    run(lines{"NRV_PLANX_ARRAYNUM", "R", "0,0", "1", "0"} + GetParam().answers);
    std::vector<std::pair<std::string, pt>> got;
    // Texts are taken in drawing order and compared exactly, so a case fixes the order in which
    // the numbers are made as well as their places.
    for (const auto& t : entities("TEXT")) got.emplace_back(t.text, t.p10);
    EXPECT_EQ(got, GetParam().numbers);
}

// Rows go down and columns go right. With "H" the number 2 is the next column at (20, 0), with "V"
// the next row at (0, -10). Seven numbers in rows of 3 need three rows, and the 7 stands alone at
// (0, -20).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangularNumbers,
    ::testing::Values(
        array_case{"horizontal", {"2", "3", "10", "20", "H", "1", "1"},
                   {{"1", {0, 0, 0}}, {"2", {20, 0, 0}}, {"3", {40, 0, 0}}, {"4", {0, -10, 0}}, {"5", {20, -10, 0}}, {"6", {40, -10, 0}}}},
        array_case{"vertical", {"2", "3", "10", "20", "V", "1", "1"},
                   {{"1", {0, 0, 0}}, {"2", {0, -10, 0}}, {"3", {20, 0, 0}}, {"4", {20, -10, 0}}, {"5", {40, 0, 0}}, {"6", {40, -10, 0}}}},
        array_case{"one_column", {"4", "1", "5", "1", "1"},
                   {{"1", {0, 0, 0}}, {"2", {0, -5, 0}}, {"3", {0, -10, 0}}, {"4", {0, -15, 0}}}},
        array_case{"one_row", {"1", "3", "7", "10", "5"}, {{"10", {0, 0, 0}}, {"15", {7, 0, 0}}, {"20", {14, 0, 0}}}},
        // Rows left open: 7 numbers in rows of 3, the last row partly filled.
        array_case{"rows_derived", {"", "3", "10", "20", "H", "1", "7", "1"},
                   {{"1", {0, 0, 0}}, {"2", {20, 0, 0}}, {"3", {40, 0, 0}}, {"4", {0, -10, 0}}, {"5", {20, -10, 0}},
                    {"6", {40, -10, 0}}, {"7", {0, -20, 0}}}},
        // An increment of 0 is refused and asked again.
        array_case{"zero_increment", {"1", "2", "5", "1", "0", "2"}, {{"1", {0, 0, 0}}, {"3", {5, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two empty answers are the row and column counts. Both are asked again and get 1 and 2, which
// gives one row of two numbers 5 apart.
TEST_F(AnnoRun, BothCountsOpenAreAskedAgain) {
    std::string out = run({"NRV_PLANX_ARRAYNUM", "R", "0,0", "1", "0", "", "", "1", "2", "5", "1", "1"});
    EXPECT_THAT(out, HasSubstr("** Number of rows OR columns are needed (or both) **"));
    EXPECT_EQ(entities("TEXT").size(), 2u);
}

struct polar_case {
    const char* name;
    // An empty fill takes the full circle. An empty count leads to the question for the step
    // angle, and an empty step angle to the one for the last number.
    lines answers;  // fill, direction, start, increment, count answers
    std::vector<double> angles;  // degrees of the numbers from the centre
};

class PolarNumbers : public AnnoRun, public ::testing::WithParamInterface<polar_case> {};

TEST_P(PolarNumbers, StepRoundTheCentre) {
    // Centre, first number's place on a radius of 10, and height; the empty answer after them
    // keeps the default, which the rotation check below expects to be aligned.
    run(lines{"NRV_PLANX_ARRAYNUM", "P", "0,0", "10,0", "1", ""} + GetParam().answers);
    std::vector<double> got;
    int expected = 1;
    for (const auto& t : entities("TEXT")) {
        // Rounded to three decimals so that the whole list can be compared with ==.
        got.push_back(std::lround(degrees({0, 0, 0}, t.p10) * 1000) / 1000.0);
        EXPECT_NEAR(dist({0, 0, 0}, t.p10), 10, 1e-9);
        // An aligned number has its top away from the centre: at 0 degrees the rotation is -90,
        // which turn brings to 270 on both sides.
        EXPECT_NEAR(turn(t.rotation), turn(degrees({0, 0, 0}, t.p10) - 90), 1e-6);  // aligned
        EXPECT_EQ(t.text, std::to_string(expected++));
    }
    EXPECT_EQ(got, GetParam().angles);
}

// A full circle by 30 degrees has 12 numbers, since the one at 360 would fall on the first. A part
// circle is numbered at both ends: 90 degrees by 30 gives 4 numbers, and 6 numbers over 180
// degrees are 180 / 5 = 36 apart. Numbers 1 to 3 clockwise over 90 degrees are 45 apart, at 0, 315
// and 270.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolarNumbers,
    ::testing::Values(
        polar_case{"full_by_step", {"", "CO", "1", "1", "", "30"}, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
        polar_case{"quarter_by_step", {"90", "CO", "1", "1", "", "30"}, {0, 30, 60, 90}},
        polar_case{"half_by_count", {"180", "CO", "1", "1", "6"}, {0, 36, 72, 108, 144, 180}},
        polar_case{"clockwise_by_end", {"90", "CL", "1", "1", "", "", "3"}, {0, 315, 270}}),
    [](const auto& info) { return std::string(info.param.name); });

// The layer WALLS is made current after the symbol is drawn, so the two lines start on a layer
// other than the insert's, and finding them on SYM shows the match. An insert has no thickness, so
// "All" reports that property and still applies the others.
TEST_F(AnnoRun, MatchPropAllOnAnInsertCopiesColourLayerAndLinetypeOnly) {
    // The break symbol's insert takes the layer of the line it breaks; the block is used, not the
    // line inside it.
    std::string out = run({"LAYER M SYM", "", "LINE 400,500 600,500", "", "NRV_PLANX_BRKLINE", "I", "", "500,500", "",
                           "LAYER M WALLS", "", "LINE 0,0 10,0", "", "LINE 0,5 10,5", "", "NRV_PLANX_MATCH_PROP",
                           "5,0", "5,5", "", "500,500", "", "All"});
    EXPECT_THAT(out, HasSubstr("Thickness not applicable for this entity."));
    EXPECT_THAT(out, HasSubstr("Layers set to SYM."));
    EXPECT_THAT(out, HasSubstr("Colors set to BYLAYER."));
    for (const auto& l : entities("LINE")) {
        // The pieces of the broken line lie at Y 500 and were on SYM from the start; the limit
        // leaves them out of the check.
        if (l.p10[1] < 100) {
            EXPECT_EQ(l.layer, "SYM");
        }
    }
}

// The line is both the one to change and the one to match; the empty answer at the property
// question is what brings the message.
TEST_F(AnnoRun, NothingChosenToMatchIsTold) {
    std::string out = run({"LINE 0,0 10,0", "", "NRV_PLANX_MATCH_PROP", "5,0", "", "5,0", ""});
    EXPECT_THAT(out, HasSubstr("Nothing specified to match."));
}

// An aligned, a fit and two left texts, and a centred one to match.
const lines mixed_texts = {"TEXT J A 0,0 10,0 ALN", "TEXT J A 0,20 10,20 ALN2", "TEXT J F 0,40 10,40 2 FIT",
                           "TEXT 0,60 2 0 LEFT", "TEXT J C 50,80 5 30 CEN"};

// The window takes in the first four texts and leaves out CEN at 50,80, which is then picked as
// the one to match. Three of the four are filtered out, so LEFT, at index 3 in drawing order, is
// the one whose height goes from 2 to 5. The messages also cover the plural and the singular.
TEST_F(AnnoRun, MatchTextSkipsAndCountsAlignedAndFitTexts) {
    std::string out = run(mixed_texts + lines{"NRV_PLANX_MATCHTEXT", "W", "-5,-5", "30,70", "", "50.5,80.5", "Height", ""});
    EXPECT_THAT(out, HasSubstr("2 ALIGNED text entities filtered out."));
    EXPECT_THAT(out, HasSubstr("1 FIT text entity filtered out."));
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_NEAR(texts[3].height, 5, 1e-9);
    EXPECT_EQ(texts[3].p10, (pt{0, 60, 0}));  // only the height changed
}

// A left text is placed by its start, a centred one by p11. The old start 0,60 becomes the centre
// point, so the text shifts about that point and is not moved to the matched text's place.
TEST_F(AnnoRun, MatchingACentredJustificationCentresTheTextOnItsStart) {
    run(mixed_texts + lines{"NRV_PLANX_MATCHTEXT", "0.5,60.5", "", "50.5,80.5", "Justif", "Rotation", ""});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3].hjust, 1);
    EXPECT_EQ(texts[3].p11, (pt{0, 60, 0}));
    EXPECT_NEAR(texts[3].rotation, 30, 1e-9);
}

// The pick at 5,40.5 hits the fit text and is refused, then the question is asked again. The
// second pick takes CEN, and the new height of 5 shows that the command went on after the refusal.
TEST_F(AnnoRun, AFitTextCannotBeTheOneMatched) {
    std::string out = run(mixed_texts + lines{"NRV_PLANX_MATCHTEXT", "0.5,60.5", "", "5,40.5", "50.5,80.5", "All"});
    EXPECT_THAT(out, HasSubstr("Cannot match ALIGNED or FIT text."));
    EXPECT_NEAR(entities("TEXT")[3].height, 5, 1e-9);
}

}  // namespace
}  // namespace dr_test
