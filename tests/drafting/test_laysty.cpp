// Layer styles: the lines of style files and listings read back, a style saved from the dialog and
// restored over changed layers, the creation modes, a listing that leaves the layer states alone,
// and a cancelled question that changes nothing.
#include "dr_run.h"

#include "core/owned.h"
#include "drafting/laysty_file.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace dr_test {
namespace {

using ::testing::HasSubstr;
using planx::test::add_layer;

// One text and the layers expected from it. listing chooses the format: fields parted by commas in
// a style file, by "!" in a listing.
struct read_case {
    const char* name;
    const char* text;
    bool listing;
    // Per layer read: "NAME colour linetype material frozen off locked", "-" for a kept field.
    std::vector<std::string> layers;
};

// Turns one list node into the text the cases are written in. A negative number or a null string
// means that the field is kept, so the line "A,3" becomes "A 3 - - - - -".
std::string describe(const nlist* n) {
    auto state = [](double v) { return v < 0 ? std::string("-") : std::to_string(static_cast<int>(v)); };
    return std::string(n->STR1) + " " + (n->INT2 < 0 ? "-" : std::to_string(n->INT2)) + " " +
           (n->STR2 ? n->STR2 : "-") + " " + (n->STR3 && *n->STR3 ? n->STR3 : "-") + " " + state(n->POINT[0]) +
           " " + state(n->POINT[1]) + " " + state(n->POINT[2]);
}

class LaystyRead : public ::testing::TestWithParam<read_case> {};

TEST_P(LaystyRead, ReadsTheLayersOfTheFile) {
    std::istringstream in(GetParam().text);
    nlist_ptr list;
    // The reader adds its nodes through the slot, and list then owns the whole chain and frees it.
    laysty_read(in, GetParam().listing, slot_of(list));
    std::vector<std::string> got;
    for (nlist* n = list.get(); n; n = n->NEXT) got.push_back(describe(n));
    EXPECT_EQ(got, GetParam().layers);
}

// Comments, blank lines, spaces around fields and carriage returns are dropped. The first line of
// a name wins whatever its case, so "a,5" after "A,1" is ignored, and a line without a name is
// skipped. In a listing just the lines starting with "!" count, the names * and ? are passed over,
// and the three states are kept because a listing has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaystyRead,
    ::testing::Values(
        read_case{"style", "## head\n\nWALLS,1,CONTINUOUS,*,0,1,0\r\nDOORS , 2 ,DASHED,BRICK,1,0,1\n", false,
                  {"WALLS 1 CONTINUOUS * 0 1 0", "DOORS 2 DASHED BRICK 1 0 1"}},
        read_case{"first_wins", "A,1,CONTINUOUS,*,0,0,0\na,5,DASHED,*,1,1,1\n", false, {"A 1 CONTINUOUS * 0 0 0"}},
        read_case{"short_line", "A,3\n,4,X,*,1,1,1\n", false, {"A 3 - - - - -"}},
        read_case{"listing", "DIV:Arch\n!WALLS!1!CONTINUOUS!NONE\n!*!2!X!Y\n!?!2!X!Y\n!walls!9!X!Y\nWALLS,1\n", true,
                  {"WALLS 1 CONTINUOUS NONE - - -"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last three fields are frozen, off and locked, so 0,1,0 is a layer that is off.
TEST(LaystyLine, WritesTheSevenFields) {
    EXPECT_EQ(laysty_line("A", 5, "CONTINUOUS", "*", 0, 1, 0), "A,5,CONTINUOUS,*,0,1,0\n");
}

class Laysty : public DraftRun {
protected:
    // The styles are copied below install because the tests save style files of their own; the
    // source tree stays as it was.
    void SetUp() override {
        DraftRun::SetUp();
        stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "styles", install / "styles",
                    stdfs::copy_options::recursive);
    }
    // Returns an empty string when the file cannot be opened, so a style that was not saved fails
    // in the checks on its text.
    std::string style_text(const char* file) const {
        std::ifstream in(install / "styles" / "layer" / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write_style(const char* file, const std::string& text) const {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a command reads it.
        std::ofstream(install / "styles" / "layer" / file) << text;
    }
    // The first entry with the code, or null. layer_of uses the result unchecked, relying on a
    // layer record having its colour, linetype and flags.
    static const resbuf* group(const resbuf* r, int code) {
        for (; r; r = r->rbnext)
            if (r->restype == code) return r;
        return nullptr;
    }
    // "colour linetype flags" of a layer, "missing" when there is none.
    static std::string layer_of(const char* name) {
        const rb_ptr e{ads_tblsearch("LAYER", name, 0)};
        if (!e) return "missing";
        // The colour keeps its sign, so an off layer shows as negative. The mask 5 keeps frozen
        // (1) and locked (4) and drops the other flags, which would make equal layers look
        // different.
        std::string s = std::to_string(group(e.get(), 62)->resval.rint) + " " + group(e.get(), 6)->resval.rstring + " " +
                        std::to_string(group(e.get(), 70)->resval.rint & 5);
        return s;
    }
    // toggle1 takes all layers and button4 opens the file dialog, which has to be accepted first;
    // the second accept, back in ls_save, saves the style. The name MINE ends up as mine.lay.
    const lines save_all = {"NRV_PLANX_LAYSTY_SAV", "[ls_save]", "!toggle1", "!button4", "[get_restricted_file]",
                            "edit1=MINE", "!accept", "[ls_save]", "!accept"};
};

TEST_F(Laysty, SavesEveryLayerWithItsStates) {
    add_layer("A", -5);
    add_layer("B", 3, 1);
    run(save_all);
    const std::string text = style_text("mine.lay");
    // A was made with colour -5: the line holds a plain 5 and puts the off state in its own field.
    // The newline in front ties the match to the start of a line.
    EXPECT_THAT(text, HasSubstr("\nA,5,CONTINUOUS,*,0,1,0\n"));
    EXPECT_THAT(text, HasSubstr("\nB,3,CONTINUOUS,*,1,0,0\n"));
    EXPECT_EQ(text.rfind("##", 0), 0u);
}

// Select All over hundreds of layers writes the line of every layer the list shows, each as
// "Save all layers" writes it.
TEST_F(Laysty, SelectAllOfHundredsOfLayersSavesThemAll) {
    const int count = 300;
    // Colours run from 1 to 200 and then start again, and each odd layer is frozen, so
    // neighbouring lines differ and a shifted row would show.
    for (int i = 0; i < count; ++i) add_layer(("LAYER_" + std::to_string(1000 + i)).c_str(), 1 + i % 200, i % 2);
    run({"NRV_PLANX_LAYSTY_SAV", "[ls_save]", "!button1", "@picked", "!button4", "[get_restricted_file]",
         "edit1=PICKED", "!accept", "[ls_save]", "!accept"});
    // The second save is the reference: each line of picked.lay must appear in it unchanged.
    run(save_all);
    const std::string all = style_text("mine.lay");
    std::istringstream in(style_text("picked.lay"));
    std::string line;
    int layers = 0, made_here = 0;
    while (std::getline(in, line)) {
        if (line.rfind("##", 0) == 0) continue;
        ++layers;
        made_here += line.rfind("LAYER_", 0) == 0;
        EXPECT_THAT(all, HasSubstr("\n" + line + "\n"));
    }
    EXPECT_EQ(made_here, count);
    EXPECT_EQ(static_cast<std::size_t>(layers), seen["picked"].list["list1"].size());
    // Layer 299 of the loop: 1 + 299 % 200 = 100, and 299 is odd, hence frozen.
    EXPECT_THAT(style_text("picked.lay"), HasSubstr("\nLAYER_1299,100,CONTINUOUS,*,1,0,0\n"));
}

TEST_F(Laysty, RestorePutsBackWhatWasSaved) {
    add_layer("A", 5);
    add_layer("B", 3);
    const std::string a = layer_of("A"), b = layer_of("B");
    // After the save both layers turn to colour 1 and B is frozen, so the restore has to undo the
    // colour and the freeze.
    run(save_all + lines{"LAYER", "Color", "1", "A,B", "Freeze", "B", "", "NRV_PLANX_LAYSTY_RST", "[ls_restore]",
                         "!button1", "edit1=MINE", "!accept", "!rb1", ""});
    EXPECT_EQ(layer_of("A"), a);
    EXPECT_EQ(layer_of("B"), b);
}

struct mode_case {
    const char* radio;
    lines answers;
    const char* new_layer;  // what NEW is afterwards
};

class LaystyModes : public Laysty, public ::testing::WithParamInterface<mode_case> {};

// OLD exists with another colour than in the file, which shows whether the restore ran at all.
// BAD.NAME stays missing even with rb1, the mode that creates NEW.
TEST_P(LaystyModes, CreatesMissingLayersAsTheModeSays) {
    add_layer("OLD", 7);
    write_style("two.lay", "OLD,2,CONTINUOUS,*,0,0,0\nNEW,4,CONTINUOUS,*,0,0,0\nBAD.NAME,4,CONTINUOUS,*,0,0,0\n");
    const std::string out = run(
        lines{"NRV_PLANX_LAYSTY_RST", "!button1", "edit1=TWO", "!accept", std::string("!") + GetParam().radio, ""} +
        GetParam().answers);
    SCOPED_TRACE(out);
    EXPECT_EQ(layer_of("NEW"), GetParam().new_layer);
    EXPECT_EQ(layer_of("BAD.NAME"), "missing");
    // A cancelled question abandons the whole restore.
    EXPECT_EQ(layer_of("OLD"), GetParam().answers == lines{"^C"} ? "7 CONTINUOUS 0" : "2 CONTINUOUS 0");
}

// rb1 creates missing layers, rb2 leaves them out and rb3 asks.
INSTANTIATE_TEST_SUITE_P(Cases, LaystyModes,
                         ::testing::Values(mode_case{"rb1", {}, "4 CONTINUOUS 0"}, mode_case{"rb2", {}, "missing"},
                                           mode_case{"rb3", {"No"}, "missing"},
                                           mode_case{"rb3", {"Yes"}, "4 CONTINUOUS 0"},
                                           mode_case{"rb3", {"^C"}, "missing"}));

TEST_F(Laysty, AListingLeavesFrozenOffAndLockedAlone) {
    add_layer("WALLS", 7, 1);
    // A listing line ends with the material and has no states. WALLS therefore takes colour 3 but
    // keeps the frozen flag it was made with, giving "3 CONTINUOUS 1".
    std::ofstream(install / "autolayr" / "test.lst") << "!WALLS!3!CONTINUOUS!NONE\n";
    std::string out = run({"NRV_PLANX_LAYSTY_RST", "!button2", "edit1=TEST", "!accept", "!rb1", ""});
    EXPECT_EQ(layer_of("WALLS"), "3 CONTINUOUS 1");
    EXPECT_THAT(out, HasSubstr("1 layer(s) updated from"));
}

// Accepting without a file must alert and keep ls_restore open; ^C is what closes it.
TEST_F(Laysty, RestoreWithoutAFileAlertsAndStaysOpen) {
    run({"NRV_PLANX_LAYSTY_RST", "", "@still", "^C"});
    EXPECT_EQ(seen["still"].name, "ls_restore");
    EXPECT_THAT(alerts(), ::testing::Contains("No filename has been specified."));
}

}  // namespace
}  // namespace dr_test
