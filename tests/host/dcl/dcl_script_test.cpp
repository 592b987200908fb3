// The modal run driven by input lines: every tile kind, every reason, nested dialogs, the ways a dialog
// ends, and the errors a script line can make.
#include "dcl_test_support.h"
#include "host/session/link_state.h"
#include "host/session/tr_transcript.h"

using namespace dcltest;
using namespace planx::host::dcl;

namespace {

// The keys handed to open so that these tiles record their calls. The radio buttons are absent
// because a press on one is reported by its cluster, rrow1.
const std::vector<const char*> kAllKeys = {"edit1", "tog1",  "rrow1",  "list1",   "pop1",  "slider1",
                                           "img_btn", "nested", "status7", "partb", "accept", "cancel"};

// Makes the callback of a tile close its dialog with the given status. The status is captured by
// value because the function runs long after this call has returned. The tests also pass the key
// to open, so that the tile has a callback to run.
void close_with(const char* key, int status) {
    g_then[key] = [status](ads_callback_packet* p) { ads_done_dialog(p->dialog, status); };
}

}  // namespace

// One input line and the complete call it must cause: dialog, tile, value, reason and client data.
// The tile that answers need not be the one named in the line.
struct ActionCase {
    const char* line;
    Call want;
};

class ScriptAction : public DialogTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(ScriptAction, RunsTheTilesCallbackWithValueAndReason) {
    const ActionCase& c = GetParam();
    ads_hdlg h = open("main_dlg", kAllKeys);
    close_with("accept", DLGOK);
    // The header line only confirms which dialog is meant and causes no call. That leaves two
    // calls, the tested line's and the one from accept.
    EXPECT_EQ(run(h, {"[main_dlg]", c.line, "!accept"}), DLGOK);
    ASSERT_EQ(g_calls.size(), 2u) << c.line;
    EXPECT_EQ(g_calls[0], c.want) << c.line;
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(dcl_log_lines().empty()) << dcl_log_lines().front();
}

// A trailing ~n sets the callback reason, which is 1 when left out. The edit text is cut to ten
// characters, giving "a long tex". A press on tog1 turns its 1 into 0, and !rb3 arrives as rrow1
// with the value rb3. For the list, "4  1 1" becomes "4 1": the order typed is kept, and repeats
// and extra blanks are dropped. Blanks around a whole line are ignored.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptAction,
    testing::Values(ActionCase{"edit1=hello", {"main_dlg", "edit1", "hello", 1, nullptr}},
                    ActionCase{"edit1=a long text here ~2", {"main_dlg", "edit1", "a long tex", 2, nullptr}},
                    ActionCase{"edit1=", {"main_dlg", "edit1", "", 1, nullptr}},
                    ActionCase{"tog1=0", {"main_dlg", "tog1", "0", 1, nullptr}},
                    ActionCase{"!tog1", {"main_dlg", "tog1", "0", 1, nullptr}},
                    ActionCase{"!rb3", {"main_dlg", "rrow1", "rb3", 1, nullptr}},
                    ActionCase{"rrow1=rb1", {"main_dlg", "rrow1", "rb1", 1, nullptr}},
                    ActionCase{"list1=0 3 4", {"main_dlg", "list1", "0 3 4", 1, nullptr}},
                    ActionCase{"list1=4  1 1", {"main_dlg", "list1", "4 1", 1, nullptr}},
                    ActionCase{"list1=2 ~4", {"main_dlg", "list1", "2", 4, nullptr}},
                    ActionCase{"list1=", {"main_dlg", "list1", "", 1, nullptr}},
                    ActionCase{"pop1=2", {"main_dlg", "pop1", "2", 1, nullptr}},
                    ActionCase{"slider1=75 ~3", {"main_dlg", "slider1", "75", 3, nullptr}},
                    ActionCase{"slider1=100", {"main_dlg", "slider1", "100", 1, nullptr}},
                    ActionCase{"!img_btn", {"main_dlg", "img_btn", "", 1, nullptr}},
                    ActionCase{"!img_btn ~4", {"main_dlg", "img_btn", "", 4, nullptr}},
                    ActionCase{"!partb", {"main_dlg", "partb", "Part", 1, nullptr}},
                    ActionCase{"  !partb\t", {"main_dlg", "partb", "Part", 1, nullptr}}),
    [](const testing::TestParamInfo<ActionCase>& i) { return "case" + std::to_string(i.index); });

// A line that must be refused and a part of the error it must give.
struct BadLine {
    const char* line;
    const char* error;
};

class ScriptError : public DialogTest, public testing::WithParamInterface<BadLine> {};

