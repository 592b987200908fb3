// The pickers and the general dialogs against the host's dialog engine: the shipped dialog
// files, linetypes with their preview, layers, generic lists, colours, restricted files and new
// names.
#include "core/dlg.h"
#include "core/hostcall.h"
#include "core/infodlg.h"
#include "core/owned.h"
#include "core/varstack.h"
#include "dlg_session.h"
#include "drawing/picker.h"
#include "host/db/db_drawing.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace core_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using planx::test::add_layer;
using planx::test::add_ltype;

// Adds to the session the dialog files the pickers load and a linetype file the host can find. The
// base set-up has to run first, because it prepares the install and root folders used here. A
// plain copy fails when its target exists, so the files the base already copied must not be listed
// again.
struct Pickers : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        for (const char* f : {"props.dcl", "generic.dcl", "icon.dcl", "io.dcl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
        // The host's linetype file, with one linetype the drawing lacks.
        stdfs::create_directories(root / "Acad");
        // HIDDEN is the entry that the drawing does not have; the test for a linetype not yet
        // loaded depends on it. CONTINUOUS is in the file as well, but is no use for that test.
        write_file(root / "Acad" / "acad.lin", "*HIDDEN,Hidden __ __ __\nA,.25,-.125\n*CONTINUOUS,Solid\nA,0\n");
        host::set_drawing_path((root / "Acad" / "plan.dxf").string());
        // The host finds it beside the drawing.
        std::string found;
        // Stops the set-up when the file is not found, so that a wrong search path does not show
        // up later as a puzzling linetype failure.
        ASSERT_EQ(host_findfile("acad.lin", found), 1);
    }
};

// Opens the dialogs by name and looks up tiles by key, so a renamed tile in a dialog file is
// noticed here. The key lists need not be complete: a tile that is not listed does not fail the
// test.
TEST_F(Pickers, ShippedDialogsOfferTheirTiles) {
    struct Case {
        const char* file;
        const char* dialog;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"alert.dcl", "px_yesd_no", {"dbox", "text1", "text2", "text3", "button1", "button2"}},
        {"alert.dcl", "px_yes_nod", {"dbox", "text1", "text2", "text3", "button1", "button2"}},
        {"alert.dcl", "px_yesd_no_cancel", {"dbox", "text1", "button1", "button2", "cancel"}},
        {"alert.dcl", "px_yes_nod_cancel", {"dbox", "text1", "button1", "button2", "cancel"}},
        {"alert.dcl", "px_yes_no_canceld", {"dbox", "text1", "button1", "button2", "cancel"}},
        {"vars.dcl", "running_defs", {"accept", "help", "toggle1", "toggle8", "toggle16"}},
        {"props.dcl", "get_ltype", {"list1", "edit1", "image1", "error", "button1", "button2", "accept", "help"}},
        {"props.dcl", "get_layer", {"text1", "text2", "text3", "list1", "toggle1", "edit1", "accept", "help"}},
        {"props.dcl", "get_layer_for_al", {"text2", "text3", "text4", "text5", "list1", "toggle1", "edit1", "help"}},
        {"props.dcl", "get_generic", {"dbox", "text1", "list1", "edit1", "accept"}},
        {"generic.dcl", "info_list", {"dbox", "text1", "list1"}},
        {"generic.dcl", "get_restricted_file", {"dbox", "text1", "text2", "list1", "edit1", "accept"}},
        {"generic.dcl", "get_new_name", {"dbox", "edit1", "accept"}},
        {"generic.dcl", "get_block", {"list1", "edit1", "text1", "text2", "text3", "button1", "accept", "help"}},
        {"generic.dcl", "get_block_multiple", {"list1", "text3", "button1", "button2", "button3", "accept", "help"}},
        {"generic.dcl", "px_get_layer_multiple", {"list1", "text1", "text3", "button1", "button2", "accept", "help"}},
        {"icon.dcl", "slide_show", {"dbox", "image1", "text1", "text2", "button1", "button4"}},
        {"icon.dcl", "icon_menu", {"image1", "image6", "text1", "text7", "button1", "button4"}},
        {"io.dcl", "get_directory", {"dbox", "text1", "list1", "edit1", "accept"}},
    };
    for (const auto& c : cases) {
        int id = 0;
        ASSERT_EQ(dcl_load(c.file, &id), 1) << c.file << " " << host::dcl::dcl_last_load_error();
        ads_hdlg h = BAD_DIALOG;
        ASSERT_EQ(ads_new_dialog(c.dialog, id, NULLCB, &h), RTNORM) << c.dialog;
        // "dbox" is passed without a lookup; the other keys must lead to a tile of the open
        // dialog.
        for (const char* k : c.keys)
            EXPECT_TRUE(k == std::string("dbox") || host::dcl::dcl_dialog(h)->tile(k)) << c.dialog << " " << k;
        // The dialog is closed before its file is unloaded, and both happen in each round so that
        // the next row starts with no dialog open.
        ads_term_dialog();
        ads_unload_dialog(id);
    }
}

