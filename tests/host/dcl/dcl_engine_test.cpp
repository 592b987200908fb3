// The dialog calls outside the modal run: loading, opening, values, modes, lists, attributes, sizes.
#include "dcl_test_support.h"

#include "host/session/host_state.h"

using namespace dcltest;
using namespace planx::host::dcl;

TEST(DialogLoad, AFileThatDoesNotParseIsRefusedWithFileLineAndReason) {
    planx::host::reset_host();
    dcl_clear_log();
    // A value no failed load should leave behind, so the check for -1 proves that the call wrote
    // to it.
    int id = 123;
    EXPECT_EQ(ads_load_dialog(data("broken.dcl").c_str(), &id), RTERROR);
    EXPECT_EQ(id, -1);
    std::string err = dcl_last_load_error();
    EXPECT_NE(err.find("broken.dcl\", line 6: expected ';' after the value of \"key\""), std::string::npos) << err;
    ASSERT_FALSE(dcl_log_lines().empty());
    EXPECT_NE(dcl_log_lines().back().find("line 6"), std::string::npos);
}

TEST(DialogLoad, AMissingFileAndAnExtensionlessName) {
    planx::host::reset_host();
    int id = 0;
    EXPECT_EQ(ads_load_dialog(data("nothing.dcl").c_str(), &id), RTERROR);
    EXPECT_EQ(ads_load_dialog(data("test").c_str(), &id), RTNORM);  // ".dcl" is implied
    EXPECT_GT(id, 0);
    EXPECT_EQ(ads_unload_dialog(id), RTNORM);
    // The first unload ended the id's life, so a second one with the same number is an error.
    EXPECT_EQ(ads_unload_dialog(id), RTERROR);
    planx::host::reset_host();
}

TEST(DialogLoad, ThePathHookResolvesTheNames) {
    planx::host::reset_host();
    std::vector<std::string> asked;
    // Records each name the loader asks for and maps one of them to the real test file; other
    // names pass through unchanged. The lambda holds a reference to asked, so the hook must be
    // removed before this function returns.
    dcl_set_path_hook([&](const std::string& n) {
        asked.push_back(n);
        return n == "C:\\PX\\TEST.DCL" ? data("test.dcl") : n;
    });
    int id = 0;
    EXPECT_EQ(ads_load_dialog("C:\\PX\\TEST.DCL", &id), RTNORM);
    EXPECT_EQ(asked.front(), "C:\\PX\\TEST.DCL");
    // Emptied so that front() below is the first name asked for by the second load.
    asked.clear();
    // No such file exists, so the load fails. What counts is the name handed to the hook, which
    // already carries the added extension.
    EXPECT_EQ(ads_load_dialog("C:\\PX.D\\TEST", &id), RTERROR);
    dcl_set_path_hook(nullptr);
    EXPECT_EQ(asked.front(), "C:\\PX.D\\TEST.dcl");  // the dot of a directory is no extension
    planx::host::reset_host();
}

TEST_F(DialogTest, AnUnknownDialogFailsToOpen) {
    // Starts as a non-null handle, so the comparison with BAD_DIALOG shows that a failed open
    // overwrites it.
    ads_hdlg h = reinterpret_cast<ads_hdlg>(1);
    EXPECT_EQ(ads_new_dialog("no_such", id, NULLCB, &h), RTERROR);
    EXPECT_EQ(h, BAD_DIALOG);
    EXPECT_TRUE(logged("no dialog \"no_such\""));
    EXPECT_EQ(ads_new_dialog("main_dlg", id + 50, NULLCB, &h), RTERROR);
    EXPECT_EQ(ads_new_dialog("parts", id, NULLCB, &h), RTERROR);  // a prototype is no dialog
}

