// Multiple parallel lines: MLT templates read and written (units, shared and missing components,
// components kept with their lines), the band a template draws (offsets to either side, caps,
// mitres, undo, close), the template editor, and the band along a selection.
#include "band_check.h"

#include "drafting/mparl_record.h"

#include <gmock/gmock.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace dr_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

const char* header = "## a\n## b\n## c\n";

std::string props(const char* name, int color, const char* ltype, int id) {
    return "PROPS               : " + std::string(name) + ",2,NONE,0," + std::to_string(color) + "," + ltype +
           ",NONE," + std::to_string(id) + "\n";
}
std::string line(int pos, const char* offset) {
    return "LINE                : " + std::to_string(pos) + "," + offset + "\n";
}

std::unique_ptr<mparl_record> parsed(const std::string& text, double factor = 1.0) {
    auto r = std::make_unique<mparl_record>();
    std::istringstream in(text);
    mparl_template_parse(in, *r, factor);
    return r;
}

std::string formatted(const mparl_record& r, double factor = 1.0) {
    std::ostringstream out;
    mparl_template_format(out, r, factor);
    return out.str();
}

struct link_case {
    const char* name;
    std::string file;
    std::vector<int> colours;  // per line, -1 for none
};

class MltLinks : public ::testing::TestWithParam<link_case> {};