TEST_P(ScriptError, IsReportedAndTheDialogStaysOpen) {
    const BadLine& c = GetParam();
    ads_hdlg h = open("main_dlg", kAllKeys);
    // Disabled here for the case pop1=1, where the row itself would be valid.
    ads_mode_tile(h, "pop1", MODE_DISABLE);
    close_with("accept", DLGOK);
    // Accept still works after the bad line, which shows that the dialog stayed open and the input
    // went on with the next line.
    EXPECT_EQ(run(h, {c.line, "!accept"}), DLGOK);
    ASSERT_EQ(g_calls.size(), 1u) << c.line;  // only the accept
    ASSERT_EQ(dcl_log_lines().size(), 1u) << c.line;
    EXPECT_NE(dcl_log_lines()[0].find(c.error), std::string::npos) << dcl_log_lines()[0];
    // A result of 0 from rfind starting at 0 means that the line begins with this prefix.
    EXPECT_EQ(dcl_log_lines()[0].rfind("** dialog \"main_dlg\": ", 0), 0u);
}

// The values sit just outside what is allowed: list1 has rows 0 to 4, so 5 and -1 are refused, and
// slider1 ends at 100. In rrow1=pop1 the key exists but belongs to no button of the cluster, and
// rb1=0 fails because a radio button can be chosen but not switched off.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptError,
    testing::Values(BadLine{"nokey=1", "no tile \"nokey\""}, BadLine{"!nokey", "no tile \"nokey\""},
                    BadLine{"!text1", "the text \"text1\" cannot be pressed"},
                    BadLine{"!list1", "cannot be pressed"}, BadLine{"text1=x", "takes no value"},
                    BadLine{"accept=1", "takes no value"}, BadLine{"tog1=2", "takes 0 or 1"},
                    BadLine{"rb1=0", "can only be chosen"}, BadLine{"rrow1=pop1", "no button of the radio cluster"},
                    BadLine{"list1=5", "\"5\" is no row of the list \"list1\" (5 rows)"},
                    BadLine{"list1=-1", "no row"}, BadLine{"list1=x", "no row"},
                    BadLine{"pop1=1", "disabled"}, BadLine{"!off", "the tile \"off\" is disabled"},
                    BadLine{"slider1=101", "from 0 to 100"}, BadLine{"slider1=5.5", "whole number"},
                    BadLine{"edit1=x ~5", "no callback reason"}, BadLine{"edit1=x ~a", "no callback reason"},
                    BadLine{"what is this", "is not a dialog action"}, BadLine{"=5", "is not a dialog action"}),
    [](const testing::TestParamInfo<BadLine>& i) { return "case" + std::to_string(i.index); });

TEST_F(DialogTest, AListWithoutMultipleSelectionTakesOneRow) {
    ads_hdlg h = open("main_dlg", {"pop1"});
    // The line is refused as a whole, so not even row 0 is taken and the callback does not run.
    // The dialog is still open and needs ^C to end.
    EXPECT_EQ(run(h, {"pop1=0 1", "^C"}), DLGCANCEL);
    EXPECT_TRUE(logged("takes one row only"));
    EXPECT_TRUE(g_calls.empty());
}

// Only accept is bound, so the changes to the other tiles must be stored without a callback of
// their own. They are read before ads_done_dialog, while the dialog is still open.
TEST_F(DialogTest, TheValuesTheUserLeftAreReadInTheAcceptCallback) {
    ads_hdlg h = open("main_dlg", {"accept"});
    std::map<std::string, std::string> seen;
    // Capturing seen by reference is sound because the callback runs inside run, before this
    // function returns.
    g_then["accept"] = [&](ads_callback_packet* p) {
        for (const char* k : {"edit1", "tog1", "rrow1", "list1", "pop1", "slider1"}) {
            char buf[64];
            ads_get_tile(p->dialog, k, buf, sizeof buf);
            seen[k] = buf;
        }
        ads_done_dialog(p->dialog, DLGOK);
    };
    EXPECT_EQ(run(h, {"edit1=x", "!tog1", "!rb1", "list1=1 3", "pop1=1", "slider1=3", "!accept"}), DLGOK);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"edit1", "x"}, {"tog1", "0"}, {"rrow1", "rb1"},
                                                        {"list1", "1 3"}, {"pop1", "1"}, {"slider1", "3"}}));
}