// A radio cluster's value is the key of its pressed button, so rrow1 reads "rb2" while rb2 itself
// reads "1". Labelled tiles and the dialog box give their label. A list box starts with no
// selection, whereas the popup list starts at row 0.
TEST_F(DialogTest, InitialValuesByKind) {
    ads_hdlg h = open("main_dlg");
    const std::pair<const char*, const char*> cases[] = {
        {"dbox", "Test dialog"}, {"edit1", "abc"}, {"tog1", "1"},   {"rrow1", "rb2"}, {"rb1", "0"},
        {"rb2", "1"},            {"list1", ""},    {"pop1", "0"},   {"slider1", "50"}, {"text1", "Info"},
        {"accept", "OK"},        {"cancel", "Cancel"}, {"partb", "Part"}};
    for (auto [key, want] : cases) EXPECT_EQ(tile(h, key), want) << key;
    EXPECT_EQ(dcl_dialog(h)->focus, "edit1");
}

// The cases run in order on one open dialog. Where the key read differs from the key set, the pair
// checks the link between a cluster and its buttons: setting rrow1 to "rb3" releases rb2, and
// setting rb1 to "1" makes the cluster read "rb1". An empty value clears the cluster.
TEST_F(DialogTest, SetTileThenGetTileByKind) {
    ads_hdlg h = open("main_dlg");
    struct Case {
        const char* key;
        const char* set;
        const char* read_key;
        const char* want;
    } cases[] = {
        {"edit1", "0123456789abc", "edit1", "0123456789"},  // cut to edit_limit
        {"tog1", "0", "tog1", "0"},
        {"rrow1", "rb3", "rb3", "1"},
        {"rrow1", "rb3", "rb2", "0"},
        {"rb1", "1", "rrow1", "rb1"},
        {"list1", "1 2", "list1", "1 2"},
        {"pop1", "2", "pop1", "2"},
        {"slider1", "7", "slider1", "7"},
        {"text1", "New text", "text1", "New text"},
        {"dbox", "New title", "dbox", "New title"},
        {"rrow1", "", "rrow1", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ads_set_tile(h, c.key, c.set), RTNORM) << c.key;
        EXPECT_EQ(tile(h, c.read_key), c.want) << c.key << "=" << c.set;
    }
    // A cluster accepts only the key of a button it holds, or an empty value.
    EXPECT_EQ(ads_set_tile(h, "rrow1", "rb9"), RTERROR);
}

// A list box's selection is kept whole however long its text; other values stop at the limit.
TEST_F(DialogTest, AListBoxKeepsALongSelectionWhole) {
    ads_hdlg h = open("main_dlg");
    std::string rows;
    // The numbers 0 to 399 take 1090 digits and 399 spaces, 1489 characters in all.
    for (int i = 0; i < 400; ++i) rows += (i ? " " : "") + std::to_string(i);
    // Guards the premise of the test: if the limit grew past the length of this text, the list
    // case would prove nothing.
    ASSERT_GT(rows.size(), 4u * TILE_STR_LIMIT);
    std::string title(TILE_STR_LIMIT + 40, 't');
    const std::pair<const char*, std::size_t> cases[] = {{"list1", rows.size()}, {"dbox", TILE_STR_LIMIT}};
    for (auto [key, kept] : cases) {
        const std::string& set = std::string(key) == "list1" ? rows : title;
        ASSERT_EQ(ads_set_tile(h, key, set.c_str()), RTNORM) << key;
        // Sized for the whole text and its terminator, so any shortening comes from the stored
        // value and not from the buffer.
        std::vector<char> buf(set.size() + 1, '\0');
        ASSERT_EQ(ads_get_tile(h, key, buf.data(), static_cast<int>(buf.size())), RTNORM) << key;
        EXPECT_EQ(std::string(buf.data()), set.substr(0, kept)) << key;
    }
}

