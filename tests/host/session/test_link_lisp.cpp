// The command line's LISP over a drawing: drawing with `command`, selecting with ssget and the
// set functions, walking and changing entities, tables, variables, the prompt functions answered
// from the script, and C: functions a script defines used as commands.
#include "host/host_setup.h"
#include "host/session/in_source.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace planx::host::testing {
namespace {

// The host is reset before and after a test, so nothing leaks between tests. Inside one test it is
// not reset unless the test does so itself: LISP variables, the drawing and the current layer
// carry over from one typed line to the next, and the order of the lines matters.
class LispLineTest : public ::testing::Test {
protected:
    void SetUp() override { reset_host(); }
    void TearDown() override { reset_host(); }

    // A line typed at the command prompt, with the answers its prompts read: what it printed,
    // without the line feed that starts it.
    std::string typed(const std::string& line, const std::vector<std::string>& answers = {}) {
        // Set on every call, also with an empty list, so a prompt reads only the answers given
        // here. A prompt that finds no line is cancelled, as the getreal row without answers
        // shows.
        input::source().set_lines(answers);
        // The transcript keeps growing over the test; its length before the run marks where this
        // line's output begins.
        std::size_t from = transcript().text().size();
        run_command_line(line);
        std::string out = transcript().text().substr(from);
        // Only one line feed is dropped. A second one belongs to the output and stays for the
        // comparison.
        if (!out.empty() && out.front() == '\n') out.erase(0, 1);
        return out;
    }

    // The last line printed: the value, after what the commands echoed.
    static std::string last_line(const std::string& out) { return out.substr(out.rfind('\n') + 1); }

    // Four lines round a 10 by 10 square from (0,0), drawn with repeat and polar, and a circle
    // of radius 2 at (20,5) on layer HOLES.
    void draw() {
        // The start p is evaluated before the setq inside the same argument list moves p on, so a
        // line runs from the old point to the new one. With i from 0 to 3 the angles are 0, 90,
        // 180 and 270 degrees: (0,0), (10,0), (10,10), (0,10) and back to (0,0). The empty string
        // ends LINE.
        std::string out = typed("(progn (setq p '(0 0) i 0) (repeat 4 (command \"_.LINE\" p (setq p (polar p (* i (/ pi 2)) 10)) \"\") "
                                "(setq i (1+ i))))");
        // This is the second turn of the loop, which starts where the first line ended.
        EXPECT_NE(out.find("Command: _.LINE\nFrom point: 10,0,0\nTo point: 10,10,0\nTo point: \n"), std::string::npos) << out;
        // The value of repeat is that of its last expression, here i after four increments.
        EXPECT_EQ(last_line(out), "4");
        // The layer is made first so that the circle lands on it. HOLES stays the current layer
        // and the circle stays the last entity; the tests below count on both through CLAYER,
        // entlast and the "L" selection.
        out = typed("(command \"_.LAYER\" \"_Make\" \"HOLES\" \"\" \"_.CIRCLE\" '(20 5) 2)");
        EXPECT_EQ(last_line(out), "nil") << out;
    }

