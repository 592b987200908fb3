// Lists: taking them apart, building them, searching them and comparing them.
#include "lisp_helpers.h"

using namespace planx::lisp;

namespace {

// Running off a list gives nil, while a wrong type is an error: (caddr '(1 2)) takes the car of an
// empty rest, and nth gives nil for an index that is negative or too large, but (car 5) fails.
// length and append need proper lists, so a dotted pair is refused. assoc tells "X" from "x",
// although symbols ignore case. The third argument of equal is a tolerance: 1.0 and 1.05 differ by
// 0.05, within 0.1, whereas 1.0 and 1.01 differ by 0.01, more than 0.001. nil counts as both an
// atom and a list.
INSTANTIATE_TEST_SUITE_P(
    Lists, LispValues,
    ::testing::Values(
        LispCase{"(car '(1 2 3))", "1"},
        LispCase{"(cdr '(1 2 3))", "(2 3)"},
        LispCase{"(cdr '(1))", "nil"},
        LispCase{"(car nil)", "nil"},
        LispCase{"(cdr '(1 . 2))", "2"},
        LispCase{"(cdr '(1 2 . 3))", "(2 . 3)"},
        LispCase{"(car 5)", "; error: bad argument type: consp: 5 in (CAR)"},
        LispCase{"(cadr '(1 2 3))", "2"},
        LispCase{"(caddr '(1 2 3))", "3"},
        LispCase{"(cddr '(1 2 3))", "(3)"},
        LispCase{"(caar '((1) 2))", "1"},
        LispCase{"(cdar '((1 . 2)))", "2"},
        LispCase{"(cadddr '(1 2 3 4))", "4"},
        LispCase{"(caddr '(1 2))", "nil"},
        LispCase{"(cons 1 '(2 3))", "(1 2 3)"},
        LispCase{"(cons 1 2)", "(1 . 2)"},
        LispCase{"(cons 1 nil)", "(1)"},
        LispCase{"(cons '(1) '(2))", "((1) 2)"},
        LispCase{"(cons 8 \"WALLS\")", "(8 . \"WALLS\")"},
        LispCase{"(list 1 (list 2 3) \"a\")", "(1 (2 3) \"a\")"},
        LispCase{"(nth 1 '(a b c))", "B"},
        LispCase{"(nth 5 '(a b))", "nil"},
        LispCase{"(nth -1 '(a b))", "nil"},
        LispCase{"(nth 'a '(a b))", "; error: bad argument type: fixnump: A in (NTH)"},
        LispCase{"(length '(1 2 3))", "3"},
        LispCase{"(length nil)", "0"},
        LispCase{"(length 5)", "; error: bad argument type: listp: 5 in (LENGTH)"},
        LispCase{"(length '(1 . 2))", "; error: bad argument type: listp: (1 . 2) in (LENGTH)"},
        LispCase{"(append '(1 2) '(3) nil '(4))", "(1 2 3 4)"},
        LispCase{"(append)", "nil"},
        LispCase{"(append '(1) 2)", "; error: bad argument type: listp: 2 in (APPEND)"},
        LispCase{"(reverse '(1 2 3))", "(3 2 1)"},
        LispCase{"(reverse nil)", "nil"},
        LispCase{"(last '(1 2 3))", "3"},
        LispCase{"(assoc 8 '((0 . \"LINE\") (8 . \"WALLS\")))", "(8 . \"WALLS\")"},
        LispCase{"(assoc 'b '((a 1) (b 2)))", "(B 2)"},
        LispCase{"(assoc \"x\" '((\"X\" 1) (\"x\" 2)))", "(\"x\" 2)"},
        LispCase{"(assoc 9 '((8 . \"0\")))", "nil"},
        LispCase{"(cdr (assoc 10 '((0 . \"LINE\") (10 1.0 2.0 0.0))))", "(1.0 2.0 0.0)"},
        LispCase{"(member 2 '(1 2 3))", "(2 3)"},
        LispCase{"(member 5 '(1 2))", "nil"},
        LispCase{"(member '(1) '(0 (1) 2))", "((1) 2)"},
        LispCase{"(subst 'x 2 '(1 2 3 2))", "(1 X 3 X)"},
        LispCase{"(subst '(8 . \"A\") (assoc 8 '((0 . \"L\") (8 . \"0\"))) '((0 . \"L\") (8 . \"0\")))",
                 "((0 . \"L\") (8 . \"A\"))"},
        LispCase{"(equal '(1 (2 \"a\")) '(1 (2 \"a\")))", "T"},
        LispCase{"(equal 1 1.0)", "T"},
        LispCase{"(equal 1.0 1.05 0.1)", "T"},
        LispCase{"(equal '(1.0 2.0) '(1.01 2.0) 0.001)", "nil"},
        LispCase{"(eq 'a 'a)", "T"},
        LispCase{"(list (atom 1) (atom '(1)) (atom nil) (listp nil) (listp '(1)) (listp 1))", "(T nil T T T nil)"}),
    lisp_case_name);

// cons and cdr share the elements of the list they start from; no list ever changes because of it.
INSTANTIATE_TEST_SUITE_P(
    Sharing, LispValues,
    ::testing::Values(
        LispCase{"(progn (setq l '(2 3) a (cons 1 l) b (cons 9 l)) (list a b l))", "((1 2 3) (9 2 3) (2 3))"},
        LispCase{"(progn (setq l '(3) a (cons 2 l) b (cons 1 a) c (cons 0 a)) (list l a b c))", "((3) (2 3) (1 2 3) (0 2 3))"},
        LispCase{"(progn (setq l '(1 2 3) r (cdr l) x (cons 0 r)) (list l r x))", "((1 2 3) (2 3) (0 2 3))"},
        LispCase{"(progn (setq l (cons 1 (cons 2 nil)) m (cons 0 (cdr l))) (list l m (cons 5 l)))", "((1 2) (0 2) (5 1 2))"},
        LispCase{"(progn (setq l (cons 1 '(2))) (setq l (cons l l)) l)", "((1 2) 1 2)"},
        LispCase{"(progn (setq l (cons 1 '(2))) (setq l (cons (list (list l)) l)) (setq l (cons l l)) l)",
                 "(((((1 2))) 1 2) (((1 2))) 1 2)"},
        LispCase{"(progn (setq l '(1 2) m (cons 0 l) n (cons (cdr m) m)) (list l m n))", "((1 2) (0 1 2) ((1 2) 0 1 2))"},
        LispCase{"(cons 0 '(1 . 2))", "(0 1 . 2)"},
        LispCase{"(cdr (cons 0 '(1 . 2)))", "(1 . 2)"},
        LispCase{"(cddr (cons 0 '(1 . 2)))", "2"},
        LispCase{"(equal (cons 1 '(2)) '(1 2))", "T"},
        LispCase{"(progn (setq l nil) (repeat 2000 (setq l (cons (list 1 2) l))) (list (length l) (car l) (nth 1999 l)))",
                 "(2000 (1 2) (1 2))"},
        LispCase{"(progn (setq l nil i 0) (repeat 100 (setq l (cons (setq i (1+ i)) l))) (setq s 0) "
                 "(while l (setq s (+ s (car l)) l (cdr l))) s)",
                 "5050"},
        // A long list built and walked one element at a time.
        LispCase{"(progn (setq l nil) (repeat 20000 (setq l (cons 1 l))) (while (cdr l) (setq l (cdr l))) l)", "(1)"}),
    lisp_case_name);

}  // namespace
