// The dialog foundation against the host's dialog engine: loading along the dialog folders, the
// question boxes, list tiles, edit-box validation, unit conversion and image tiles.
#include "core/dlg.h"
#include "core/list_tile.h"
#include "core/owned.h"
#include "core/prefs.h"
#include "core/dialogs/dlg_session.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using planx::settings;

using namespace core_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// One dialog with a tile for each kind of helper under test. The list allows multiple selection
// because the select-all test puts many indexes into its value.
const char* const probe_dcl = R"(probe : dialog {
  label = "Probe";
  : edit_box { key = "edit1"; label = "Value"; edit_width = 12; }
  : list_box { key = "list1"; multiple_select = true; }
  : image { key = "image1"; width = 20; height = 6; }
  ok_cancel;
}
)";

// A dialog callback is a plain function pointer and cannot capture anything, so edit_cb() forwards
// to this variable, where a test puts a lambda that reaches its own locals.
std::function<void(ads_hdlg)> on_edit;
void edit_cb(ads_callback_packet* p) {
    if (on_edit) on_edit(p->dialog);
}

struct Dlg : DlgSession {
    int probe_id = 0;
    ads_hdlg h = BAD_DIALOG;

    void SetUp() override {
        DlgSession::SetUp();
        // Written after the base set-up, which makes the install tree, and before open() asks
        // dcl_load() for it.
        write_file(install / "DclsWin" / "probe.dcl", probe_dcl);
    }
    void TearDown() override {
        // The lambda refers to locals of the test that has just ended, so it must not survive into
        // the next one.
        on_edit = nullptr;
        DlgSession::TearDown();
    }
    // Opens the probe dialog (not yet running).
    void open() {
        // A failed ASSERT returns from open() only; the test that called it goes on.
        ASSERT_EQ(dcl_load("probe.dcl", &probe_id), 1);
        ASSERT_EQ(ads_new_dialog("probe", probe_id, NULLCB, &h), RTNORM);
        // The action has to be set between opening and starting the dialog, so that typing into
        // edit1 reaches edit_cb().
        ads_action_tile(h, "edit1", edit_cb);
    }
    // Runs it on the actions, then cancels.
    void run_dialog(std::vector<std::string> lines) {
        // The added cancel is what lets ads_start_dialog() return; with no other lines, the dialog
        // is simply opened and closed.
        lines.push_back("^C");
        actions(lines);
        int status = -1;
        ads_start_dialog(h, &status);
        ads_unload_dialog(probe_id);
    }
    // Reads the dialog in h and dereferences the result, so the key must exist. The tests use it
    // before the dialog is run; afterwards they look at last().
    const host::dcl::Tile& tile(const char* key) { return *host::dcl::dcl_dialog(h)->tile(key); }
    // Returns a list that the caller owns; the tests put it into an nlist_ptr at once.
    static nlist* names(std::initializer_list<const char*> items) {
        nlist* l = nullptr;
        for (const char* s : items) nlist_add(&l, s, NLIST_LAST);
        return l;
    }
};

TEST_F(Dlg, LoadsFromTheFirstFolderThatHasTheFile) {
    stdfs::create_directories(root / "Second");
    write_file(root / "Second" / "only.dcl", "only : dialog { ok_only; }\n");
    setenv("PLANXDCLS", (root / "Second").c_str(), 1);
    // The search lists are released and built again, because the variable was set only after the
    // fixture's set-up.
    dirs_free();
    setup_dirs();
    int id = 0;
    EXPECT_EQ(dcl_load("only.dcl", &id), 1);
    EXPECT_GT(id, 0);
    ads_unload_dialog(id);
    // A successful load is silent, so the single alert checked below can come only from none.dcl.
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(dcl_load("none.dcl", &id), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("The DCL file \"none.dcl\" was not found in\nthe directory \""));
    // Two folders are searched, the one from PLANXDCLS and the program's own, and the message has
    // to name more than the first.
    EXPECT_THAT(alerts()[0], HasSubstr("\nor in \""));
}

