/*
 * Checks the conversions between Lisp values and chains of result buffers, in both directions.
 * Forward tests read text with rd, pass the value to to_chain or entity_chain and compare type
 * codes, payloads or error texts. Backward tests link a chain by hand with ChainMaker and give its
 * raw pointer to from_chain, result_value or entity_list_value. Round-trip tests join the two
 * directions and compare printed text, which shows where a conversion changes numbers. The owning
 * chain stays in a local variable while its raw pointer is being read.
 */
#include "lisp_helpers.h"

#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_resbuf.h"
#include "support/case_names.h"

#include <cstring>
#include <ostream>

using namespace planx::lisp;

namespace {

// Flattens a chain into its restype codes by following rbnext, so that a whole layout compares in
// one EXPECT_EQ. A null chain gives an empty vector.
std::vector<int> types(const resbuf* rb) {
    std::vector<int> out;
    for (; rb; rb = rb->rbnext) out.push_back(rb->restype);
    return out;
}

// A hand-made chain: each call appends one buffer.
struct ChainMaker {
    // Owns the whole chain through its first buffer; tests lend it out with head.get().
    Chain head;
    // Not owning: points at the last buffer, and is null until the first add.
    resbuf* tail = nullptr;

    // The builder methods below all append through here, then fill in the one resval member that
    // suits the type they were given.
    resbuf* add(int type) {
        resbuf* rb = new_buffer(static_cast<short>(type));
        // The first buffer becomes the owned head; later ones hang from the old tail. The tail has
        // to move on afterwards, or the next add would overwrite this link and lose a buffer.
        if (!head)
            head.reset(rb);
        else
            tail->rbnext = rb;
        tail = rb;
        return rb;
    }
    // For markers such as RTLB, RTDOTE and RTVOID, where the type code says everything and resval
    // is left alone.
    ChainMaker& op(int type) {
        add(type);
        return *this;
    }
    ChainMaker& sh(int type, short v) {
        add(type)->resval.rint = v;
        return *this;
    }
    ChainMaker& real(int type, double v) {
        add(type)->resval.rreal = v;
        return *this;
    }
    ChainMaker& str(int type, const char* s) {
        // The buffer gets its own heap copy, with one byte more for the terminator, instead of
        // pointing into the caller's literal.
        char* p = static_cast<char*>(std::malloc(std::strlen(s) + 1));
        std::strcpy(p, s);
        add(type)->resval.rstring = p;
        return *this;
    }
    // Writes z whatever the type, so a test can put a stray z into an RTPOINT and see that it is
    // ignored.
    ChainMaker& pt(int type, double x, double y, double z) {
        resbuf* rb = add(type);
        rb->resval.rpoint[0] = x;
        rb->resval.rpoint[1] = y;
        rb->resval.rpoint[2] = z;
        return *this;
    }
    ChainMaker& name(int type, std::int64_t a, std::int64_t b) {
        resbuf* rb = add(type);
        rb->resval.rlname[0] = a;
        rb->resval.rlname[1] = b;
        return *this;
    }
};

struct ChainCase {
    const char* text;
    std::vector<int> types;
};

std::ostream& operator<<(std::ostream& os, const ChainCase& c) { return os << shown(c.text); }

// The plain TESTs below use the same suite name, but the cases of this fixture run under the
// prefix "Cases/". A filter of LispToChain.* therefore picks the plain ones alone.
class LispToChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LispToChain, BufferTypes) {
    ChainResult r = to_chain(rd(GetParam().text));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(types(r.chain.get()), GetParam().types);
}

