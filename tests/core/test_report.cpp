/*
 * Pins down the messages the program shows for its own errors, for warnings and for pending host
 * errors. A test sets the host variables errno and cmdactive, calls a report function and compares
 * the exact text in th::printed() or, while a dialog is up, in th::alerts(). The host's error line
 * comes ahead of the program's own, and showing it sets errno back to 0. Output gathers until
 * th::reset(), so tests that go through several cases reset between them.
 */
#include "core/report.h"

#include "core/settings.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <string>

using planx::settings;

namespace {

// The spy setting is kept outside the simulated host, so it is cleared by hand both before and
// after a test; otherwise it could leak into the next one.
struct Report : ::testing::Test {
    void SetUp() override {
        th::reset();
        settings().spy = 0;
    }
    void TearDown() override { settings().spy = 0; }
    // In AutoCAD the bit of value 8 in cmdactive stands for an open dialog.
    static void dialog_up() { th::set_var_short("cmdactive", 8); }
};

// The first three fields are the arguments of the report call, and shown is the complete expected
// output. A null text or a zero number is used where the message has no place for it.
struct message_case {
    int code;
    const char* text;
    int number;
    const char* shown;
};

}  // namespace

TEST_F(Report, EveryProgramErrorHasItsText) {
    // Text and number go into the message only where it has a place for them: -1000 with 62 gives
    // ent_assoc(62), while -2004 ignores its text and falls to the unknown error, as do -3000 and
    // 0.
    const message_case cases[] = {
        {-1000, nullptr, 62, "\nU_ERROR: Could not access ACAD dbase, ent_assoc(62)."},
        {-1001, nullptr, 0, "\nU_ERROR: Could not retrieve entity data, ads_entget()."},
        {-1002, nullptr, 0, "\nU_ERROR: Could not modify entity, ads_entmod()."},
        {-1003, nullptr, 0, "\nU_ERROR: Could not make entity, ads_entmake()."},
        {-1004, nullptr, 0, "\nU_ERROR: Could not retrieve last entity, ads_entlast()."},
        {-2000, "_.UCS", 0, "\nU_ERROR: Could not execute the _.UCS command."},
        // A path in no folder that exists is shown as given (files that exist, as they are spelt).
        {-2001, "/none/a.dfl", 0, "\nU_ERROR: Bad file format in \"/none/a.dfl\"."},
        {-2002, "/none/x/y.dfl", 0, "\nU_ERROR: Could not open file \"/none/x/y.dfl\" (read)."},
        {-2003, "/none/out.txt", 0, "\nU_ERROR: Could not open file \"/none/out.txt\" (write)."},
        {-2004, "t", 0, "\nU_ERROR: Unknown Error!"},
        {-2005, "t", 0, "\nU_ERROR: Unknown Error!"},
        {-2006, nullptr, 0, "\nU_ERROR: Could not search entity data, ads_entnext()."},
        {-2007, "Foo", 0, "\nU_ERROR: Unrecognized keyword \"Foo\" encountered."},
        {-2008, nullptr, 0, "\nU_ERROR: RTKWORD returned but kword passed as NULL!"},
        {-2009, "clayer", 0, "\nU_ERROR: Could not set value of AutoCAD variable \"clayer\"."},
        {-2010, "clayer", 0, "\nU_ERROR: Could not get value of AutoCAD variable \"clayer\"."},
        {-2011, "osmode", 0, "\nU_ERROR: Could not save value of AutoCAD variable \"osmode\"."},
        {-2012, "osmode", 0, "\nU_ERROR: Could not restore value of AutoCAD variable \"osmode\"."},
        {-2013, nullptr, 12000, "\nU_ERROR: Xdata for tag 12000 not in expected format."},
        {-2014, nullptr, 0, "\nU_ERROR: Could not translate point from ECS to WCS."},
        {-2015, nullptr, 0, "\nU_ERROR: Could not translate point from ECS to UCS."},
        {-2016, nullptr, 0, "\nU_ERROR: Could not translate point from UCS to ECS."},
        {-2017, nullptr, 0, "\nU_ERROR: Could not translate point from UCS to WCS."},
        {-2018, nullptr, 0, "\nU_ERROR: Could not translate point from WCS to ECS."},
        {-2019, nullptr, 0, "\nU_ERROR: Could not translate point from WCS to UCS."},
        {-2020, nullptr, 0, "\nU_ERROR: Could not translate point."},
        {-2021, nullptr, 0, "\nU_ERROR: Could not translate point."},
        {-2022, nullptr, 0, "\nU_ERROR: Entmake of safety vertex failed."},
        {-2023, "MARK", 0, "\nU_ERROR: Xdata for ADE var MARK missing or not in expected format."},
        {-2024, nullptr, 3, "\nU_ERROR: (LISP) Invalid argument #3 passed to function."},
        {-2025, nullptr, 0, "\nU_ERROR: (LISP) Not enough arguments passed to function."},
        {-2026, nullptr, 0, "\nU_ERROR: (LISP) Incorrect arguments passed to function."},
        {-2027, "C:X", 0, "\nU_ERROR: Could not ads_invoke() \"C:X\" function."},
        {-2028, "list9", 0, "\nU_ERROR: Unexpected DCL key \"list9\"."},
        {-2029, nullptr, 5016, "\nU_ERROR: Unexpected RESTYPE 5016"},
        {-3000, nullptr, 0, "\nU_ERROR: Unknown Error!"},
        {0, nullptr, 0, "\nU_ERROR: Unknown Error!"},
    };
    for (const auto& c : cases) {
        // Clears the text of the previous row, and a pending host error as well, which would
        // otherwise put a line of its own in front.
        th::reset();
        report_u_error(c.code, c.text, c.number);
        EXPECT_EQ(th::printed(), c.shown) << "code " << c.code;
        // With no dialog active the message goes to the command line alone.
        EXPECT_TRUE(th::alerts().empty());
    }
}

