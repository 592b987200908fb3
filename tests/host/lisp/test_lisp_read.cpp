/*
 * Feeds text to the reader and checks the values it builds, the texts and places of its errors,
 * and that printed values can be read again. Tables cover what is accepted and what is refused.
 * read wants exactly one expression in the text and reports an error for none or for more, whereas
 * a Reader hands out the values one after another until the text ends or an error stops it.
 */
#include "lisp_helpers.h"

#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"
#include "support/case_names.h"

#include <ostream>

using namespace planx::lisp;

namespace {

// printed often differs from text, because case, spacing, number format and quote marks are
// brought to one form.
struct RoundTrip {
    const char* text;
    const char* printed;
};

std::ostream& operator<<(std::ostream& os, const RoundTrip& c) { return os << shown(c.text); }

class LispReadPrint : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(LispReadPrint, PrintsAsTheCommandLine) {
    Value v = rd(GetParam().text);
    std::string printed = print(v);
    EXPECT_EQ(printed, GetParam().printed);
    // What is printed reads back as the same value.
    EXPECT_EQ(print(rd(printed)), printed);
}

// A point or an exponent makes a real, so 1. and 1e3 are reals. Whole numbers are integers only
// within 32 bits: -2147483648 still fits, while 2147483648 is one too many and turns into a real.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LispReadPrint,
    ::testing::Values(RoundTrip{"1", "1"}, RoundTrip{"-7", "-7"}, RoundTrip{"+3", "3"}, RoundTrip{"1.5", "1.5"},
                      RoundTrip{"1.", "1.0"}, RoundTrip{".5", "0.5"}, RoundTrip{"-.5", "-0.5"},
                      RoundTrip{"1e3", "1000.0"}, RoundTrip{"1.0e+06", "1.0e+06"}, RoundTrip{"2.5E-7", "2.5e-07"},
                      RoundTrip{"0.333333333", "0.333333"}, RoundTrip{"100000.0", "100000.0"},
                      RoundTrip{"123456789.0", "1.23457e+08"}, RoundTrip{"2147483647", "2147483647"},
                      RoundTrip{"-2147483648", "-2147483648"}, RoundTrip{"2147483648", "2.14748e+09"}),
                      planx::test::PrintedName());