TEST_F(Pickers, Generic) {
    nlist_ptr items;
    for (const char* s : {"Alpha", "Beta", "Gamma"}) nlist_add(slot_of(items), s, NLIST_LAST);
    struct Case {
        // Script lines act on tiles: "edit1=beta" sets a value, "!accept" presses a button, "^C"
        // cancels, and a name in brackets is that of the dialog. A row whose entry is refused
        // needs the final "^C", since the dialog stays open after the alert.
        std::vector<std::string> lines;
        // The start row comes from the index, or from the default text when the index is -1: index
        // 1 gives "Beta", and -1 with "Gamma" gives "Gamma". Free entry lets "Delta" through
        // although it is not listed, but not a blank.
        int free_entry, index;
        const char* def;
        int result;
        const char* out;
        const char* alert;
    };
    const Case cases[] = {
        {{"[get_generic]", "edit1=beta", "!accept"}, 0, -1, nullptr, 1, "Beta", ""},
        {{"list1=2", "!accept"}, 0, -1, nullptr, 1, "Gamma", ""},
        {{"!accept"}, 0, 1, nullptr, 1, "Beta", ""},
        {{"!accept"}, 0, -1, "Gamma", 1, "Gamma", ""},
        {{"edit1=Delta", "!accept", "^C"}, 0, 0, nullptr, 0, "", "\"Delta\" is not on the list."},
        {{"edit1=Delta", "!accept"}, 1, 0, nullptr, 1, "Delta", ""},
        {{"edit1= ", "!accept", "^C"}, 1, 0, nullptr, 0, "", "A value must be entered."},
    };
    for (const auto& c : cases) {
        // Alerts add up over calls, and the comparison below wants exactly the ones of this row.
        host::transcript().clear();
        actions(c.lines);
        // Starts empty, and the refused rows expect it empty at the end too. A match typed as
        // "beta" comes back in the spelling of the list, "Beta".
        std::string out;
        EXPECT_EQ(get_generic("Pick", items.get(), "Names", c.free_entry, c.index, c.def, out), c.result) << c.lines[0];
        EXPECT_EQ(out, c.out) << c.lines[0];
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert));
        }
        else EXPECT_TRUE(alerts().empty());
    }
    // Looks at the dialog closed last, which is that of the final row; the heading was the same
    // for all rows.
    EXPECT_EQ(last().tile("text1")->value, "Names");
}

// Choosing a style also makes it current: after the dialog the host's TEXTSTYLE variable is read
// back and must hold the chosen name. The name is typed in lower case and returned as the table
// has it.
TEST_F(Pickers, TextStyle) {
    planx::test::add_table_entry("STYLE", "NOTES", {{70, std::int16_t(0)}, {40, 0.0}, {41, 1.0}, {3, std::string("txt")}});
    actions({"edit1=notes", "!accept"});
    std::string out;
    EXPECT_EQ(get_textstyle(nullptr, out), 1);
    EXPECT_EQ(out, "NOTES");
    std::string now;
    getvar_str("TEXTSTYLE", now);
    EXPECT_EQ(now, "NOTES");
}

TEST_F(Pickers, Colour) {
    int color = 5;
    // The colour dialog takes the bare number as its answer. A cancel afterwards has to leave the
    // 3 in place, not bring back the 5 from the start.
    actions({"3"});
    EXPECT_EQ(color_dialog(&color, 1), 1);
    EXPECT_EQ(color, 3);
    actions({"^C"});
    EXPECT_EQ(color_dialog(&color, 0), 0);
    EXPECT_EQ(color, 3);
}

