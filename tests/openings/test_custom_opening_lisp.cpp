// The settings of NRV_PLANX_OPENINGADD and NRV_PLANX_OPENINGMOD read from their argument lists:
// good lists, values of the wrong type or out of range (left as they were), nil arguments that ask
// on the command line, the arguments read only for some shapes and modes, and the placement
// groups left for the placement loop.
#include "openings/custom_opening_lisp.h"
#include "core/owned.h"
#include "openings/test_custom_opening_fixture.h"
#include "support/drawing_builder.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace custom_opening_test;
using ::testing::HasSubstr;
using ::testing::Not;

// One LISP argument.
struct arg {
    // A number is kept in real whatever its type is, and arg_list casts it to short for RTSHORT;
    // text stays null except for RTSTR.
    int type;
    double real = 0.0;
    const char* text = nullptr;
};
arg I(int v) { return {RTSHORT, static_cast<double>(v)}; }
arg R(double v) { return {RTREAL, v}; }
arg S(const char* v) { return {RTSTR, 0.0, v}; }
const arg NIL = {RTNIL};

// The chain of the arguments (released by the owner).
struct arg_list {
    // Appends through tail, which points at the link to fill next, so the chain keeps the order of
    // items. With no items first stays null and head() returns null, which is how a call without
    // settings is written.
    explicit arg_list(const std::vector<arg>& items) {
        resbuf* first = nullptr;
        resbuf** tail = &first;
        for (const arg& a : items) {
            resbuf* rb = ads_newrb(a.type);
            if (a.type == RTSHORT) rb->resval.rint = static_cast<short>(a.real);
            if (a.type == RTREAL) rb->resval.rreal = a.real;
            // The text is copied because the chain owns its strings and releases them; a literal
            // could not be released.
            if (a.type == RTSTR) rb->resval.rstring = strdup(a.text);
            *tail = rb;
            tail = &rb->rbnext;
        }
        chain.reset(first);
    }
    resbuf* head() const { return chain.get(); }
    rb_ptr chain;
};

class CustomOpeningLisp : public CustomOpeningTest {
protected:
    void add_mode() {
        custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
        custom_opening_shape_list(rec);
        rec.api_mode = 1;
        rec.header_height = rec.header_elevation = rec.header_dist();
    }
};

// The fourteen settings of OPENINGADD around the ones a row changes.
std::vector<arg> add_list(std::vector<std::pair<int, arg>> changes) {
    // Positions count from one, as in the error messages: 1 opening only, 2 block, 3 shape, 4
    // scale, 5 height, 6 width, 7 thickness, 8 spring, 9 header mode, 10 header, 11 offset toggle,
    // 12 offset along the wall and 14 justification. For example {6, R(40)} replaces the width at
    // index 5.
    std::vector<arg> a = {I(0), S("ARCH"), I(1), I(1), R(80), R(30), R(1.75), R(15),
                          I(1), R(84), I(0), R(0),   R(0), I(2)};
    for (const auto& [at, value] : changes) a[at - 1] = value;
    return a;
}

