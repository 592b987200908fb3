// The control forms: variables, functions with parameters and locals, conditions, loops,
// functions as values, and the limits that stop a runaway expression.
#include "lisp_helpers.h"

using namespace planx::lisp;

namespace {

// The rows become the parameters of LispValues, and each runs as a test named by lisp_case_name.
// Symbols print in capitals, and an error line names the function or form it arose in. In the row
// giving (1 5 1), x is a local of f, so the outer x stays 5, while y is not declared and the outer
// one changes to 1. The last rows recurse by a direct call, mapcar, apply with eval, and a lambda
// inside cond, so the depth limit must hold on all these routes.
INSTANTIATE_TEST_SUITE_P(
    Control, LispValues,
    ::testing::Values(
        // setq and quoting
        LispCase{"(setq a 1 b (+ a 1))", "2"},
        LispCase{"(progn (setq a 1 b (+ a 1)) (list a b))", "(1 2)"},
        LispCase{"(setq a)", "; error: too few arguments in (SETQ)"},
        LispCase{"(setq 1 2)", "; error: bad argument type: symbolp: 1 in (SETQ)"},
        LispCase{"(progn (setq a 5) (setq a nil) a)", "nil"},
        LispCase{"(progn (set 'v 3) v)", "3"},
        LispCase{"'(a . b)", "(A . B)"},
        LispCase{"'\"text\"", "\"text\""},
        LispCase{"pi", "3.14159"},
        // defun: parameters and locals are bound for the call only
        LispCase{"(defun sq (x) (* x x))", "SQ"},
        LispCase{"(progn (defun sq (x) (* x x)) (sq 7))", "49"},
        LispCase{"(progn (setq a 10) (defun f (a) (* a 2)) (list (f 3) a))", "(6 10)"},
        LispCase{"(progn (setq x 5 y 6) (defun f (a / x) (setq x a y a) x) (list (f 1) x y))", "(1 5 1)"},
        LispCase{"(progn (defun f (/ tmp) tmp) (setq tmp 4) (list (f) tmp))", "(nil 4)"},
        LispCase{"(progn (defun f () 1 2 3) (f))", "3"},
        LispCase{"(progn (defun f ()) (f))", "nil"},
        LispCase{"(progn (defun f (a b) a) (f 1))", "; error: too few arguments in (F)"},
        LispCase{"(progn (defun f (a) a) (f 1 2))", "; error: too many arguments in (F)"},
        LispCase{"(progn (defun f (a) (car a)) (f 5))", "; error: bad argument type: consp: 5 in (CAR)"},
        LispCase{"(defun 5 (a) a)", "; error: bad argument type: symbolp: 5 in (DEFUN)"},
        LispCase{"(defun f (a 1) a)", "; error: bad argument type: symbolp: 1 in (DEFUN)"},
        LispCase{"(progn (defun fact (n) (if (< n 2) 1 (* n (fact (1- n))))) (fact 10))", "3628800"},
        // conditions
        LispCase{"(if nil 1 2)", "2"},
        LispCase{"(if 0 1 2)", "1"},
        LispCase{"(if nil 1)", "nil"},
        LispCase{"(if)", "; error: too few arguments in (IF)"},
        LispCase{"(if T 1 2 3)", "; error: too many arguments in (IF)"},
        LispCase{"(cond ((= 1 2) 'a) ((= 1 1) 'b 'c) (T 'd))", "C"},
        LispCase{"(cond (nil 1))", "nil"},
        LispCase{"(cond ((+ 1 2)))", "3"},
        LispCase{"(cond (T (car 1)))", "; error: bad argument type: consp: 1 in (CAR)"},
        LispCase{"(and 1 nil (car 5))", "nil"},
        LispCase{"(and 1 2)", "T"},
        LispCase{"(and)", "T"},
        LispCase{"(or nil 2 (car 5))", "T"},
        LispCase{"(or)", "nil"},
        LispCase{"(not nil)", "T"},
        LispCase{"(null '(1))", "nil"},
        // loops: the value is that of the last body form run
        LispCase{"(progn (setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s)", "10"},
        LispCase{"(progn (setq i 0) (while (< i 3) (setq i (1+ i))))", "3"},
        LispCase{"(while nil 1)", "nil"},
        LispCase{"(progn (setq n 0) (repeat 4 (setq n (+ n 2))))", "8"},
        LispCase{"(repeat 0 1)", "nil"},
        LispCase{"(repeat -3 1)", "nil"},
        LispCase{"(repeat 1.5 1)", "; error: bad argument type: fixnump: 1.5 in (REPEAT)"},
        LispCase{"(progn (setq s 0) (foreach x '(1 2 3) (setq s (+ s x))))", "6"},
        LispCase{"(progn (setq x 'out) (foreach x '(1 2) x) x)", "OUT"},
        LispCase{"(foreach x 5 x)", "; error: bad argument type: listp: 5 in (FOREACH)"},
        LispCase{"(progn (setq l nil) (foreach p '((0 0) (1 1)) (setq l (cons (car p) l))) l)", "(1 0)"},
        // functions as values
        LispCase{"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
        LispCase{"(mapcar (function (lambda (a b) (+ a b))) '(1 2 3) '(10 20))", "(11 22)"},
        LispCase{"(mapcar 'car '((1 2) (3 4)))", "(1 3)"},
        LispCase{"(mapcar 'setq '(a))", "; error: bad function: SETQ in (MAPCAR)"},
        LispCase{"(mapcar 'nosuch '(1))", "; error: no function definition: NOSUCH in (MAPCAR)"},
        LispCase{"((lambda (x) (* x 3)) 4)", "12"},
        LispCase{"((lambda (x) x))", "; error: too few arguments in (LAMBDA)"},
        LispCase{"(progn (setq dbl '(lambda (x) (* 2 x))) (dbl 4))", "8"},
        LispCase{"(apply '+ '(1 2 3))", "6"},
        LispCase{"(apply 'max (list 3 9 4))", "9"},
        LispCase{"(apply '(lambda (a b) (- a b)) '(10 4))", "6"},
        LispCase{"(apply '+ 5)", "; error: bad argument type: listp: 5 in (APPLY)"},
        LispCase{"(eval '(+ 1 2))", "3"},
        LispCase{"(eval 'pi)", "3.14159"},
        LispCase{"(eval (list 'setq 'z 4))", "4"},
        // the kinds of value
        LispCase{"(list (type 1) (type 1.0) (type \"s\") (type 'a) (type '(1)) (type nil))",
                 "(INT REAL STR SYM LIST nil)"},
        LispCase{"(list (boundp 'pi) (boundp 'unset))", "(T nil)"},
        // the end of an expression
        LispCase{"(exit)", "; error: quit / exit abort"},
        LispCase{"(progn (setq a 1) (exit) (setq a 2))", "; error: quit / exit abort"},
        LispCase{"(nosuch 1)", "; error: no function definition: NOSUCH"},
        LispCase{"(1 2)", "; error: bad function: 1"},
        // runaway recursion fails the expression, not the process, by whichever way it recurses
        LispCase{"(progn (defun down (n) (down (1+ n))) (down 0))", "; error: expressions nested too deeply in (DOWN)"},
        LispCase{"(progn (defun m (n) (mapcar 'm (list (1+ n)))) (m 0))", "; error: expressions nested too deeply in (M)"},
        LispCase{"(progn (defun a (n) (apply 'a (list (eval '(1+ n))))) (a 0))", "; error: expressions nested too deeply in (A)"},
        LispCase{"(progn (defun l (n) ((lambda (k) (cond ((l k)))) (1+ n))) (l 0))", "; error: expressions nested too deeply in (COND)"}),
    lisp_case_name);

// A session's state outlives the expression that made it.
TEST(LispControlState, VariablesAndFunctionsStayBetweenExpressions) {
    // One evaluator serves all the lines below, so their order matters: each builds on what the
    // earlier ones defined.
    Evaluator e;
    EXPECT_EQ(outcome(e, "(defun add3 (a / b) (setq b 3) (+ a b))"), "ADD3");
    EXPECT_EQ(outcome(e, "(setq total (add3 4))"), "7");
    // total keeps 4 + 3 = 7, but b was a local of add3, so its 3 is gone after the call and b
    // reads as nil.
    EXPECT_EQ(outcome(e, "(list total b)"), "(7 nil)");
    // Names are looked up in the capitals the reader gives them. A built-in such as CAR does not
    // count as a user function.
    EXPECT_TRUE(e.user_function("ADD3"));
    EXPECT_FALSE(e.user_function("CAR"));
    // Defining it again replaces it.
    EXPECT_EQ(outcome(e, "(defun add3 (a) (+ a 30))"), "ADD3");
    // The new body gives 4 + 30 = 34; the old one would have given 7.
    EXPECT_EQ(outcome(e, "(add3 4)"), "34");
}

// An error inside a call gives every binding back, however deep it came from.
TEST(LispControlState, AnErrorRestoresTheBindings) {
    // When car fails, x is bound at three levels: the outer value, the local of f, and the
    // variable of foreach, which holds 1. The error leaves through all of them, and the last line
    // shows that both a and x are back at their outer values.
    Evaluator e;
    EXPECT_EQ(outcome(e, "(setq a 'outer x 'outside)"), "OUTSIDE");
    EXPECT_EQ(outcome(e, "(defun f (a / x) (setq x 1) (foreach x '(1 2) (car x)))"), "F");
    EXPECT_EQ(outcome(e, "(f 5)"), "; error: bad argument type: consp: 1 in (CAR)");
    EXPECT_EQ(outcome(e, "(list a x)"), "(OUTER OUTSIDE)");
}

// Loops stop at the turn limit, counted over the whole expression: nested loops and the loops
// of functions called share one count. The next expression starts again from none.
TEST(LispControlState, LoopsStopAtTheTurnLimit) {
    // stops tells whether the row must run into the limit of 50 turns set below.
    struct Row {
        const char* text;
        bool stops;
    };
    // Exactly 50 turns are allowed and the 51st fails. Nested loops add up: 10 outer turns with 4
    // inner ones each make 10 + 40 = 50 and pass, while 5 inner ones make 10 + 50 = 60 and stop.
    // In the mapcar row each call takes 30 turns, under the limit by itself, but the two share one
    // count and reach 60.
    const Row rows[] = {
        {"(while T 1)", true},
        {"(repeat 50 1)", false},
        {"(repeat 51 1)", true},
        {"(repeat 10 (repeat 4 1))", false},
        {"(repeat 10 (repeat 5 1))", true},
        {"(foreach x '(1 2 3) (repeat 20 x))", true},
        {"(mapcar '(lambda (x) (repeat 30 x)) '(1 2))", true},
        {"(progn (defun spin () (while T nil)) (spin))", true},
    };
    for (const Row& row : rows) {
        // A new evaluator for each row, so neither definitions nor counts carry over from the row
        // before. The closing check then uses up the full 50 turns in the same evaluator, which
        // works only if the count went back to zero after the row's expression.
        Evaluator e;
        e.set_turn_limit(50);
        Result r = e.eval_text(row.text);
        EXPECT_EQ(!r.ok(), row.stops) << row.text << ": " << r.error;
        if (row.stops) {
            // Looks for the middle of the message, because the form named at its end differs
            // between the rows.
            EXPECT_NE(r.line().find("loop limit reached: more than 50 turns"), std::string::npos) << r.line();
        }
        // The evaluator is as good as new.
        EXPECT_EQ(outcome(e, "(repeat 50 7)"), "7") << row.text;
    }
}

// A value doubled in a loop stops at the size limits, before the memory runs out.
TEST(LispControlState, DoublingStopsAtTheSizeLimits) {
    // Both loops double their value, so they meet the size limits after some twenty turns, far
    // below the default turn limit.
    Evaluator e;
    EXPECT_EQ(outcome(e, "(progn (setq l '(1)) (while T (setq l (append l l))))"),
              "; error: list too long: more than 1000000 elements in (APPEND)");
    // The list grows from 1 to 2^19 = 524288 elements. The next append would make 1048576, over
    // the million, and fails before setq can store anything, so l keeps the last good list.
    EXPECT_EQ(outcome(e, "(length l)"), "524288");
    EXPECT_EQ(outcome(e, "(progn (setq s \"ab\") (while T (setq s (strcat s s))))"),
              "; error: string too long: more than 16777216 characters in (STRCAT)");
    // The string starts with 2 characters and reaches 2^24 = 16777216, which is exactly the limit
    // and still allowed. The next doubling is refused, and s keeps its value.
    EXPECT_EQ(outcome(e, "(strlen s)"), "16777216");
}

// The loop has no body, so the turns themselves must be counted and not the forms run in them. The
// number in the expected text is the value of default_turn_limit written out, so a change of that
// constant has to be made here as well.
TEST(LispControlState, ALoopWithoutEndStopsAtTheDefaultLimit) {
    Evaluator e;
    EXPECT_EQ(e.turn_limit(), default_turn_limit);
    EXPECT_EQ(outcome(e, "(while T)"), "; error: loop limit reached: more than 1000000 turns in (WHILE)");
}

}  // namespace