TEST_F(Pickers, LinetypePreviewDrawsTheDashes) {
    // A small dialog of its own, so that the image has a known key. The error tile is needed
    // because the preview writes its "Not Loaded" text there.
    write_file(install / "DclsWin" / "pv.dcl", "pv : dialog { : image { key = \"image1\"; width = 20; height = 3; } errtile; ok_only; }\n");
    int id = 0;
    ASSERT_EQ(dcl_load("pv.dcl", &id), 1);
    ads_hdlg h = BAD_DIALOG;
    ASSERT_EQ(ads_new_dialog("pv", id, NULLCB, &h), RTNORM);
    short w = 0, hh = 0;
    ads_dimensions_tile(h, "image1", &w, &hh);
    // The pattern is a dash of 0.5 and a gap of 0.25, where a negative number means a gap. The
    // owner frees the entry at the end of the test; the raw pointer below is for changing its
    // fields in place.
    const nlist_ptr owned_lt{
        nlist_new("DASH", nullptr, nullptr, 0, 1, 0, nullptr, ads_buildlist(RTREAL, 0.5, RTREAL, -0.25, 0))};
    nlist* lt = owned_lt.get();
    ltype_preview(h, "image1", lt);
    const auto& ops = host::dcl::dcl_dialog(h)->tile("image1")->image;
    // The smallest possible drawing is one background fill, one dash and four frame operations.
    ASSERT_GE(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, host::dcl::ImageOp::Fill);
    EXPECT_EQ(ops[0].color, 0);
    int y = hh / 2, x = 0;
    std::size_t i = 1;
    // The dash of 0.5 takes 15 pixels and the gap of 0.25 takes 7, so dashes start at 0, 22, 44
    // and so on, the first covering 0 to 14. The last one is cut at the right edge. Counting
    // starts at 1 because operation 0 is the fill.
    for (; x < w; x += 15 + 7, ++i) {
        ASSERT_LT(i, ops.size());
        EXPECT_EQ(ops[i].x1, x) << i;
        EXPECT_EQ(ops[i].x2, std::min(x + 14, w - 1)) << i;
        EXPECT_EQ(ops[i].y1, y);
        EXPECT_EQ(ops[i].color, 1);
    }
    EXPECT_EQ(ops.size(), i + 4) << "then the frame";
    EXPECT_EQ(ops.back().color, -16);

    nlist_set_str(&lt->STR1, "CONTINUOUS");
    // Drawing again appends to the same list instead of replacing it. The old length has to be
    // saved before the call, since the reference shows the grown list afterwards.
    std::size_t before = ops.size();
    ltype_preview(h, "image1", lt);
    const auto& cont = host::dcl::dcl_dialog(h)->tile("image1")->image;
    // One fill, one unbroken line over the full width and four frame operations make six.
    ASSERT_EQ(cont.size(), before + 6);
    EXPECT_EQ(cont[before + 1].x1, 0);
    EXPECT_EQ(cont[before + 1].x2, w);

    // A 0 in this field marks a linetype that is not loaded. The preview then has a different
    // background, no line at all, and a note in the error tile: one fill and four frame operations
    // make five.
    lt->INT2 = 0;
    before = cont.size();
    ltype_preview(h, "image1", lt);
    const auto& absent = host::dcl::dcl_dialog(h)->tile("image1")->image;
    EXPECT_EQ(absent[before].color, -15);
    EXPECT_EQ(absent.size(), before + 5);
    EXPECT_EQ(host::dcl::dcl_dialog(h)->tile("error")->value, "Not Loaded");

    // Dashes too short for a pixel still end the walk.
    const nlist_ptr tiny{nlist_new("TINY", nullptr, nullptr, 0, 1, 0, nullptr, ads_buildlist(RTREAL, 0.001, 0))};
    before = absent.size();
    ltype_preview(h, "image1", tiny.get());
    // Five new operations are the fill and the frame, so no dash was drawn. At 15 pixels for 0.5,
    // a length of 0.001 comes to 0.03 pixels; a walk that advanced by whole pixels only would stay
    // at 0.
    EXPECT_EQ(host::dcl::dcl_dialog(h)->tile("image1")->image.size(), before + 5);
    ads_term_dialog();
    ads_unload_dialog(id);
}