TEST_F(CustomOpeningLisp, AddArgumentsGoodAndBad) {
    // Each row changes the plain list and states the result for the other settings too, so a bad
    // value also shows that its neighbours are still read. Where a value is not taken, the
    // expected one is that of the init: block "", scale 0, justification 2, width 30, spring 15.
    const struct {
        const char* what;
        std::vector<std::pair<int, arg>> changes;
        // Answers to the prompts that nil arguments cause, in the order asked; an empty one is
        // Enter and keeps the current value, as it does for the spring of 15.
        std::vector<std::string> answers;
        // justif is the stored code, not the argument: 5 is stored as 1, the same as the answer
        // End, while 4 is not taken and leaves 2.
        int opening_only, shape, scale, hdr_tog, offset_tog, justif;
        const char* block;
        // spring and offset depend on an earlier argument: a spring of 9 is read for shape 2 but
        // not for the rectangle, 1, where even nil asks nothing, and an offset of 24 is read when
        // the toggle is on.
        double width, spring, header_height, header_elevation, offset;
        const char* prompt;  // asked, or null: nothing asked
    } rows[] = {
        {"plain", {}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"opening only", {{1, I(1)}}, {}, 1, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"opening only out of range", {{1, I(2)}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"shape as a real", {{3, R(3)}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"scale out of range", {{4, I(3)}}, {}, 0, 1, 0, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"scale absolute", {{4, I(0)}}, {}, 0, 1, 0, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"empty block", {{2, S("")}}, {}, 0, 1, 1, 1, 0, 2, "", 30, 15, 84, 80, 0, nullptr},
        {"redefining block", {{2, S("ARCH=C:\\X")}}, {}, 0, 1, 1, 1, 0, 2, "", 30, 15, 84, 80, 0, nullptr},
        {"exploding block", {{2, S("*ARCH")}}, {}, 0, 1, 1, 1, 0, 2, "", 30, 15, 84, 80, 0, nullptr},
        {"width as text", {{6, S("40")}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"width as integer", {{6, I(40)}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 40, 15, 84, 80, 0, nullptr},
        {"width asked", {{6, NIL}}, {"44"}, 0, 1, 1, 1, 0, 2, "ARCH", 44, 15, 84, 80, 0, "Opening width"},
        {"spring of a rectangle", {{8, R(9)}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"spring nil, rectangle", {{8, NIL}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"spring of a gothic", {{3, I(2)}, {8, R(9)}}, {}, 0, 2, 1, 1, 0, 2, "ARCH", 30, 9, 84, 80, 0, nullptr},
        {"spring asked", {{3, I(2)}, {8, NIL}}, {""}, 0, 2, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0,
         "Opening spring distance"},
        {"elevation", {{9, I(0)}, {10, R(96)}}, {}, 0, 1, 1, 0, 0, 2, "ARCH", 30, 15, 80, 96, 0, nullptr},
        {"header mode 3", {{9, I(3)}}, {}, 0, 1, 1, 0, 0, 2, "ARCH", 30, 15, 80, 84, 0, nullptr},
        {"header mode asked", {{9, NIL}}, {"Height"}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0,
         "Use header Height/"},
        {"header asked", {{10, NIL}}, {"90"}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 90, 80, 0, "Header height"},
        {"offset without toggle", {{12, R(24)}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"offset with toggle", {{11, I(1)}, {12, R(24)}}, {}, 0, 1, 1, 1, 1, 2, "ARCH", 30, 15, 84, 80, 24,
         nullptr},
        {"offset toggle asked", {{11, NIL}, {12, R(24)}}, {"No"}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0,
         "Use along wall offset?"},
        {"justif 5", {{14, I(5)}}, {}, 0, 1, 1, 1, 0, 1, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"justif 4", {{14, I(4)}}, {}, 0, 1, 1, 1, 0, 2, "ARCH", 30, 15, 84, 80, 0, nullptr},
        {"justif asked", {{14, NIL}}, {"End"}, 0, 1, 1, 1, 0, 1, "ARCH", 30, 15, 84, 80, 0, "Justify End/"},
    };
    for (const auto& r : rows) {
        add_mode();
        // Both remembered values start at 80, so the header argument shows where it went: mode 1
        // with 84 gives 84 and 80, mode 0 with 96 gives 80 and 96. A mode of 3 ends as 0, so its
        // 84 goes to the elevation.
        rec.header_height = rec.header_elevation = 80;
        actions(r.answers);
        clear_output();
        arg_list list(add_list(r.changes));
        ASSERT_EQ(custom_opening_add_args(rec, list.head()), 1) << r.what;
        EXPECT_EQ(rec.opening_only, r.opening_only) << r.what;
        EXPECT_EQ(rec.shape, r.shape) << r.what;
        EXPECT_EQ(rec.scale, r.scale) << r.what;
        EXPECT_EQ(rec.hdr_tog, r.hdr_tog) << r.what;
        EXPECT_EQ(rec.offset_tog, r.offset_tog) << r.what;
        EXPECT_EQ(rec.justification, r.justif) << r.what;
        EXPECT_EQ(rec.block, r.block) << r.what;
        EXPECT_EQ(rec.width(), r.width) << r.what;
        EXPECT_EQ(rec.spring(), r.spring) << r.what;
        EXPECT_EQ(rec.header_height, r.header_height) << r.what;
        EXPECT_EQ(rec.header_elevation, r.header_elevation) << r.what;
        EXPECT_EQ(rec.offset(), r.offset) << r.what;
        // A prompt shows its current value in angle brackets, so output without a < means that
        // nothing was asked.
        if (r.prompt)
            EXPECT_THAT(output(), HasSubstr(r.prompt)) << r.what;
        else
            EXPECT_THAT(output(), Not(HasSubstr("<"))) << r.what << ": nothing asked";
        EXPECT_THAT(output(), Not(HasSubstr("Pausing"))) << r.what;
        // The list ends after its fourteen settings, so nothing is left for the placement loop.
        EXPECT_EQ(rec.api_places, nullptr) << r.what;
    }
}

// Sizes the edit boxes refuse stop the call with the error naming the argument (its position in
// the function's list), the record left as it was.
TEST_F(CustomOpeningLisp, SizesTheBoxesRefuseStopTheCall) {
    const struct {
        const char* what;
        // The spring row also sets shape 2, since a rectangle's spring is not read and its zero
        // would pass unnoticed. A width of zero is refused as an integer just as it is as a real.
        std::vector<std::pair<int, arg>> changes;
        int argument;
    } adds[] = {
        {"height negative", {{5, R(-80)}}, 5},
        {"width zero", {{6, R(0)}}, 6},
        {"width zero as an integer", {{6, I(0)}}, 6},
        {"thickness negative", {{7, R(-1.75)}}, 7},
        {"spring of a gothic zero", {{3, I(2)}, {8, R(0)}}, 8},
        {"width beyond any drawing", {{6, R(1e300)}}, 6},
        // Shape codes no shape has were drawn as rectangles.
        {"shape 9999", {{3, I(9999)}}, 3},
        {"shape -3", {{3, I(-3)}}, 3},
        {"shape zero", {{3, I(0)}}, 3},
        {"shape 13, a builder's own", {{3, I(13)}}, 3},
    };
    for (const auto& r : adds) {
        add_mode();
        clear_output();
        arg_list list(add_list(r.changes));
        EXPECT_EQ(custom_opening_add_args(rec, list.head()), 0) << r.what;
        EXPECT_THAT(output(), HasSubstr("Invalid argument #" + std::to_string(r.argument) + " passed")) << r.what;
        EXPECT_EQ(rec.width(), 30) << r.what;
    }
    // OPENINGMOD: the list starts at the second argument, so the width is argument 7.
    custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
    rec.api_mode = 1;
    rec.width() = 30;
    clear_output();
    arg_list mod({I(0), S("ARCH"), I(1), I(1), R(80), R(0)});
    EXPECT_EQ(custom_opening_mod_args(rec, mod.head()), 0);
    EXPECT_THAT(output(), HasSubstr("Invalid argument #7 passed"));
    EXPECT_EQ(rec.width(), 30);
    clear_output();
    rec.shape = 1;
    // The shape is third in the chain and fourth in the function's list, so 9999 is reported as
    // argument 4.
    arg_list shape({I(0), S("ARCH"), I(9999)});
    EXPECT_EQ(custom_opening_mod_args(rec, shape.head()), 0);
    EXPECT_THAT(output(), HasSubstr("Invalid argument #4 passed"));
    EXPECT_EQ(rec.shape, 1);
}

TEST_F(CustomOpeningLisp, AddLeavesThePlacementGroups) {
    add_mode();
    std::vector<arg> a = add_list({});
    // Fifteenth in the list and the first item after the settings, so this is where api_places has
    // to stand.
    a.push_back(S("group"));
    a.push_back(R(1));
    arg_list list(a);
    ASSERT_EQ(custom_opening_add_args(rec, list.head()), 1);
    ASSERT_NE(rec.api_places, nullptr);
    EXPECT_EQ(rec.api_places->restype, RTSTR);
    EXPECT_STREQ(rec.api_places->resval.rstring, "group");
    // A short list reads what it has; the missing settings stay.
    add_mode();
    // The list ends after the block, and api_places has to be null again although the call above
    // set it.
    arg_list shorter({I(1), S("ARCH")});
    ASSERT_EQ(custom_opening_add_args(rec, shorter.head()), 1);
    EXPECT_EQ(rec.opening_only, 1);
    EXPECT_EQ(rec.justification, 2);
    EXPECT_EQ(rec.api_places, nullptr);
}

TEST_F(CustomOpeningLisp, ACancelledKeywordPromptStopsTheCall) {
    // Header mode, offset toggle and justification are the settings here that ask for a keyword. A
    // cancel returns 0, where a keyword goes on and returns 1.
    for (int at : {9, 11, 14}) {
        add_mode();
        actions({"^C"});
        arg_list list(add_list({{at, NIL}}));
        EXPECT_EQ(custom_opening_add_args(rec, list.head()), 0) << at;
    }
}

// OPENINGMOD over a set holding no custom opening ends after the count: nothing is asked.
TEST_F(CustomOpeningLisp, ModifyOfASetWithoutOpeningsAsksNothing) {
    planx::test::add_line({0, 0, 0}, {100, 0, 0});
    ads_name line, set;
    ads_entlast(line);
    // A null set makes ads_ssadd create a new one holding the line, which the test has to free
    // itself at the end.
    ads_ssadd(line, nullptr, set);
    // If the six nil settings below were asked for, these answers would be taken and the prompts
    // would show in the output.
    actions({"90", "32", "", ""});
    clear_output();
    th::set_args(ads_buildlist(RTPICKS, set, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, 0));
    EXPECT_EQ(nrv_planx_openingmod(), RTNORM);
    EXPECT_THAT(output(), HasSubstr("0 opening(s) selected."));
    EXPECT_THAT(output(), Not(HasSubstr("<")));
    ads_ssfree(set);
}

TEST_F(CustomOpeningLisp, ModifyArgumentsClearWhatTheyGive) {
    // Settings 2 to 14 of OPENINGMOD; the selection is read by the caller.
    const struct {
        const char* what;
        // The list starts with the opening-only setting, so the width is the sixth item, the
        // header the tenth and the mirror flags the twelfth and thirteenth.
        std::vector<arg> args;
        int shape, shape_varies, scale, scale_varies, block_varies, opening_only, mirror_hinge, mirror_swing;
        int width_varies, header_varies;
        // header is expected in both remembered values: 90, given once, replaces height and
        // elevation and clears both of their flags.
        double width, header;
    } rows[] = {
        {"nothing given", {}, 18, 1, 1, 1, 1, 1, 0, 0, 1, 1, 30, 80},
        {"all nil-free", {I(0), S("ARCH"), I(5), I(0), R(80), R(40), R(2), R(15), I(1), R(90), R(0), I(1), I(0)},
         5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 40, 90},
        {"out of range", {I(7), I(0), R(4), I(9)}, 18, 1, 1, 1, 1, 1, 0, 0, 1, 1, 30, 80},
        {"wrong types", {S("1"), I(3), S("2"), R(1), S("40")}, 18, 1, 1, 1, 1, 1, 0, 0, 1, 1, 30, 80},
        // The sizes asked for take Enter as their current value, which no longer varies.
        {"spring of varying shapes", {NIL, NIL, NIL, NIL, NIL, NIL, NIL, R(9)}, 18, 1, 1, 1, 1, 1, 0, 0, 0, 1,
         30, 80},
    };
    for (const auto& r : rows) {
        custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
        rec.api_mode = 1;
        rec.shape = 18;
        // The varies flags asserted below start at 1 so that a cleared one shows. Shape 18 goes
        // with shape_varies, as the code for mixed shapes.
        rec.shape_varies = rec.scale_varies = rec.block_varies = rec.opening_only_varies = 1;
        rec.opening_only = rec.scale = 1;
        rec.width() = 30;
        rec.size_eb[CUSTOM_EB_WIDTH].varies = 1;
        rec.header_height = rec.header_elevation = rec.header_dist() = 80;
        rec.header_height_varies = rec.header_elevation_varies = rec.size_eb[CUSTOM_EB_HEADER].varies = 1;
        // nil asks: Enter takes each current value.
        actions(std::vector<std::string>(12, ""));
        arg_list list(r.args);
        // Settings of a wrong type or out of range are passed over and the call still returns 1;
        // their varies flags stay set.
        ASSERT_EQ(custom_opening_mod_args(rec, list.head()), 1) << r.what;
        EXPECT_EQ(rec.shape, r.shape) << r.what;
        EXPECT_EQ(rec.shape_varies, r.shape_varies) << r.what;
        EXPECT_EQ(rec.scale, r.scale) << r.what;
        EXPECT_EQ(rec.scale_varies, r.scale_varies) << r.what;
        EXPECT_EQ(rec.block_varies, r.block_varies) << r.what;
        EXPECT_EQ(rec.opening_only, r.opening_only) << r.what;
        EXPECT_EQ(rec.mirror_hinge, r.mirror_hinge) << r.what;
        EXPECT_EQ(rec.mirror_swing, r.mirror_swing) << r.what;
        EXPECT_EQ(rec.size_eb[CUSTOM_EB_WIDTH].varies, r.width_varies) << r.what;
        EXPECT_EQ(rec.header_height_varies, r.header_varies) << r.what;
        EXPECT_EQ(rec.header_elevation_varies, r.header_varies) << r.what;
        EXPECT_EQ(rec.width(), r.width) << r.what;
        EXPECT_EQ(rec.header_height, r.header) << r.what;
        EXPECT_EQ(rec.header_elevation, r.header) << r.what;
    }
}

}  // namespace