TEST_F(Dlg, AFileTheHostRefusesIsReportedOnce) {
    // The closing brace is left out: the file is found but cannot be parsed. That must give the
    // load message, not the one for a missing file.
    write_file(install / "DclsWin" / "bad.dcl", "bad : dialog { \n");
    int id = 0;
    EXPECT_EQ(dcl_load("bad.dcl", &id), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("Could not load DCL file\n\""));
    EXPECT_THAT(alerts()[0], HasSubstr("BAD.DCL\"."));
}

TEST_F(Dlg, QuestionBoxes) {
    // three picks the box with a Cancel button and def its default button; dialog is the
    // definition expected to open, and result the answer expected.
    struct Case {
        int three, def;
        std::vector<std::string> lines;
        const char* dialog;
        int result;
    };
    // The default button decides which dialog is opened: the d in the name follows yes for 1, no
    // for 2 and cancel for 0. The answers are 1 for button1, 2 for button2 and 0 for a cancel,
    // which is possible even in the box that has no Cancel button.
    const Case cases[] = {
        {0, 1, {"[px_yesd_no]", "!button1"}, "px_yesd_no", 1},
        {0, 2, {"[px_yes_nod]", "!button1"}, "px_yes_nod", 1},
        {0, 1, {"!button2"}, "px_yesd_no", 2},
        {0, 1, {"^C"}, "px_yesd_no", 0},
        {1, 1, {"[px_yesd_no_cancel]", "!button2"}, "px_yesd_no_cancel", 2},
        {1, 2, {"!cancel"}, "px_yes_nod_cancel", 0},
        {1, 0, {"[px_yes_no_canceld]", "!button1"}, "px_yes_no_canceld", 1},
        {1, 0, {"^C"}, "px_yes_no_canceld", 0},
    };
    for (const auto& c : cases) {
        actions(c.lines);
        // Longer than a text line may be: the check after the loop finds 55 of the 60 characters.
        std::string line60(60, 'x');
        int r = c.three ? yes_no_cancel_box("Title", c.def, PAD_CENTER, "one", line60.c_str(), nullptr)
                        : yes_no_box("Title", c.def, PAD_CENTER, "one", line60.c_str(), nullptr);
        EXPECT_EQ(r, c.result) << c.dialog;
        EXPECT_EQ(last().name, c.dialog);
        // The title may show up as the dialog's value or only as its label, so the label is used
        // when the value is empty.
        EXPECT_EQ(last().root().value.empty() ? last().root().attr("label") : last().root().value, "Title");
    }
    const auto& d = last();
    EXPECT_EQ(d.tile("text1")->value, "one") << "left as given: the alignment is not applied";
    EXPECT_EQ(d.tile("text2")->value, std::string(55, 'x'));
    // The third line was passed as nullptr and must leave an empty tile.
    EXPECT_EQ(d.tile("text3")->value, "");
}