TEST_F(Pickers, Linetypes) {
    add_ltype("DASHED2", {0.5, -0.25});
    setvar_str("CELTYPE", "BYLAYER");
    struct Case {
        const char* start;
        // The first flag admits BYLAYER and BYBLOCK, the second admits names that are in no list.
        // A start name that is not admitted is replaced: BYBLOCK with 0 opens on CONTINUOUS.
        int allow_by, allow_unknown;
        std::vector<std::string> lines;
        int result;
        const char* out;
        const char* alert;
    };
    const Case cases[] = {
        {"BYBLOCK", 0, 0, {"[get_ltype]", "!accept"}, 1, "CONTINUOUS", ""},
        {"dashed2", 0, 0, {"!accept"}, 1, "DASHED2", ""},
        {"X", 1, 0, {"edit1=by layer", "!accept"}, 1, "BYLAYER", ""},
        {"X", 0, 0, {"edit1=ByBlock", "!accept", "^C"}, 0, "X",
         "The \"BYBLOCK\" designation is not allowed for this selection."},
        {"X", 1, 0, {"!button2", "!accept"}, 1, "BYBLOCK", ""},
        {"X", 0, 0, {"edit1=NOSUCH", "!accept", "^C"}, 0, "X", "\"NOSUCH\" is not a valid linetype."},
        {"X", 0, 1, {"edit1=NO SUCH", "!accept", "[px_yes_nod]", "!button1"}, 1, "NOSUCH", ""},
        {"X", 0, 1, {"edit1=NO.SUCH", "!accept", "^C"}, 0, "X", "\"NO.SUCH\" is not a valid linetype name."},
        {"X", 0, 1, {"edit1=NEWONE", "!accept", "!button2", "^C"}, 0, "X", ""},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        actions(c.lines);
        // The name goes in as the start choice and comes out as the result. A cancelled dialog
        // leaves it alone, so the failing rows expect their own "X" back. Blanks in a typed name
        // are dropped: "NO SUCH" becomes "NOSUCH".
        std::string name = c.start;
        EXPECT_EQ(get_ltype(name, c.allow_by, c.allow_unknown), c.result) << c.lines[0];
        EXPECT_EQ(name, c.out) << c.lines[0];
        if (*c.alert) {
            // Saying no to the question about an unknown linetype raises no alert and returns to
            // the dialog, which is why the NEWONE row still needs a cancel.
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.lines[0];
        }
        else EXPECT_TRUE(alerts().empty()) << c.lines[0];
    }
    // The last row did not admit the two BY names. The button stays in the dialog in that case but
    // is disabled, so both facts are tested.
    EXPECT_TRUE(host::dcl::dcl_last_closed()->tile("button1") && !host::dcl::dcl_last_closed()->tile("button1")->enabled);
}

// Takes the row number from the program's own list instead of fixing it, so the test does not
// depend on how many linetypes come before. It does rely on the dialog showing its rows in that
// same order.
TEST_F(Pickers, LinetypeOfTheHostFileNotYetLoaded) {
    nlist_ptr l;
    ltype_list(slot_of(l));
    nlist* unloaded = nullptr;
    for (nlist* n = l.get(); n; n = n->NEXT)
        if (n->INT2 == 0 && !unloaded) unloaded = n;
    ASSERT_NE(unloaded, nullptr);
    // Copies the name, because the entry is freed with the list a few lines further down.
    std::string pick = unloaded->STR1;
    int index = 0;
    for (nlist* n = l.get(); n != unloaded; n = n->NEXT) ++index;
    l.reset();
    actions({"list1=" + std::to_string(index), "!accept"});
    std::string name = "CONTINUOUS";
    EXPECT_EQ(get_ltype(name, 0, 0), 1);
    EXPECT_EQ(name, pick);
    EXPECT_EQ(pick, "HIDDEN");
    // The note is shown for the chosen row, but it does not prevent the choice: accepting returned
    // 1 and the name.
    EXPECT_EQ(last().tile("error")->value, "Not Loaded");
}

