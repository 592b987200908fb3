// Numbers: integers and reals kept apart, 32-bit integers wrapping around, comparison, the usual
// functions, and the point functions.
#include "lisp_helpers.h"

using namespace planx::lisp;

namespace {

// One real among the arguments makes the result real, even where the integer wins: (min 1 2.0) is
// 1.0. With integers alone, division cuts toward zero, so (/ -7 2) is -3, and rem takes the sign
// of its first argument: -7 is 3 times -2 with -1 left over. Wrapping works modulo 2 to the 32nd:
// 65536 times 65536 is exactly that and gives 0, and -2147483647 less 2 comes round to 2147483647.
// (expt 2 -1) stays an integer, so one half becomes 0. Dividing by zero is an error for reals too.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, LispValues,
    ::testing::Values(
        LispCase{"(+ 1 2)", "3"},
        LispCase{"(+ 1 2.0)", "3.0"},
        LispCase{"(+)", "0"},
        LispCase{"(- 5)", "-5"},
        LispCase{"(- 10 3 2)", "5"},
        LispCase{"(* 2 3.5)", "7.0"},
        LispCase{"(/ 7 2)", "3"},
        LispCase{"(/ 7 2.0)", "3.5"},
        LispCase{"(/ -7 2)", "-3"},
        LispCase{"(/ 1 0)", "; error: divide by zero in (/)"},
        LispCase{"(/ 1.0 0)", "; error: divide by zero in (/)"},
        LispCase{"(+ 1 \"A\")", "; error: bad argument type: numberp: \"A\" in (+)"},
        LispCase{"(* 2 nil)", "; error: bad argument type: numberp: nil in (*)"},
        // 32-bit integers wrap around; a real does not
        LispCase{"(+ 2147483647 1)", "-2147483648"},
        LispCase{"(* 65536 65536)", "0"},
        LispCase{"(* 65536 65536.0)", "4.29497e+09"},
        LispCase{"(1+ 2147483647)", "-2147483648"},
        LispCase{"(- (- 2147483647) 2)", "2147483647"},
        LispCase{"(rem 7 3)", "1"},
        LispCase{"(rem -7 3)", "-1"},
        LispCase{"(rem 7.5 2)", "1.5"},
        LispCase{"(rem 1 0)", "; error: divide by zero in (REM)"},
        LispCase{"(1+ 5)", "6"},
        LispCase{"(1- 2.5)", "1.5"},
        LispCase{"(abs -3)", "3"},
        LispCase{"(abs -2.5)", "2.5"},
        LispCase{"(max 1 3 2)", "3"},
        LispCase{"(max 1 3.0)", "3.0"},
        LispCase{"(min 4 2 8)", "2"},
        LispCase{"(min 1 2.0)", "1.0"},
        LispCase{"(max 1 'a)", "; error: bad argument type: numberp: A in (MAX)"},
        LispCase{"(sqrt 16)", "4.0"},
        LispCase{"(sqrt -1)", "; error: function undefined for argument: -1 in (SQRT)"},
        LispCase{"(sin 0)", "0.0"},
        LispCase{"(cos 0)", "1.0"},
        LispCase{"(sin (/ pi 2))", "1.0"},
        LispCase{"(atan 1)", "0.785398"},
        LispCase{"(atan 1 -1)", "2.35619"},
        LispCase{"(atan 'x)", "; error: bad argument type: numberp: X in (ATAN)"},
        LispCase{"(fix 3.7)", "3"},
        LispCase{"(fix -3.7)", "-3"},
        LispCase{"(fix 5)", "5"},
        LispCase{"(float 3)", "3.0"},
        LispCase{"(expt 2 10)", "1024"},
        LispCase{"(expt 2.0 3)", "8.0"},
        LispCase{"(expt 2 -1)", "0"},
        LispCase{"(logand 7 12)", "4"},
        LispCase{"(logior 1 4)", "5"},
        LispCase{"(list (zerop 0.0) (minusp -1) (numberp 'a) (numberp 2))", "(T T nil T)"}),
    lisp_case_name);

