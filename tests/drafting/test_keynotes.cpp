// The keynote command: symbols and texts placed from the dialog at the end of a leader with their
// ids, the dialog's divisions, line counts, magnifier and file button, Preview of a picked keynote,
// the Legend's order and contents, and the keynote tag given from LISP.
#include "dr_run.h"

#include "core/owned.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <cmath>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The keynote file of the tests, in place of the shipped one.
const char* const notes =
    "***A\n"
    "**K1\nFIRST LINE\nSECOND LINE\n"
    "**K2\nONLY\n"
    "**K3\n"
    "***B\n"
    "**b1\nLOWER\n"
    "**B1\nUPPER\n"
    "**ZZ\nNOT IN THE LEGEND FILE\n";

// Each test starts from a newly written planx.key holding the notes above, so list rows, ids and
// line counts in the tests can be checked against that string.
class Keynotes : public DraftRun {
protected:
    // The base set-up runs first because the notes are written below install; they must be there
    // before a command reads them.
    void SetUp() override {
        DraftRun::SetUp();
        planx::test::write_file(install / "defaults" / "planx.key", notes);
    }
    // Gives a file of the defaults directory in the form used to answer the command's file
    // questions; tests put the result straight into the lines of a run.
    std::string dos(const char* name) const { return planx::fs::to_dos((install / "defaults" / name).string()); }
};

const double h = 6;  // 0.125 at the scale 48
// The distance between lines of text: 6 * 1.66667 = 10.00002. Five steps make 50.0001, so
// positions counted in steps are compared within 1e-4 instead of the tighter 1e-6.
const double step = h * 1.66667;

// The command at the scale 48 with Add and the text height; the dialog follows.
lines add() { return {"(setvar \"dimscale\" 48.0)", "NRV_PLANX_KEYNOTES", "Add", "0.125", "[knotes_add]"}; }
// The dialog left and the command ended.
const lines leave = {"[knotes_add]", "!cancel", ""};

// The extended data expected on a placed keynote: integers under 1070 and strings under 1000, the
// id last. Integers are written as text because the pairs hold strings. Tests compare the whole
// list, so an extra, lost or reordered item fails.
std::vector<std::pair<int, std::string>> keynote_mark(const std::string& id) {
    return {{1070, "12000"}, {1000, "KEYNOTE"}, {1070, "10020"}, {1000, id}};
}

// The name serves both as the test's suffix and as part of the saved drawing's name, so it has to
// be unique among the cases. The turn is in degrees.
struct symbol_case {
    const char* name;
    lines leader;  // to points after the start 0,0
    double turn;
};

class KeynoteSymbol : public Keynotes, public ::testing::WithParamInterface<symbol_case> {};

TEST_P(KeynoteSymbol, SitsAtTheLeadersEndWithItsId) {
    const symbol_case& c = GetParam();
    // Rows count from 0: list2=0 is division A and list1=1 its second keynote, K2. The accept
    // places a symbol, the empty line ends the leader, and the dialog that then comes back is
    // cancelled by leave.
    run(add() + lines{"list2=0", "list1=1", "!accept", "0,0"} + c.leader + lines{""} + leave);
    auto inserts = entities("INSERT");
    // The symbol is expected before the arrow in drawing order; the block names checked below
    // confirm which is which.
    ASSERT_EQ(inserts.size(), 2u);
    const entity& symbol = inserts[0];
    const entity& arrow = inserts[1];
    EXPECT_EQ(symbol.block, "01PKYN01");
    EXPECT_EQ(symbol.layer, "KEYNOTES");
    // 8 * 6 = 48, the drawing scale itself.
    EXPECT_NEAR(symbol.scale, 8 * h, 1e-9);
    EXPECT_NEAR(symbol.rotation, c.turn, 1e-9);
    EXPECT_EQ(symbol.attrib("KEYNOTE"), "K2");
    ASSERT_EQ(symbol.attrib_rotations.size(), 1u);
    EXPECT_NEAR(symbol.attrib_rotations[0], 0, 1e-9);  // the id stays horizontal
    EXPECT_EQ(symbol.xdata, keynote_mark("K2"));
    auto made = entities("LINE");
    // One line is drawn for each point after the start, so "30,30", "60,30" gives two lines and
    // "0,40" gives one.
    ASSERT_EQ(made.size(), c.leader.size());
    EXPECT_EQ(symbol.p10, made.back().p11);
    EXPECT_EQ(arrow.block, "01PARW03");
    EXPECT_EQ(arrow.p10, (pt{0, 0, 0}));
    // 0.18 * 48 = 8.64.
    EXPECT_NEAR(arrow.scale, 0.18 * 48, 1e-9);
    // The arrow follows the first segment, not the whole leader: from 0,0 to 30,30 it stands at 45
    // degrees although the leader goes on horizontally.
    EXPECT_NEAR(arrow.rotation, degrees(made[0].p10, made[0].p11), 1e-6);
    save(std::string("drafting-keynote-") + c.name + ".dxf");
}