TEST_F(Pickers, Layers) {
    add_layer("WALLS", 1);
    add_layer("ICE", 5, 1);      // frozen
    add_layer("SAFE", 3, 4);     // locked
    add_layer("X|DEP", 2, 16);   // xref-dependent
    // Frozen layers are to be listed here, which the row count at the end relies on. The hidden
    // case has its own test.
    settings().hide_freeze = 0;
    struct Case {
        const char* start;
        // Without flags an unknown name is refused. With LAYER_PICK_NEW it is accepted after a
        // question, and LAYER_PICK_NEW_QUIET leaves the question out. The form of the name is
        // checked before the question, so "bad.name" gets an alert at once.
        int flags;
        std::vector<std::string> lines;
        int result;
        const char* out;
        const char* alert;
    };
    const Case cases[] = {
        {"walls", 0, {"[get_layer]", "!accept"}, 1, "WALLS", ""},
        {"", 0, {"!accept"}, 1, "0", ""},
        {"", 0, {"edit1=newlayer", "!accept", "^C"}, 0, "", "\"NEWLAYER\" does not exist."},
        {"", LAYER_PICK_NEW, {"edit1=newlayer", "!accept", "[px_yes_nod]", "!button1"}, 1, "NEWLAYER", ""},
        {"", LAYER_PICK_NEW, {"edit1=newlayer", "!accept", "!button2", "^C"}, 0, "", ""},
        {"", LAYER_PICK_NEW | LAYER_PICK_NEW_QUIET, {"edit1=new layer", "!accept"}, 1, "NEWLAYER", ""},
        {"", LAYER_PICK_NEW, {"edit1=bad.name", "!accept", "^C"}, 0, "", "\"BAD.NAME\" is not a valid layer name."},
        {"", 0, {"edit1= ", "!accept", "^C"}, 0, "", "A value must be entered."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        actions(c.lines);
        std::string name = c.start;
        EXPECT_EQ(get_layer(name, c.flags), c.result) << c.lines[0] << " " << c.flags;
        // The name is compared only after an accepted dialog; what a cancel leaves in it is not
        // fixed by this test.
        if (c.result) {
            EXPECT_EQ(name, c.out);
        }
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.lines[0];
        }
        else EXPECT_TRUE(alerts().empty()) << c.lines[0] << " " << (alerts().empty() ? "" : alerts()[0]);
    }
    const auto& d = last();
    EXPECT_EQ(d.tile("text2")->value, "Xref-dependent layers are not allowed. (1 excluded)");
    EXPECT_EQ(d.tile("text3")->value, "Locked layers are not allowed. (1 excluded)");
    // The drawing has five layers, and the locked and the xref-dependent one are left out.
    // NEWLAYER is not among the rows although earlier rows accepted it, so the picker hands back a
    // new name without creating the layer.
    EXPECT_EQ(d.tile("list1")->list.size(), 3u) << "0, ICE and WALLS";
}

TEST_F(Pickers, FrozenLayersHidden) {
    add_layer("ICE", 5, 1);
    add_layer("WALLS", 1);
    settings().hide_freeze = 1;
    // The start layer ICE is frozen and therefore not listed, so accepting at once gives the first
    // row instead of the name passed in.
    actions({"!accept"});
    std::string name = "ICE";
    EXPECT_EQ(get_layer(name, 0), 1);
    EXPECT_EQ(name, "0") << "the first shown row";
    EXPECT_EQ(last().tile("toggle1")->value, "0");
    EXPECT_EQ(last().tile("list1")->list.size(), 2u);
    // Switching the toggle on refills the list with the frozen layer, from two rows to three. It
    // does not go back to the start name: the choice was settled as "0" when the dialog opened.
    actions({"toggle1=1", "!accept"});
    name = "ICE";
    EXPECT_EQ(get_layer(name, 0), 1);
    EXPECT_EQ(name, "0") << "the choice made when the dialog opened";
    EXPECT_EQ(last().tile("list1")->list.size(), 3u);
}