    // Lines typed one after the other, each with what it prints.
    struct Row {
        const char* line;
        const char* printed;
    };
    // Rows run in order in the same session, so a row may use what an earlier one set. They get no
    // answers, so a row must not prompt. A failed row does not stop the ones after it, which may
    // then fail as a consequence.
    void check(const std::vector<Row>& rows) {
        for (const Row& r : rows) EXPECT_EQ(typed(r.line), r.printed) << r.line;
    }
};

TEST_F(LispLineTest, DrawsWithRepeatAndPolarAndSelectsWithSsget) {
    draw();
    // The circle spans x 18 to 22 and y 3 to 7. The crossing box from (9,-1) to (30,1) therefore
    // touches the bottom and right lines only, and the one from (9,1) to (30,9) the right line and
    // the circle. The fence along y 5 cuts the left line, the right line and the circle. A filter
    // or pick that matches nothing gives nil, not an empty set.
    check({
              {"(sslength (ssget \"X\"))", "5"},
              {"(sslength (ssget \"_X\" '((0 . \"LINE\"))))", "4"},
              {"(sslength (ssget \"X\" '((8 . \"HOLES\"))))", "1"},
              {"(sslength (ssget \"X\" '((-4 . \"<OR\") (0 . \"CIRCLE\") (8 . \"0\") (-4 . \"OR>\"))))", "5"},
              {"(ssget \"X\" '((0 . \"ARC\")))", "nil"},
              {"(sslength (ssget \"W\" '(-1 -1) '(11 11)))", "4"},
              {"(sslength (ssget \"C\" '(9 -1) '(30 1)))", "2"},
              {"(sslength (ssget \"C\" '(9 1) '(30 9)))", "2"},
              {"(sslength (ssget \"F\" '((-5 5) (30 5))))", "3"},
              {"(sslength (ssget \"WP\" '((-1 -1) (11 -1) (11 11) (-1 11))))", "4"},
              {"(sslength (ssget \"L\"))", "1"},
              {"(cdr (assoc 0 (entget (ssname (ssget \"L\") 0))))", "\"CIRCLE\""},
              {"(sslength (ssget '(5 0)))", "1"},
              {"(ssget '(50 50))", "nil"},
              {"(ssget 5)", "; error: bad argument type: listp: 5 in (SSGET)"},
              {"(ssget \"X\" '((0 . 5)))", "; error: bad DXF group: (0 . 5) in (SSGET)"},
          });
}

TEST_F(LispLineTest, SsgetAsksTheScriptWithoutAModeOrForOnePick) {
    draw();
    // The window takes the four lines, the pick at (20,7) hits the top of the circle, and the
    // blank answer ends the selection: 4 + 1 = 5.
    std::string out = typed("(sslength (ssget))", {"W", "-1,-1", "11,11", "20,7", ""});
    EXPECT_NE(out.find("Select objects: "), std::string::npos) << out;
    EXPECT_EQ(last_line(out), "5") << out;
    // An empty selection is nil.
    out = typed("(ssget)", {""});
    EXPECT_EQ(last_line(out), "nil") << out;
    // ":S" takes one pick and ends; "P" is the set SELECT made the previous one.
    out = typed("(sslength (setq one (ssget \":S\")))", {"20,7", "0,5"});
    EXPECT_EQ(last_line(out), "1") << out;
    // The second answer is still waiting, which proves that the single pick consumed one line and
    // no more.
    EXPECT_EQ(input::source().next(), std::optional<std::string>("0,5"));
    // The variable one still holds the set from the line before, because only the script is
    // replaced between calls, not the LISP variables.
    out = typed("(progn (command \"_.SELECT\" one \"\") (cdr (assoc 0 (entget (ssname (ssget \"P\") 0)))))");
    EXPECT_EQ(last_line(out), "\"CIRCLE\"") << out;
}

TEST_F(LispLineTest, SetsAreBuiltAndTakenApart) {
    draw();
    // ssadd and ssdel change the set in place: the ssdel row assigns nothing, yet the ssmemb row
    // after it no longer finds the entity. An index past the end or below zero gives nil, while
    // one that is not an integer is an error. In the counting loop n walks the five members and k
    // counts those that are lines. Symbols print in upper case, hence IN.
    check({
              {"(sslength (setq s (ssadd)))", "0"},
              {"(sslength (setq s (ssadd (entlast) s)))", "1"},
              {"(sslength (ssadd (entlast) s))", "1"},  // no duplicates
              {"(eq (ssname s 0) (entlast))", "T"},
              {"(ssname s 1)", "nil"},
              {"(ssname s -1)", "nil"},
              {"(if (ssmemb (entlast) s) 'in 'out)", "IN"},
              {"(sslength (ssdel (entlast) s))", "0"},
              {"(ssmemb (entlast) s)", "nil"},
              {"(ssdel (entlast) s)", "nil"},
              {"(progn (setq all (ssget \"X\") n 0 k 0) (repeat (sslength all) (if (= (cdr (assoc 0 (entget (ssname all n)))) "
               "\"LINE\") (setq k (1+ k))) (setq n (1+ n))) k)",
               "4"},
              {"(sslength 5)", "; error: bad argument type: lselsetp: 5 in (SSLENGTH)"},
              {"(ssname (ssget \"X\") 'a)", "; error: bad argument type: fixnump: A in (SSNAME)"},
              {"(ssadd \"e\")", "; error: bad argument type: lentityp: \"e\" in (SSADD)"},
          });
}

TEST_F(LispLineTest, EntitiesAreWalkedChangedMadeAndErased) {
    draw();
    // The walk ends because entnext after the last entity is nil. The rows build on each other:
    // once entmod has moved the circle to layer 0, the HOLES filter gives nil and sslength rejects
    // it. entmake raises the count from 5 to 6, erasing that circle brings it back to 5, and
    // erasing the first line, found again through its handle, leaves 4. For the *U block only the
    // first two characters of the returned name are compared.
    check({
              {"(progn (setq e (entnext) n 0) (while e (setq n (1+ n) e (entnext e))) n)", "5"},
              {"(cdr (assoc 0 (entget (entnext))))", "\"LINE\""},
              {"(cdr (assoc 10 (entget (entnext))))", "(0.0 0.0 0.0)"},
              {"(cdr (assoc 11 (entget (entnext (entnext)))))", "(10.0 10.0 0.0)"},
              {"(entnext (entlast))", "nil"},
              // entmod: the layer and the centre of the circle
              {"(progn (setq d (entget (entlast)) d (subst (cons 8 \"0\") (assoc 8 d) d) d (subst '(10 25.0 5.0 0.0) "
               "(assoc 10 d) d)) (entmod d) (list (cdr (assoc 8 (entget (entlast)))) (cdr (assoc 10 (entget (entlast))))))",
               "(\"0\" (25.0 5.0 0.0))"},
              {"(sslength (ssget \"X\" '((8 . \"HOLES\"))))", "; error: bad argument type: lselsetp: nil in (SSLENGTH)"},
              {"(entmod '((0 . \"LINE\")))", "nil"},
              {"(entmod 5)", "; error: bad argument type: listp: 5 in (ENTMOD)"},
              // entmake, then entdel erases and brings back
              {"(cdr (assoc 40 (entmake '((0 . \"CIRCLE\") (10 1.0 2.0 0.0) (40 . 3.0)))))", "3.0"},
              {"(cdr (assoc 40 (entget (entlast))))", "3.0"},
              {"(sslength (ssget \"X\"))", "6"},
              {"(progn (entdel (entlast)) (sslength (ssget \"X\")))", "5"},
              {"(progn (entdel (handent (cdr (assoc 5 (entget (entnext)))))) (sslength (ssget \"X\")))", "4"},
              {"(entmake '((0 . \"NOSUCH\")))", "nil"},
              // a block made entity by entity; ENDBLK answers the block's name
              {"(progn (entmake '((0 . \"BLOCK\") (2 . \"*U\") (70 . 1) (10 0.0 0.0 0.0))) (entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) "
               "(11 1.0 1.0 0.0))) (substr (entmake '((0 . \"ENDBLK\"))) 1 2))",
               "\"*U\""},
              {"(progn (entmake '((0 . \"BLOCK\") (2 . \"SQ\") (70 . 0) (10 0.0 0.0 0.0))) (entmake '((0 . \"ENDBLK\"))) "
               "(cdr (assoc 2 (tblsearch \"BLOCK\" \"sq\"))))",
               "\"SQ\""},
              {"(entmake '((0 . \"LINE\") (10 0.0 0.0) (11 1.0 1.0 0.0) (62 . 300)))", "nil"},
              {"(entget \"x\")", "; error: bad argument type: lentityp: \"x\" in (ENTGET)"},
          });
}

TEST_F(LispLineTest, TablesVariablesUnitsAndFiles) {
    draw();
    // The tblnext rows must stay in this order: T restarts the table, and later calls go on from
    // there until nil. A rejected setvar leaves the value alone, as the second read of CLAYER
    // after the bad type shows. rtos without a mode uses the current units, decimal with four
    // places, so 2 prints as 2.0000. The base.dcl row prints nil because the file is found; this
    // keeps its path out of the expected text.
    check({
              {"(cdr (assoc 2 (tblsearch \"LAYER\" \"holes\")))", "\"HOLES\""},
              {"(tblsearch \"LAYER\" \"NOPE\")", "nil"},
              {"(cdr (assoc 2 (tblnext \"LAYER\" T)))", "\"0\""},
              {"(cdr (assoc 2 (tblnext \"LAYER\")))", "\"HOLES\""},
              {"(tblnext \"LAYER\")", "nil"},
              {"(tblsearch \"LAYER\")", "; error: too few arguments in (TBLSEARCH)"},
              {"(getvar \"clayer\")", "\"HOLES\""},
              {"(setvar \"CLAYER\" \"0\")", "\"0\""},
              {"(getvar \"CLAYER\")", "\"0\""},
              {"(getvar \"NOSUCHVAR\")", "nil"},
              {"(setvar \"NOSUCHVAR\" 1)", "; error: variable setting rejected: \"NOSUCHVAR\" 1 in (SETVAR)"},
              {"(setvar \"CLAYER\" 5)", "; error: variable setting rejected: \"CLAYER\" 5 in (SETVAR)"},
              {"(getvar \"CLAYER\")", "\"0\""},
              {"(rtos 1.5 2 2)", "\"1.50\""},
              {"(rtos 2)", "\"2.0000\""},
              {"(rtos 1 2 0)", "\"1\""},
              {"(rtos \"1\")", "; error: bad argument type: numberp: \"1\" in (RTOS)"},
              {"(angtos pi 0 0)", "\"180\""},
              {"(null (findfile \"base.dcl\"))", "nil"},
              {"(findfile \"nosuch.lin\")", "nil"},
              {"(findfile 5)", "; error: bad argument type: stringp: 5 in (FINDFILE)"},
          });
}

// Each prompt function asks its prompt and takes the next script line as its answer.
TEST_F(LispLineTest, PromptFunctionsReadTheScript) {
    // The printed text is the complete output: the prompt, the answer echoed after it, and the
    // value on a line of its own.
    struct Ask {
        const char* line;
        std::vector<std::string> answers;
        const char* printed;
    };
    // A base point does not shift the answer: 4,5 given from (1 1) stays (4 5). getdist measures
    // from its base, so 3,4 from the origin is 5.0, and getangle takes degrees and returns
    // radians, 90 giving 1.5708. A blank answer is nil for a point but an empty string for
    // getstring. An answer in parentheses is evaluated first. Both ^C and a script that has run
    // out cancel the function.
    const Ask rows[] = {
        {"(getpoint \"Where: \")", {"3,4"}, "Where: 3,4\n(3.0 4.0 0.0)"},
        {"(getpoint '(1 1) \"To: \")", {"4,5"}, "To: 4,5\n(4.0 5.0 0.0)"},
        {"(getpoint \"Where: \")", {""}, "Where: \nnil"},
        {"(getpoint \"Where: \")", {"(list 5 6)"}, "Where: (list 5 6)\n(5.0 6.0 0.0)"},
        {"(getstring \"Name: \")", {"abc"}, "Name: abc\n\"abc\""},
        {"(getstring T \"Name: \")", {"two words"}, "Name: two words\n\"two words\""},
        {"(getstring \"Name: \")", {""}, "Name: \n\"\""},
        {"(getreal \"Size: \")", {"2.5"}, "Size: 2.5\n2.5"},
        {"(getint \"Count: \")", {"7"}, "Count: 7\n7"},
        {"(getdist '(0 0) \"Length: \")", {"3,4"}, "Length: 3,4\n5.0"},
        {"(getangle \"Angle: \")", {"90"}, "Angle: 90\n1.5708"},
        {"(progn (initget \"Yes No\") (getkword \"Sure? [Yes/No]: \"))", {"y"}, "Sure? [Yes/No]: y\n\"Yes\""},
        {"(progn (setq p (getpoint \"From: \")) (polar p 0 (getreal \"By: \")))", {"1,1", "4"}, "From: 1,1\nBy: 4\n(5.0 1.0 0.0)"},
        {"(getpoint \"Where: \")", {"^C"}, "Where: *Cancel*\n; error: Function cancelled"},
        {"(getreal \"Size: \")", {}, "Size: *Cancel*\n; error: Function cancelled"},
        {"(getreal 5)", {}, "; error: bad argument type: stringp: 5 in (GETREAL)"},
    };
    for (const Ask& a : rows) {
        // Variables such as p set by one row must not reach the next.
        reset_host();
        EXPECT_EQ(typed(a.line, a.answers), a.printed) << a.line;
    }
}

TEST_F(LispLineTest, AnErrorEndsTheExpressionButNotTheSession) {
    // The error stops the progn after its first setq, so a keeps 1 and is never set to 2. The
    // parentheses round a are needed, since a bare word at the prompt is taken for a command name.
    // A loop that would not end is stopped by a turn limit and reported like other errors. princ
    // without arguments returns nothing to print, so only done appears.
    check({
              {"(progn (setq a 1) (car 5) (setq a 2))", "; error: bad argument type: consp: 5 in (CAR)"},
              {"(progn a)", "1"},
              {"(while T 1)", "; error: loop limit reached: more than 1000000 turns in (WHILE)"},
              {"(progn (princ \"done\") (princ))", "done"},
              {"(progn (prin1 'x) (terpri) 3)", "X\n\n3"},
          });
}

// defun C:NAME makes NAME a command; the session's reset forgets it with the script's variables.
TEST_F(LispLineTest, DefunCommandsRunAtTheCommandPrompt) {
    // defun answers the function's symbol, in upper case. The final princ without arguments keeps
    // the command from printing a value.
    EXPECT_EQ(typed("(defun c:box (/ p) (setq p (getpoint \"Corner: \")) (command \"_.LINE\" p (polar p 0 5) \"\") "
                    "(princ \"boxed\") (princ))"),
              "C:BOX");
    // Set here only so that the reset at the end has a variable to forget.
    EXPECT_EQ(typed("(setq kept 1)"), "1");
    std::string out = typed("BOX", {"2,2"});
    EXPECT_NE(out.find("Corner: 2,2"), std::string::npos) << out;
    EXPECT_NE(out.find("boxed"), std::string::npos) << out;
    // The corner 2,2 and a polar step of 5 at angle 0 put the end of the line at (7,2).
    EXPECT_EQ(typed("(cdr (assoc 11 (entget (entlast))))"), "(7.0 2.0 0.0)");
    // Words after the name answer its prompts.
    typed("box 0,9");
    // The rest of the typed line stood in for the script, which was empty here, and the name was
    // found in lower case too.
    EXPECT_EQ(typed("(cdr (assoc 10 (entget (entlast))))"), "(0.0 9.0 0.0)");
    // A host command keeps its name.
    EXPECT_EQ(typed("(defun c:circle () (princ \"mine\") (princ))"), "C:CIRCLE");
    // These answers are the centre and the radius, which the host's own CIRCLE asks for.
    out = typed("CIRCLE", {"0,0", "1"});
    EXPECT_EQ(out.find("mine"), std::string::npos) << out;
    EXPECT_EQ(typed("(cdr (assoc 0 (entget (entlast))))"), "\"CIRCLE\"");
    reset_host();
    // The name is unknown again, so the definition went with the reset as well as the variable
    // kept.
    EXPECT_EQ(typed("BOX"), "Unknown command \"BOX\".  Press F1 for help.");
    EXPECT_EQ(typed("(progn kept)"), "nil");
}

}  // namespace
}  // namespace planx::host::testing