TEST_F(DialogTest, AKeyTheDialogDoesNotHaveFailsAndIsLogged) {
    ads_hdlg h = open("main_dlg");
    char buf[10];
    short cx, cy;
    EXPECT_EQ(ads_set_tile(h, "nokey", "1"), RTERROR);
    EXPECT_EQ(ads_get_tile(h, "nokey", buf, sizeof buf), RTERROR);
    EXPECT_EQ(ads_action_tile(h, "nokey", record_cb), RTERROR);
    EXPECT_EQ(ads_mode_tile(h, "nokey", MODE_DISABLE), RTERROR);
    EXPECT_EQ(ads_start_list(h, "nokey", LIST_NEW, 0), RTERROR);
    EXPECT_EQ(ads_dimensions_tile(h, "nokey", &cx, &cy), RTERROR);
    EXPECT_EQ(ads_start_image(h, "nokey"), RTERROR);
    EXPECT_EQ(ads_client_data_tile(h, "nokey", nullptr), RTERROR);
    EXPECT_EQ(ads_get_attr(h, "nokey", "label", buf, sizeof buf), RTERROR);
    // Nine refused calls give nine lines, so each call logs exactly once and opening the dialog
    // logs nothing.
    EXPECT_EQ(dcl_log_lines().size(), 9u);
    EXPECT_TRUE(logged("** ads_set_tile: the dialog \"main_dlg\" has no tile \"nokey\""));
}

TEST_F(DialogTest, GetTileCutsToTheCallersBuffer) {
    ads_hdlg h = open("main_dlg");
    // Filled with x so that a missing terminator would show. Three bytes hold two characters of
    // "Test dialog" and the final null.
    char buf[3] = {'x', 'x', 'x'};
    EXPECT_EQ(ads_get_tile(h, "dbox", buf, sizeof buf), RTNORM);
    EXPECT_STREQ(buf, "Te");
    EXPECT_EQ(ads_get_tile(h, "dbox", buf, 0), RTERROR);
    EXPECT_EQ(ads_get_tile(h, "dbox", nullptr, 5), RTERROR);
}

TEST_F(DialogTest, AttributesAsWrittenInTheFile) {
    ads_hdlg h = open("main_dlg");
    char buf[64];
    EXPECT_EQ(ads_get_attr(h, "edit1", "edit_width", buf, sizeof buf), RTNORM);
    EXPECT_STREQ(buf, "20");
    EXPECT_EQ(ads_get_attr(h, "accept", "label", buf, sizeof buf), RTNORM);
    EXPECT_STREQ(buf, "OK");  // from the base prototype
    EXPECT_EQ(ads_get_attr(h, "accept", "is_default", buf, sizeof buf), RTNORM);
    EXPECT_STREQ(buf, "true");
    // An attribute that was not given is an error, not an empty string.
    EXPECT_EQ(ads_get_attr(h, "edit1", "mnemonic", buf, sizeof buf), RTERROR);
    // The address of a local buffer stands in for a tile handle; it belongs to no tile and must be
    // refused.
    EXPECT_EQ(ads_get_attr_string(reinterpret_cast<ads_htile>(&buf), "key", buf, sizeof buf), RTERROR);
}

TEST_F(DialogTest, ModesAreKept) {
    ads_hdlg h = open("main_dlg");
    // The pointer is fetched once and read after each call, so mode changes must act on this same
    // dialog object.
    Dialog* d = dcl_dialog(h);
    EXPECT_EQ(ads_mode_tile(h, "tog1", MODE_DISABLE), RTNORM);
    EXPECT_FALSE(d->tile("tog1")->enabled);
    EXPECT_EQ(ads_mode_tile(h, "tog1", MODE_ENABLE), RTNORM);
    EXPECT_TRUE(d->tile("tog1")->enabled);
    EXPECT_EQ(ads_mode_tile(h, "pop1", MODE_SETFOCUS), RTNORM);
    EXPECT_EQ(d->focus, "pop1");
    // Selecting the text moves the focus as well, here back from pop1.
    EXPECT_EQ(ads_mode_tile(h, "edit1", MODE_SETSEL), RTNORM);
    EXPECT_EQ(d->focus, "edit1");
    EXPECT_TRUE(d->tile("edit1")->text_selected);
    EXPECT_EQ(ads_mode_tile(h, "image1", MODE_FLIP), RTNORM);
    EXPECT_TRUE(d->tile("image1")->flipped);
    EXPECT_EQ(ads_mode_tile(h, "image1", 9), RTERROR);
    // A disabled cluster disables what it holds.
    EXPECT_EQ(ads_mode_tile(h, "buttons", MODE_DISABLE), RTNORM);
    // Asks for the effective state, which takes the enclosing clusters into account, so the dialog
    // is passed along with the tile.
    EXPECT_FALSE(dcl_tile_enabled(*d, *d->tile("nested")));
    EXPECT_FALSE(dcl_tile_enabled(*d, *d->tile("off")));  // is_enabled = false in the file
}