// 1+ and - start like numbers but are symbols, and a dot inside a name belongs to it. In strings,
// \101 and \102 are octal for 65 and 66, which gives AB; an unknown escape such as \q just loses
// its backslash; a raw line break is allowed and prints as \n.
INSTANTIATE_TEST_SUITE_P(
    Atoms, LispReadPrint,
    ::testing::Values(RoundTrip{"abc", "ABC"}, RoundTrip{"C:Wall", "C:WALL"}, RoundTrip{"nil", "nil"},
                      RoundTrip{"NIL", "nil"}, RoundTrip{"()", "nil"}, RoundTrip{"( )", "nil"}, RoundTrip{"t", "T"},
                      RoundTrip{"1+", "1+"}, RoundTrip{"-", "-"}, RoundTrip{"a.b", "A.B"},
                      RoundTrip{"\"Walls\"", "\"Walls\""}, RoundTrip{"\"\"", "\"\""},
                      RoundTrip{"\"a\\tb\"", "\"a\\tb\""}, RoundTrip{"\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
                      RoundTrip{"\"C:\\\\ACAD\\\\X\"", "\"C:\\\\ACAD\\\\X\""}, RoundTrip{"\"\\101\\102C\"", "\"ABC\""},
                      RoundTrip{"\"\\e[\\r\\n\"", "\"\\e[\\r\\n\""}, RoundTrip{"\"\\q\"", "\"q\""},
                      RoundTrip{"\"\\001\\177\"", "\"\\001\\177\""}, RoundTrip{"\"two\nlines\"", "\"two\\nlines\""}),
                      planx::test::PrintedName());

// A dot makes a pair only when it stands alone: .b is a symbol and .5 a number. A list after the
// dot joins the elements before it, so (1 . (2 3)) is (1 2 3). A comment separates tokens like a
// space does, which keeps 1 and 2 apart in the commented case.
INSTANTIATE_TEST_SUITE_P(
    Lists, LispReadPrint,
    ::testing::Values(RoundTrip{"(1 2)", "(1 2)"}, RoundTrip{"(1 . 2)", "(1 . 2)"}, RoundTrip{"(1 2 . 3)", "(1 2 . 3)"},
                      RoundTrip{"(1 . (2 3))", "(1 2 3)"}, RoundTrip{"(1 . (2 . 3))", "(1 2 . 3)"},
                      RoundTrip{"(1 . nil)", "(1)"}, RoundTrip{"(0 . \"LINE\")", "(0 . \"LINE\")"},
                      RoundTrip{"(10 1.0 2.0 0.0)", "(10 1.0 2.0 0.0)"}, RoundTrip{"(a .b)", "(A .B)"},
                      RoundTrip{"(1 .5)", "(1 0.5)"}, RoundTrip{"'a", "(QUOTE A)"},
                      RoundTrip{"' (1 2)", "(QUOTE (1 2))"},
                      RoundTrip{"(list 'a '\"s\")", "(LIST (QUOTE A) (QUOTE \"s\"))"},
                      RoundTrip{"((1 2)(3 4))", "((1 2) (3 4))"}, RoundTrip{"(1;comment\n2)", "(1 2)"},
                      RoundTrip{";| block\ncomment |; (x)", "(X)"}, RoundTrip{"(nil t)", "(nil T)"},
                      RoundTrip{"(handent \"2A\")", "(HANDENT \"2A\")"}), planx::test::PrintedName());

TEST(LispRead, IntegersAndRealsStayApart) {
    EXPECT_EQ(rd("1").type(), Type::Int);
    EXPECT_EQ(rd("1.0").type(), Type::Real);
    EXPECT_EQ(rd("1e2").type(), Type::Real);
    // Comparing values in C++ keeps 1 and 1.0 apart, stricter than the Lisp function equal, which
    // gives T for them.
    EXPECT_NE(rd("1"), rd("1.0"));
    EXPECT_EQ(rd("2147483648").type(), Type::Real);
    EXPECT_EQ(rd("\"1\"").type(), Type::Str);
    EXPECT_NE(rd("\"A\""), rd("A"));
}

struct PointCase {
    const char* text;
    bool point;
};

std::ostream& operator<<(std::ostream& os, const PointCase& c) { return os << c.text; }

class LispPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(LispPoints, TwoOrThreeNumbers) {
    EXPECT_EQ(rd(GetParam().text).is_point(), GetParam().point) << GetParam().text;
}

// Integers and reals may be mixed, but it must be a proper list of two or three numbers: (1 . 2)
// holds two numbers and is still only a pair.
INSTANTIATE_TEST_SUITE_P(Cases, LispPoints,
                         ::testing::Values(PointCase{"(1 2)", true}, PointCase{"(1.5 2 3)", true},
                                           PointCase{"(1)", false}, PointCase{"(1 2 3 4)", false},
                                           PointCase{"(1 . 2)", false}, PointCase{"(1 \"2\")", false},
                                           PointCase{"(1 (2))", false}, PointCase{"nil", false}),
                                           planx::test::PrintedName());

// Lines and columns count from 1.
struct ErrorCase {
    const char* text;
    int line;
    int column;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) { return os << shown(c.text); }

class LispReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LispReadErrors, NamePlaceAndKind) {
    ReadResult r = read(GetParam().text);
    // Must stop the test here, since the lines below reach through r.error, which holds nothing
    // after a successful read.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->line, GetParam().line);
    EXPECT_EQ(r.error->column, GetParam().column);
    EXPECT_EQ(r.error->message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LispReadErrors,
    ::testing::Values(
        ErrorCase{"(1 2", 1, 1, "missing right parenthesis"},
        ErrorCase{"(a\n (b c)\n  (d", 3, 3, "missing right parenthesis"},
        ErrorCase{"(a (b)", 1, 1, "missing right parenthesis"}, ErrorCase{")", 1, 1, "extra right parenthesis"},
        ErrorCase{"(1 2))", 1, 6, "more than one expression"}, ErrorCase{"1 2", 1, 3, "more than one expression"},
        ErrorCase{"\"abc", 1, 1, "string without its closing quote"},
        ErrorCase{"(a\n  \"x)", 2, 3, "string without its closing quote"},
        ErrorCase{"\"ends in \\", 1, 1, "string without its closing quote"},
        ErrorCase{"1.2.3", 1, 1, "bad number: 1.2.3"}, ErrorCase{"(1 12abc)", 1, 4, "bad number: 12abc"},
        ErrorCase{"1e", 1, 1, "bad number: 1e"}, ErrorCase{"-.5x", 1, 1, "bad number: -.5x"},
        ErrorCase{"1e999", 1, 1, "number out of range: 1e999"}, ErrorCase{"'", 1, 1, "quote without a value"},
        ErrorCase{"(')", 1, 2, "quote without a value"}, ErrorCase{"(. 1)", 1, 2, "misplaced dot"},
        ErrorCase{"(1 .)", 1, 4, "misplaced dot"}, ErrorCase{"(1 . 2 3)", 1, 4, "misplaced dot"},
        ErrorCase{".", 1, 1, "misplaced dot"}, ErrorCase{"(1 .", 1, 1, "missing right parenthesis"},
        ErrorCase{"", 1, 1, "no expression"}, ErrorCase{"  ; only a comment", 1, 19, "no expression"}),
        planx::test::PrintedName());

TEST(LispRead, NestingIsBoundedNotACrash) {
    // Exactly max_depth nested lists still have to be read; one more is refused with a message.
    std::string ok(max_depth, '(');
    ok += std::string(max_depth, ')');
    EXPECT_TRUE(read(ok).ok());
    std::string deep(max_depth + 1, '(');
    deep += std::string(max_depth + 1, ')');
    ReadResult r = read(deep);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "lists nested too deeply");
    // Quotes nest without any parenthesis, so they need a bound as well: recursing once for each
    // of 100000 quotes could exhaust the stack.
    std::string quotes(100000, '\'');
    quotes += "a";
    EXPECT_FALSE(read(quotes).ok());
}

TEST(LispReader, ValuesOneAfterTheOther) {
    Reader r("(a) 2 \"s\" ; done\n");
    std::vector<std::string> got;
    while (auto v = r.next()) got.push_back(print(*v));
    // next() gives nothing both at the end of the text and after an error; only error() tells the
    // two apart.
    EXPECT_FALSE(r.error());
    EXPECT_EQ(got, (std::vector<std::string>{"(A)", "2", "\"s\""}));
    EXPECT_TRUE(r.at_end());

    Reader bad("1 (2");
    EXPECT_TRUE(bad.next());
    // The 1 before it was handed out normally; the error appears only when the reader gets to the
    // unclosed list at column 3.
    EXPECT_FALSE(bad.next());
    ASSERT_TRUE(bad.error());
    EXPECT_EQ(bad.error()->text(), "line 1, column 3: missing right parenthesis");
    EXPECT_FALSE(bad.next());  // an error ends the reading
    // The further call to next() leaves the first error and its place untouched.
    EXPECT_EQ(bad.error()->column, 3);
}

}  // namespace