// The 16-bit range decides between short and long: -32768 is still RTSHORT, 32768 is RTLONG. A
// list of two or three numbers collapses into one point buffer, while four numbers, or a string
// among them, keep the RTLB and RTLE brackets. Thus ((1 2) "a") gives a bracketed RTPOINT and
// RTSTR.
INSTANTIATE_TEST_SUITE_P(Cases, LispToChain,
                         ::testing::Values(ChainCase{"1", {RTSHORT}}, ChainCase{"-32768", {RTSHORT}},
                                           ChainCase{"32768", {RTLONG}}, ChainCase{"-40000", {RTLONG}},
                                           ChainCase{"1.5", {RTREAL}}, ChainCase{"\"s\"", {RTSTR}},
                                           ChainCase{"nil", {RTNIL}}, ChainCase{"()", {RTNIL}}, ChainCase{"T", {RTT}},
                                           ChainCase{"(1 2)", {RTPOINT}}, ChainCase{"(1 2.5 3)", {RT3DPOINT}},
                                           ChainCase{"(1 2 3 4)", {RTLB, RTSHORT, RTSHORT, RTSHORT, RTSHORT, RTLE}},
                                           ChainCase{"(1 . 2)", {RTLB, RTSHORT, RTDOTE, RTSHORT, RTLE}},
                                           ChainCase{"(1 2 . \"x\")", {RTLB, RTSHORT, RTSHORT, RTDOTE, RTSTR, RTLE}},
                                           ChainCase{"((1 2) \"a\")", {RTLB, RTPOINT, RTSTR, RTLE}},
                                           ChainCase{"(1 \"a\")", {RTLB, RTSHORT, RTSTR, RTLE}},
                                           ChainCase{"(nil (T))", {RTLB, RTNIL, RTLB, RTT, RTLE, RTLE}}),
                                           planx::test::PrintedName());

TEST(LispToChain, ValuesInTheBuffers) {
    ChainResult r = to_chain(rd("(\"Walls\" 70000 (1 2 3) (2.5 4))"));
    ASSERT_TRUE(r.ok());
    // Steps over the opening RTLB, so rb starts at the string.
    const resbuf* rb = r.chain->rbnext;
    EXPECT_STREQ(rb->resval.rstring, "Walls");
    rb = rb->rbnext;
    // 70000 does not fit in 16 bits, so the value has to be read from rlong and not from rint.
    EXPECT_EQ(rb->resval.rlong, 70000);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, RT3DPOINT);
    // The integers 1 2 3 were widened to reals when they became a point.
    EXPECT_EQ(rb->resval.rpoint[2], 3.0);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, RTPOINT);
    EXPECT_EQ(rb->resval.rpoint[0], 2.5);
    EXPECT_EQ(rb->resval.rpoint[1], 4.0);
}

TEST(LispToChain, ArgumentsOneAfterTheOther) {
    // The vector overload puts arguments side by side without brackets around them all; the one
    // RTLB and RTLE pair belongs to the third argument, itself a list.
    ChainResult r = to_chain(std::vector<Value>{rd("1"), rd("\"a\""), rd("(1 \"b\")")});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(types(r.chain.get()), (std::vector<int>{RTSHORT, RTSTR, RTLB, RTSHORT, RTSTR, RTLE}));
    EXPECT_EQ(to_chain(std::vector<Value>{}).chain, nullptr);
}