TEST_F(Dlg, AQuestionBoxThatCannotLoadAnswersNeither) {
    // The question boxes are defined in this file. Without it the answer is 0, the same as for a
    // cancel, so a caller cannot mistake the failure for a yes or a no.
    stdfs::remove(install / "DclsWin" / "alert.dcl");
    EXPECT_EQ(yes_no_box("T", 1, PAD_CENTER, "a", nullptr, nullptr), 0);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST(TextPad, Alignments) {
    struct Case {
        const char* text;
        int align, width;
        const char* out;
    };
    // Padding goes in front only. For "abc" in width 8 there are 5 spare columns: centring uses 5
    // / 2 = 2 of them and right alignment all 5. Longer text is cut to the width, and an unknown
    // alignment such as 7 leaves the output string as it was.
    const Case cases[] = {
        {"abc", PAD_LEFT, 8, "abc"},  {"abc", PAD_CENTER, 8, "  abc"}, {"abc", PAD_RIGHT, 8, "     abc"},
        {"abcd", PAD_RIGHT, 4, "abcd"}, {"abcdef", PAD_CENTER, 4, "abcd"}, {"abc", 7, 8, "untouched"},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        text_pad(c.text, c.align, c.width, out);
        EXPECT_EQ(out, c.out) << c.text << " " << c.align;
    }
}

TEST(SelectionWords, Split) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Leading blanks are skipped and a trailing blank adds no empty word. Between words just one
    // blank is taken as the separator, so the second blank in "1  2" stays at the front of " 2".
    const Case cases[] = {
        {"0 3 4", {"0", "3", "4"}}, {"  7", {"7"}}, {"", {}}, {"1  2", {"1", " 2"}}, {"5 ", {"5"}},
    };
    for (const auto& c : cases) {
        nlist_ptr l;
        nlist_from_words(c.text, slot_of(l));
        std::vector<std::string> got;
        for (nlist* n = l.get(); n; n = n->NEXT) got.push_back(n->STR1);
        EXPECT_EQ(got, c.words) << c.text;
    }
    EXPECT_EQ(word_count_class(""), 0);
    EXPECT_EQ(word_count_class("   "), 0);
    EXPECT_EQ(word_count_class("  one"), 1);
    // A blank after the first word is enough for class 2, even when no second word follows;
    // leading blanks do not count.
    EXPECT_EQ(word_count_class("one "), 2);
}