TEST_F(DialogTest, CancelKeyWithoutCallbackClosesWithStatusZero) {
    ads_hdlg h = open("main_dlg", {"accept"});
    EXPECT_EQ(run(h, {"edit1=x", "^C", "!accept"}), DLGCANCEL);
    // The cancel ends the run at once, and the line after it stays in the input for whoever reads
    // next.
    EXPECT_EQ(input.size(), 1u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(DialogTest, PressingTheCancelButtonWithoutCallbackClosesWithStatusZero) {
    ads_hdlg h = open("main_dlg", {}, record_cb);  // even with a default callback
    EXPECT_EQ(run(h, {"!cancel"}), DLGCANCEL);
    // The default callback would have recorded a call, so an empty list shows that an unbound
    // cancel button closes the dialog without asking it.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(DialogTest, CancelKeyRunsTheCancelCallbackWhenBound) {
    ads_hdlg h = open("main_dlg", {"cancel"});
    // A status other than DLGCANCEL shows that the callback decides the result when cancel is
    // bound.
    close_with("cancel", 5);
    EXPECT_EQ(run(h, {"^C"}), 5);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].key, "cancel");
}

TEST_F(DialogTest, TheEndOfTheInputCancelsTheDialog) {
    ads_hdlg h = open("main_dlg", {"cancel"});
    // If the end of the input ran this callback, the dialog would stay open with nothing left to
    // read. The cancel therefore bypasses it, as the empty g_calls shows.
    g_then["cancel"] = [](ads_callback_packet*) {};  // a cancel callback that would keep it open
    EXPECT_EQ(run(h, {"edit1=x"}), DLGCANCEL);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(active, (std::vector<bool>{true, false}));
}

TEST_F(DialogTest, AcceptWithoutAnyCallbackClosesWithStatusOne) {
    ads_hdlg h = open("plain_dlg");
    EXPECT_EQ(run(h, {"!accept"}), DLGOK);
}

// In plain_dlg the accept button answers the cancel key as well, so ^C runs its callback and the
// result is DLGOK rather than DLGCANCEL.
TEST_F(DialogTest, OkOnlyAnswersTheCancelKeyWithItsCallback) {
    ads_hdlg h = open("plain_dlg", {"accept"});
    close_with("accept", DLGOK);
    EXPECT_EQ(run(h, {"^C"}), DLGOK);
}

TEST_F(DialogTest, ReturnPressesTheDefaultButton) {
    ads_hdlg h = open("main_dlg", {"accept"});
    close_with("accept", DLGOK);
    // An empty line stands for RETURN.
    EXPECT_EQ(run(h, {""}), DLGOK);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].key, "accept");
}

TEST_F(DialogTest, AnyStatusFromDone) {
    ads_hdlg h = open("main_dlg", {"status7"});
    close_with("status7", 7);
    EXPECT_EQ(run(h, {"!status7"}), 7);
}

TEST_F(DialogTest, ADefaultCallbackServesTilesWithoutTheirOwn) {
    // Only accept is bound by itself; tog1 and partb fall back to the callback given as the last
    // argument.
    ads_hdlg h = open("main_dlg", {"accept"}, record_cb);
    close_with("accept", DLGOK);
    EXPECT_EQ(run(h, {"tog1=0", "!partb", "!accept"}), DLGOK);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].key, "tog1");
    EXPECT_EQ(g_calls[1].key, "partb");
}

TEST_F(DialogTest, ClientDataReachesThePacket) {
    ads_hdlg h = open("main_dlg", {"partb"});
    int marker = 0;
    EXPECT_EQ(ads_client_data_tile(h, "partb", &marker), RTNORM);
    // Nothing closes the dialog after the press, so the end of the input does. The marker only has
    // to stay alive until then, and its address is all that is compared.
    run(h, {"!partb"});
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].client_data, &marker);
}

