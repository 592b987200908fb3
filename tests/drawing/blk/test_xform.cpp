// Matrices, ortho snapping, the selection-set transforms and the drags with scripted cursors.
#include "core/ctx/ctx_fixture.h"
#include "core/owned.h"
#include "drawing/xform.h"
#include "host/select/sel_drag.h"

#include <cmath>

using planx::settings;

namespace {

using namespace ctx_test;

// Checks transform results by coordinates: a test builds a matrix or a one-line selection set,
// runs the operation, and compares points with values worked out by hand. In the interactive cases
// the replies go into answers() before the drag starts, the drag consumes them in order, and
// ends() then reads the changed line back from the drawing. Prompts and complaints are looked up
// in out(), so tests that loop over rows clear it first. System variables such as orthomode and
// the ucs vectors are set before the call that depends on them.
constexpr double kPi = 3.14159265358979323846;

// The tolerance is needed because results such as the cosine of kPi / 2 come out near 6e-17 and
// not exactly 0. The text in what tells which table row failed.
void expect_pt(const ads_point p, Point3 want, const char* what = "") {
    EXPECT_NEAR(p[0], want[0], 1e-9) << what;
    EXPECT_NEAR(p[1], want[1], 1e-9) << what;
    EXPECT_NEAR(p[2], want[2], 1e-9) << what;
}

// The helpers return void because the ASSERT macros need that; a failed ASSERT leaves only the
// helper, and the test itself runs on.
class Xform : public CtxTest {
protected:
    // A set of one line from a to b.
    void line_set(Point3 a, Point3 b, ads_name ss) {
        ads_name e;
        name_of(line(a, b), e);
        // With a null source set, ads_ssadd creates a new set holding just e and writes its name
        // into ss.
        ASSERT_EQ(ads_ssadd(e, nullptr, ss), RTNORM);
    }
    // The start and end of the set's first line.
    void ends(const ads_name ss, ads_point a, ads_point b) {
        ads_name e;
        ASSERT_EQ(ads_ssname(ss, 0, e), RTNORM);
        rb_ptr rb(ads_entget(e));
        ASSERT_NE(rb.get(), nullptr);
        // Group 10 is the start and group 11 the end. The points are copied out because the list
        // is released with rb on return.
        ads_point_set(ent_assoc(rb.get(), 10)->resval.rpoint, a);
        ads_point_set(ent_assoc(rb.get(), 11)->resval.rpoint, b);
    }
};

TEST(XformMatrix, MultiplyAppliesFirstThenSecond) {
    ads_matrix a, b, ab;
    matrix_rotation(kPi / 2, 2, a);
    const ads_point v = {10, 0, 0};
    matrix_translation(v, b);
    // The rotation takes (1,0,0) to (0,1,0) and the translation then gives (10,1,0). In the other
    // order the point would move to (11,0,0) first and end at (0,11,0).
    matrix_multiply(a, b, ab);
    ads_point p = {1, 0, 0};
    // The same array is input and output, so matrix_apply_point must not overwrite a coordinate it
    // still has to read.
    matrix_apply_point(ab, p, p);
    expect_pt(p, {10, 1, 0});
    // out may be an input
    matrix_multiply(a, b, a);
    ads_point q = {1, 0, 0};
    matrix_apply_point(a, q, q);
    expect_pt(q, {10, 1, 0});
}

TEST(XformMatrix, RotationsTurnCounterClockwiseAboutEachAxis) {
    // A quarter turn about axis 0 takes Y to Z, about axis 1 takes Z to X, and about axis 2 takes
    // X to Y. The last row pins that an axis outside 0 to 2, here 7, acts as axis 2.
    struct Case {
        int axis;
        Point3 in, out;
    } cases[] = {
        {0, {0, 1, 0}, {0, 0, 1}},
        {1, {0, 0, 1}, {1, 0, 0}},
        {2, {1, 0, 0}, {0, 1, 0}},
        {7, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        ads_matrix m;
        matrix_rotation(kPi / 2, c.axis, m);
        ads_point p = {c.in[0], c.in[1], c.in[2]};
        matrix_apply_point(m, p, p);
        expect_pt(p, c.out, std::to_string(c.axis).c_str());
    }
}

TEST_F(Xform, RigidInverseOfTheUcsFrameTakesItsOriginHome) {
    // The cosine and sine of 30 degrees keep ydir at unit length and square to xdir, as a rigid
    // inverse requires.
    const double c = 0.8660254037844386, s = 0.5;
    host::sv_set_point("ucsorg", {5, -2, 1});
    host::sv_set_point("ucsxdir", {1, 0, 0});
    host::sv_set_point("ucsydir", {0, c, s});
    ads_matrix f, inv, both;
    const ads_point o = {3, 4, 5};
    matrix_ucs(f, o);
    matrix_invert_rigid(inv, f);
    ads_point p;
    // The frame's origin is the point passed in, not ucsorg: the inverse takes (3,4,5) to zero
    // although ucsorg is (5,-2,1).
    matrix_apply_point(inv, o, p);
    expect_pt(p, {0, 0, 0});
    matrix_multiply(f, inv, both);
    ads_point q = {1, 2, 3};
    matrix_apply_point(both, q, q);
    expect_pt(q, {1, 2, 3});
    EXPECT_DOUBLE_EQ(inv[3][3], 1.0);
}

TEST_F(Xform, OrthoSnapPrefersTheNearerAxisAndTiesGoPerpendicular) {
    // The smaller offset from the base is dropped: (3,4) keeps y and (5,1) keeps x. The tie (4,4)
    // also keeps y, and with orthomode 0 the point stays as it is.
    struct Case {
        int ortho;
        Point3 in, out;
    } cases[] = {
        {1, {3, 4, 0}, {0, 4, 0}},
        {1, {4, 4, 0}, {0, 4, 0}},
        {1, {5, 1, 0}, {5, 0, 0}},
        {0, {5, 1, 0}, {5, 1, 0}},
    };
    const ads_point base = {0, 0, 0};
    for (const auto& c : cases) {
        host::sv_set_int("orthomode", c.ortho);
        ads_point p = {c.in[0], c.in[1], c.in[2]};
        ortho_snap(base, p);
        expect_pt(p, c.out);
    }
}

TEST_F(Xform, ScaleUsesTheMagnitudeAndIgnoresZero) {
    ads_name ss;
    ASSERT_EQ(ss_new(ss), 1);
    line_set({1, 0, 0}, {2, 0, 0}, ss);
    const ads_point base = {0, 0, 0};
    // A factor of -2 acts as 2, so the start goes from 1 to 2 and is not mirrored to -2.
    EXPECT_EQ(nrv_scale(base, -2.0, ss), 1);
    ads_point a, b;
    ends(ss, a, b);
    expect_pt(a, {2, 0, 0});
    expect_pt(b, {4, 0, 0});
    // Zero still returns 1 and leaves the line where the first scaling put it. The alert appears
    // only once spy is on.
    EXPECT_EQ(nrv_scale(base, 0.0, ss), 1);
    ends(ss, a, b);
    expect_pt(b, {4, 0, 0});
    EXPECT_TRUE(host::transcript().alerts().empty());
    settings().spy = 1;
    EXPECT_EQ(nrv_scale(base, 0.0, ss), 1);
    ASSERT_EQ(host::transcript().alerts().size(), 1u);
    EXPECT_EQ(host::transcript().alerts()[0], "SPY: nrv_scale() passed 0.0 scale factor!");
    ss_free(ss);
}

TEST_F(Xform, ToWcsOriginTakesTheBaseToTheOrigin) {
    ads_name ss;
    ASSERT_EQ(ss_new(ss), 1);
    line_set({3, 4, 0}, {4, 4, 0}, ss);
    const ads_point base = {3, 4, 0};
    // The set moves by minus the base: (3,4) goes to (0,0) and (4,4) to (1,0).
    EXPECT_EQ(ss_xform_to_wcs_origin(base, ss), 1);
    ads_point a, b;
    ends(ss, a, b);
    expect_pt(a, {0, 0, 0});
    expect_pt(b, {1, 0, 0});
    ss_free(ss);
}

TEST_F(Xform, MovingAnEmptySetAsksNothing) {
    ads_name ss;
    ASSERT_EQ(ss_new(ss), 1);
    // A null base would normally make the drag ask for one. Nothing is scripted, so the empty set
    // has to be noticed before any prompt.
    answers({});
    EXPECT_EQ(ss_drag_move(nullptr, "Second point", ss, nullptr, 0), 1);
    EXPECT_EQ(out().find("Base point"), std::string::npos);
    ss_free(ss);
}

TEST_F(Xform, MoveDragFollowsTheCursorAndMovesTheSet) {
    ads_name ss;
    ASSERT_EQ(ss_new(ss), 1);
    line_set({0, 0, 0}, {1, 0, 0}, ss);
    // The first answer supplies the missing base, the second is a cursor position during the drag,
    // and the third ends it. The line must move by (5,6) in total; if the step to (1,1) were kept
    // too, its start would end at (6,7).
    answers({"0,0", "#drag 1,1", "5,6"});
    ads_point to;
    EXPECT_EQ(ss_drag_move(nullptr, "Second point", ss, to, 0), 1);
    expect_pt(to, {5, 6, 0});
    ads_point a, b;
    ends(ss, a, b);
    expect_pt(a, {5, 6, 0});
    expect_pt(b, {6, 6, 0});
    EXPECT_NE(out().find("\nBP/<Second point>: "), std::string::npos) << out();
    EXPECT_EQ(drag_state.rubber_band.get(), nullptr);
    ss_free(ss);
}

TEST_F(Xform, MovePromptKeywordsFollowTheFlags) {
    // Flag 0x100 adds the two flips, 0x08 adds Resize and 0x200 adds Vpscale, while 0x20 takes BP
    // away. With no keyword left, the prompt also loses its slashes and angle brackets.
    struct Case {
        int flags;
        const char* answer;
        const char* prompt;
        int rc;
    } cases[] = {
        {0x100, "XFlip", "\nBP/XFlip/YFlip/<Insertion point>: ", DRAG_XFLIP},
        {0x100, "YFlip", "\nBP/XFlip/YFlip/<Insertion point>: ", DRAG_YFLIP},
        {0x08 | 0x20, "Resize", "\nResize/<Insertion point>: ", DRAG_RESIZE},
        {0x200, "Vpscale", "\nBP/Vpscale/<Insertion point>: ", DRAG_VPSCALE},
        {0x20, "", "\nInsertion point: ", DRAG_NONE},
    };
    for (const auto& c : cases) {
        ads_name ss;
        ASSERT_EQ(ss_new(ss), 1);
        line_set({0, 0, 0}, {1, 0, 0}, ss);
        clear_out();
        answers({c.answer});
        const ads_point base = {0, 0, 0};
        // The prompt is called directly and not through ss_drag_move, so the test sets the drag
        // frame itself.
        drag_frame_set(base);
        ads_point p = {0, 0, 0};
        EXPECT_EQ(drag_move_prompt("Insertion point", ss, p, c.flags, 1), c.rc) << c.answer;
        EXPECT_NE(out().find(c.prompt), std::string::npos) << out();
        ss_free(ss);
    }
}

TEST_F(Xform, RotateDragTakesTypedAnglesAndTheDefault) {
    // Typed numbers are degrees, while the default is passed in radians and shown as 90. An empty
    // answer takes that default, a word is refused and asked again, and the point 0,1 gives the
    // direction from the base, again 90 degrees.
    struct Case {
        std::vector<std::string> lines;
        double angle;
        bool complains;
    } cases[] = {
        {{"45"}, kPi / 4, false},
        {{""}, kPi / 2, false},
        {{"abc", "45"}, kPi / 4, true},
        {{"0,1"}, kPi / 2, false},
    };
    for (const auto& c : cases) {
        ads_name ss;
        ASSERT_EQ(ss_new(ss), 1);
        line_set({1, 0, 0}, {2, 0, 0}, ss);
        clear_out();
        answers(c.lines);
        const ads_point base = {0, 0, 0};
        EXPECT_EQ(ss_drag_rotate(base, "Rotation angle ", kPi / 2, ss, nullptr, 2, 0), 1);
        ads_point a, b;
        ends(ss, a, b);
        // The line starts at (1,0,0), so its turned start is simply the cosine and sine of the
        // angle.
        expect_pt(a, {std::cos(c.angle), std::sin(c.angle), 0}, c.lines[0].c_str());
        EXPECT_EQ(out().find("Requires valid numeric angle, second point, or option keyword. ") != std::string::npos,
                  c.complains);
        EXPECT_NE(out().find("\nBP/Rotation angle <90>: "), std::string::npos) << out();
        ss_free(ss);
    }
}

TEST_F(Xform, ScaleDragNeverScalesByZeroOrLess) {
    // A pick on the base point gives distance zero, which is held at 0.0001. A typed 0 or -2 is
    // refused instead, and the next answer counts.
    struct Case {
        std::vector<std::string> lines;
        double factor;
        bool complains;
    } cases[] = {
        {{"#drag 0,0", "0,0"}, 0.0001, false},
        {{"3"}, 3.0, false},
        {{""}, 2.0, false},
        {{"0", "3"}, 3.0, true},
        {{"-2", "3"}, 3.0, true},
    };
    for (const auto& c : cases) {
        ads_name ss;
        ASSERT_EQ(ss_new(ss), 1);
        line_set({1, 0, 0}, {2, 0, 0}, ss);
        // The draw log is emptied for each row so that the steps checked below belong to this drag
        // alone.
        planx::select::sel_clear_draw_logs();
        clear_out();
        answers(c.lines);
        const ads_point base = {0, 0, 0};
        EXPECT_EQ(ss_drag_scale(base, "Scale factor: ", 2.0, ss, nullptr, 0x40), 1);
        ads_point a, b;
        ends(ss, a, b);
        expect_pt(a, {c.factor, 0, 0}, c.lines[0].c_str());
        EXPECT_EQ(out().find("Requires valid numeric distance") != std::string::npos, c.complains) << out();
        // Each recorded drag step must have a positive X scale, not just the final result. Rows
        // that record no step pass this loop untested.
        for (const auto& step : planx::select::sel_drag_steps()) EXPECT_GT(step.matrix.m[0][0], 0.0);
        ss_free(ss);
    }
}

TEST_F(Xform, NewBaseMovesTheDragFrame) {
    ads_name ss;
    ASSERT_EQ(ss_new(ss), 1);
    line_set({0, 0, 0}, {1, 0, 0}, ss);
    // BP moves the base from (0,0) to (1,0), so the pick at (3,0) shifts the line by 2 and not by
    // 3.
    answers({"BP", "1,0", "3,0"});
    const ads_point base = {0, 0, 0};
    EXPECT_EQ(ss_drag_move(base, "Second point", ss, nullptr, 0), 1);
    ads_point a, b;
    ends(ss, a, b);
    expect_pt(a, {2, 0, 0});
    EXPECT_NE(out().find("\nNew base point: "), std::string::npos);
    ss_free(ss);
}

}  // namespace
