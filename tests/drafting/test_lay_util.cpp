// The layer utilities: entities moved to a layer with copies left behind, layers set and changed by
// picking (the current layer guarded), viewport layers by picking, and the freeze and thaw dialogs
// in model and paper space.
#include "dr_run.h"

#include "core/owned.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <sstream>

namespace dr_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using P = planx::db::Point3;
using planx::test::add_layer;
using planx::test::add_line;

// The order of the fields matters: the cases below fill them by position, so {true, true, false,
// false} is an existing, frozen layer that is on and unlocked.
struct layer_state {
    bool exists = false, frozen = false, off = false, locked = false;
};

// Reads the state from the layer's table record. A layer that does not exist gives all fields
// false, which looks like a thawed, visible and unlocked one unless exists is checked.
layer_state layer(const char* name) {
    layer_state s;
    const rb_ptr e{ads_tblsearch("LAYER", name, 0)};
    if (!e) return s;
    s.exists = true;
    for (resbuf* r = e.get(); r; r = r->rbnext) {
        if (r->restype == 70) {
            // Bit 1 of the flags is frozen and bit 4 locked; each masked value becomes true when
            // it is not zero.
            s.frozen = r->resval.rint & 1;
            s.locked = r->resval.rint & 4;
        }
        // An off layer keeps its colour number with a minus sign, so -7 is colour 7 turned off.
        if (r->restype == 62) s.off = r->resval.rint < 0;
    }
    return s;
}

// The current layer's name, or "?" when the variable cannot be read as a string; a question mark
// cannot be mistaken for a layer of these tests.
std::string clayer() {
    resbuf rb{};
    if (ads_getvar("clayer", &rb) != RTNORM || rb.restype != RTSTR) return "?";
    std::string s = rb.resval.rstring ? rb.resval.rstring : "";
    // The string returned by ads_getvar belongs to the caller, so it is freed once it has been
    // copied.
    std::free(rb.resval.rstring);
    return s;
}

// The handle tells the original from its copy. It is taken before the command, and afterwards the
// entity on DEST must still have it while the new one stays on WALLS.
TEST_F(DraftRun, Cp2layMovesTheSelectionAndLeavesCopiesBehind) {
    add_layer("DEST");
    add_line({0, 0, 0}, {10, 0, 0}, "WALLS");
    const std::string before = entities("LINE").at(0).handle;
    run({"NRV_PLANX_CP2LAY", "ALL", "", "DEST"});
    auto lines = entities("LINE");
    ASSERT_EQ(lines.size(), 2u);
    int on_dest = 0;
    for (const entity& e : lines) {
        if (e.layer == "DEST") {
            ++on_dest;
            EXPECT_EQ(e.handle, before);  // the selected entity itself went
        } else {
            EXPECT_EQ(e.layer, "WALLS");
        }
    }
    // Exactly one: if both lines had moved, or neither, the checks inside the loop alone would not
    // always show it.
    EXPECT_EQ(on_dest, 1);
}

// Flag 4 locks the layer. The empty answer takes the default option, which sets the current layer,
// and 5,0 picks the line at its middle.
TEST_F(DraftRun, LaybyentSetMakesThePickedLayerCurrentEvenWhenLocked) {
    add_layer("LOCKED", 7, 4);
    add_line({0, 0, 0}, {10, 0, 0}, "LOCKED");
    run({"NRV_PLANX_LAYBYENT", "", "5,0"});
    EXPECT_EQ(clayer(), "LOCKED");
}

struct laybyent_case {
    const char* option;
    lines answers;   // after the pick of the line on A
    const char* message;
    layer_state a;   // what layer A is afterwards
};

class Laybyent : public DraftRun, public ::testing::WithParamInterface<laybyent_case> {};