TEST_F(Pickers, LayerRows) {
    add_layer("A-VERY-LONG-LAYER-NAME-OF-MANY-CHARS", 1);
    nlist_ptr rows;
    std::string xt, lt;
    // Both flags turn the two notes from "not allowed", with its count of excluded layers, into
    // "allowed" without a count.
    layer_rows(slot_of(rows), LAYER_PICK_XREF | LAYER_PICK_LOCKED, xt, lt, 1);
    EXPECT_EQ(xt, "Xref-dependent layers are allowed.");
    EXPECT_EQ(lt, "Locked layers are allowed.");
    ASSERT_EQ(nlist_count(rows.get()), 2);
    // The second text of an entry is the line shown in the dialog, with tabs between its columns.
    // The name is cut to 21 characters there, so the display text must not be used as the layer
    // name.
    EXPECT_STREQ(rows->NEXT->STR2, "A-VERY-LONG-LAYER-NAM\tOn\t.\t.\t.\t.\t1-RED\tCONTINUOUS");
}

TEST_F(Pickers, LayerForAutolayering) {
    add_layer("WALLS", 1);
    // Row 0 is layer "0", so row 1 is the added WALLS.
    actions({"[get_layer_for_al]", "list1=1", "!accept"});
    std::string name;
    EXPECT_EQ(get_layer_for_al(name, 0, "For walls", "of the plan"), 1);
    EXPECT_EQ(name, "WALLS");
    EXPECT_EQ(last().tile("text4")->value, "For walls");
    EXPECT_EQ(last().tile("text5")->value, "of the plan");
}

TEST_F(Pickers, SeveralLayers) {
    for (const char* l : {"WALLS", "DOORS", "ICE"}) add_layer(l, 1);
    // The first accept has nothing selected: it raises the alert and the dialog stays open. The
    // rows are then given as 3 1 2, but the result follows the list, sorted by name, and not the
    // order of picking.
    actions({"[px_get_layer_multiple]", "!accept", "list1=3 1 2", "!accept"});
    nlist_ptr got;
    EXPECT_EQ(px_get_layer_multiple(slot_of(got), 0), 1);
    std::vector<std::string> names;
    for (nlist* n = got.get(); n; n = n->NEXT) names.push_back(n->STR1);
    EXPECT_THAT(names, ElementsAre("DOORS", "ICE", "WALLS"));
    EXPECT_THAT(alerts(), ElementsAre("No layers have been selected."));
    // Empties the result before the next call, so that the null expected after the cancel does not
    // come from old entries being there or not.
    got.reset();

    // The first button selects all rows and the second clears them again. The second is enabled
    // only while something is selected, which the two cancelled runs show from both sides.
    actions({"!button1", "!button2", "^C"});
    EXPECT_EQ(px_get_layer_multiple(slot_of(got), 0), 0);
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(last().tile("button2")->enabled) << "nothing selected after Clear All";
    actions({"!button1", "^C"});
    px_get_layer_multiple(slot_of(got), 0);
    EXPECT_TRUE(last().tile("button2")->enabled);
    EXPECT_EQ(last().tile("list1")->value, "0 1 2 3");
}

TEST_F(Pickers, Blocks) {
    planx::test::add_table_entry("BLOCK", "DESK", {{70, std::int16_t(0)}, {10, planx::db::Point3{0, 0, 0}}});
    // A 1 in group 70 marks an anonymous block. Without a flag it is left out of the names and
    // counted in the note.
    planx::test::add_table_entry("BLOCK", "*U7", {{70, std::int16_t(1)}, {10, planx::db::Point3{0, 0, 0}}});
    nlist_ptr names;
    std::string t1, t2, t3;
    block_names(slot_of(names), 0, t1, t2, t3);
    ASSERT_EQ(nlist_count(names.get()), 1);
    EXPECT_STREQ(names->STR1, "DESK");
    EXPECT_EQ(t3, "Anonymous blocks are not allowed. (1 excluded)");
    EXPECT_EQ(t1, "Xrefs are not allowed. (0 excluded)");
    names.reset();

    struct Case {
        int flags;
        std::vector<std::string> lines;
        int result;
        const char* out;
        const char* alert;
    };
    const Case cases[] = {
        {0, {"[get_block]", "list1=0", "!accept"}, 1, "DESK", ""},
        {0, {"edit1=desk", "!accept"}, 1, "DESK", ""},
        {0, {"edit1=chair", "!accept", "^C"}, 0, "", "\"CHAIR\" is not on the list."},
        {0, {"edit1= ", "!accept", "^C"}, 0, "", "A block name must be specified."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        actions(c.lines);
        // An accepted name comes back as the block table spells it, so "desk" gives "DESK". The
        // refused rows expect the string to be still empty.
        std::string name;
        EXPECT_EQ(get_block(name, c.flags), c.result) << c.lines[0];
        EXPECT_EQ(name, c.out) << c.lines[0];
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.lines[0];
        }
    }
    EXPECT_FALSE(last().tile("button1")->enabled) << "no file button without 0x10";

    // With anonymous blocks admitted, "*U7" sorts before DESK and becomes row 0. Only the selected
    // row is handed back, hence a count of one.
    actions({"list1=0", "!accept"});
    nlist_ptr got;
    EXPECT_EQ(get_block_multiple(slot_of(got), BLK_PICK_ANON), 1);
    ASSERT_EQ(nlist_count(got.get()), 1);
    EXPECT_STREQ(got->STR1, "*U7");
}

