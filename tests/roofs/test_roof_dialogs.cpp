// The roof dialogs: the rise and the four section rises kept in step, the complex pitch by
// shape, the shapes a roof being modified may become, the tiles each shape uses, and the values
// given on the command line.
#include "roof_session.h"

#include "host/dcl/dcl_hooks.h"
#include "support/case_names.h"

#include <gmock/gmock.h>

namespace roof_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using lines = std::vector<std::string>;
namespace dcl = planx::host::dcl;

// Three wall corners; the first empty line then accepts the elevations offered.
const lines hip_picks = {"0,0", "240,0", "240,360", "", ""};
// A hip added, the command left open at its menu.
const lines hip_add = lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!accept"} + hip_picks + lines{"^C"};

TEST_F(RoofRun, TheDialogsHaveEveryTileTheToolUses) {
    // Emptied first, so that whatever the log holds afterwards comes from this run alone.
    dcl::dcl_clear_log();
    // One run goes through roof_add, roof_mod and roof_complex, so the tiles of all three are
    // addressed before the log is read.
    run(hip_add + lines{"Modify", "(entlast)", "[roof_mod]", "!button3", "[roof_complex]", "^C", "[roof_mod]", "^C", "",
                        ""});
    EXPECT_THAT(dcl::dcl_log_lines(), ::testing::IsEmpty());
}

TEST_F(RoofRun, ARiseTypedIsEverySectionsRise) {
    run(lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "edit1=8", "!accept"} + hip_picks + lines{"^C", ""});
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // The items are the rise, the run and the four section rises, in that order; only the run
    // keeps its 12.
    EXPECT_THAT(all[0].tag(17602), ElementsAre("8", "12", "8", "8", "8", "8"));
}

TEST_F(RoofRun, SectionRisesThatDifferShowTheRiseAsVaries) {
    // In roof_complex edit3 to edit6 are the rises of sections 1 to 4, so the sections become 8,
    // 8, 6 and 6.
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!button3", "[roof_complex]", "edit3=8", "edit4=8", "edit5=6",
         "edit6=6", "!accept", "[roof_add]", "@back", "!accept", "0,0", "240,0", "240,360", "", "", "^C", ""});
    EXPECT_EQ(seen["back"].value["edit1"], "*VARIES*");
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // The rise stored beside a *VARIES* mark means nothing; the run and the section rises do.
    auto pitch = all[0].tag(17602);
    // Has to stop the test on a wrong size, since the next line steps past the first item.
    ASSERT_EQ(pitch.size(), 6u);
    EXPECT_THAT(lines(pitch.begin() + 1, pitch.end()), ElementsAre("12", "8", "8", "6", "6"));
}

TEST_F(RoofRun, TheComplexRunReplacesTheRunOnlyAfterOK) {
    // The complex dialog is opened twice: 10 is confirmed with OK, then 16 is given up with ^C, so
    // roof_add must show 10 both times.
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!button3", "[roof_complex]", "@opened", "edit2=10", "!accept",
         "[roof_add]", "@ok", "!button3", "[roof_complex]", "edit2=16", "^C", "[roof_add]", "@cancel", "^C", ""});
    EXPECT_EQ(seen["opened"].value["dbox"], "Hip -- Complex Pitch");
    EXPECT_EQ(seen["ok"].value["edit2"], "10.0000");
    EXPECT_EQ(seen["cancel"].value["edit2"], "10.0000");
}

struct sections_case {
    int position;
    const char* title;
    int sections;  // the section rises that can be edited
};

// The positions count from 0 in the shape list of roof_add. A shape with fewer than four sections
// uses the first ones.
const sections_case sections_cases[] = {
    {0, "Hip", 4},           {1, "Gable", 2},           {2, "Shed", 1},          {3, "Polygon", 1},
    {4, "Gable Hip", 3},     {5, "Projected Hip", 3},   {6, "Projected Gable", 2}, {7, "Projected Shed", 1},
    {8, "Projected Polygon", 1}, {9, "Projected Ridge", 2},
};

void PrintTo(const sections_case& c, std::ostream* os) { *os << c.title; }

class Sections : public RoofRun, public ::testing::WithParamInterface<sections_case> {};

TEST_P(Sections, TheComplexPitchOffersTheShapesSections) {
    const sections_case& c = GetParam();
    // The label is reached while roof_complex is still open, so its tiles are recorded and not
    // those of roof_add.
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=" + std::to_string(c.position), "!button3", "[roof_complex]",
         "@pitch", "^C", "[roof_add]", "^C", ""});
    dialog_state& d = seen["pitch"];
    EXPECT_EQ(d.value["dbox"], std::string(c.title) + " -- Complex Pitch");
    EXPECT_TRUE(d.enabled["edit2"]);
    // Section s has its edit box and pick button at number s + 2. For Gable Hip with 3 sections,
    // edit3 to edit5 are enabled and edit6 is not.
    for (int s = 1; s <= 4; ++s) {
        const std::string n = std::to_string(s + 2);
        EXPECT_EQ(d.enabled["edit" + n], s <= c.sections) << "section " << s;
        EXPECT_EQ(d.enabled["button" + n], s <= c.sections) << "section " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Roofs, Sections, ::testing::ValuesIn(sections_cases), planx::test::PrintedName());

