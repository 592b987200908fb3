// The three LISP functions of automatic layering run from a script: resolving a group (and making
// it current), restoring the current settings, and tying listings to menus; with the argument
// errors each one reports.
#include "core/session/core_session.h"
#include "host/db/db_drawing.h"
#include "host/session/sv_vars.h"

#include <gmock/gmock.h>

using namespace core_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The listings are copied into an Autolayr directory under the session's install directory.
// Other.lst and LONGNAME.lst hold the same contents, so a test that resolves "Walls" to
// OTHER_WALLS shows that one of these two was read instead of standard.lst, which gives WALLS.
struct AlLisp : CoreSession {
    stdfs::path listings;
    void SetUp() override {
        CoreSession::SetUp();
        listings = install / "Autolayr";
        stdfs::create_directories(listings);
        stdfs::copy_file(stdfs::path(PLANX_TEST_DATA) / "al.lst", listings / "standard.lst");
        stdfs::copy_file(stdfs::path(PLANX_TEST_DATA) / "other.lst", listings / "Other.lst");
        // LONGNAME has exactly eight characters, which is what remains of "longnamed" once a name
        // is cut to eight.
        stdfs::copy_file(stdfs::path(PLANX_TEST_DATA) / "other.lst", listings / "LONGNAME.lst");
    }
    // Sets the menu before the script runs, because ties are looked up by the menu's base name:
    // the default path makes PLANXWIN the current menu. An empty string stands for a session with
    // no menu loaded.
    void run_lisp(std::vector<std::string> lines, const char* menu = "C:\\ACAD\\PLANXWIN") {
        // MENUNAME is read-only for LISP: the session sets it.
        planx::host::sv_set_str("menuname", menu);
        run(lines);
    }
};

TEST_F(AlLisp, ResolveReturnsTheResultAndTheSettingsBefore) {
    // The first argument describes the objects and the second names the group. The result is two
    // lists of layer, colour and linetype: the resolved ones, then those current before the call.
    // A resolved colour comes as the number in text, "256", while the earlier one is the host's
    // word "BYLAYER".
    run_lisp({"(NRV_PLANX_AL_RESOLVE \"Walls\" \"Walls\")", "(getvar \"clayer\")"});
    EXPECT_THAT(out(), HasSubstr("((\"WALLS\" \"256\" \"BYLAYER\") (\"0\" \"BYLAYER\" \"BYLAYER\"))"));
    // The line breaks on both sides prove that the two lists are the whole result, with nothing
    // printed before or after them.
    EXPECT_THAT(out(), HasSubstr("\n((\"WALLS\" \"256\" \"BYLAYER\") (\"0\" \"BYLAYER\" \"BYLAYER\"))\n"));
    EXPECT_THAT(out(), HasSubstr("(getvar \"clayer\")\n\"0\""));  // not made current
}

TEST_F(AlLisp, MakeCurrentOnlyWithTOrOne) {
    struct Case {
        const char* flag;
        const char* clayer;
    };
    // Only the symbol T and the integer 1 make the group current. Another number, nil and even the
    // string "T" leave the layer at "0" and raise no error here.
    const Case cases[] = {{"T", "WALLS"}, {"1", "WALLS"}, {"2", "0"}, {"nil", "0"}, {"\"T\"", "0"}};
    for (const Case& c : cases) {
        // Each pass needs a new drawing, since WALLS made current by the T row would otherwise
        // still be current when the "2" row expects "0".
        host::set_drawing(planx::db::Drawing::new_drawing());
        clear_output();
        run_lisp({std::string("(NRV_PLANX_AL_RESOLVE \"Walls\" \"Walls\" ") + c.flag + ")", "(getvar \"clayer\")",
                  "(getvar \"cecolor\")"});
        EXPECT_THAT(out(), HasSubstr(std::string("(getvar \"clayer\")\n\"") + c.clayer + "\"\n")) << c.flag;
        // The colour reads BYLAYER in every row, also when the group is made current, because 256
        // is stored as the host's word.
        EXPECT_THAT(out(), HasSubstr("(getvar \"cecolor\")\n\"BYLAYER\"\n")) << c.flag;
    }
}