TEST_F(Report, WarningsHaveTheirOwnTexts) {
    // Warnings have a smaller set of texts than errors, and the sets differ: -2004 has a text here
    // but not as an error, while -2000 and -2001 have one only as errors. An unknown code is
    // marked N_ERROR instead of U_ERROR.
    const message_case cases[] = {
        {-2002, "/none/a.dfl", 0, "\nCould not open file \"/none/a.dfl\" (read)."},
        {-2003, "/none/a.dfl", 0, "\nCould not open file \"/none/a.dfl\" (write)."},
        {-2004, "/none/_nrv1", 0, "\nCould not open temp file \"/none/_nrv1\" (read)."},
        {-2005, "/none/_nrv1", 0, "\nCould not open temp file \"/none/_nrv1\" (write)."},
        {-2013, nullptr, 12050, "\nWARNING: Xdata for tag 12050 missing or not in expected format."},
        {-2023, "Mark", 0, "\nWARNING: Xdata for ADE var Mark missing or not in expected format."},
        {-2000, "x", 0, "\nN_ERROR: Unknown Error!"},
        {-2001, "x", 0, "\nN_ERROR: Unknown Error!"},
    };
    for (const auto& c : cases) {
        th::reset();
        report_warning(c.code, c.text, c.number);
        EXPECT_EQ(th::printed(), c.shown) << "code " << c.code;
    }
}

// If the path were used as a format, %s and %d would read arguments that do not exist and %n would
// write through one. The text must therefore be passed on as plain data.
TEST_F(Report, CallersTextIsNeverChangedNorReadAsAFormat) {
    // An array instead of a literal, so that the text can be written to and a change would be seen
    // below.
    char path[] = "c:/planx/%s%n%d.dfl";
    report_u_error(-2002, path, 0);
    report_warning(-2003, path, 0);
    EXPECT_STREQ(path, "c:/planx/%s%n%d.dfl");
    EXPECT_EQ(th::printed(), "\nU_ERROR: Could not open file \"c:/planx/%s%n%d.dfl\" (read)."
                             "\nCould not open file \"c:/planx/%s%n%d.dfl\" (write).");
    th::reset();
    show_error("\n100% done %s");
    show_msg("50%d");
    // The two texts follow each other directly: a line break appears only where the caller put
    // one.
    EXPECT_EQ(th::printed(), "\n100% done %s\n50%d");
}

TEST_F(Report, CommandFailureCancelsTheHostCommandFirst) {
    report_u_error(-2000, "_.LAYER", 0);
    // The count is asserted first because the next line reads entry 0.
    ASSERT_EQ(th::commands().size(), 1u);
    EXPECT_EQ(th::commands()[0], "");
}