TEST_F(DialogTest, ListsNewAppendAndChange) {
    ads_hdlg h = open("main_dlg");
    Tile* t = dcl_dialog(h)->tile("list1");
    // Selects a row first, so that the empty value read further down is known to come from
    // starting a new list.
    ads_set_tile(h, "list1", "1");
    EXPECT_EQ(ads_start_list(h, "list1", LIST_NEW, 0), RTNORM);
    EXPECT_EQ(ads_add_list("one"), RTNORM);
    EXPECT_EQ(ads_add_list("two"), RTNORM);
    EXPECT_EQ(ads_end_list(), RTNORM);
    EXPECT_EQ(t->list, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(tile(h, "list1"), "");  // a new list has no selection
    EXPECT_EQ(ads_start_list(h, "list1", LIST_APPEND, 0), RTNORM);
    EXPECT_EQ(ads_add_list("three"), RTNORM);
    EXPECT_EQ(ads_end_list(), RTNORM);
    // Overwrites from row 1 on, one row for each add. With three rows there is room for "TWO" and
    // "THREE"; the next add has no row left and is refused without lengthening the list.
    EXPECT_EQ(ads_start_list(h, "list1", LIST_CHANGE, 1), RTNORM);
    EXPECT_EQ(ads_add_list("TWO"), RTNORM);
    EXPECT_EQ(ads_add_list("THREE"), RTNORM);
    EXPECT_EQ(ads_add_list("beyond"), RTERROR);
    EXPECT_EQ(ads_end_list(), RTNORM);
    EXPECT_EQ(t->list, (std::vector<std::string>{"one", "TWO", "THREE"}));
    // Rows are numbered from 0, so with three rows index 3 is already outside.
    EXPECT_EQ(ads_start_list(h, "list1", LIST_CHANGE, 3), RTERROR);
    EXPECT_EQ(ads_start_list(h, "text1", LIST_NEW, 0), RTERROR);
    EXPECT_EQ(ads_start_list(h, "list1", 7, 0), RTERROR);
    // Adding and ending name no tile but act on the list last started. The refused starts above
    // opened none, so both must fail.
    EXPECT_EQ(ads_add_list("no list"), RTERROR);
    EXPECT_EQ(ads_end_list(), RTERROR);
}

TEST_F(DialogTest, DimensionsOfImageTiles) {
    ads_hdlg h = open("main_dlg");
    short cx = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(h, "image1", &cx, &cy), RTNORM);
    EXPECT_EQ(cx, 160);
    EXPECT_EQ(cy, 80);  // from the aspect ratio
    EXPECT_EQ(ads_dimensions_tile(h, "img_btn", &cx, &cy), RTNORM);
    EXPECT_EQ(cx, 80);
    EXPECT_EQ(cy, 64);
}

TEST_F(DialogTest, AClosedDialogsHandleFails) {
    ads_hdlg h = open("main_dlg");
    // With no input to read, the run ends as if the user had cancelled, and from then on the
    // handle is no longer valid.
    EXPECT_EQ(run(h, {}), DLGCANCEL);
    EXPECT_EQ(ads_set_tile(h, "edit1", "x"), RTERROR);
    EXPECT_EQ(ads_done_dialog(h, 1), RTERROR);
    int st;
    EXPECT_EQ(ads_start_dialog(h, &st), RTERROR);
    EXPECT_TRUE(logged("no such dialog"));
}