TEST_F(AlLisp, RestoreSetsTheThreeVariables) {
    // The settings go in as one quoted list in the order layer, colour, linetype, the same shape
    // as the second list a resolve returns.
    run_lisp({"(NRV_PLANX_AL_RESOLVE \"Walls\" \"Walls\" T)", "(getvar \"clayer\")",
              "(NRV_PLANX_AL_RESTORE '(\"0\" \"2\" \"BYLAYER\"))", "(getvar \"clayer\")", "(getvar \"cecolor\")"});
    // Matching across the echoed command fixes the order: "WALLS" is the answer to the getvar
    // before the restore, and T is the restore's own result.
    EXPECT_THAT(out(), HasSubstr("\n\"WALLS\"\nCommand: (NRV_PLANX_AL_RESTORE '(\"0\" \"2\" \"BYLAYER\"))\nT\n"));
    EXPECT_THAT(out(), HasSubstr("\n\"0\"\nCommand: (getvar \"cecolor\")\n\"2\""));
}

// Outside a command the three pushes of each call stay on the stack; the next command's entry
// drops them without restoring, so what they set stays current.
TEST_F(AlLisp, PushedSettingsOutlastTheNextCommand) {
    // The pushpop setting makes the variable stack report its work as PUSH_VAR and POP_VAR lines,
    // which the counts below depend on.
    run_lisp({"(NRV_PLANX_SETVAR \"pushpop\" 1)", "(NRV_PLANX_AL_RESOLVE \"Walls\" \"Walls\" T)",
              "(NRV_PLANX_AL_RESTORE '(\"WALLS\" \"2\" \"BYLAYER\"))",
              // Without vars.dcl the command only enters and leaves its context.
              "NRV_PLANX_VARS", "(getvar \"clayer\")", "(getvar \"cecolor\")"});
    // Three pushes from the resolve with T and three from the restore make 6. A count of 0 pops
    // shows that the command's entry did not put the old values back.
    EXPECT_EQ(count(out(), "\nPUSH_VAR: "), 6);
    EXPECT_EQ(count(out(), "\nPOP_VAR: "), 0);
    EXPECT_THAT(out(), HasSubstr("(getvar \"clayer\")\n\"WALLS\"\n"));
    EXPECT_THAT(out(), HasSubstr("(getvar \"cecolor\")\n\"2\"\n"));
}

TEST_F(AlLisp, ArgumentErrorsGiveNil) {
    struct Case {
        const char* call;
        const char* error;
    };
    // Too few arguments, or a list of one string, give "Not enough". A number where a string
    // belongs, a fourth argument or an empty listing name give "Incorrect".
    const Case cases[] = {
        {"(NRV_PLANX_AL_RESOLVE \"Walls\")", "(LISP) Not enough arguments passed to function."},
        {"(NRV_PLANX_AL_RESOLVE \"Walls\" 3)", "(LISP) Incorrect arguments passed to function."},
        {"(NRV_PLANX_AL_RESTORE '(\"0\"))", "(LISP) Not enough arguments passed to function."},
        {"(NRV_PLANX_AL_RESTORE \"0\" \"BYLAYER\" \"BYLAYER\" \"X\")", "(LISP) Incorrect arguments passed to function."},
        {"(NRV_PLANX_AL_RESTORE '(\"0\" 256 \"BYLAYER\"))", "(LISP) Incorrect arguments passed to function."},
        // A list of two strings still has four buffers: its end is no string.
        {"(NRV_PLANX_AL_RESTORE '(\"0\" \"BYLAYER\"))", "(LISP) Incorrect arguments passed to function."},
        {"(NRV_PLANX_AL_CURRENT \"PLANXWIN\")", "(LISP) Not enough arguments passed to function."},
        {"(NRV_PLANX_AL_CURRENT \"PLANXWIN\" \"\")", "(LISP) Incorrect arguments passed to function."},
    };
    for (const Case& c : cases) {
        clear_output();
        run_lisp({c.call});
        // The nil must follow the message directly, so the row checks the return value together
        // with the error.
        EXPECT_THAT(out(), HasSubstr(std::string("U_ERROR: ") + c.error + "\nnil")) << c.call;
    }
}