// Each line's component after reading, and again after writing and reading back.
TEST_P(MltLinks, LinesKeepTheirComponents) {
    const link_case& c = GetParam();
    auto first = parsed(c.file);
    auto back = parsed(formatted(*first));
    for (const mparl_record* x : {first.get(), back.get()}) {
        ASSERT_EQ(x->lines.size(), c.colours.size());
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            const nlist* comp = x->lines[i].component.get();
            EXPECT_EQ(comp ? comp->INT2 : -1, c.colours[i]) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MltLinks,
    ::testing::Values(
        link_case{"one_props_three_lines", header + props("A", 3, "DASHED", 0) + line(0, "0") + line(1, "4") +
                                               line(2, "8"),
                  {3, 3, 3}},
        link_case{"no_props", header + line(0, "0") + line(1, "4"), {-1, -1}},
        // Written in another order, the PROPS lines still find their lines by id.
        link_case{"props_out_of_order", header + props("C", 5, "CONTINUOUS", 2) + props("A", 1, "CONTINUOUS", 0) +
                                            props("B", 3, "CONTINUOUS", 1) + line(0, "0") + line(1, "4") + line(2, "8"),
                  {1, 3, 5}},
        // The middle line has none: the lines after it keep theirs through the round trip.
        link_case{"gap_in_the_middle", header + props("A", 1, "CONTINUOUS", 0) + props("C", 5, "CONTINUOUS", 2) +
                                           line(0, "0") + line(1, "4") + line(2, "8"),
                  {1, 5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mlt, OffsetsAreKeptInInchesWhateverTheDrawingUnit) {
    const std::string file = std::string(header) + line(0, "0") + line(1, "-2") + line(2, "4.5");
    // Read into a millimetre drawing and written back from it.
    auto mm = parsed(file, 25.4);
    ASSERT_EQ(mm->lines.size(), 3u);
    EXPECT_DOUBLE_EQ(mm->lines[1].offset, -50.8);
    EXPECT_DOUBLE_EQ(mm->lines[2].offset, 114.3);
    auto inch = parsed(formatted(*mm, 1 / 25.4));
    EXPECT_NEAR(inch->lines[2].offset, 4.5, 1e-12);
    // The file order stays, without sorting.
    auto unsorted = parsed(std::string(header) + line(0, "8") + line(1, "0"));
    EXPECT_EQ(unsorted->lines[0].offset, 8);
}

TEST(Mlt, ALongDescriptionIsCutToItsField) {
    mparl_record r;
    r.description = std::string(400, 'x');
    r.lines.push_back({1.0, nullptr});
    auto back = parsed(formatted(r));
    EXPECT_EQ(back->description.size(), mparl_description_max);
    ASSERT_EQ(back->lines.size(), 1u);
}

// A line longer than the reader takes is damaged: it is skipped whole, not read as two lines.
TEST(Mlt, AnOverlongLineIsSkippedWhole) {
    auto r = parsed(std::string(header) + "DESCRIPTION         : " + std::string(477, 'x') + "LINE : 0,5\n" +
                    line(0, "3"));
    EXPECT_EQ(r->description, "");
    ASSERT_EQ(r->lines.size(), 1u);
    EXPECT_EQ(r->lines[0].offset, 3);
}

// A template of three lines, written into the install tree's template folder.
void put_template(const stdfs::path& install, const std::string& name, const std::string& text) {
    stdfs::create_directories(install / "template" / "mparll");
    std::ofstream(install / "template" / "mparll" / name) << text;
}

const std::string three = std::string(header) + "DESCRIPTION         : three\n" + props("A", 1, "CONTINUOUS", 0) +
                          props("B", 2, "CONTINUOUS", 1) + props("C", 3, "CONTINUOUS", 2) + line(0, "0") +
                          line(1, "4") + line(2, "8");
const std::string sides = std::string(header) + line(0, "-3") + line(1, "3");

// A template the run saved, found without regard to case (the program names files in upper case,
// the file system keeps them as it makes them).
std::string saved_template(const stdfs::path& install, const std::string& name) {
    for (const auto& e : stdfs::directory_iterator(install / "template" / "mparll")) {
        std::string n = e.path().filename().string();
        for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (n != name) continue;
        std::ifstream f(e.path());
        std::stringstream text;
        text << f.rdbuf();
        return text.str();
    }
    return "";
}

struct band_case {
    const char* name;
    const std::string* tmpl;
    int caps;
    lines points;  // From point on, RETURN at the end included
    std::size_t count;
    double length;
    int loose;
    std::vector<seg> present;
};

class MparlDraw : public DraftRun, public ::testing::WithParamInterface<band_case> {};

TEST_P(MparlDraw, DrawsTheTemplate) {
    const band_case& c = GetParam();
    put_template(install, "T3.MLT", *c.tmpl);
    std::string out = run(lines{"(NRV_PLANX_SETVAR \"line_caps\" " + std::to_string(c.caps) + ")", "NRV_PLANX_MPARL",
                                "Add", "edit1=T3", "!accept", ""} +
                          c.points + lines{"", "Exit"});
    auto s = line_segs(entities("LINE"));
    EXPECT_EQ(s.size(), c.count) << out;
    EXPECT_NEAR(total_length(s), c.length, 1e-6);
    EXPECT_EQ(loose_ends(s), c.loose);
    EXPECT_EQ(overlaps(s), 0);
    for (const seg& x : c.present)
        EXPECT_TRUE(has_line(s, x.a, x.b)) << x.a[0] << "," << x.a[1] << " " << x.b[0] << "," << x.b[1];
}

// Offsets 0, 4 and 8 to the left of a path drawn east: y = 0, 4, 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, MparlDraw,
    ::testing::Values(
        band_case{"straight", &three, 1, {"0,0", "100,0"}, 5, 316, 0,
                  {{{0, 0, 0}, {100, 0, 0}}, {{0, 4, 0}, {100, 4, 0}}, {{0, 8, 0}, {100, 8, 0}}, {{0, 8, 0}, {0, 0, 0}}}},
        band_case{"straight_no_caps", &three, 0, {"0,0", "100,0"}, 3, 300, 6, {}},
        // East 100, then north 50: the lines 0, 4, 8 to the left turn at x = 100, 96, 92.
        band_case{"corner", &three, 1, {"0,0", "100,0", "100,50"}, 8, 100 + 96 + 92 + 50 + 46 + 42 + 16, 0,
                  {{{92, 8, 0}, {92, 50, 0}}, {{0, 4, 0}, {96, 4, 0}}}},
        band_case{"both_sides", &sides, 1, {"0,0", "100,0"}, 4, 212, 0, {{{0, -3, 0}, {100, -3, 0}}}},
        band_case{"undo", &three, 1, {"0,0", "100,0", "100,50", "Undo"}, 5, 316, 0, {}},
        // A closed square: sides 100, 92 and 84 long, no caps left.
        band_case{"closed", &three, 1, {"0,0", "100,0", "100,100", "0,100", "Close"}, 12, 4 * (100 + 92 + 84), 0, {}},
        band_case{"closed_at_start", &three, 0, {"0,0", "100,0", "100,100", "0,100", "0,0"}, 12, 4 * (100 + 92 + 84), 0,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraftRun, MparlAlongASelection) {
    put_template(install, "T3.MLT", three);
    run({"LINE", "0,0", "100,0", "", "LINE", "100,0", "100,50", "", "NRV_PLANX_MPARL", "Add", "edit1=T3", "!accept",
         "50,0", "100,25", "", "Yes", "Exit"});
    auto s = line_segs(entities("LINE"));
    EXPECT_EQ(s.size(), 8u);
    EXPECT_NEAR(total_length(s), 100 + 96 + 92 + 50 + 46 + 42 + 16, 1e-6);
    EXPECT_EQ(loose_ends(s), 0);
}

TEST_F(DraftRun, TheEditorMakesATemplateAndSavesIt) {
    stdfs::remove(install / "template" / "mparll" / "standard.mlt");
    std::string out = run({"NRV_PLANX_MPARL", "Templates", "[mparll_ed]", "edit2=2 ~2", "!button7", "edit2=-6 ~2",
                           "!button7", "edit1=two lines", "!accept", "", "edit1=NEW2", "!accept", "Exit"});
    const std::string text = saved_template(install, "NEW2.MLT");
    ASSERT_FALSE(text.empty()) << out;
    auto r = parsed(text);
    EXPECT_EQ(r->description, "two lines");
    ASSERT_EQ(r->lines.size(), 2u);
    // Kept in offset order.
    EXPECT_EQ(r->lines[0].offset, -6);
    EXPECT_EQ(r->lines[1].offset, 2);
    EXPECT_NE(r->lines[0].component, nullptr);
}

TEST_F(DraftRun, AddingALineMarksTheTemplateEdited) {
    put_template(install, "STANDARD.MLT", three);
    run({"NRV_PLANX_MPARL", "Templates", "[mparll_ed]", "@before", "!button7", "@after", "^C", "Exit"});
    ASSERT_TRUE(seen.count("before") && seen.count("after"));
    EXPECT_EQ(seen["before"].value["text3"], "");
    EXPECT_EQ(seen["after"].value["text3"], "(edited)");
    EXPECT_EQ(seen["before"].value["edit1"], "three");
}

TEST_F(DraftRun, OkOnAnEditedUnnamedTemplateAsksAndCancellingTheNameKeepsTheEditor) {
    stdfs::remove(install / "template" / "mparll" / "standard.mlt");
    std::string out = run({"NRV_PLANX_MPARL", "Templates", "[mparll_ed]", "!button7", "!accept", "", "^C",
                           "@still", "^C", "Exit"});
    ASSERT_TRUE(seen.count("still")) << out;
    EXPECT_EQ(seen["still"].name, "mparll_ed");
}

TEST_F(DraftRun, LinesTakenFromABaseline) {
    stdfs::remove(install / "template" / "mparll" / "standard.mlt");
    std::string out = run({"LINE", "0,0", "100,0", "", "LINE", "0,5", "100,5", "", "LINE", "0,-2", "100,-2", "", "LINE", "0,0", "50,50",
         "", "NRV_PLANX_MPARL", "Templates", "[mparll_ed]", "!button5", "50,0", "C", "-10,-10", "110,10", "",
         "[mparll_ed]", "!button4", "edit1=PICKED", "!accept", "^C", "Exit"});
    const std::string text = saved_template(install, "PICKED.MLT");
    ASSERT_FALSE(text.empty()) << out;
    auto r = parsed(text);
    ASSERT_EQ(r->lines.size(), 3u);
    EXPECT_EQ(r->lines[0].offset, -2);
    EXPECT_EQ(r->lines[1].offset, 0);
    EXPECT_EQ(r->lines[2].offset, 5);
}

}  // namespace
}  // namespace dr_test