TEST_F(DialogTest, DoneBeforeStartEndsTheRunAtOnce) {
    ads_hdlg h = open("main_dlg");
    // The status is kept until the dialog is started, which then returns 42 without entering its
    // input loop.
    EXPECT_EQ(ads_done_dialog(h, 42), RTNORM);
    EXPECT_EQ(run(h, {"!accept"}), 42);
    EXPECT_EQ(input.size(), 1u);  // nothing was read
}

TEST_F(DialogTest, TermDialogDropsDialogsNotYetStarted) {
    ads_hdlg h = open("main_dlg");
    EXPECT_EQ(ads_term_dialog(), RTNORM);
    EXPECT_EQ(dcl_dialog(h), nullptr);
}

TEST_F(DialogTest, UnloadingTheFileLeavesAnOpenedDialogUsable) {
    // The second argument names the tiles that get a callback; g_then holds what that callback
    // does for a given key.
    ads_hdlg h = open("main_dlg", {"accept"});
    g_then["accept"] = [](ads_callback_packet* p) { ads_done_dialog(p->dialog, DLGOK); };
    // Unloaded between opening and running, so the run can succeed only if the open dialog does
    // not depend on the loaded file.
    EXPECT_EQ(ads_unload_dialog(id), RTNORM);
    EXPECT_EQ(run(h, {"edit1=kept", "!accept"}), DLGOK);
    // The handle is dead once the run ends, so the final values are read from the last closed
    // dialog.
    EXPECT_EQ(dcl_last_closed()->tile("edit1")->value, "kept");
}

TEST_F(DialogTest, RefusalWhileADialogRuns) {
    // Cleared first, so that the 85 found at the end must come from the refusal inside the
    // callback.
    planx::host::set_errno(0);
    EXPECT_FALSE(dcl_refuse_while_active());
    ads_hdlg h = open("main_dlg", {"partb"});
    bool refused = false;
    // Runs while run() is still inside the dialog, the only moment in this test when the refusal
    // should apply. The lambda writes to a local, which outlives the run.
    g_then["partb"] = [&](ads_callback_packet*) { refused = dcl_refuse_while_active(); };
    run(h, {"!partb"});
    EXPECT_TRUE(refused);
    EXPECT_EQ(planx::host::get_errno(), 85);
}

TEST(DialogLoad, WithoutTheBaseDefinitionsNothingLoads) {
    planx::host::reset_host();
    dcl_set_base_file("/nonexistent/base.dcl");
    int id = 0;
    EXPECT_EQ(ads_load_dialog(data("test.dcl").c_str(), &id), RTERROR);
    EXPECT_NE(dcl_last_load_error().find("base dialog definitions"), std::string::npos);
    // The base file is a setting shared by later tests, so it is put back here; the load that
    // follows shows that the failure was not permanent.
    dcl_set_base_file(std::string(PLANX_HOST_DATA) + "/base.dcl");
    EXPECT_EQ(ads_load_dialog(data("test.dcl").c_str(), &id), RTNORM);
    planx::host::reset_host();
}

TEST_F(DialogTest, TheTraceShowsOpeningActionsAndClosing) {
    std::vector<std::string> trace;
    // The hook keeps a reference to the local trace and is therefore removed before the test ends.
    dcl_set_trace_hook([&](const std::string& l) { trace.push_back(l); });
    ads_hdlg h = open("main_dlg");
    // One value change and then a cancel: each input line is traced as it was typed, and the
    // cancel closes the dialog with status 0.
    run(h, {"tog1=0", "^C"});
    dcl_set_trace_hook(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"[main_dlg] opened", "[main_dlg] tog1=0", "[main_dlg] ^C",
                                               "[main_dlg] closed with status 0"}));
}