// A real beyond the range of reals is an error, never an infinity or a NaN handed on.
INSTANTIATE_TEST_SUITE_P(
    Overflow, LispValues,
    ::testing::Values(
        LispCase{"(* 1e300 1e300)", "; error: floating-point overflow in (*)"},
        LispCase{"(+ 1.7e308 1.7e308)", "; error: floating-point overflow in (+)"},
        LispCase{"(- -1.7e308 1.7e308)", "; error: floating-point overflow in (-)"},
        LispCase{"(/ 1e300 1e-300)", "; error: floating-point overflow in (/)"},
        LispCase{"(* 1e200 1e200 0)", "; error: floating-point overflow in (*)"},
        LispCase{"(* 1e154 1e154)", "1.0e+308"},
        LispCase{"(exp 1000)", "; error: floating-point overflow in (EXP)"},
        LispCase{"(expt 10.0 400)", "; error: function undefined for argument: 10.0 in (EXPT)"},
        LispCase{"(polar '(0 0) 0 1e308 )", "(1.0e+308 0.0)"},
        LispCase{"(polar '(1.7e308 0) 0 1.7e308)", "; error: floating-point overflow in (POLAR)"},
        LispCase{"(distance '(-1e300 0) '(1e300 0))", "; error: floating-point overflow in (DISTANCE)"}),
    lisp_case_name);

// With several arguments each neighbouring pair must hold: (< 1 3 2) passes 1 < 3 and fails at 3 <
// 2. Equality between a string and a number is simply nil, but ordering them is an error. Strings
// are ordered by their first differing character and not by length, so "b" is greater than "abc".
// The case with the two extreme integers guards against comparing by subtraction: their
// difference, 4294967295, wraps to -1 and would make the larger one look smaller. No arguments at
// all is an error here, whereas (+) gives 0.
INSTANTIATE_TEST_SUITE_P(
    Comparison, LispValues,
    ::testing::Values(
        LispCase{"(= 1 1.0)", "T"},
        LispCase{"(= 1 1 2)", "nil"},
        LispCase{"(= \"a\" \"a\")", "T"},
        LispCase{"(= \"a\" 1)", "nil"},
        LispCase{"(/= 1 2)", "T"},
        LispCase{"(/= 1 1)", "nil"},
        LispCase{"(< 1 2 3)", "T"},
        LispCase{"(< 1 3 2)", "nil"},
        LispCase{"(> 3 2 1)", "T"},
        LispCase{"(<= 1 1 2)", "T"},
        LispCase{"(>= 2 3)", "nil"},
        LispCase{"(< 2147483647 -2147483648)", "nil"},
        LispCase{"(< \"a\" \"b\")", "T"},
        LispCase{"(> \"b\" \"abc\")", "T"},
        LispCase{"(< 1 \"a\")", "; error: bad argument type: numberp: \"a\" in (<)"},
        LispCase{"(<)", "; error: too few arguments in (<)"}),
    lisp_case_name);

// Angles in radians; a 2D point among the arguments gives a 2D answer.
INSTANTIATE_TEST_SUITE_P(
    Points, LispValues,
    ::testing::Values(
        LispCase{"(polar '(1 2) 0 3)", "(4.0 2.0)"},
        LispCase{"(polar '(1 1 5) 0 2)", "(3.0 1.0 5.0)"},
        LispCase{"(polar '(0 0) (/ pi 4) (sqrt 2))", "(1.0 1.0)"},
        LispCase{"(polar '(10 10) pi 4)", "(6.0 10.0)"},
        LispCase{"(polar 1 0 1)", "; error: bad argument type: 2D/3D point: 1 in (POLAR)"},
        LispCase{"(polar '(0 0) \"a\" 1)", "; error: bad argument type: numberp: \"a\" in (POLAR)"},
        LispCase{"(distance '(0 0) '(3 4))", "5.0"},
        LispCase{"(distance '(0 0 0) '(1 2 2))", "3.0"},
        LispCase{"(distance '(0 0) '(3 4 12))", "5.0"},
        LispCase{"(distance '(0 0))", "; error: too few arguments in (DISTANCE)"},
        LispCase{"(angle '(0 0) '(0 1))", "1.5708"},
        LispCase{"(angle '(0 0) '(0 -1))", "4.71239"},
        LispCase{"(angle '(1 1) '(0 1))", "3.14159"},
        LispCase{"(angle '(1 1) '(1 1))", "0.0"},
        LispCase{"(angle '(0 0) (polar '(0 0) 2.5 7))", "2.5"},
        LispCase{"(distance '(1 1) (polar '(1 1) 2.5 7))", "7.0"}),
    lisp_case_name);

}  // namespace
