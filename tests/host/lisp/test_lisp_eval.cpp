/*
 * Checks the Lisp evaluator from the outside: each test builds its own Evaluator, hands it text
 * through eval_text and looks at what comes back, a value or one error text. A table of
 * expressions covers atoms, quoting, calls and malformed input, while the single tests register
 * functions written in C++ to follow names, arguments, errors and exceptions through a call. The
 * LispValues body defined here also runs the tables that other files instantiate, so a change to
 * it changes what those tables check. Functions that capture locals by reference are called only
 * while their test is running.
 */
#include "lisp_helpers.h"

#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_print.h"
#include "support/case_names.h"

#include <ostream>
#include <stdexcept>

using namespace planx::lisp;

namespace {

// The flag ok decides what result is compared with, so an error text can't pass as a printed value
// of the same spelling.
struct EvalCase {
    const char* text;
    const char* result;  // printed value, or the error
    bool ok;
};

// GoogleTest finds this operator by the type's namespace and prints a failing parameter through
// it; without it the report would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const EvalCase& c) { return os << shown(c.text); }

class LispEval : public ::testing::TestWithParam<EvalCase> {};

TEST_P(LispEval, ValueOrOneError) {
    Evaluator e;
    // Set in lower case, while the table reads it both as WIDTH and as width: either spelling has
    // to give 2.5.
    e.set_variable("width", Value::real(2.5));
    Result r = e.eval_text(GetParam().text);
    EXPECT_EQ(r.ok(), GetParam().ok) << r.error;
    // For (quote a) this compares the printed value A, for (foo 1) the error text.
    EXPECT_EQ(r.ok() ? print(r.value) : r.error, GetParam().result);
}

// Each area's table (test_lisp_control.cpp, _number, _list, _string), on a fresh evaluator.
TEST_P(LispValues, ShowsValueOrError) {
    Evaluator e;
    // outcome folds both results into one string: the printed value, or an error with its prefix
    // and the function it arose in, such as "; error: divide by zero in (/)".
    EXPECT_EQ(outcome(e, GetParam().text), GetParam().want);
}

// An unbound symbol is nil, but an unknown function is an error, and it is the innermost one that
// gets named: (list 1 (bar)) reports BAR. A head that can't be called is shown as written, so
// ((list) 1) reports (LIST). Text that can't be read fails with a place, and empty text is an
// error rather than nil.
INSTANTIATE_TEST_SUITE_P(
    Cases, LispEval,
    ::testing::Values(EvalCase{"5", "5", true}, EvalCase{"\"s\"", "\"s\"", true}, EvalCase{"nil", "nil", true},
                      EvalCase{"T", "T", true}, EvalCase{"unbound", "nil", true}, EvalCase{"WIDTH", "2.5", true},
                      EvalCase{"(quote a)", "A", true}, EvalCase{"'(1 . 2)", "(1 . 2)", true},
                      EvalCase{"(QUOTE (foo bar))", "(FOO BAR)", true},
                      EvalCase{"(list 1 \"a\" (list 2.0 width) 'x)", "(1 \"a\" (2.0 2.5) X)", true},
                      EvalCase{"(list)", "nil", true}, EvalCase{"(foo 1)", "no function definition: FOO", false},
                      EvalCase{"(list 1 (bar))", "no function definition: BAR", false},
                      EvalCase{"(quote)", "too few arguments", false},
                      EvalCase{"(quote a b)", "too many arguments", false},
                      EvalCase{"(\"a\" 1)", "bad function: \"a\"", false},
                      EvalCase{"((list) 1)", "bad function: (LIST)", false},
                      EvalCase{"(list . 2)", "bad function call: (LIST . 2)", false},
                      EvalCase{"(list 1", "line 1, column 1: missing right parenthesis", false},
                      EvalCase{"", "line 1, column 1: no expression", false}), planx::test::PrintedName());

TEST(LispEvaluator, HooksAreCaseInsensitiveAndGetEvaluatedArguments) {
    Evaluator e;
    std::vector<std::string> seen;
    e.define("handent", [&](const Args& args) {
        // check_arity returns an empty text when the count fits. It has to come first, because
        // args[0] doesn't exist for a call such as (handent).
        if (auto err = check_arity(args, 1, 1); !err.empty()) return Result::fail(err);
        if (args[0].type() != Type::Str) return Result::fail(bad_argument("stringp", args[0]));
        seen.push_back(args[0].text());
        // 42 is 0x2A and is returned whatever the argument, so the call with "2B" also prints as
        // 7ff70000002a.
        return Result::of(Value::ename({42, 1}));
    });
    EXPECT_TRUE(e.defined("HANDENT"));
    Result r = e.eval_text("(list (HandEnt \"2A\") (handent \"2B\"))");
    ASSERT_TRUE(r.ok()) << r.error;
    // The order shows that the inner calls run from left to right, each one once.
    EXPECT_EQ(seen, (std::vector<std::string>{"2A", "2B"}));
    EXPECT_EQ(print(r.value), "(<Entity name: 7ff70000002a> <Entity name: 7ff70000002a>)");
    EXPECT_EQ(e.eval_text("(handent 42)").error, "bad argument type: stringp: 42");
    EXPECT_EQ(e.eval_text("(handent)").error, "too few arguments");
}

TEST(LispEvaluator, SpecialFormsSeeTheirArgumentsAsWritten) {
    Evaluator e;
    // Returning the arguments as a list makes visible what the function received: (list 1 2) is
    // still a call and not (1 2), and pause is still a symbol and not the nil of an unbound
    // variable.
    e.define_special("command", [](const Args& args) { return Result::of(Value::list(args)); });
    EXPECT_EQ(print(e.eval_text("(command \"_.LINE\" (list 1 2) pause)").value), "(\"_.LINE\" (LIST 1 2) PAUSE)");
}

TEST(LispEvaluator, RedefineUndefineAndApplicationNames) {
    Evaluator e;
    e.define("c:wall", [](const Args&) { return Result::of(Value::integer(1)); });
    e.define("C:WALL", [](const Args&) { return Result::of(Value::integer(2)); });
    // Both spellings share one entry, so the second definition replaced the first and the call
    // gives 2.
    EXPECT_EQ(e.eval_text("(c:Wall)").value, Value::integer(2));
    EXPECT_TRUE(e.undefine("c:wall"));
    // undefine tells whether there was something to remove. The first definition doesn't come back
    // once the second is gone, so this call finds nothing.
    EXPECT_FALSE(e.undefine("c:wall"));
    EXPECT_EQ(e.eval_text("(c:wall)").error, "no function definition: C:WALL");
    // The built-ins can be replaced like any other function.
    e.define("list", [](const Args&) { return Result::of(Value::t()); });
    EXPECT_EQ(e.eval_text("(list 1)").value, Value::t());
}

TEST(LispEvaluator, AFunctionMayRedefineItselfWhileItRuns) {
    Evaluator e;
    e.define("once", [&e](const Args&) {
        // This removes the entry of the function that is still running. The evaluator has to keep
        // the callable alive until it returns, or the next line would run inside a destroyed
        // lambda.
        e.undefine("once");
        return Result::of(Value::string("ran"));
    });
    EXPECT_EQ(e.eval_text("(once)").value, Value::string("ran"));
    EXPECT_FALSE(e.defined("once"));
}

TEST(LispEvaluator, ExceptionsBecomeErrors) {
    Evaluator e;
    e.define("boom", [](const Args&) -> Result { throw std::runtime_error("broken"); });
    Result r = e.eval_text("(list 1 (boom))");
    EXPECT_FALSE(r.ok());
    // The text of what() is kept behind a fixed prefix, and the error comes out through the
    // enclosing list call.
    EXPECT_EQ(r.error, "internal error: broken");
}

// What a session throws to take control back (after ads_exit) is no error of the expression.
TEST(LispEvaluator, AnUnwindOfTheSessionPassesThrough) {
    // Not derived from std::exception, so a handler for that type doesn't catch it; the
    // runtime_error in the test above does become an error.
    struct Unwind {
        int status;
    };
    Evaluator e;
    bool after = false;
    e.define("leave", [](const Args&) -> Result { throw Unwind{3}; });
    e.define("after", [&after](const Args&) {
        after = true;
        return Result::of(Value::nil());
    });
    try {
        e.eval_text("(list (leave) (after))");
        // Reached only if eval_text returned normally instead of letting the exception out.
        ADD_FAILURE() << "the unwind was swallowed";
    } catch (const Unwind& u) {
        EXPECT_EQ(u.status, 3);
    }
    EXPECT_FALSE(after) << "nothing after it runs";
}

TEST(LispEvaluator, FirstErrorStopsTheArguments) {
    Evaluator e;
    int calls = 0;
    e.define("count", [&](const Args&) {
        ++calls;
        return Result::of(Value::nil());
    });
    EXPECT_FALSE(e.eval_text("(list (count) (nope) (count))").ok());
    // The first (count) runs, (nope) fails and the last (count) is never evaluated; 2 would mean
    // that evaluation went on after the error.
    EXPECT_EQ(calls, 1);
}

TEST(LispEvaluator, VariablesSetAndCleared) {
    Evaluator e;
    e.set_variable("a", Value::integer(3));
    EXPECT_EQ(e.variable("A"), Value::integer(3));
    // Setting nil clears a variable: reading it then gives the same nil as a name that was never
    // set.
    e.set_variable("A", Value::nil());
    EXPECT_EQ(e.variable("a"), Value::nil());
}

}  // namespace