// The line on A is picked at its middle, then come the answers of the case, and the empty line
// ends the command.
TEST_P(Laybyent, ChangesThePickedLayer) {
    const laybyent_case& c = GetParam();
    add_layer("A");
    add_line({0, 0, 0}, {10, 0, 0}, "A");
    std::string out = run(lines{"NRV_PLANX_LAYBYENT", c.option, "5,0"} + c.answers + lines{""});
    EXPECT_THAT(out, HasSubstr(c.message));
    // A missing layer would read as false throughout, and each case expects one state to be true,
    // so that would fail here too.
    layer_state a = layer("A");
    EXPECT_EQ(a.frozen, c.a.frozen);
    EXPECT_EQ(a.off, c.a.off);
    EXPECT_EQ(a.locked, c.a.locked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Laybyent,
    ::testing::Values(laybyent_case{"Freeze", {}, "Layer \"A\" now frozen.", {true, true, false, false}},
                      laybyent_case{"Off", {}, "Layer \"A\" now off.", {true, false, true, false}},
                      laybyent_case{"Lock", {}, "Layer \"A\" now locked.", {true, false, false, true}}),
    [](const auto& info) { return std::string(info.param.option); });

// The two options differ on the current layer: Freeze is refused outright, while Off asks first
// and leaves the layer on after "No". The empty line after the refusal ends the first command,
// which is still asking for picks.
TEST_F(DraftRun, LaybyentGuardsTheCurrentLayer) {
    add_line({0, 0, 0}, {10, 0, 0}, "0");
    std::string out = run({"NRV_PLANX_LAYBYENT", "Freeze", "5,0", "", "NRV_PLANX_LAYBYENT", "Off", "5,0", "No", ""});
    EXPECT_THAT(out, HasSubstr("Cannot freeze layer \"0\".  It is the CURRENT layer."));
    EXPECT_THAT(out, HasSubstr("Really want layer \"0\" (the CURRENT layer) off? "));
    EXPECT_FALSE(layer("0").frozen);
    EXPECT_FALSE(layer("0").off);
}

// No viewport is made beforehand, so the command has to give its message before any pick is
// answered.
TEST_F(DraftRun, VplaybyentWithoutModelViewportsChangesNothing) {
    add_layer("A");
    std::string out = run({"NRV_PLANX_VPLAYBYENT"});
    EXPECT_THAT(out, HasSubstr("There are no active Model space viewports. "));
}

// B is off but not frozen and can still be frozen, so it is offered; C is frozen already and is
// left out. Rows count from 0, so "1 2" chooses A and B and leaves "0" alone.
TEST_F(DraftRun, LayfFreezesTheChosenLayersAndOffersOffOnes) {
    add_layer("A");
    add_layer("B", -7);
    add_layer("C", 7, 1);
    std::string out = run({"NRV_PLANX_LAYF", "@dlg", "list1=1 2", ""});
    const auto& offered = seen["dlg"].list["list1"];
    EXPECT_EQ(offered, (std::vector<std::string>{"0", "A", "B"}));
    EXPECT_FALSE(seen["dlg"].enabled["button2"]);
    EXPECT_TRUE(layer("A").frozen);
    EXPECT_TRUE(layer("B").frozen);
    EXPECT_FALSE(layer("0").frozen);
}

// The list holds what is frozen or off, so A is missing from it. button3 works on the whole list
// without a selection, and thaws C as well as turning B on.
TEST_F(DraftRun, LaytThawsAllAndTurnsThemOn) {
    add_layer("A");
    add_layer("B", -7);
    add_layer("C", 7, 1);
    run({"NRV_PLANX_LAYT", "@dlg", "!button3"});
    EXPECT_EQ(seen["dlg"].list["list1"], (std::vector<std::string>{"B", "C"}));
    EXPECT_FALSE(layer("B").off);
    EXPECT_FALSE(layer("C").frozen);
}

// The empty answer accepts the dialog with nothing selected. The alert must not close it, so the
// snapshot still finds lay_freeze, and ^C then leaves it.
TEST_F(DraftRun, LayfAcceptWithoutAChoiceStaysOpen) {
    add_layer("A");
    run({"NRV_PLANX_LAYF", "", "@still", "^C"});
    EXPECT_EQ(seen["still"].name, "lay_freeze");
    EXPECT_THAT(alerts(), ::testing::Contains("No layers have been selected."));
}

// A selection of many layers is longer than a short tile buffer holds.
TEST_F(DraftRun, LayfReadsTheWholeSelectionOfManyLayers) {
    std::string all;
    for (int i = 0; i < 120; ++i) {
        add_layer(("LAYER_" + std::to_string(1000 + i)).c_str());
        // Row 0 is the layer "0", so the new layers are rows 1 to 120. Their numbers take 252
        // digits and 119 spaces, 371 characters in all; a cut text would leave the later layers
        // thawed.
        all += (all.empty() ? "" : " ") + std::to_string(i + 1);
    }
    run({"NRV_PLANX_LAYF", "list1=" + all, ""});
    for (int i = 0; i < 120; ++i) EXPECT_TRUE(layer(("LAYER_" + std::to_string(1000 + i)).c_str()).frozen) << i;
}

// Select All takes every layer offered, far more than a short index text holds: all frozen, then
// all thawed again.
TEST_F(DraftRun, SelectAllTakesHundredsOfLayers) {
    const int count = 300;
    auto name = [](int i) { return "LAYER_" + std::to_string(1000 + i); };
    for (int i = 0; i < count; ++i) add_layer(name(i).c_str());
    // Counts just the layers made here, so "0" and others in the drawing do not change the result.
    auto frozen = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i) n += layer(name(i).c_str()).frozen;
        return n;
    };
    // The list's value is the selected row numbers with blanks between, so the number of words is
    // the number of selected rows.
    auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::string w;
        std::size_t n = 0;
        while (in >> w) ++n;
        return n;
    };
    // Every row offered is selected, and the rows are at least the layers made here.
    run({"NRV_PLANX_LAYF", "!button1", "@freeze", ""});
    EXPECT_GT(seen["freeze"].list["list1"].size(), static_cast<std::size_t>(count));  // "0" too
    EXPECT_EQ(words(seen["freeze"].value["list1"]), seen["freeze"].list["list1"].size());
    EXPECT_EQ(frozen(), count);
    EXPECT_FALSE(layer("0").frozen);  // the current layer is refused
    run({"NRV_PLANX_LAYT", "!button1", "@thaw", ""});
    // At least and not more than: the layer "0" was not frozen, so nothing besides the 300 layers
    // has to be offered here.
    EXPECT_GE(seen["thaw"].list["list1"].size(), static_cast<std::size_t>(count));
    EXPECT_EQ(words(seen["thaw"].value["list1"]), seen["thaw"].list["list1"].size());
    EXPECT_EQ(frozen(), 0);
}

// In a viewport LAYT offers what VPLAYER can thaw there, and thaws it there only.
TEST_F(DraftRun, LaytInAViewportOffersTheViewportFrozenLayers) {
    add_layer("A");
    add_layer("B", -7);
    add_line({0, 0, 0}, {10, 0, 0}, "A");
    // Makes a viewport, enters it and freezes A there. Of the two empty answers the first takes
    // the current viewport and the second ends VPLAYER.
    const lines layout = {"(setvar \"tilemode\" 0)", "MVIEW", "0,0", "100,100", "MSPACE", "VPLAYER", "Freeze", "A", "",
                          ""};
    std::string out = run(layout + lines{"NRV_PLANX_LAYT", "@dlg", "list1=0", ""});
    EXPECT_EQ(seen["dlg"].list["list1"], (std::vector<std::string>{"A"}));
    EXPECT_EQ(seen["dlg"].value["text1"], "(Current VP)");
    // This flag is the freeze for the whole drawing, which is separate from the viewport's own; it
    // was clear before and has to stay so.
    EXPECT_FALSE(layer("A").frozen);
    EXPECT_TRUE(layer("B").off);
}

}  // namespace
}  // namespace dr_test