// Adds a folder with two list files and one text file; the text file is there to be filtered out
// by the extension. The folder is kept in the backslash form, because the chosen path is expected
// as folder, backslash and file name.
struct Files : Pickers {
    std::string folder;
    void SetUp() override {
        Pickers::SetUp();
        stdfs::create_directories(root / "Lists");
        write_file(root / "Lists" / "standard.lst", "x");
        write_file(root / "Lists" / "Office.lst", "x");
        write_file(root / "Lists" / "notes.txt", "x");
        folder = dos(root / "Lists");
    }
};

TEST_F(Files, RestrictedChooser) {
    struct Case {
        std::vector<std::string> lines;
        const char* def;
        // When opening, the file must exist, so "fresh" is refused; when saving, a new name passes
        // and an existing one needs a confirmation. The second flag admits the name "standard",
        // which is otherwise reserved however it is capitalised and with or without its extension.
        int saving, standard_ok;
        int result;
        const char* file;  // the chosen file name, upper case
        const char* alert;
    };
    const char* reserved = "The name \"STANDARD\" is reserved and cannot be used.\nPlease choose another filename.";
    const Case cases[] = {
        {{"[get_restricted_file]", "list1=0", "!accept"}, nullptr, 0, 1, 1, "OFFICE.LST", ""},
        {{"!accept", "^C"}, nullptr, 0, 1, 0, "", "A filename must be entered."},
        {{"!accept"}, "standard.lst", 0, 1, 1, "STANDARD.LST", ""},
        {{"edit1=Standard", "!accept", "^C"}, nullptr, 1, 0, 0, "", reserved},
        {{"edit1=office.lst", "!accept", "[px_yes_nod]", "!button2", "^C"}, nullptr, 1, 0, 0, "", ""},
        {{"edit1=office", "!accept", "!button1"}, nullptr, 1, 0, 1, "OFFICE.LST", ""},
        {{"edit1=fresh", "!accept", "^C"}, nullptr, 0, 0, 0, "", "\"fresh\" does not exist."},
        {{"edit1=fresh", "!accept"}, nullptr, 1, 0, 1, "FRESH.LST", ""},
        {{"edit1=..\\office", "!accept", "^C"}, nullptr, 0, 1, 0, "", "\"..\\office\" is not a file name of this folder."},
        {{"edit1=c:office", "!accept", "^C"}, nullptr, 1, 1, 0, "", "\"c:office\" is not a file name of this folder."},
        {{"edit1=sub/office", "!accept", "^C"}, nullptr, 1, 1, 0, "", "\"sub/office\" is not a file name of this folder."},
        {{"edit1= ", "!accept", "^C"}, nullptr, 0, 1, 0, "", "A filename must be entered."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        actions(c.lines);
        std::string out;
        EXPECT_EQ(get_restricted_file("Save As", folder, "LST", c.def, c.saving, c.standard_ok, out), c.result)
            << c.lines[0];
        if (c.result) {
            // The typed name comes back in upper case with the extension added when it is missing:
            // "fresh" gives FRESH.LST. The folder part stays as it was passed.
            EXPECT_EQ(out, folder + "\\" + c.file);
        }
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.lines[0];
        }
        else EXPECT_TRUE(alerts().empty()) << c.lines[0] << " " << (alerts().empty() ? "" : alerts()[0]);
    }
    EXPECT_FALSE(stdfs::exists(root / "Lists" / "fresh.lst")) << "the trial file is removed";
    // The rows show names without their extension, sorted without regard to case, and notes.txt
    // does not appear.
    EXPECT_THAT(last().tile("list1")->list, ElementsAre("Office", "standard"));
    EXPECT_EQ(last().tile("text1")->value, "*.LST");
}