TEST_F(RoofRun, EachShapeShowsItsSlides) {
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "@hip", "pop1=4", "@gable_hip", "!button3", "[roof_complex]",
         "@complex", "^C", "[roof_add]", "^C", ""});
    // A dialog may draw several slides into the image while it is open, so only the last one drawn
    // counts. With nothing drawn the result is empty and the comparison fails instead of reading
    // past the end.
    auto last = [&](const char* label) {
        auto& drawn = seen[label].slides["image1"];
        return drawn.empty() ? std::string() : drawn.back();
    };
    EXPECT_THAT(last("hip"), ::testing::EndsWith("(pri_hip1)"));
    EXPECT_THAT(last("gable_hip"), ::testing::EndsWith("(pri_ghp1)"));
    EXPECT_THAT(last("complex"), ::testing::EndsWith("(pri_ghp2)"));
    // The slide is named in the form library(slide), so this checks the library it is taken from.
    EXPECT_THAT(last("complex"), HasSubstr("ROOFDCL("));
}

TEST_F(RoofRun, TheGableOverhangIsOfferedOnlyWhereThereIsAGable) {
    // The shape is changed three times within one open dialog, so the tiles must be switched off
    // again as well as on.
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=0", "@hip", "pop1=4", "@gable_hip", "pop1=5", "@projected",
         "^C", ""});
    EXPECT_FALSE(seen["hip"].enabled["edit5"]);
    EXPECT_FALSE(seen["hip"].enabled["button5"]);
    EXPECT_TRUE(seen["gable_hip"].enabled["edit5"]);
    EXPECT_TRUE(seen["gable_hip"].enabled["button5"]);
    EXPECT_FALSE(seen["projected"].enabled["edit5"]);
}

struct modify_case {
    int position;  // of the roof built, in roof_add
    lines picks;
    std::vector<std::string> offered;
    bool reproject;  // the planes may be picked again
};

// A point on the wall face at y = 480, and the yes that takes that face as the plane to project
// onto.
const lines plane = {"10,480", "Y"};

// One row for each group of shapes that can be exchanged. Projected Ridge is given two planes, at
// y = 480 and y = -120; the other projected shape is given one.
const modify_case modify_cases[] = {
    {0, {"0,0", "240,0", "240,360"}, {"Hip", "Gable", "Shed", "Gable Hip"}, false},
    {3, {"0,0"}, {"Polygon"}, false},
    {6, lines{"0,0", "240,0", "240,360"} + plane, {"Projected Hip", "Projected Gable", "Projected Shed"}, true},
    {9, lines{"0,0", "240,0", "240,360"} + plane + lines{"10,-120", "Y"}, {"Projected Ridge"}, true},
};

// The first shape offered differs in each row, so it is enough to tell them apart.
void PrintTo(const modify_case& c, std::ostream* os) { *os << c.offered.front(); }

class ModifyShapes : public RoofRun, public ::testing::WithParamInterface<modify_case> {};

TEST_P(ModifyShapes, ARoofMayBecomeOnlyItsKindOfShape) {
    const modify_case& c = GetParam();
    // All rows share this plan: the closed polyline is what the Polygon picks at 0,0, and the two
    // wall faces are there for the projected shapes.
    const lines plan = lines{"PLINE", "0,0", "240,0", "240,240", "0,240", "C"} + wall_face(480, -100, 340, 0, 1000) +
                       wall_face(-120, -100, 340, 0, 1000);
    // Each roof is picked at the middle of its first fascia edge.
    run(plan + lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=" + std::to_string(c.position), "!accept"} +
        c.picks + lines{"", "", "^C", "Modify", "(entlast)", "[roof_mod]", "@mod", "^C", "", ""});
    dialog_state& d = seen["mod"];
    // Makes sure the label was reached in roof_mod before its list and tiles are judged.
    ASSERT_EQ(d.name, "roof_mod");
    EXPECT_THAT(d.list["pop1"], ElementsAreArray(c.offered));
    EXPECT_EQ(d.enabled["toggle3"], c.reproject);
}

INSTANTIATE_TEST_SUITE_P(Roofs, ModifyShapes, ::testing::ValuesIn(modify_cases), planx::test::PrintedName());

TEST_F(RoofRun, APickButtonTakesTheValueOnTheCommandLine) {
    // The lines after a button answer the prompt on the command line until the dialog returns: -2
    // and 0 are refused as a rise and asked again, and 5 is taken.
    std::string out = run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!button4", "30", "[roof_add]", "@eave", "!button1",
                           "-2", "0", "5", "[roof_add]", "@rise", "^C", ""});
    EXPECT_THAT(out, HasSubstr("\nPausing the dialogue box to obtain a distance ..."));
    // The prompt offers the value the box held, here the default eave.
    EXPECT_THAT(out, HasSubstr("Eave overhang <18.0000>: 30"));
    EXPECT_EQ(seen["eave"].value["edit4"], "30.0000");
    EXPECT_EQ(seen["rise"].value["edit1"], "5.0000");
}

// A negative rise or run built the roof upside down, and a huge one overflowed the faces: the boxes
// refuse them and keep the dialog open.
TEST_F(RoofRun, TheRiseAndRunBoxesRefuseWhatBuildsNoRoof) {
    const struct {
        const char* set;
        const char* alert;
    } rows[] = {
        {"edit1=-6", "The value for \"roof rise\" must be positive and non-zero."},
        {"edit1=0", "The value for \"roof rise\" must be positive and non-zero."},
        {"edit1=1e300", "The value for \"roof rise\" is too large."},
        {"edit2=-12", "The value for \"roof run\" must be positive and non-zero."},
        {"edit4=1e11", "The value for \"eave overhang\" is too large."},
    };
    for (const auto& r : rows) {
        // As the refused OK leaves the dialog open, the ^C that follows is what closes it; without
        // it the run would stay in the dialog.
        run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", r.set, "!accept", "^C", "", ""});
        EXPECT_THAT(alerts(), Contains(r.alert)) << r.set;
        // The rows share one drawing, so this also covers the rows before.
        EXPECT_TRUE(roofs().empty()) << r.set;
    }
}

}  // namespace
}  // namespace roof_test
