// The object properties dialog on scripted actions: each layer mode shown with where its values
// come from, the marks, mode changes, the pickers writing into the component list, and Cancel
// keeping the edits.
#include "app/objprops.h"
#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "drawing/picker.h"
#include "drawing/props.h"
#include "host/db/db_drawing.h"
#include "support/drawing_builder.h"
#include "views/mat_load.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace core_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Gives each test a fresh list of seven components covering the four layer modes, with the dialog
// files, layer listing, linetype file and material tables that the dialog and its pickers read. A
// test runs the dialog through edit(), then reads its closing state through tile(), enabled() and
// image_color(), and the stored values through component().
struct ObjProps : DlgSession {
    nlist_ptr list;

    void SetUp() override {
        DlgSession::SetUp();
        for (const char* f : {"props.dcl", "generic.dcl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
        stdfs::create_directories(install / "Autolayr");
        // The groups stand in the file as Walls, Doors, Glazing, which is not name order, so a row
        // number in the group picker tells sorted names from file order.
        write_file(install / "Autolayr" / "standard.lst",
                   "DIV:Architectural\nGRP:Walls\n!WALLS!1!CONTINUOUS!NONE\nGRP:Doors\n!DOORS!2!CONTINUOUS!NONE\n"
                   "GRP:Glazing\n!GLAZ!4!CONTINUOUS!NONE\n");
        // The host's linetype file, for the linetype picker.
        stdfs::create_directories(root / "Acad");
        write_file(root / "Acad" / "acad.lin", "*HIDDEN,Hidden __ __ __\nA,.25,-.125\n*CONTINUOUS,Solid\nA,0\n");
        host::set_drawing_path((root / "Acad" / "plan.dxf").string());
        char found[512];
        // The drawing sits beside acad.lin. Checking here that the host finds the file stops the
        // setup early, before the linetype picker cases fail for a less obvious reason.
        ASSERT_EQ(ads_findfile("acad.lin", found), RTNORM);

        planx::test::add_layer("A-FRAME", 3, 0, "HIDDEN");
        planx::test::add_layer("A-GLAZ", 5, 0, "CONTINUOUS");
        settings().materials = 1;
        mat_list = {"BRICK", "GLASS", "OAK"};
        // The layer is spelled "a-frame" here but A-FRAME in the drawing. Row 1 still has to show
        // OAK, so layer names must match without regard to case.
        layer_mat_list = {{.layer = "a-frame", .material = "OAK"}, {.layer = "A-GLAZ", .material = "NONE"}};

        const ads_real none[3] = {0, 0, 0};
        // X at 999.999 marks a component that cannot use autolayer, and Z at 777.777 marks binding
        // to the style instead of the insert. Only Stop carries these marks at the start.
        const ads_real no_al[3] = {999.999, 0, 777.777};
        // The names go in already sorted, so the trailing numbers are also the rows that "list1="
        // actions select. A new name in the middle would shift the later rows and make cases pick
        // another component. A-PANEL and NOPE are not among the layers added above.
        add("Door", 0, "Doors", "", 256, "BYLAYER", "", 6030, none);               // 0
        add("Frame", 1, "Doors", "A-FRAME", 256, "BYLAYER", "", 6031, none);       // 1
        add("Glass", 2, "Glazing", "A-GLAZ", 256, "BYLAYER", "GLASS", 6032, none);  // 2
        add("Panel", 2, "Doors", "A-PANEL", 1, "HIDDEN", "OAK", 6033, none);       // 3
        add("Sill", 1, "Doors", "NOPE", 256, "BYLAYER", "", 6034, none);           // 4
        add("Stop", 0, "Doors", "", 256, "BYLAYER", "", 6035, no_al);              // 5
        add("Trim", 3, "Doors", "A-FRAME", 256, "BYLAYER", "", 6036, none);        // 6
        clear_output();
    }
    void TearDown() override {
        mat_list.clear();
        layer_mat_list.clear();
        DlgSession::TearDown();
    }
    void add(const char* name, int mode, const char* group, const char* layer, int color, const char* ltype,
             const char* material, double id, const ads_real* marks) {
        nlist_insert(slot_of(list), props_node_new(name, mode, group, layer, color, ltype, material, id, marks), NLIST_STR1_UP);
    }
    nlist* component(const char* name) { return nlist_find_str(list.get(), name, 1); }
    // Queues the script and runs the dialog on it, returning 1 after OK and 0 after Cancel. In a
    // script "[name]" names the dialog that should be up, "!key" presses a tile, "key=value" sets
    // one and "^C" cancels. The dialog edits the fixture's list itself, so changes carry over to
    // the next call in the same test.
    int edit(std::vector<std::string> lines) {
        actions(std::move(lines));
        return object_props("Door style STANDARD", list.get());
    }
    // Reads the dialog that closed last. A script that opens a picker must therefore return to
    // object_props before its end, or the key is looked up in the wrong dialog, and a key that
    // dialog lacks would be dereferenced as null.
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static bool enabled(const char* key) { return host::dcl::dcl_tile_enabled(last(), *last().tile(key)); }
    static int image_color() {
        // Each showing appends its drawing: the last fill is the colour shown.
        const auto& ops = last().tile("image1")->image;
        for (auto op = ops.rbegin(); op != ops.rend(); ++op)
            if (op->kind == host::dcl::ImageOp::Fill) return op->color;
        // No fill was drawn. The number matches no colour expected by the cases, so a missing
        // drawing fails the comparison.
        return -999;
    }
};

TEST_F(ObjProps, OpensOnTheFirstComponent) {
    EXPECT_EQ(edit({"[object_props]", "^C"}), 0);
    EXPECT_EQ(tile("text1"), "Door style STANDARD");
    EXPECT_THAT(last().tile("list1")->list, ElementsAre("Door", "Frame", "Glass", "Panel", "Sill", "Stop", "Trim"));
    EXPECT_EQ(tile("list1"), "0");
    EXPECT_EQ(tile("rrow1"), "rb1");
    EXPECT_EQ(props_dcl_id, -1) << "reset when the dialog ends";
}

TEST_F(ObjProps, EachModeShowsWhereItsValuesComeFrom) {
    struct Case {
        const char* row;
        const char *radio, *group, *layer, *color, *ltype, *material;
        int image;
        bool b2, b3, b4;  // button4 stands for buttons 4 to 6
    };
    // Frame, row 1, stores colour 256 and BYLAYER, so its values come from A-FRAME: colour 3,
    // HIDDEN, and OAK from the layer materials. Glass, row 2, has a material of its own and shows
    // it without the suffix. Trim, row 6, stores A-FRAME too, but mode 3 shows "*" instead. Row 5
    // is left out because its marks would change its mode.
    const Case cases[] = {
        {"0", "rb1", "Doors", "", "", "", "", -15, true, false, false},
        {"1", "rb2", "Doors", "A-FRAME", "3-GREEN  (BYLAYER)", "HIDDEN  (BYLAYER)", "OAK  (BYLAYER)", 3, false, true,
         false},
        {"2", "rb3", "Glazing", "A-GLAZ", "5-BLUE  (BYLAYER)", "CONTINUOUS  (BYLAYER)", "GLASS", 5, false, true, true},
        {"3", "rb3", "Doors", "A-PANEL", "1-RED", "HIDDEN", "OAK", 1, false, true, true},
        // A missing layer: white and CONTINUOUS, and no material of its own.
        {"4", "rb2", "Doors", "NOPE", "7-WHITE  (BYLAYER)", "CONTINUOUS  (BYLAYER)", "NONE  (BYLAYER)", 7, false, true,
         false},
        {"6", "rb4", "Doors", "*", "*", "*", "*", -15, false, false, false},
    };
    for (const auto& c : cases) {
        edit({"list1=" + std::string(c.row), "^C"});
        EXPECT_EQ(tile("rrow1"), c.radio) << c.row;
        EXPECT_EQ(tile("text2"), c.group) << c.row;
        EXPECT_EQ(tile("text3"), c.layer) << c.row;
        EXPECT_EQ(tile("text4"), c.color) << c.row;
        EXPECT_EQ(tile("text5"), c.ltype) << c.row;
        EXPECT_EQ(tile("text6"), c.material) << c.row;
        EXPECT_EQ(image_color(), c.image) << c.row;
        EXPECT_EQ(enabled("text2"), c.b2) << c.row;
        EXPECT_EQ(enabled("button2"), c.b2) << c.row;
        EXPECT_EQ(enabled("button3"), c.b3) << c.row;
        for (const char* b : {"button4", "button5", "button6"}) EXPECT_EQ(enabled(b), c.b4) << c.row << " " << b;
        EXPECT_EQ(tile("error"), "Autolayer = YES / Binding = INSERT") << c.row;
    }
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ObjProps, MaterialsOffHideEveryShownMaterial) {
    settings().materials = 0;
    for (const char* row : {"1", "2", "4"}) {
        edit({"list1=" + std::string(row), "^C"});
        EXPECT_EQ(tile("text6"), "** RDX-90 Materials Disabled **") << row;
    }
    // Pressing the button raises the alert and opens no picker, so the script goes straight back
    // to object_props. The stored GLASS survives, because only the display is replaced.
    edit({"list1=2", "!button6", "[object_props]", "^C"});
    EXPECT_TRUE(enabled("button6")) << "mode 2 keeps the button";
    EXPECT_THAT(alerts(), ElementsAre("RDX-90 Materials are disabled.\nUse the PLANX Variables function to enable them."));
    EXPECT_STREQ(component("Glass")->STR5, "GLASS");
}

TEST_F(ObjProps, MarksAreReadWithTheRealTolerance) {
    struct Case {
        double x, z;
        const char* status;
        int mode_after;  // the component starts in mode 0
    };
    // X decides the autolayer half of the status and Z the binding half, each on its own. An
    // offset of 1e-9 still counts as the mark, while 999.99, which is 0.009 away, does not. A
    // marked X also moves the component from mode 0 to mode 3.
    const Case cases[] = {
        {999.999, 0, "Autolayer = NO / Binding = INSERT", 3},
        {999.999 + 1e-9, 777.777 - 1e-9, "Autolayer = NO / Binding = STYLE", 3},
        {999.99, 777.77, "Autolayer = YES / Binding = INSERT", 0},
        {0, 777.777, "Autolayer = YES / Binding = STYLE", 0},
    };
    for (const auto& c : cases) {
        nlist* door = component("Door");
        // Showing a marked component stores mode 3 even though the dialog is cancelled, so the
        // mode must go back to 0 before each case.
        door->INT1 = 0;
        door->POINT[X] = c.x;
        door->POINT[Z] = c.z;
        edit({"^C"});
        EXPECT_EQ(tile("error"), c.status) << c.x << " " << c.z;
        EXPECT_EQ(door->INT1, c.mode_after) << "stored as shown";
        EXPECT_EQ(tile("rrow1"), c.mode_after == 3 ? "rb4" : "rb1");
    }
}

TEST_F(ObjProps, AutolayerRefusedForAMarkedComponent) {
    // Rb2 first puts the component in mode 1. The refused rb1 must then fall back to that mode,
    // not to the 0 the component was built with or the 3 its mark gives it on showing.
    edit({"list1=5", "!rb2", "!rb1", "^C"});
    EXPECT_THAT(alerts(), ElementsAre("Autolayer cannot be used for this component."));
    EXPECT_EQ(component("Stop")->INT1, 1) << "the mode in force stays";
    EXPECT_EQ(tile("rrow1"), "rb2") << "the row is put back";
}

TEST_F(ObjProps, RadioRowSetsTheMode) {
    struct Case {
        const char* press;
        int mode;
        const char* layer_text;
    };
    for (Case c : {Case{"!rb3", 2, "A-FRAME"}, Case{"!rb4", 3, "*"}, Case{"!rb1", 0, ""}, Case{"!rb2", 1, "A-FRAME"}}) {
        // Cancel does not undo a mode change, so Trim is put back to 3 for each press. Its layer
        // stays stored while mode 3 shows "*", which is why rb2 and rb3 bring A-FRAME back.
        component("Trim")->INT1 = 3;
        edit({"list1=6", c.press, "^C"});
        EXPECT_EQ(component("Trim")->INT1, c.mode) << c.press;
        EXPECT_EQ(tile("text3"), c.layer_text) << c.press;
    }
}

TEST_F(ObjProps, CancelKeepsTheEditsAndOkSaysSo) {
    // The return value only tells how the dialog ended. Here it is 0, yet Frame has already moved
    // from mode 1 to mode 2, so a caller wanting a real cancel has to keep its own copy of the
    // list.
    EXPECT_EQ(edit({"list1=1", "!rb3", "^C"}), 0);
    EXPECT_EQ(component("Frame")->INT1, 2);
    EXPECT_EQ(edit({"list1=6", "!rb2", "!accept"}), 1);
    EXPECT_EQ(component("Trim")->INT1, 1);
    EXPECT_EQ(last().status, 1);
}

TEST_F(ObjProps, PickersChangeTheComponent) {
    struct Case {
        const char* row;
        std::vector<std::string> lines;
        const char* tile;
        const char* shown;
    };
    // The cases run in order on one list, and the row 3 cases build on each other. Panel's colour
    // goes from 1 to 2 to BYLAYER, which shows 7-WHITE because A-PANEL is not a layer of the
    // drawing. Typed layer names come back in capitals and the group in the listing's spelling,
    // while the material stays as typed. NEW does not exist yet, so a yes/no question comes first.
    const Case cases[] = {
        {"0", {"!button2", "[get_generic]", "edit1=glazing", "!accept"}, "text2", "Glazing"},
        {"1", {"!button3", "[get_layer]", "edit1=a-glaz", "!accept"}, "text3", "A-GLAZ"},
        {"4", {"!button3", "[get_layer]", "edit1=new", "!accept", "[px_yes_nod]", "!button1"}, "text3", "NEW"},
        {"3", {"!button4", "2"}, "text4", "2-YELLOW"},
        {"3", {"!button4", "BYLAYER"}, "text4", "7-WHITE  (BYLAYER)"},
        {"3", {"!button5", "[get_ltype]", "!button1", "!accept"}, "text5", "CONTINUOUS  (BYLAYER)"},
        {"2", {"!button5", "[get_ltype]", "edit1=HIDDEN", "!accept"}, "text5", "HIDDEN"},
        {"3", {"!button6", "[get_mat]", "edit1=brick", "!accept"}, "text6", "brick"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"list1=" + std::string(c.row)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back("[object_props]");
        lines.push_back("!accept");
        EXPECT_EQ(edit(lines), 1) << c.lines[0];
        EXPECT_EQ(tile(c.tile), c.shown) << c.lines[0];
    }
    // These check what is stored, which differs from what is shown: a BYLAYER colour is kept as
    // 256 and a BYLAYER linetype as that word, without the resolved value.
    EXPECT_STREQ(component("Door")->STR2, "Glazing");
    EXPECT_STREQ(component("Frame")->STR3, "A-GLAZ");
    EXPECT_STREQ(component("Sill")->STR3, "NEW");
    EXPECT_EQ(component("Panel")->INT2, 256);
    EXPECT_STREQ(component("Panel")->STR4, "BYLAYER");
    EXPECT_STREQ(component("Panel")->STR5, "brick");
    EXPECT_STREQ(component("Glass")->STR4, "HIDDEN");
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(ObjProps, CancelledPickersLeaveTheComponent) {
    // The comparison needs a separate copy, since the dialog writes into the list it is given.
    nlist_ptr before(nlist_copy(list.get()));
    const std::vector<std::vector<std::string>> cases = {
        {"list1=0", "!button2", "[get_generic]", "edit1=walls", "^C"},
        {"list1=1", "!button3", "[get_layer]", "edit1=a-glaz", "^C"},
        {"list1=3", "!button4", "^C"},
        {"list1=3", "!button5", "[get_ltype]", "edit1=hidden", "^C"},
        {"list1=3", "!button6", "[get_mat]", "edit1=brick", "^C"},
    };
    for (auto lines : cases) {
        // The dialog itself ends with OK, so an unchanged component shows that the cancelled
        // picker wrote nothing, not that the edits were dropped.
        lines.push_back("[object_props]");
        lines.push_back("!accept");
        EXPECT_EQ(edit(lines), 1) << lines[1];
    }
    for (nlist *a = list.get(), *b = before.get(); a && b; a = a->NEXT, b = b->NEXT) {
        EXPECT_STREQ(a->STR2, b->STR2) << a->STR1;
        EXPECT_STREQ(a->STR3, b->STR3) << a->STR1;
        EXPECT_STREQ(a->STR4, b->STR4) << a->STR1;
        EXPECT_STREQ(a->STR5, b->STR5) << a->STR1;
        EXPECT_EQ(a->INT2, b->INT2) << a->STR1;
        EXPECT_EQ(a->INT1, b->INT1) << a->STR1;
    }
}

TEST_F(ObjProps, GroupPickerOffersTheListingsGroups) {
    // The group names come in name order: Doors, Glazing, Walls.
    edit({"!button2", "[get_generic]", "list1=2", "!accept", "[object_props]", "^C"});
    EXPECT_STREQ(component("Door")->STR2, "Walls");
    stdfs::remove(install / "Autolayr" / "standard.lst");
    // The press raises the alert and leaves the dialog usable, so the script can still end it with
    // OK and get 1.
    EXPECT_EQ(edit({"!button2", "[object_props]", "!accept"}), 1) << "no listing: no picker";
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], ::testing::HasSubstr("Could not find layer listing"));
}

TEST_F(ObjProps, NoListOrNoDialogFile) {
    nlist* empty = nullptr;
    EXPECT_EQ(object_props("x", empty), 0);
    EXPECT_THAT(alerts(), ElementsAre("P-ERROR: No Properties list found!"));
    stdfs::remove(install / "DclsWin" / "props.dcl");
    // With the dialog file gone the dialog never opens and the queued rb3 press has no effect. The
    // result is 0, as for a missing list, and the alert count includes the one from the first
    // call.
    EXPECT_EQ(edit({"!rb3", "!accept"}), 0);
    EXPECT_EQ(component("Door")->INT1, 0) << "untouched";
    EXPECT_EQ(alerts().size(), 2u);
    EXPECT_EQ(props_dcl_id, -1);
}

// The id left behind is the material picker's "load it yourself": a picker called after the
// dialog with it opens its own props.dcl.
TEST_F(ObjProps, AfterTheDialogThePickersLoadTheirOwnFile) {
    edit({"[object_props]", "^C"});
    actions({"[get_mat]", "edit1=oak", "!accept"});
    std::string chosen;
    // The id passed is -1 by now. The typed "oak" is accepted against OAK in the list and handed
    // back as typed.
    EXPECT_EQ(get_mat(mat_list, chosen, "BRICK", 1, props_dcl_id, nullptr), 1);
    EXPECT_EQ(chosen, "oak");
}

TEST_F(ObjProps, HelpOnAPlainPress) {
    write_file(install / "planxwin.hlp", "help");
    // Help does not end the dialog, so the script still needs its own Cancel.
    edit({"!help", "^C"});
    ASSERT_EQ(host::screen().help_calls.size(), 1u);
    EXPECT_EQ(host::screen().help_calls[0].topic, "OBJECTPROPERTIES");
}

}  // namespace