TEST_F(Files, RestrictedChooserRefusesAFileThatCannotBeMade) {
    actions({"edit1=fresh", "!accept", "^C"});
    std::string out;
    // The folder does not exist, so the trial file cannot be created. The name itself is in order,
    // yet the dialog stays open and the script has to cancel it.
    EXPECT_EQ(get_restricted_file("Save As", folder + "\\MISSING", "LST", nullptr, 1, 0, out), 0);
    // The local string hides the fixture's method of the same name, hence the explicit object.
    EXPECT_THAT(this->out(), HasSubstr("FRESH.LST"));
}

TEST_F(Files, NewNames) {
    nlist_ptr used;
    nlist_add(slot_of(used), "walls", NLIST_LAST);
    nlist_ptr reserved;
    nlist_add(slot_of(reserved), "standard", NLIST_LAST);
    struct Case {
        const char* typed;
        // Symbol mode follows the rules for symbol names: "a-b" passes and "a.b" does not.
        // Otherwise only letters, digits and underscores are allowed, plus blanks with the last
        // flag. Unless the case is kept, the name is turned to lower case before it is compared,
        // so "WALLS" collides with "walls".
        int symbol_mode, keep_case, spaces_ok;
        int result;
        const char* out;
        const char* alert;
    };
    const Case cases[] = {
        {"Doors", 0, 0, 0, 1, "doors", ""},
        {"Doors", 0, 1, 0, 1, "Doors", ""},
        {"WALLS", 0, 0, 0, 0, "", "The name \"walls\" is already in use."},
        {"Standard", 0, 0, 0, 0, "", "The name \"standard\" cannot be used."},
        {"two words", 0, 0, 0, 0, "", "The name can contain only alphabetic characters,\ndigits, and underscores (_)."},
        {"two words", 0, 0, 1, 1, "two words", ""},
        {"a-b", 0, 0, 1, 0, "", "The name can contain only alphabetic characters,\ndigits, spaces, and underscores (_)."},
        {"a-b", 1, 1, 0, 1, "a-b", ""},
        {"a.b", 1, 1, 0, 0, "", "The name entered is not a valid symbol name."},
        {"abcdefghijk", 0, 0, 0, 0, "", "The name entered cannot be longer than 10 characters."},
        {"  ", 0, 0, 0, 0, "", "No name has been specified."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        std::vector<std::string> lines = {std::string("edit1=") + c.typed, "!accept"};
        // An accepted name closes the dialog by itself; a refused one leaves it open, so only
        // those rows get the cancel.
        if (!c.result) lines.push_back("^C");
        actions(lines);
        std::string out;
        int check = 0;
        // The 10 is the greatest length allowed, and "abcdefghijk" with its 11 characters is just
        // over it. The reserved names are a list of their own with a different message from the
        // names in use.
        EXPECT_EQ(get_new_name("Name", used.get(), 10, c.symbol_mode, 0, c.keep_case, c.spaces_ok, reserved.get(), out,
                               &check),
                  c.result)
            << c.typed;
        EXPECT_EQ(out, c.out) << c.typed;
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.typed;
        }
        else EXPECT_TRUE(alerts().empty()) << c.typed;
    }
}

TEST_F(Files, InfoList) {
    nlist_ptr owned;
    nlist_add(slot_of(owned), "one", NLIST_LAST);
    nlist* l = owned.get();
    actions({"[info_list]", "!accept"});
    EXPECT_EQ(info_list(l, "About", "Lines"), 1);
    EXPECT_THAT(last().tile("list1")->list, ElementsAre("one"));
    // The list is only for reading, so no row is selected when it opens.
    EXPECT_EQ(last().tile("list1")->value, "");
    EXPECT_EQ(last().tile("text1")->value, "Lines");
    // With the dialog file gone the next call returns 0, so the definition is needed again for
    // each call and is not kept from the first one. This has to come last in the test, since
    // nothing puts the file back.
    stdfs::remove(install / "DclsWin" / "generic.dcl");
    EXPECT_EQ(info_list(l, "About", "Lines"), 0);
}

}  // namespace