TEST_F(DialogTest, AWrongDialogNameCancelsWithAClearError) {
    ads_hdlg h = open("main_dlg", {"accept"});
    // The name in brackets is checked against the open dialog. On a mismatch the dialog is
    // cancelled before !accept is read, so that lines meant for another dialog do not act on this
    // one.
    EXPECT_EQ(run(h, {"[inner_dlg]", "!accept"}), DLGCANCEL);
    EXPECT_TRUE(logged("the script expects the dialog \"inner_dlg\""));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(DialogTest, CommentLinesAreSkipped) {
    ads_hdlg h = open("main_dlg", {"accept"});
    close_with("accept", DLGOK);
    EXPECT_EQ(run(h, {"; a comment", "!accept"}), DLGOK);
    EXPECT_TRUE(dcl_log_lines().empty());
}

// The outer dialog's button opens a second dialog; its lines follow in the same input.
class NestedDialogs : public DialogTest {
protected:
    // The nested button gets its own callback instead of the recording one, so a press on it does
    // not show up in g_calls. The static self has to be set before a run, since nested_cb reaches
    // the fixture through it.
    void SetUp() override {
        DialogTest::SetUp();
        outer = open("main_dlg", {"accept"});
        close_with("accept", DLGOK);
        ASSERT_EQ(ads_action_tile(outer, "nested", nested_cb), RTNORM);
        self = this;
    }
    // Runs while the outer dialog is waiting: opens the inner dialog, runs it to its end inside
    // this call and stores its status. It is static because the callback is passed as a plain
    // function pointer and has no this.
    static void nested_cb(ads_callback_packet* p) {
        ads_hdlg inner = BAD_DIALOG;
        ASSERT_EQ(ads_new_dialog("inner_dlg", self->id, NULLCB, &inner), RTNORM);
        ads_action_tile(inner, "edit1", record_cb);
        // g_then is keyed by the tile alone, not by the dialog, so this would also act on a
        // recorded edit1 of the outer dialog.
        if (self->inner_terms) g_then["edit1"] = [](ads_callback_packet*) { ads_term_dialog(); };
        self->depth_seen = dcl_running_count();
        // A starting value that no test expects as a status, so a start that never stored one
        // would show.
        int st = -99;
        // Returns only when the inner dialog has ended, after taking its lines from the same
        // input. The outer dialog goes on with what is left.
        ads_start_dialog(inner, &st);
        self->inner_status = st;
        char buf[64];
        ads_get_tile(inner, "edit1", buf, sizeof buf);  // closed: fails
        // Writes to the outer dialog after the inner one is gone; the first test finds the value
        // in the closed record.
        ads_set_tile(p->dialog, "text1", "back");
    }
    static inline NestedDialogs* self = nullptr;
    ads_hdlg outer = BAD_DIALOG;
    int inner_status = -99;
    int depth_seen = 0;
    bool inner_terms = false;
};

TEST_F(NestedDialogs, TheInnerDialogRunsOnTopAndReturnsItsStatus) {
    EXPECT_EQ(run(outer, {"[main_dlg]", "!nested", "[inner_dlg]", "edit1=x", "!accept", "[main_dlg]", "!accept"}),
              DLGOK);
    // The inner accept has no callback, so it closes with the default status of 1.
    EXPECT_EQ(inner_status, DLGOK);
    EXPECT_EQ(depth_seen, 1);  // counted before the inner one starts
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], (Call{"inner_dlg", "edit1", "x", 1, nullptr}));
    EXPECT_EQ(g_calls[1].dialog, "main_dlg");
    // The outer dialog closes last, so it is the one remembered.
    EXPECT_EQ(dcl_last_closed()->name, "main_dlg");
    EXPECT_EQ(dcl_last_closed()->tile("text1")->value, "back");
    EXPECT_EQ(active, (std::vector<bool>{true, false}));  // cmdactive set once, cleared once
}

TEST_F(NestedDialogs, CancellingTheInnerKeepsTheOuterRunning) {
    // The ^C is used up by the inner dialog, and !accept then reaches the outer one.
    EXPECT_EQ(run(outer, {"!nested", "^C", "!accept"}), DLGOK);
    EXPECT_EQ(inner_status, DLGCANCEL);
}

TEST_F(NestedDialogs, TheEndOfInputCancelsBoth) {
    // The input runs out inside the inner dialog. Its cancel returns to the callback, and the
    // outer dialog then finds no input either and is cancelled in turn.
    EXPECT_EQ(run(outer, {"!nested", "edit1=x"}), DLGCANCEL);
    EXPECT_EQ(inner_status, DLGCANCEL);
    EXPECT_EQ(active, (std::vector<bool>{true, false}));
}

TEST_F(NestedDialogs, TermDialogEndsEveryDialog) {
    inner_terms = true;
    // The edit in the inner dialog calls ads_term_dialog, and both dialogs return DLGALLDONE.
    // Neither reads another line, so the two !accept lines are left over.
    EXPECT_EQ(run(outer, {"!nested", "edit1=x", "!accept", "!accept"}), DLGALLDONE);
    EXPECT_EQ(inner_status, DLGALLDONE);
    EXPECT_EQ(input.size(), 2u);
    EXPECT_EQ(dcl_running_count(), 0);
}