// Rightward and vertical leaders leave the symbol unturned; a leftward one turns it by 180, while
// the test expects the id inside it to stay at 0.
INSTANTIATE_TEST_SUITE_P(Cases, KeynoteSymbol,
                         ::testing::Values(symbol_case{"right", {"30,30", "60,30"}, 0},
                                           symbol_case{"left_turns_half_round", {"-30,30", "-60,30"}, 180},
                                           symbol_case{"vertical_stays", {"0,40"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The width of the text at the height, as the host measures it.
double text_width(const std::string& text, double height) {
    // The text is described as an entity list, 1 for the string and 40 for the height, and the
    // final 0 ends the arguments. rb_ptr frees the list on return.
    const rb_ptr args{ads_buildlist(1, text.c_str(), 40, height, 0)};
    ads_point ll, ur;
    EXPECT_EQ(ads_textbox(args.get(), ll, ur), RTNORM);
    return ur[0] - ll[0];
}

// Two leaders are drawn in one command. The first ends at 60,30 going right, so its text starts
// half a height further, at 63,27. The second ends at 80,30 going left, so its first line must end
// at 77. Both texts stay left-justified.
TEST_F(Keynotes, TheTextGoesRightOfARightwardLeaderAndEndsLeftOfALeftwardOne) {
    // button1 places the text where accept would place the symbol. The dialog returns after the
    // first leader, which is why it is named and K1 is chosen again.
    run(add() + lines{"list1=0", "!button1", "0,0", "30,30", "60,30", "", "[knotes_add]", "list1=0", "!button1",
                      "100,0", "80,30", ""} +
        leave);
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 4u);
    for (const auto& t : texts) {
        EXPECT_EQ(t.layer, "KEYNOTES");
        EXPECT_NEAR(t.height, h, 1e-6);  // the same height both times
        EXPECT_EQ(t.hjust, 0);
        EXPECT_EQ(t.vjust, 0);
    }
    EXPECT_EQ(texts[0].text, "FIRST LINE");
    EXPECT_EQ(texts[1].text, "SECOND LINE");
    EXPECT_NEAR(texts[0].p10[0], 60 + h / 2, 1e-6);
    EXPECT_NEAR(texts[0].p10[1], 30 - h / 2, 1e-6);
    EXPECT_NEAR(texts[1].p10[0], 60 + h / 2, 1e-6);
    // 30 - 3 - 10.00002 = 16.99998, one step below the first line.
    EXPECT_NEAR(texts[1].p10[1], 30 - h / 2 - step, 1e-4);
    // Only the first line carries the id.
    EXPECT_EQ(texts[0].xdata, keynote_mark("K1"));
    EXPECT_TRUE(texts[1].xdata.empty());
    // The width of the first line alone sets the start: its right end falls at 80 - 3 = 77. The
    // second line takes the same start, whatever its own width.
    EXPECT_NEAR(texts[2].p10[0] + text_width("FIRST LINE", h), 80 - h / 2, 1e-6);
    EXPECT_NEAR(texts[3].p10[0], texts[2].p10[0], 1e-9);
}

// A start point followed by an empty answer makes a leader without segments. The snapshot "back"
// is taken after it and shows that the dialog is open again, ready for another keynote.
TEST_F(Keynotes, ALeaderEndedAtOnceDrawsNothingAndTheDialogComesBack) {
    std::string out = run(add() + lines{"!accept", "0,0", "", "@back"} + leave);
    EXPECT_EQ(seen["back"].name, "knotes_add");
    EXPECT_TRUE(entities("INSERT").empty());
    EXPECT_TRUE(entities("LINE").empty());
}

// An "@" step stores the dialog's state in seen under its name. "first" is taken before any
// choice, so it shows what the dialog opens with: division A and the two lines of K1.
TEST_F(Keynotes, TheDialogShowsADivisionsKeynotesAndTheirLineCounts) {
    run(add() + lines{"@first", "list1=2", "@empty", "list2=1", "@second", "list1=0", "@one"} + leave);
    EXPECT_THAT(seen["first"].list["list2"], ElementsAre("A", "B"));
    // A row is the id, a tab and the first line of text; K3 has no text, so nothing follows its
    // tab.
    EXPECT_THAT(seen["first"].list["list1"], ElementsAre("K1\tFIRST LINE", "K2\tONLY", "K3\t"));
    EXPECT_EQ(seen["first"].value["error"], "Keynote contains 2 lines of text.");
    EXPECT_EQ(seen["empty"].value["error"], "Keynote contains 0 lines of text.");
    // Ids that differ just in case, b1 and B1, stay separate rows here, unlike in the legend.
    EXPECT_THAT(seen["second"].list["list1"], ElementsAre("b1\tLOWER", "B1\tUPPER", "ZZ\tNOT IN THE LEGEND FILE"));
    // Changing the division selects its first row, so the row picked in the division before, 2, is
    // not carried over.
    EXPECT_EQ(seen["second"].value["list1"], "0");
    EXPECT_EQ(seen["one"].value["error"], "Keynote contains 1 line of text.");
}

// Opened on K1, the magnifier is stepped twice by its own button3 to K3. Accepting it returns to
// the first dialog, where row 2 is now selected and the line count follows it.
TEST_F(Keynotes, TheMagnifierStepsThroughTheDivisionAndLeavesItsKeynoteSelected) {
    run(add() + lines{"list1=0", "!button3", "[knotes_magnify]", "@k1", "!button3", "@k2", "!button3", "@k3",
                      "!accept", "[knotes_add]", "@after"} +
        leave);
    EXPECT_THAT(seen["k1"].list["list1"], ElementsAre("FIRST LINE", "SECOND LINE"));
    // The stepping buttons stop at the ends of the division: button2 is disabled on its first
    // keynote and button3 on its last.
    EXPECT_FALSE(seen["k1"].enabled["button2"]);
    EXPECT_TRUE(seen["k1"].enabled["button3"]);
    EXPECT_THAT(seen["k2"].list["list1"], ElementsAre("ONLY"));
    EXPECT_TRUE(seen["k3"].list["list1"].empty());
    EXPECT_FALSE(seen["k3"].enabled["button3"]);
    EXPECT_EQ(seen["after"].value["list1"], "2");
    EXPECT_EQ(seen["after"].value["error"], "Keynote contains 0 lines of text.");
}

TEST_F(Keynotes, TheFileButtonReadsAnotherFileAndItIsKeptForTheDrawing) {
    planx::test::write_file(install / "defaults" / "other.key", "***OTHER\n**X9\nNINE\n");
    // No row is chosen after the new file is read; button1 still places X9, since the first
    // keynote is selected.
    run(add() + lines{"!button2", dos("other.key"), "@read", "!button1", "0,0", "10,0", ""} + leave);
    EXPECT_THAT(seen["read"].list["list2"], ElementsAre("OTHER"));
    EXPECT_THAT(seen["read"].list["list1"], ElementsAre("X9\tNINE"));
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "NINE");
}

TEST_F(Keynotes, WithoutAKeynoteFileTheDialogHasNothingToShow) {
    // Takes away the file that SetUp wrote; the dialog must still open, with an empty list and an
    // alert.
    stdfs::remove(install / "defaults" / "planx.key");
    run(add() + lines{"@none"} + leave);
    EXPECT_TRUE(seen["none"].list["list1"].empty());
    EXPECT_THAT(alerts(), ::testing::Contains(HasSubstr("There are no tags to display.")));
}

// Symbols K1, ZZ, b1 and B1 placed in that order, each by a leader of one segment.
lines four_symbols() {
    lines out = add();
    // Division and keynote are rows of list2 and list1, so "1", "2" is ZZ, the third keynote of B.
    const struct {
        const char* division;
        const char* keynote;
        const char* at;
    } marks[] = {{"0", "0", "0,0"}, {"1", "2", "0,50"}, {"1", "0", "0,100"}, {"1", "1", "0,150"}};
    for (const auto& m : marks) {
        // The leaders all end at -50,0 and their symbols lie on one another, so tests select them
        // by block name or by order, not by a point.
        out = out + lines{std::string("list2=") + m.division, std::string("list1=") + m.keynote, "!accept", m.at,
                          "-50,0", "", "[knotes_add]"};
    }
    // Each round ends by naming the dialog that comes back, and leave begins with the same name;
    // the last one is dropped so that it is not expected twice.
    out.pop_back();
    return out + leave;
}

struct legend_case {
    const char* sort;
    std::vector<std::string> ids;
};

class KeynoteLegend : public Keynotes, public ::testing::WithParamInterface<legend_case> {};

// Four symbols give three entries, since b1 and B1 count as one keynote here. Sorting ignores case
// as well: by character code K1 would come before b1, but "Y" puts b1 first.
TEST_P(KeynoteLegend, ListsEachKeynoteOnceWithItsText) {
    planx::test::write_file(install / "defaults" / "legend.key",
                            "***A\n**K1\nFIRST LINE\nSECOND LINE\n**b1\nLOWER\n");
    run(four_symbols() + lines{"NRV_PLANX_KEYNOTES", "Legend", "(ssget \"X\" '((2 . \"01PKYN01\")))", "",
                               GetParam().sort, dos("legend.key"), "200,0", "0.125", ""});
    // The legend is drawn on the layer TEXT, and the placed symbols lie on KEYNOTES, so the layer
    // separates the two. The types are told apart below.
    std::vector<entity> legend = on_layer("TEXT");
    std::vector<std::string> ids, texts;
    for (const auto& e : legend) {
        if (e.type == "INSERT") ids.push_back(e.attrib("KEYEXT"));
        if (e.type == "TEXT") texts.push_back(e.text);
    }
    EXPECT_EQ(ids, GetParam().ids);
    // Found keynotes come before the one the file lacks, whatever the order.
    EXPECT_EQ(ids.back(), "ZZ");
    // Two lines for K1 and one for b1; ZZ has no text in the file.
    EXPECT_EQ(texts.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeynoteLegend,
                         ::testing::Values(legend_case{"No", {"K1", "b1", "ZZ"}}, legend_case{"Y", {"b1", "K1", "ZZ"}}));

// This legend file has no "***" division line, and its keynotes are found all the same.
TEST_F(Keynotes, TheLegendStepsDownByLinesAndKeynotes) {
    planx::test::write_file(install / "defaults" / "legend.key", "**K1\nFIRST LINE\nSECOND LINE\n**b1\nLOWER\n");
    run(four_symbols() + lines{"NRV_PLANX_KEYNOTES", "Legend", "(ssget \"X\" '((2 . \"01PKYN01\")))", "", "No",
                               dos("legend.key"), "200,0", "0.125", ""});
    std::vector<double> symbol_y, text_y;
    for (const auto& e : on_layer("TEXT")) {
        if (e.type == "INSERT") {
            EXPECT_NEAR(e.p10[0], 200 - h, 1e-9);
            EXPECT_NEAR(e.scale, 8 * h, 1e-9);
            symbol_y.push_back(e.p10[1]);
        }
        if (e.type == "TEXT") {
            EXPECT_EQ(e.hjust, 0);
            // 2 is middle justification, so the text is placed by its alignment point p11 and not
            // by p10, and shares its height with the symbol beside it.
            EXPECT_EQ(e.vjust, 2);
            EXPECT_NEAR(e.height, h, 1e-9);
            EXPECT_NEAR(e.p11[0], 200, 1e-9);
            text_y.push_back(e.p11[1]);
        }
    }
    // K1: two lines and a step; b1: one line and a step; ZZ, missing: its symbol and two steps.
    ASSERT_EQ(symbol_y.size(), 3u);
    ASSERT_EQ(text_y.size(), 3u);
    EXPECT_NEAR(symbol_y[0], 0, 1e-6);
    EXPECT_NEAR(text_y[0], 0, 1e-6);
    EXPECT_NEAR(text_y[1], -step, 1e-4);
    // K1 fills 0 and -10 and leaves -20 empty, so b1 starts at about -30; one line and an empty
    // step later ZZ stands at about -50.
    EXPECT_NEAR(symbol_y[1], -3 * step, 1e-4);
    EXPECT_NEAR(text_y[2], -3 * step, 1e-4);
    EXPECT_NEAR(symbol_y[2], -5 * step, 1e-4);
}

struct layout_case {
    const char* answer;
    int space;  // of the legend's entities
};

class LegendInALayout : public Keynotes, public ::testing::WithParamInterface<layout_case> {};

// K1 is placed in model space first. Then a layout with a viewport is set up and the legend is
// asked for from inside that viewport, with the empty answers taking the defaults of the questions
// between.
TEST_P(LegendInALayout, GoesToPaperSpaceWhenAskedAndBackToTheViewport) {
    std::string out = run(add() + lines{"!accept", "0,0", "-20,0", ""} + leave +
                          lines{"(setvar \"dimscale\" 0.0)", "(setvar \"tilemode\" 0)", "MVIEW", "1,1", "9,7",
                                "MSPACE", "NRV_PLANX_KEYNOTES", "Legend", "(ssget \"X\" '((2 . \"01PKYN01\")))", "",
                                "", "", GetParam().answer, "9.5,6", "0.125", "", "(getvar \"cvport\")"});
    EXPECT_THAT(out, HasSubstr("Place keynotes in paper space <Y>: "));
    // CVPORT is 1 in paper space, so 2 shows that the command ended back in the viewport,
    // whichever space the legend went to.
    EXPECT_THAT(out, HasSubstr("(getvar \"cvport\")\n2\n"));
    auto legend = on_layer("TEXT");
    ASSERT_EQ(legend.size(), 3u);  // the symbol and the two lines of K1
    for (const auto& e : legend) EXPECT_EQ(e.space, GetParam().space) << e.type;
}

INSTANTIATE_TEST_SUITE_P(Cases, LegendInALayout,
                         ::testing::Values(layout_case{"Yes", 1}, layout_case{"No", 0}));

// The selection is not empty, it holds a line; the message is about the missing tag.
TEST_F(Keynotes, ALegendOfNoKeynotesSaysSo) {
    std::string out = run({"LINE", "0,0", "10,0", "", "NRV_PLANX_KEYNOTES", "Legend", "ALL", "", "", ""});
    EXPECT_THAT(out, HasSubstr("No Keynote tags \"KEYNOTE\" found in that selection set."));
}

TEST_F(Keynotes, PreviewShowsAKeynotesTextAndNamesWhatIsNoKeynote) {
    // The filter on layer "0" finds the plain line and not the leader's. Item 0 of the texts has
    // to be the first line of K1, because the second carries no id. After the miss on the line the
    // command asks for another pick.
    std::string out = run(add() + lines{"list1=0", "!button1", "0,0", "30,0", ""} + leave +
                          lines{"LINE", "0,-50", "10,-50", "", "NRV_PLANX_KEYNOTES", "Preview",
                                "(ssname (ssget \"X\" '((0 . \"LINE\") (8 . \"0\"))) 0)",
                                "(ssname (ssget \"X\" '((0 . \"TEXT\"))) 0)",
                                dos("planx.key"), "[info_list]", "@shown", "!accept", "", ""});
    EXPECT_THAT(out, HasSubstr("No Keynote tag \"KEYNOTE\" found."));
    EXPECT_EQ(seen["shown"].value["text1"], "Keynote: K1");
    EXPECT_THAT(seen["shown"].list["list1"], ElementsAre("FIRST LINE", "SECOND LINE"));
}

TEST_F(Keynotes, PreviewOfAnIdTheFileLacksSaysSo) {
    planx::test::write_file(install / "defaults" / "legend.key", "**K1\nFIRST LINE\n");
    // Item 1 is ZZ, the second symbol placed: the selection follows drawing order.
    run(four_symbols() + lines{"NRV_PLANX_KEYNOTES", "Preview", "(ssname (ssget \"X\" '((2 . \"01PKYN01\"))) 1)",
                               dos("legend.key"), "", ""});
    EXPECT_THAT(alerts(), ::testing::Contains("Keynote \"ZZ\" not found."));
}

// The bubble keeps its id under the tag NUM. Called with "NUM", Preview reads K2 from it; called
// with 5, which is no string, it looks for KEYNOTE again and finds nothing, so the name from the
// first call is not kept.
TEST_F(Keynotes, AStringArgumentNamesTheTagThatPreviewReads) {
    std::string out = run(lines{"NRV_PLANX_LDR_BUBBLE", "", "6", "Manual", "0,0", "30,0", "K2", "", "(c:nrv_planx_keynotes \"NUM\")",
              "Preview", "(ssname (ssget \"X\" '((2 . \"01PBUB01\"))) 0)", dos("planx.key"), "[info_list]", "@shown",
              "!accept", "", "", "(c:nrv_planx_keynotes 5)", "Preview",
              "(ssname (ssget \"X\" '((2 . \"01PBUB01\"))) 0)", "", ""});
    EXPECT_EQ(seen["shown"].value["text1"], "Keynote: K2") << out;
    EXPECT_THAT(out, HasSubstr("No Keynote tag \"KEYNOTE\" found."));
}

}  // namespace
}  // namespace dr_test