TEST_F(AlLisp, CurrentTiesAListingToTheCurrentMenu) {
    // A nil menu argument means the current menu, here PLANXWIN. The listing is named without
    // directory or extension, and "other" finds Other.lst whatever its case.
    run_lisp({"(NRV_PLANX_AL_CURRENT nil \"other\")", "(NRV_PLANX_AL_RESOLVE \"W\" \"Walls\")"});
    EXPECT_THAT(out(), HasSubstr("\nT\n"));
    EXPECT_THAT(out(), HasSubstr("((\"OTHER_WALLS\" \"256\""));
}

TEST_F(AlLisp, CurrentRemovesOneTieOrResetsAll) {
    // Two menus are tied first so that the removal has something to leave behind. A nil listing
    // removes the tie of the named menu only.
    run_lisp({"(NRV_PLANX_AL_CURRENT \"PLANXWIN\" \"other\")", "(NRV_PLANX_AL_CURRENT \"SECOND\" \"other\")",
              "(NRV_PLANX_AL_CURRENT \"PLANXWIN\" nil)", "(NRV_PLANX_AL_RESOLVE \"W\" \"Walls\")"});
    // The removed tie falls back to standard, with its notice.
    EXPECT_THAT(out(), HasSubstr("\nT\nCommand: (NRV_PLANX_AL_CURRENT \"SECOND\" \"other\")\nT\n"));
    // Removing a tie returns nil, unlike making one, which returns T.
    EXPECT_THAT(out(), HasSubstr("(NRV_PLANX_AL_CURRENT \"PLANXWIN\" nil)\nnil\n"));
    EXPECT_THAT(out(), HasSubstr("There is no layer listing assigned for this menu."));
    EXPECT_THAT(out(), HasSubstr("((\"WALLS\" \"256\""));

    clear_output();
    // With nil for both arguments the whole map is dropped, so the following resolve reads the
    // standard listing again and gives WALLS.
    run_lisp({"(NRV_PLANX_AL_CURRENT nil \"other\")", "(NRV_PLANX_AL_CURRENT nil nil)",
              "(NRV_PLANX_AL_RESOLVE \"W\" \"Walls\")"});
    EXPECT_THAT(out(), HasSubstr("\nAutolayer/Menu map has been reset.\nnil"));
    EXPECT_THAT(out(), HasSubstr("((\"WALLS\" \"256\""));
}

TEST_F(AlLisp, CurrentTakesTheFileNameCutToEightCharacters) {
    // Four backslashes here are two in the LISP source and one in the string. The directory is
    // ignored and the nine characters of "longnamed" become LONGNAME, whose listing yields
    // OTHER_WALLS.
    run_lisp({"(NRV_PLANX_AL_CURRENT \"PLANXWIN\" \"C:\\\\somewhere\\\\longnamed\")",
              "(NRV_PLANX_AL_RESOLVE \"W\" \"Walls\")"});
    EXPECT_THAT(out(), HasSubstr("Filename was truncated to 8 characters.\nT\n"));
    EXPECT_THAT(out(), HasSubstr("((\"OTHER_WALLS\" \"256\""));
}

TEST_F(AlLisp, CurrentRefusesAMissingListingAndNeedsAMenu) {
    run_lisp({"(NRV_PLANX_AL_CURRENT nil \"missing\")"});
    // The name is completed to a file in the listings directory before it is opened, so the
    // message shows the full path with its extension.
    EXPECT_THAT(out(), HasSubstr("U_ERROR: Could not open file \"" + (listings / "missing.lst").string() + "\" (read).\nnil"));

    clear_output();
    // With no menu there is nothing to tie to: the call returns nil, and the resolve after it uses
    // the standard listing.
    run_lisp({"(NRV_PLANX_AL_CURRENT nil \"other\")", "(NRV_PLANX_AL_RESOLVE \"W\" \"Walls\")"}, "");
    EXPECT_THAT(out(), HasSubstr("(NRV_PLANX_AL_CURRENT nil \"other\")\nnil\n"));
    EXPECT_THAT(out(), HasSubstr("((\"WALLS\" \"256\""));
}

}  // namespace