TEST_F(DialogTest, TextFormShowsTitleTilesValuesAndRows) {
    ads_hdlg h = open("main_dlg");
    // The row selected and the tile disabled here appear below as the value "1" of list1 and the
    // [disabled] mark of tog1.
    ads_set_tile(h, "list1", "1");
    ads_mode_tile(h, "tog1", MODE_DISABLE);
    std::string form = dcl_text_form(*dcl_dialog(h));
    // Each part is searched for on its own, so the order of the tiles is not checked. The newline
    // after image1 (image) makes sure that no value or mark follows it.
    for (const char* part : {"== dialog main_dlg: \"Test dialog\" ==", "edit1 (edit_box) \"Name:\" = \"abc\" [focus]",
                             "tog1 (toggle) \"Toggle\" = \"1\" [disabled]", "rrow1 (boxed_radio_row) \"Mode\"",
                             "    rb2 (radio_button) \"Two\" = \"1\"", "list1 (list_box) = \"1\" [multiple]",
                             "      4: e", "pop1 (popup_list) = \"0\"", "text1 (text) \"Info\"", "image1 (image)\n",
                             "accept (button) \"OK\" [default]", "cancel (button) \"Cancel\" [cancel]"})
        EXPECT_NE(form.find(part), std::string::npos) << part << "\n" << form;
}

// A script that gives a dialog lines of the command line (its actions ran out, or the dialog came
// back when the script did not expect it) is told once per run of such lines what the dialog
// waits for; a comment does not break the run, an action does.
TEST_F(DialogTest, ARunOfLinesThatAreNoActionsIsToldWhatTheDialogWaitsFor) {
    // The lines of one run and how many times the notice must appear.
    struct row {
        std::vector<std::string> lines;
        int told;
    };
    // The notice comes with the second line in a row that is no action, so a single LINE gives
    // none and four such lines still give one. In the last row edit1=x ends the first run, and
    // WALLS with 10,10 makes a second, so two are expected.
    const row rows[] = {
        {{"LINE", "!accept"}, 0},
        {{"LINE", "0,0", "!accept"}, 1},
        {{"LINE", "0,0", "10,10", "WALLS", "!accept"}, 1},
        {{"LINE", "; a comment", "0,0", "!accept"}, 1},
        {{"LINE", "edit1=x", "0,0", "!accept"}, 0},
        {{"LINE", "0,0", "edit1=x", "WALLS", "10,10", "!accept"}, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.lines.size());
        // All rows share one test and one transcript, so it is emptied first to count only the
        // notices of this row.
        planx::host::transcript().clear();
        ads_hdlg h = open("main_dlg", {"accept"});
        close_with("accept", DLGOK);
        EXPECT_EQ(run(h, r.lines), DLGOK);
        const std::string text = planx::host::transcript().text();
        const std::string told_line =
            "** dialog \"main_dlg\" waits for a dialog action: key=value, !key, [name], ^C or RETURN";
        int told = 0;
        // Counts the occurrences by searching again from one character past the last match.
        for (std::size_t at = text.find(told_line); at != std::string::npos; at = text.find(told_line, at + 1)) ++told;
        EXPECT_EQ(told, r.told);
        // A notice, not one of the dialog's errors.
        for (const std::string& l : dcl_log_lines()) EXPECT_EQ(l.find("waits for"), std::string::npos) << l;
    }
}

// A dialog shown again in the same command after lines answered outside any dialog (the command's
// prompts of a placement) says so; shown again at once, another dialog, or the same dialog in the
// next command says nothing.
TEST_F(DialogTest, ADialogBackAfterThePromptsOfItsCommandSaysSo) {
    // The dialog opened second, the lines answered between the two, whether a new command starts
    // in between, and whether the note must appear.
    struct row {
        const char* name;
        const char* second;
        int outside_lines;
        bool next_command;
        bool told;
    };
    // Only the first row meets all the conditions: the same dialog, lines in between and the same
    // command. Each other row breaks one of them.
    const row rows[] = {
        {"after a placement", "main_dlg", 2, false, true},
        {"at once", "main_dlg", 0, false, false},
        {"another dialog", "plain_dlg", 1, false, false},
        {"in the next command", "main_dlg", 1, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        planx::host::transcript().clear();
        ads_hdlg h = open("main_dlg");
        EXPECT_EQ(run(h, {"^C"}), DLGCANCEL);
        // Stands in for the prompts that a command answers while no dialog is open.
        for (int i = 0; i < r.outside_lines; ++i) dcl_note_input();
        // A changed count of command entries marks the second opening as part of another command,
        // so the line noted before it no longer matters.
        if (r.next_command) ++planx::host::link::state().command_entries;
        ads_hdlg again = open(r.second);
        EXPECT_EQ(run(again, {"^C"}), DLGCANCEL);
        const std::string note = std::string("** dialog \"") + r.second + "\" is open again";
        // The transcript holds both openings of this row, so a note at the first opening of the
        // same dialog would be found as well.
        EXPECT_EQ(planx::host::transcript().text().find(note) != std::string::npos, r.told)
            << planx::host::transcript().text();
    }
}