TEST(ListLookups, ByIndexAndValue) {
    nlist_ptr owned;
    for (const char* s : {"Alpha", "Beta", "Gamma"}) nlist_add(slot_of(owned), s, NLIST_LAST);
    nlist* l = owned.get();
    std::string out;
    // Indexes start at 0, so 2 is the third item.
    EXPECT_EQ(nlist_index_2_value(l, 2, out), 1);
    EXPECT_EQ(out, "Gamma");
    EXPECT_EQ(nlist_sindex_2_value(l, "3", out), 0);
    // An index past the end still writes the output string, so the return value has to be checked
    // before the text is used.
    EXPECT_EQ(out, "???");
    int pos = -1;
    EXPECT_EQ(nlist_value_2_index(l, "Beta", &pos), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(nlist_value_2_index(l, "beta", &pos), 0) << "exact comparison";
    // A failed lookup sets the position to 0, which is also the position of "Alpha"; only the
    // return value tells the two apart.
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(nlist_value_2_sindex(l, "Gamma", out), 1);
    EXPECT_EQ(out, "2");

    nlist_ptr sel;
    // Items 0 and 2 share the value 1.0 and item 1 differs. Selecting "0 2" therefore does not
    // vary, while "0 1" does.
    l->REAL = 1.0;
    l->NEXT->REAL = 2.0;
    l->NEXT->NEXT->REAL = 1.0;
    int vary = -1;
    nlist_from_words("0 2", slot_of(sel));
    EXPECT_EQ(nlist_reals_vary(l, sel.get(), &vary), 1);
    EXPECT_EQ(vary, 0);
    sel.reset();
    nlist_from_words("0 1", slot_of(sel));
    nlist_reals_vary(l, sel.get(), &vary);
    EXPECT_EQ(vary, 1);
    EXPECT_EQ(sel_last_index(sel.get()), 1);
    sel.reset();
    // Index 5 does not exist in a list of three: the call reports failure and also resets vary,
    // which was 1 from the selection before.
    nlist_from_words("0 5", slot_of(sel));
    EXPECT_EQ(nlist_reals_vary(l, sel.get(), &vary), 0);
    EXPECT_EQ(vary, 0);
    EXPECT_EQ(sel_last_index(nullptr), -1);
}

TEST(ListMoves, CopyRemoveSkip) {
    nlist_ptr avail;
    for (const char* s : {"A", "B", "C", "D"}) nlist_add(slot_of(avail), s, NLIST_LAST);
    int i = 0;
    // No list tile is filled here, and filling one is what sets INDEX in the dialog tests, so the
    // items are numbered 0 to 3 by hand.
    for (nlist* n = avail.get(); n; n = n->NEXT) n->INDEX = i++;
    nlist_ptr chosen;
    nlist_add(slot_of(chosen), "X", NLIST_LAST);
    nlist_add(slot_of(chosen), "Y", NLIST_LAST);
    nlist_ptr sel;
    nlist_from_words("1 3", slot_of(sel));
    // The copies go in at position 1: B and D land between X and Y, and Y moves from 1 to 3. The
    // list avail keeps its items.
    list_copy_selected(avail.get(), sel.get(), 1, slot_of(chosen));
    std::vector<std::string> got;
    for (nlist* n = chosen.get(); n; n = n->NEXT) got.push_back(n->STR1);
    EXPECT_THAT(got, ElementsAre("X", "B", "D", "Y"));

    // B (position 1 of avail) and D (3) are selected in avail; in chosen, Y at 3 is not.
    EXPECT_EQ(sel_index_skip(avail.get(), chosen.get(), sel.get(), 3), 3);
    EXPECT_EQ(sel_index_skip(avail.get(), chosen.get(), sel.get(), 2), 0) << "D and B are selected: back to X";

    // The selection counts positions in avail, not in chosen. Positions 1 and 3 of chosen are B
    // and Y, yet B and D are removed, since those are the items selected in avail.
    list_remove_selected(avail.get(), sel.get(), slot_of(chosen));
    got.clear();
    for (nlist* n = chosen.get(); n; n = n->NEXT) got.push_back(n->STR1);
    EXPECT_THAT(got, ElementsAre("X", "Y"));

    // Here the positions apply to the list being changed, and they mean those before any removal:
    // once B is gone, D sits at 2 but is still taken as item 3. This comes last because the calls
    // above look up the selection in avail.
    nlist_remove_indexes(slot_of(avail), sel.get());
    got.clear();
    for (nlist* n = avail.get(); n; n = n->NEXT) got.push_back(n->STR1);
    EXPECT_THAT(got, ElementsAre("A", "C"));
}

TEST_F(Dlg, ListTileFill) {
    open();
    const nlist_ptr owned{names({"One", "Two", "Three"})};
    nlist* l = owned.get();
    // The name is matched without regard to case and finds "Two", although the index passed is -1.
    EXPECT_NE(list_tile_fill(h, "list1", l, -1, "two"), 0);
    EXPECT_THAT(tile("list1").list, ElementsAre("One", "Two", "Three"));
    EXPECT_EQ(tile("list1").value, "1");
    EXPECT_EQ(l->NEXT->NEXT->INDEX, 2);
    // A name takes precedence over the index even when it is not found: index 2 is valid, but
    // nothing ends up selected.
    EXPECT_EQ(list_tile_fill(h, "list1", l, 2, "Four"), 0) << "a name not in the list";
    EXPECT_EQ(tile("list1").value, "");
    // Without a name the index decides, and -1 selects nothing.
    list_tile_fill(h, "list1", l, 2, nullptr);
    EXPECT_EQ(tile("list1").value, "2");
    list_tile_fill(h, "list1", l, -1, nullptr);
    EXPECT_EQ(tile("list1").value, "");

    // INT2 marks the item as hidden and STR2 holds the text that the visible fill shows in place
    // of STR1.
    l->NEXT->INT2 = 1;
    nlist_set_str(&l->STR2, "first");
    nlist_set_str(&l->NEXT->STR2, "hidden");
    nlist_set_str(&l->NEXT->NEXT->STR2, "third");
    list_tile_fill_visible(h, "list1", l, 0);
    EXPECT_THAT(tile("list1").list, ElementsAre("first", "third"));
    EXPECT_EQ(l->NEXT->INDEX, -1);
    // INDEX now gives the row in the tile, not the place in the list: with the second item hidden,
    // the third is in row 1. The hidden one gets -1, so it matches no row.
    EXPECT_EQ(l->NEXT->NEXT->INDEX, 1);
    list_tile_fill_visible(h, "list1", l, 1);
    EXPECT_EQ(tile("list1").list.size(), 3u);
    run_dialog({});
}

// Select all takes every item, however long the index text grows, and the whole of it reads back.
TEST_F(Dlg, SelectAllTakesEveryItem) {
    open();
    // The index text for n items is their digits plus n - 1 blanks: 250 + 119 = 369 characters for
    // 120 items, 1489 for 400 and 4889 for 1200. The sizes make the text grow well past what a
    // short fixed buffer would hold.
    for (int count : {120, 400, 1200}) {
        nlist_ptr l;
        for (int i = 0; i < count; ++i) nlist_add(slot_of(l), ("item" + std::to_string(i)).c_str(), NLIST_LAST);
        list_tile_fill(h, "list1", l.get(), -1, nullptr);
        std::string out;
        list_tile_select_all(h, "list1", l.get(), &out);
        nlist_ptr sel;
        nlist_from_words(out, slot_of(sel));
        EXPECT_EQ(nlist_count(sel.get()), count);
        EXPECT_EQ(sel_last_index(sel.get()), count - 1);
        int at = 0;
        // Checks each word, not just the number of them, so an index cut in two or skipped on the
        // way would show.
        for (const nlist* n = sel.get(); n; n = n->NEXT, ++at) EXPECT_EQ(std::atoi(n->STR1), at) << count;
        EXPECT_EQ(tile("list1").value, out);
        EXPECT_EQ(list_tile_value(h, "list1", l.get()), out) << count;
    }
    EXPECT_THAT(alerts(), ElementsAre());

    std::string out;
    const nlist_ptr few{names({"a", "b", "c"})};
    list_tile_select_all(h, "list1", few.get(), &out);
    EXPECT_EQ(out, "0 1 2");
    // Clearing has to empty both the tile and the caller's string, or the two would disagree about
    // the selection.
    list_tile_clear(h, "list1", &out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(tile("list1").value, "");
    run_dialog({});
}

TEST_F(Dlg, TogglesAndEnabling) {
    write_file(install / "DclsWin" / "tog.dcl", "tog : dialog { : toggle { key = \"toggle1\"; } ok_only; }\n");
    int id = 0;
    ASSERT_EQ(dcl_load("tog.dcl", &id), 1);
    // Stored in the fixture's h so that tile() looks in this dialog. The id is a local one, so
    // run_dialog(), which unloads probe_id, is not used at the end.
    ASSERT_EQ(ads_new_dialog("tog", id, NULLCB, &h), RTNORM);
    int on = -1;
    // A nonzero state other than 1 is set on purpose; it must read back as plain 1.
    toggle_set(h, "toggle1", 7);
    toggle_get(h, "toggle1", &on);
    EXPECT_EQ(on, 1);
    toggle_set(h, "toggle1", 0);
    toggle_get(h, "toggle1", &on);
    EXPECT_EQ(on, 0);
    tile_enable(h, "toggle1", 0);
    EXPECT_FALSE(tile("toggle1").enabled);
    tile_enable(h, "toggle1", 1);
    EXPECT_TRUE(tile("toggle1").enabled);
    actions({"^C"});
    int status = -1;
    ads_start_dialog(h, &status);
    ads_unload_dialog(id);
}

// flags to varies are the record before the edit, typed is the entry, and ok, after and changed
// are what the check must leave.
struct EbCase {
    const char* name;
    int flags;
    double value, min, max;
    int varies;
    const char* typed;
    int ok;
    double after;
    int changed;
    const char* shown;  // the tile afterwards
    const char* alert;  // "" for none
};

TEST_F(Dlg, DistanceBoxValidation) {
    // A right angle in radians: the box shows 90 but the record must hold about 1.5708.
    const double half_pi = std::acos(0.0);
    // A refused entry keeps the old value and leaves the typed text standing, except that a blank
    // is shown as an empty tile; an accepted number is rewritten in the current format, as 2.5
    // becomes 2.5000. With EB_NONNEG set, the range is not tested, so 50 passes against a maximum
    // of 10. A star stores 1 as the value when varying is allowed. An integer box rounds, 2.7 to
    // 3, and does not truncate.
    const EbCase cases[] = {
        {"plain", 0, 0, 0, 0, 0, "2.5", 1, 2.5, 1, "2.5000", ""},
        {"nonneg wins over range", EB_NONNEG | EB_RANGE, 0, 0, 10, 0, "50", 1, 50, 1, "50.0000", ""},
        {"range", EB_RANGE, 1, 0, 10, 0, "50", 0, 1, 0, "50",
         "The value for \"width\" must be in the range\n0.0000 to 10.0000."},
        {"negative", EB_NONNEG, 1, 0, 0, 0, "-1", 0, 1, 0, "-1", "The value for \"width\" cannot be negative."},
        {"positive", EB_POSITIVE, 1, 0, 0, 0, "0", 0, 1, 0, "0",
         "The value for \"width\" must be positive and non-zero."},
        {"nonzero", EB_NONZERO, 1, 0, 0, 0, "0", 0, 1, 0, "0", "The value for \"width\" cannot be zero."},
        {"nonzero takes negatives", EB_NONZERO, 1, 0, 0, 0, "-2", 1, -2, 1, "-2.0000", ""},
        {"blank", 0, 1, 0, 0, 0, " ", 0, 1, 0, "", "A value must be entered for \"width\"."},
        {"blank allowed", EB_BLANK_OK, 1, 0, 0, 0, "", 1, 1, 0, "", ""},
        {"star is varies", EB_VARIES, 4, 0, 0, 0, "*", 1, 1, 1, "*", ""},
        {"varies again", EB_VARIES, 1, 0, 0, 1, "varies", 1, 1, 0, "varies", ""},
        {"varies refused", 0, 4, 0, 0, 0, "*", 0, 4, 0, "*", "\"*VARIES*\" is not allowed for \"width\"."},
        {"bad format", 0, 4, 0, 0, 0, "abc", 0, 4, 0, "abc", "The value for \"width\" is not in the proper format."},
        {"integer rounds", EB_INTEGER, 0, 0, 0, 0, "2.7", 1, 3, 1, "3", ""},
        {"same text", 0, 2.5, 0, 0, 1, "2.5000", 1, 2.5, 0, "2.5000", ""},
        {"angle", EB_ANGLE, 0, 0, 0, 0, "90", 1, half_pi, 1, "90", ""},
    };
    eb_dist rec;
    int ok = -1, changed = 0;
    // Captures by reference, so one lambda serves all rounds while rec, ok and changed are reset
    // for each.
    on_edit = [&](ads_hdlg d) { ok = valid_eb_dist(d, &rec, &changed); };
    for (const auto& c : cases) {
        // Alerts are read from the transcript, so one left from an earlier case would fail the
        // next.
        host::transcript().clear();
        open();
        rec = eb_dist{};
        rec.key = "edit1";
        rec.label = "width";
        rec.flags = c.flags;
        rec.value = c.value;
        rec.min = c.min;
        rec.max = c.max;
        rec.varies = c.varies;
        // Neither of the valid answers 0 and 1, so a callback that was not run is noticed.
        ok = -1;
        changed = 0;
        run_dialog({std::string("edit1=") + c.typed});
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_NEAR(rec.value, c.after, 1e-12) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(last().tile("edit1")->value, c.shown) << c.name;
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.name;
        }
        else EXPECT_TRUE(alerts().empty()) << c.name << ": " << (alerts().empty() ? "" : alerts()[0]);
        // After a refusal the cursor has to be back in the box, where the user can correct the
        // entry.
        if (!c.ok) {
            EXPECT_EQ(last().focus, "edit1") << c.name;
        }
        if (std::string(c.name) == "same text") {
            // The entry equals the stored 2.5, so nothing counts as changed, but typing a definite
            // number still ends the varying state.
            EXPECT_EQ(rec.varies, 0);
        }
    }
}

TEST_F(Dlg, DistanceBoxByKey) {
    open();
    eb_dist recs[2];
    // The first record belongs to a tile that the dialog does not have; the record must be found
    // by its key, not by its place in the array.
    recs[0].key = "edit9";
    recs[1].key = "edit1";
    recs[1].label = "depth";
    int ok = -1;
    on_edit = [&](ads_hdlg d) {
        ok = valid_eb_dist_one(d, "edit1", recs, 2, nullptr);
        // An unknown key is answered with 1, so the dialog is not held up by it; the alert is the
        // only sign of the mistake. Passing nullptr for the changed flag is allowed.
        EXPECT_EQ(valid_eb_dist_one(d, "nokey", recs, 2, nullptr), 1);
    };
    run_dialog({"edit1=4"});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(recs[1].value, 4.0);
    EXPECT_THAT(alerts(), ElementsAre("P_ERROR: Never found specified key \"nokey\" in valid_eb_dist_one()."));
}

TEST_F(Dlg, IntegerBoxValidation) {
    // has_state tells whether a varies state is passed at all; without one the function gets
    // nullptr. The value starts at 5 in each case.
    struct Case {
        const char* typed;
        int varies_ok, has_state, state;
        int ok, after, changed, state_after;
        const char* shown;
        const char* alert;
    };
    const char* range = "The value for \"count\" must be an integer\nin the range of -99999 to 99999.";
    // Blanks are dropped even inside the number, so " 1 2 " reads as 12. A new number clears the
    // varies state. Unlike the distance box, a lone star is refused here even when varying is
    // allowed, and "varies" without a state to store it in gets the range message, as do fractions
    // and numbers past 99999.
    const Case cases[] = {
        {"12", 0, 1, 1, 1, 12, 1, 0, "12", ""},
        {" 1 2 ", 0, 0, 0, 1, 12, 1, 0, "12", ""},
        {"5", 0, 1, 1, 1, 5, 0, 1, "5", ""},  // unchanged: the varies state stays
        {"-12345", 0, 0, 0, 1, -12345, 1, 0, "-12345", ""},
        {"123456", 0, 0, 0, 0, 5, 0, 0, "123456", range},
        {"1.5", 0, 0, 0, 0, 5, 0, 0, "1.5", range},
        {"*", 1, 1, 0, 0, 5, 0, 0, "*", range},
        {"*VARIES*", 1, 1, 0, 1, 5, 1, 1, "*VARIES*", ""},
        {"varies", 0, 1, 0, 0, 5, 0, 0, "varies", "\"*VARIES*\" or is not allowed for \"count\"."},
        {"varies", 1, 0, 0, 0, 5, 0, 0, "varies", range},
        {"", 0, 0, 0, 0, 5, 0, 0, "", "A value must be entered for \"count\"."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        open();
        int value = 5, state = c.state, changed = 0, ok = -1;
        on_edit = [&](ads_hdlg d) {
            // value, state and ok are locals of one round, so the lambda is set again for each
            // case before the dialog runs.
            ok = valid_eb_int(d, &value, "edit1", "count", -99999, 99999, c.varies_ok, c.has_state ? &state : nullptr,
                              &changed);
        };
        run_dialog({std::string("edit1=") + c.typed});
        EXPECT_EQ(ok, c.ok) << c.typed;
        EXPECT_EQ(value, c.after) << c.typed;
        EXPECT_EQ(changed, c.changed) << c.typed;
        if (c.has_state) {
            EXPECT_EQ(state, c.state_after) << c.typed;
        }
        EXPECT_EQ(last().tile("edit1")->value, c.shown) << c.typed;
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.typed;
        }
        else EXPECT_TRUE(alerts().empty()) << c.typed;
    }
}

TEST_F(Dlg, UnitConversion) {
    double v = 0;
    EXPECT_EQ(unit_convert("in", "mm", 2.0, &v), 1);
    EXPECT_NEAR(v, 50.8, 1e-9);
    EXPECT_EQ(unit_convert("in", "furlongs-of-nothing", 2.0, &v), 0);
    // v held 50.8 from the call before. A failed conversion hands back the input unchanged, so the
    // caller goes on with the number it passed in.
    EXPECT_EQ(v, 2.0);
    EXPECT_THAT(out(), HasSubstr("Could not convert units from\n\"in\" to \"furlongs-of-nothing\"."));

    eb_dist r[1];
    r[0].metric_default = 100;
    r[0].imperial_default = 6;
    // The unit table has to be loaded before find_baseunit() can find an entry in it.
    baseunits_load(settings().baseunits);
    settings().baseunit = find_baseunit("ft", 0);
    ASSERT_NE(settings().baseunit, nullptr);
    // With metric off the imperial default counts: 6 inches give 0.5 feet, and the metric default
    // of 100 is not used.
    settings().metric = 0;
    eb_dist_load_defaults(r, 1);
    EXPECT_NEAR(r[0].value, 0.5, 1e-12);
    r[0].value = 2;
    // The way back converts 2 feet to 24 inches for the stored default; the working value stays in
    // the base unit.
    eb_dist_save_defaults(r, 1);
    EXPECT_NEAR(r[0].imperial_default, 24, 1e-9);
    EXPECT_EQ(r[0].value, 2);

    int mode = 7;
    settings().verbose = 1;
    unit_mode_check(&mode);
    // A mode out of range becomes -1, which stands for the current units; 5 is within the range
    // and is kept.
    EXPECT_EQ(mode, -1);
    EXPECT_THAT(out(), HasSubstr("\nWARNING: Unit format specifier out of range, reset to current units."));
    mode = 5;
    unit_mode_check(&mode);
    EXPECT_EQ(mode, 5);
}

TEST_F(Dlg, ImageTiles) {
    open();
    short w = 0, hgt = 0;
    ads_dimensions_tile(h, "image1", &w, &hgt);
    image_clear(h, "image1", 3);
    // One fill and four border lines. The size is asserted because the checks below index the
    // operations directly.
    const auto& ops = tile("image1").image;
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, host::dcl::ImageOp::Fill);
    EXPECT_EQ(ops[0].color, 3);
    // The fill is given the full width and height, while the border uses w - 1 and hgt - 1, the
    // last column and row inside the tile.
    EXPECT_EQ(ops[0].x2, w);
    EXPECT_EQ(ops[0].y2, hgt);
    struct V {
        int x1, y1, x2, y2;
    };
    // Top, right, bottom and left, each line starting where the one before it ended, so the frame
    // closes at 0,0.
    const V frame[] = {{0, 0, w - 1, 0}, {w - 1, 0, w - 1, hgt - 1}, {w - 1, hgt - 1, 0, hgt - 1}, {0, hgt - 1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ops[i + 1].kind, host::dcl::ImageOp::Vector);
        EXPECT_EQ(ops[i + 1].color, -16);
        EXPECT_EQ(ops[i + 1].x1, frame[i].x1) << i;
        EXPECT_EQ(ops[i + 1].y1, frame[i].y1) << i;
        EXPECT_EQ(ops[i + 1].x2, frame[i].x2) << i;
        EXPECT_EQ(ops[i + 1].y2, frame[i].y2) << i;
    }
    run_dialog({});
}

}  // namespace