TEST_F(Report, HostErrorNumberComesBeforeTheProgramsLine) {
    // These codes report a failed host call, so the reason the host left in errno is shown along
    // with them. Code -1003 is handled differently and is tested after the loop.
    for (int code : {-1000, -1001, -1002, -1004, -2006, -2009, -2010, -2011, -2012}) {
        th::reset();
        th::set_var_short("errno", 35);
        report_u_error(code, "clayer", 8);
        std::string out = th::printed();
        // A position of 0 means that the output begins with the host's line and that U_ERROR
        // follows at once. The rest differs from code to code and is not compared here.
        EXPECT_EQ(out.find("\nADS ERROR: Entity on locked layer.\nU_ERROR: "), 0u) << code << ": " << out;
        // Showing the number uses it up, so a later report cannot blame the same host error again.
        EXPECT_EQ(th::var_short("errno"), 0);
    }
    th::reset();
    th::set_var_short("errno", 35);
    report_u_error(-1003, nullptr, 0);
    EXPECT_EQ(th::printed(), "\nU_ERROR: Could not make entity, ads_entmake().");
    // For -1003 the number is neither shown nor cleared and stays there for a later report.
    EXPECT_EQ(th::var_short("errno"), 35);
}

TEST_F(Report, DuringADialogEverythingGoesToAlerts) {
    dialog_up();
    th::set_var_short("errno", 35);
    report_u_error(-2010, "clayer", 0);
    EXPECT_EQ(th::printed(), "");
    // The host's line and the program's line are two separate alerts, in the same order as on the
    // command line.
    ASSERT_EQ(th::alerts().size(), 2u);
    EXPECT_EQ(th::alerts()[0], "\nADS ERROR: Entity on locked layer.");
    EXPECT_EQ(th::alerts()[1], "\nU_ERROR: Could not get value of AutoCAD variable \"clayer\".");
    // Plain messages take the same route, so nothing is printed behind an open dialog.
    show_msg("Walls updated.");
    EXPECT_EQ(th::alerts().back(), "Walls updated.");
    EXPECT_EQ(th::printed(), "");
}

TEST_F(Report, DialogCheck) {
    // The argument decides whether an active dialog is also announced: 1 raises an alert, 0 only
    // asks.
    EXPECT_EQ(dialog_active(1), 0);
    th::set_var_short("cmdactive", 1);
    EXPECT_EQ(dialog_active(1), 0);
    // 9 is 8 + 1, a dialog together with an ordinary command. The bit has to be tested, not the
    // whole value, while 1 alone above is no dialog.
    th::set_var_short("cmdactive", 9);
    EXPECT_EQ(dialog_active(0), 1);
    EXPECT_TRUE(th::alerts().empty());
    EXPECT_EQ(dialog_active(1), 1);
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], "P-ERROR:\nA Dialog is active and is preventing the use of a function!");
}

TEST_F(Report, HostErrorNumbers) {
    // Number 0 means no error and prints nothing. 85 is the highest row with its own text; 86, 200
    // and the negative number get the general one.
    const struct {
        int number;
        const char* shown;
    } cases[] = {
        {0, ""},
        {1, "\nADS ERROR: Invalid symbol table name."},
        {35, "\nADS ERROR: Entity on locked layer."},
        {44, "\nADS ERROR: Missing Block falgs."},
        {61, "\nADS ERROR: ads_ssget() filter: wrong # of args in conditional clause."},
        {85, "\nADS ERROR: Operation not allowed while dialog active."},
        {86, "\nADS ERROR: Unknown error."},
        {200, "\nADS ERROR: Unknown error."},
        {-4, "\nADS ERROR: Unknown error."},
    };
    for (const auto& c : cases) {
        th::reset();
        th::set_var_short("errno", c.number);
        report_ads_errno();
        EXPECT_EQ(th::printed(), c.shown) << c.number;
        // The number is cleared even when it has no text of its own.
        EXPECT_EQ(th::var_short("errno"), 0) << c.number;
    }
}

// With spy set, show_error also looks for a pending host error. Code -1001 reports that error too,
// yet the line must appear a single time.
TEST_F(Report, WithSpyAPendingErrorIsShownOnce) {
    settings().spy = 1;
    th::set_var_short("errno", 2);
    report_u_error(-1001, nullptr, 0);
    EXPECT_EQ(th::printed(), "\nADS ERROR: Invalid entity or selection set name."
                             "\nU_ERROR: Could not retrieve entity data, ads_entget().");
    th::reset();
    th::set_var_short("errno", 7);
    // There is no message to show here, so the output consists of the pending host error alone.
    show_error(nullptr);
    EXPECT_EQ(th::printed(), "\nADS ERROR: Entity selection: pick failed.");
    th::reset();
    // The number is set again so that the silence below comes from spy being off and not from a
    // missing error.
    th::set_var_short("errno", 7);
    settings().spy = 0;
    show_error(nullptr);
    EXPECT_EQ(th::printed(), "");
}
