// Strings, and printing to the command line with princ, prin1, print and terpri.
#include "lisp_helpers.h"

using namespace planx::lisp;

namespace {

// Expected values are in printed form, so strings carry their quotes and escapes. Positions in
// substr count from 1: start 4 with length 10 is cut to "lo", a start past the end gives an empty
// string, and 0 is an error. An integer too large for atoi stops at 2147483647, while atof reports
// an overflow. In the last case the inner call fails first, so the message does not name STRCAT.
INSTANTIATE_TEST_SUITE_P(
    Strings, LispValues,
    ::testing::Values(
        LispCase{"(strcat \"a\" \"b\" \"c\")", "\"abc\""},
        LispCase{"(strcat)", "\"\""},
        LispCase{"(strcat \"a\" 1)", "; error: bad argument type: stringp: 1 in (STRCAT)"},
        LispCase{"(substr \"Hello\" 2 3)", "\"ell\""},
        LispCase{"(substr \"Hello\" 2)", "\"ello\""},
        LispCase{"(substr \"Hello\" 4 10)", "\"lo\""},
        LispCase{"(substr \"Hello\" 9)", "\"\""},
        LispCase{"(substr \"Hello\" 1 0)", "\"\""},
        LispCase{"(substr \"Hello\" 0)", "; error: bad argument value: positive: 0 in (SUBSTR)"},
        LispCase{"(substr \"Hello\" 1 -1)", "; error: bad argument value: non-negative: -1 in (SUBSTR)"},
        LispCase{"(strlen \"abc\")", "3"},
        LispCase{"(strlen \"a\" \"bc\")", "3"},
        LispCase{"(strlen)", "0"},
        LispCase{"(strlen \"a\\nb\")", "3"},
        LispCase{"(strlen 5)", "; error: bad argument type: stringp: 5 in (STRLEN)"},
        LispCase{"(itoa 42)", "\"42\""},
        LispCase{"(itoa -7)", "\"-7\""},
        LispCase{"(itoa 1.5)", "; error: bad argument type: fixnump: 1.5 in (ITOA)"},
        LispCase{"(atoi \"12abc\")", "12"},
        LispCase{"(atoi \" -4\")", "-4"},
        LispCase{"(atoi \"x\")", "0"},
        LispCase{"(atoi \"3.9\")", "3"},
        LispCase{"(atoi \"99999999999\")", "2147483647"},
        LispCase{"(atof \"2.5\")", "2.5"},
        LispCase{"(atof \"x\")", "0.0"},
        LispCase{"(atof \"1e3\")", "1000.0"},
        LispCase{"(atof \"1e999\")", "; error: floating-point overflow in (ATOF)"},
        LispCase{"(atof \".5m\")", "0.5"},
        LispCase{"(atof \"7\")", "7.0"},
        LispCase{"(atof 7)", "; error: bad argument type: stringp: 7 in (ATOF)"},
        LispCase{"(strcase \"abc\")", "\"ABC\""},
        LispCase{"(strcase \"ABC d\" T)", "\"abc d\""},
        LispCase{"(strcase 'a)", "; error: bad argument type: stringp: A in (STRCASE)"},
        LispCase{"(chr 65)", "\"A\""},
        LispCase{"(ascii \"A\")", "65"},
        LispCase{"(ascii \"\")", "0"},
        LispCase{"\"a\\\"b\\\\c\"", "\"a\\\"b\\\\c\""},
        LispCase{"(strcat \"tab\\there\")", "\"tab\\there\""},
        LispCase{"(strcat (itoa 3) \"x\" (rtos))", "; error: no function definition: RTOS"}),
    lisp_case_name);

// What each call writes to the command line, and its value.
struct PrintCase {
    const char* text;
    // The raw characters sent to the output, compared exactly, including newlines and trailing
    // spaces.
    const char* written;
    // What outcome gives for the call; for (princ) without arguments it is blank, not nil.
    const char* value;
};

std::ostream& operator<<(std::ostream& os, const PrintCase& c) { return os << shown(c.text); }

class LispPrinting : public ::testing::TestWithParam<PrintCase> {};

TEST_P(LispPrinting, WritesAndAnswers) {
    // Each case has an evaluator of its own, so no definitions or output sink carry over.
    Evaluator e;
    std::string written;
    // Appends, because one text may print several times: (princ 1), (princ 2.5) and the list add
    // up to "12.5(A b)". It has to be set before outcome runs the text.
    e.set_output([&](const std::string& s) { written += s; });
    EXPECT_EQ(outcome(e, GetParam().text), GetParam().value);
    EXPECT_EQ(written, GetParam().written);
}

// princ writes the bare characters where prin1 keeps quotes and escapes, yet both return the same
// string. print puts a newline before the value and a space after it. With the bad file argument
// 5, princ fails before it writes anything.
INSTANTIATE_TEST_SUITE_P(
    Output, LispPrinting,
    ::testing::Values(
        PrintCase{"(princ \"a\\nb\")", "a\nb", "\"a\\nb\""},
        PrintCase{"(prin1 \"a\\nb\")", "\"a\\nb\"", "\"a\\nb\""},
        PrintCase{"(print 1)", "\n1 ", "1"},
        PrintCase{"(terpri)", "\n", "nil"},
        PrintCase{"(princ)", "", ""},
        PrintCase{"(progn (princ 1) (princ 2.5) (princ '(a \"b\")))", "12.5(A b)", "(A \"b\")"},
        PrintCase{"(princ \"x\" 5)", "", "; error: bad argument type: filep: 5 in (PRINC)"},
        PrintCase{"(repeat 3 (princ \"*\"))", "***", "\"*\""}),
    [](const ::testing::TestParamInfo<PrintCase>& i) { return case_name(i.param.text, i.index); });

}  // namespace
