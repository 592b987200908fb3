/*
 * Pins down the text that print gives for values built directly in C++, with no reader or
 * evaluator involved, so a failure points at the printing or at the Value constructors. Reals go
 * through a table; names, strings and lists have tests of their own.
 */
#include "host/lisp/lisp_print.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <limits>

using namespace planx::lisp;

namespace {

struct RealCase {
    double value;
    const char* printed;
};

// Shows a case by its expected text and not by the double.
std::ostream& operator<<(std::ostream& os, const RealCase& c) { return os << c.printed; }

class LispPrintReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(LispPrintReal, SixSignificantDigitsAndAPoint) {
    EXPECT_EQ(print(Value::real(GetParam().value)), GetParam().printed);
}

// The result is rounded to six digits, so 0.1 + 0.2, which isn't exactly 0.3 in binary, still
// prints as 0.3. From 1e6 upward the exponent form takes over, and a missing point is added before
// the exponent too: 1.0e+06. Infinities have a spelling of their own and get no added ".0".
INSTANTIATE_TEST_SUITE_P(Cases, LispPrintReal,
                         ::testing::Values(RealCase{1.0, "1.0"}, RealCase{0.1 + 0.2, "0.3"},
                                           RealCase{1.0 / 3.0, "0.333333"}, RealCase{2.0 / 3.0, "0.666667"},
                                           RealCase{-2.5, "-2.5"}, RealCase{0.0, "0.0"}, RealCase{100000.0, "100000.0"},
                                           RealCase{1e6, "1.0e+06"}, RealCase{1234567.0, "1.23457e+06"},
                                           RealCase{1.5e-7, "1.5e-07"}, RealCase{0.0001, "0.0001"},
                                           RealCase{3.14159265, "3.14159"},
                                           RealCase{std::numeric_limits<double>::infinity(), "1.#INF"},
                                           RealCase{-std::numeric_limits<double>::infinity(), "-1.#INF"}),
                                           planx::test::PrintedName());

TEST(LispPrint, NamesAsTheHostShowsThem) {
    // The first number is printed in lower-case hex, padded to eight digits after 7ff7; the 1
    // beside it doesn't show. A selection set is in hex as well but without padding, so 0x1f below
    // prints as 1f.
    EXPECT_EQ(print(Value::ename({0x2A, 1})), "<Entity name: 7ff70000002a>");
    EXPECT_EQ(print(Value::pickset({3, 1})), "<Selection set: 3>");
    EXPECT_EQ(print(Value::list({Value::pair(Value::integer(-1), Value::ename({1, 1})), Value::pickset({0x1f, 1})})),
              "((-1 . <Entity name: 7ff700000001>) <Selection set: 1f>)");
}

TEST(LispPrint, QuotedAndPlainStrings) {
    Value s = Value::string("a\"b\\c\nd\te\x1b\x01");
    // Quote, backslash, newline, tab and escape have short forms; the control character 1 has none
    // and becomes three octal digits, \001.
    EXPECT_EQ(print(s), "\"a\\\"b\\\\c\\nd\\te\\e\\001\"");
    EXPECT_EQ(print(s, PrintStyle::Plain), "a\"b\\c\nd\te\x1b\x01");
    // The plain style reaches the strings inside a list, while symbols still print in upper case.
    EXPECT_EQ(print(Value::list({Value::string("x"), Value::symbol("y")}), PrintStyle::Plain), "(x Y)");
    EXPECT_EQ(print(Value::string("\xC4\xE4")), "\"\xC4\xE4\"");  // the upper half as it is
}

TEST(LispPrint, ConstructedLists) {
    EXPECT_EQ(print(Value::point(1, 2)), "(1.0 2.0)");
    EXPECT_EQ(print(Value::point(1, 2, 3.5)), "(1.0 2.0 3.5)");
    EXPECT_EQ(print(Value::pair(Value::integer(8), Value::string("WALLS"))), "(8 . \"WALLS\")");
    // A pair whose second half is a list is itself a longer list, so no dot is printed.
    EXPECT_EQ(print(Value::pair(Value::integer(1), Value::list({Value::integer(2)}))), "(1 2)");
    // With no elements in front, only the tail is left: a bare 5, not a list.
    EXPECT_EQ(print(Value::dotted({}, Value::integer(5))), "5");
    EXPECT_EQ(print(Value::list({})), "nil");
    EXPECT_EQ(print(Value::symbol("nil")), "nil");
    EXPECT_EQ(print(Value::symbol("t")), "T");
    EXPECT_EQ(print(Value::list({Value::nil(), Value::t()})), "(nil T)");
}

}  // namespace