TEST(LispToChain, SymbolsHaveNoBufferForm) {
    // The 1 before the symbol converts well, yet no partial chain comes back.
    ChainResult r = to_chain(rd("(1 foo)"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.chain, nullptr);
    EXPECT_EQ(r.error, "a symbol has no result-buffer form: FOO");
}

struct BackCase {
    const char* text;
    const char* back;  // printed after the round trip through a chain
};

std::ostream& operator<<(std::ostream& os, const BackCase& c) { return os << c.text; }

class LispChainRoundTrip : public ::testing::TestWithParam<BackCase> {};

TEST_P(LispChainRoundTrip, ValuesComeBack) {
    ChainResult r = to_chain(rd(GetParam().text));
    ASSERT_TRUE(r.ok()) << r.error;
    ValuesResult v = from_chain(r.chain.get());
    ASSERT_TRUE(v.ok()) << v.error;
    // Must hold before values[0] is read below; a bracketed list counts as one value here.
    ASSERT_EQ(v.values.size(), 1u);
    EXPECT_EQ(print(v.values[0]), GetParam().back);
}

// Points do not come back as written: (1 2) travels in an RTPOINT and returns as (1.0 2.0),
// whereas (1 2 3 4) stays a list and keeps its integers. The same holds for (10 1.0 2.0 0.0),
// which has four elements, so its 10 remains an integer.
INSTANTIATE_TEST_SUITE_P(Cases, LispChainRoundTrip,
                         ::testing::Values(BackCase{"1", "1"}, BackCase{"70000", "70000"}, BackCase{"1.5", "1.5"},
                                           BackCase{"\"a\\nb\"", "\"a\\nb\""}, BackCase{"nil", "nil"},
                                           BackCase{"T", "T"}, BackCase{"(1 2)", "(1.0 2.0)"},
                                           BackCase{"(1 2 3)", "(1.0 2.0 3.0)"}, BackCase{"(1 2 3 4)", "(1 2 3 4)"},
                                           BackCase{"(1 . 2)", "(1 . 2)"}, BackCase{"(1 2 . 3)", "(1 2 . 3)"},
                                           BackCase{"((0 . \"LINE\") (10 1.0 2.0 0.0))",
                                                    "((0 . \"LINE\") (10 1.0 2.0 0.0))"},
                                           BackCase{"(((1)))", "(((1)))"}, BackCase{"(nil nil)", "(nil nil)"}),
                                           planx::test::PrintedName());

TEST(LispFromChain, NamesAnglesAndVoid) {
    ChainMaker m;
    m.name(RTENAME, 7, 1).name(RTPICKS, 2, 1).real(RTANG, 1.5).op(RTVOID).real(RTORINT, 0.5).pt(RTPOINT, 1, 2, 99);
    ValuesResult v = from_chain(m.head.get());
    ASSERT_TRUE(v.ok()) << v.error;
    // Six buffers give five values, because RTVOID adds none.
    ASSERT_EQ(v.values.size(), 5u);
    EXPECT_EQ(v.values[0], Value::ename({7, 1}));
    EXPECT_EQ(v.values[1], Value::pickset({2, 1}));
    // RTANG and RTORINT both come back as plain reals, so the angle type is not kept.
    EXPECT_EQ(v.values[2], Value::real(1.5));
    EXPECT_EQ(v.values[3], Value::real(0.5));
    EXPECT_EQ(v.values[4], Value::point(1, 2));  // a 2D point drops its z
}

struct BadChain {
    const char* what;
    std::vector<int> types;
    const char* error;
};

std::ostream& operator<<(std::ostream& os, const BadChain& c) { return os << c.what; }

class LispFromChainErrors : public ::testing::TestWithParam<BadChain> {};

TEST_P(LispFromChainErrors, OneClearError) {
    ChainMaker m;
    // RTSHORT is the one type in these cases that gets a payload; the rest are judged by their
    // code and position.
    for (int t : GetParam().types) t == RTSHORT ? m.sh(t, 1) : m.op(t);
    ValuesResult v = from_chain(m.head.get());
    EXPECT_FALSE(v.ok());
    // Values read before the fault are dropped too, as with the RTSHORT in "end without begin".
    EXPECT_TRUE(v.values.empty());
    EXPECT_EQ(v.error, GetParam().error);
}

// In "begin without end" the single RTLE closes the inner list and leaves the outer one open. A
// dot needs a value before it and exactly one after it, inside a list. Type 8 is refused here
// although entity_list_value accepts it as a group code.
INSTANTIATE_TEST_SUITE_P(
    Cases, LispFromChainErrors,
    ::testing::Values(
        BadChain{"end without begin", {RTSHORT, RTLE}, "RTLE without RTLB"},
        BadChain{"begin without end", {RTLB, RTLB, RTSHORT, RTLE}, "RTLB without RTLE"},
        BadChain{"dot first", {RTLB, RTDOTE, RTSHORT, RTLE}, "misplaced RTDOTE"},
        BadChain{"dot at top level", {RTSHORT, RTDOTE, RTSHORT}, "misplaced RTDOTE"},
        BadChain{"two dots", {RTLB, RTSHORT, RTDOTE, RTDOTE, RTSHORT, RTLE}, "misplaced RTDOTE"},
        BadChain{"dot without tail", {RTLB, RTSHORT, RTDOTE, RTLE}, "RTDOTE without a tail"},
        BadChain{"two tails", {RTLB, RTSHORT, RTDOTE, RTSHORT, RTSHORT, RTLE}, "more than one value after RTDOTE"},
        BadChain{"group code", {RTLB, 8, RTLE}, "unexpected result buffer type 8"}), planx::test::PrintedName());

TEST(LispFromChain, NestingIsBounded) {
    ChainMaker m;
    // No list is ever closed, so the depth limit must stop the reading before the end of the chain
    // would give "RTLB without RTLE".
    for (int i = 0; i < 5000; ++i) m.op(RTLB);
    ValuesResult v = from_chain(m.head.get());
    EXPECT_EQ(v.error, "lists nested too deeply");
}

// A null chain is nil, one value stands for itself, and several are gathered into a list. A
// malformed chain gives an empty result, with the reason stored through the optional error
// pointer.
TEST(LispResultValue, OneValueNilOrAList) {
    EXPECT_EQ(result_value(nullptr), Value::nil());
    ChainMaker one;
    one.sh(RTSHORT, 4);
    EXPECT_EQ(result_value(one.head.get()), Value::integer(4));
    ChainMaker several;
    several.sh(RTSHORT, 4).str(RTSTR, "x");
    EXPECT_EQ(print(*result_value(several.head.get())), "(4 \"x\")");
    ChainMaker bad;
    bad.op(RTLB);
    std::string error;
    EXPECT_FALSE(result_value(bad.head.get(), &error));
    EXPECT_EQ(error, "RTLB without RTLE");
}

TEST(LispEntityList, GroupsPointsAndExtendedData) {
    ChainMaker m;
    m.name(-1, 1, 1).str(0, "LINE").str(8, "WALLS").pt(10, 1, 2, 0).real(40, 2.5).sh(62, 1);
    // The -3 marker starts the extended data. Each 1001 opens a sublist headed by the
    // application's name, and the groups after it join that sublist until the next 1001, so "B"
    // holds just (1070 . 5).
    m.op(-3).str(1001, "NRV").str(1000, "x").pt(1010, 1, 2, 3).str(1001, "B").sh(1070, 5);
    std::string error;
    auto v = entity_list_value(m.head.get(), &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(print(*v),
              "((-1 . <Entity name: 7ff700000001>) (0 . \"LINE\") (8 . \"WALLS\") (10 1.0 2.0 0.0) (40 . 2.5) "
              "(62 . 1) (-3 (\"NRV\" (1000 . \"x\") (1010 1.0 2.0 3.0)) (\"B\" (1070 . 5))))");
}

TEST(LispEntityList, MalformedListsAreErrors) {
    ChainMaker stray;
    // The 1000 follows -3 directly, with no 1001 to open an application it could belong to.
    stray.str(0, "LINE").op(-3).str(1000, "x");
    std::string error;
    EXPECT_FALSE(entity_list_value(stray.head.get(), &error));
    EXPECT_EQ(error, "group 1000 in extended data outside an application");
    ChainMaker unknown;
    unknown.sh(85, 1);
    EXPECT_FALSE(entity_list_value(unknown.head.get(), &error));
    EXPECT_EQ(error, "unexpected group code 85");
}

// Association lists as the interface takes them (entmod, entmake, ssget filters), read back the
// way entget gives them.
struct AlistCase {
    const char* text;
    const char* back;  // as entity_list_value prints the chain; the same text when empty
};

std::ostream& operator<<(std::ostream& os, const AlistCase& c) { return os << shown(c.text); }

class LispEntityChain : public ::testing::TestWithParam<AlistCase> {};

TEST_P(LispEntityChain, ReadsBackAsWritten) {
    ChainResult c = entity_chain(rd(GetParam().text));
    ASSERT_TRUE(c.ok()) << c.error;
    std::string error;
    auto v = entity_list_value(c.chain.get(), &error);
    ASSERT_TRUE(v) << error;
    // Without a separate expected form, the text must already be spelled as print spells it, for
    // example 1.0 and not 1 in a point.
    EXPECT_EQ(print(*v), *GetParam().back ? GetParam().back : GetParam().text);
}

// Integers are widened where a group holds reals, so (40 . 2) reads back as (40 . 2.0). Group 90
// takes 70000, which is too large for group 62 in the refusals below. An application without
// groups is kept, and an empty list gives a chain that reads back as nil.
INSTANTIATE_TEST_SUITE_P(
    Groups, LispEntityChain,
    ::testing::Values(
        AlistCase{"((0 . \"LINE\") (8 . \"WALLS\") (10 1.0 2.0 0.0) (40 . 2.5) (62 . 1))", ""},
        AlistCase{"((10 1 2 3) (40 . 2))", "((10 1.0 2.0 3.0) (40 . 2.0))"},
        AlistCase{"((90 . 70000) (70 . -32768))", ""},
        AlistCase{"((0 . \"LINE\") (-3 (\"NRV\" (1000 . \"x\") (1010 1.0 2.0 3.0)) (\"B\" (1070 . 5))))", ""},
        AlistCase{"((0 . \"LINE\") (-3 (\"NRV\")))", ""},
        AlistCase{"((310 . \"0AFF\"))", ""},
        AlistCase{"()", "nil"}),
    [](const ::testing::TestParamInfo<AlistCase>& i) { return case_name(i.param.text, i.index); });

TEST(LispEntityChain, WhatIsNoGroupIsRefused) {
    struct Row {
        const char* text;
        const char* error;
    };
    // The message quotes the innermost part at fault, so a bad group inside -3 is named by itself.
    // Reals are not narrowed for an integer group, as (62 . 1.0) shows. Group 310 wants pairs of
    // hex digits: "ABC" has an odd count and "ZZ" has no hex digits.
    const Row rows[] = {
        {"5", "bad argument type: listp: 5"},
        {"(0 . \"LINE\")", "bad argument type: listp: (0 . \"LINE\")"},
        {"((0 . 5))", "bad DXF group: (0 . 5)"},
        {"((\"a\" . 1))", "bad DXF group: (\"a\" . 1)"},
        {"((10 1.0))", "bad DXF group: (10 1.0)"},
        {"((10 . 1.0))", "bad DXF group: (10 . 1.0)"},
        {"((40 1.0 2.0))", "bad DXF group: (40 1.0 2.0)"},
        {"((62 . 70000))", "bad DXF group: (62 . 70000)"},
        {"((62 . 1.0))", "bad DXF group: (62 . 1.0)"},
        {"((2000 . 1))", "bad DXF group: (2000 . 1)"},
        {"((310 . \"ABC\"))", "bad DXF group: (310 . \"ABC\")"},
        {"((310 . \"ZZ\"))", "bad DXF group: (310 . \"ZZ\")"},
        {"((-3 (1 (1000 . \"x\"))))", "bad DXF group: (1 (1000 . \"x\"))"},
        {"((-3 (\"A\" (8 . \"x\"))))", "bad DXF group: (8 . \"x\")"},
    };
    for (const Row& r : rows) {
        ChainResult c = entity_chain(rd(r.text));
        EXPECT_FALSE(c.ok()) << r.text;
        EXPECT_EQ(c.error, r.error) << r.text;
        // A refused list must leave no half-built chain behind.
        EXPECT_FALSE(c.chain) << r.text;
    }
}

}  // namespace
