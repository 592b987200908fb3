/*
 * Feeds scripted answer lines to ads_draggen and checks what its callback sees, what the call
 * returns and what it records, then checks the record left by ads_grdraw and ads_grvecs. Each
 * #drag line goes to follow, which logs the point in g_seen and fills that step's matrix. Other
 * answers go to the prompt: a point, a keyword, allowed text, an accepted empty line or a cancel
 * ends the drag, and a refused answer brings the prompt back.
 */
#include "host/db/db_resbuf.h"
#include "select_fixture.h"

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

// Kept at file level because the callback gets just a point and a matrix, with no argument to
// carry a test's own data. SetUp empties it so that points do not pass from one test to the next.
std::vector<Point3> g_seen;

// A move drag's callback: the translation from the origin to the cursor.
int follow(ads_point pt, ads_matrix m) {
    g_seen.push_back({pt[0], pt[1], pt[2]});
    Mat4::translation({pt[0], pt[1], pt[2]}).to_ads(m);
    return RTNORM;
}

class DragTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        g_seen.clear();
        line({0, 0, 0}, {1, 0, 0});
        ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, ss), RTNORM);
    }
    ads_name ss;
};

}  // namespace

TEST_F(DragTest, CursorLinesReachTheCallback) {
    answers({"#drag 1,2", "; a comment", "#drag 3,4,5", "7,8"});
    ads_point p;
    ASSERT_EQ(ads_draggen(ss, "\nTo point: ", 0, follow, p), RTNORM);
    // The final answer 7,8 ends the drag without a call to follow, so two points are seen, and the
    // one typed without a z gets 0.
    EXPECT_EQ(g_seen, (std::vector<Point3>{{1, 2, 0}, {3, 4, 5}}));
    expect_near({p[0], p[1], p[2]}, {7, 8, 0});
    ASSERT_EQ(sel_drag_steps().size(), 2u);
    expect_near(sel_apply_point(sel_drag_steps()[1].matrix, {0, 0, 0}), {3, 4, 5});
    EXPECT_EQ(sel_drag_steps()[1].rc, RTNORM);
    EXPECT_NE(out().find("To point: 7,8"), std::string::npos) << out();  // cursor lines are not echoed
    // The set is not moved by the drag itself.
    ads_name e;
    ASSERT_EQ(ads_ssname(ss, 0, e), RTNORM);
    expect_near(db::group_point(ent(id_of(e)).groups(), 10), {0, 0, 0});
}

TEST_F(DragTest, Answers) {
    struct Case {
        std::vector<std::string> lines;
        int bits;
        const char* keywords;
        int rc;
        const char* text;  // the keyword or typed text
    } cases[] = {
        {{""}, 0, nullptr, RTNONE, ""},
        {{"^C"}, 0, nullptr, RTCAN, ""},
        {{}, 0, nullptr, RTCAN, ""},
        {{"bp"}, 0, "BP XFlip YFlip", RTKWORD, "BP"},
        {{"xf"}, 0, "BP XFlip YFlip", RTKWORD, "XFlip"},
        {{"45"}, RSG_OTHER, "BP", RTSTR, "45"},
        {{"frob", "1,1"}, 0, "BP", RTNORM, ""},  // asked again
        {{"", "1,1"}, RSG_NONULL, nullptr, RTNORM, ""},
        {{"(pt 4 5)"}, 0, nullptr, RTNORM, ""},
    };
    for (const auto& c : cases) {
        answers(c.lines);
        // Set anew for each case, since the bits and keywords serve the next input call only.
        initget(c.bits, c.keywords);
        ads_point p;
        std::string what = c.lines.empty() ? "(end)" : c.lines[0];
        EXPECT_EQ(ads_draggen(ss, "\nPoint: ", 0, follow, p), c.rc) << what;
        if (c.rc == RTKWORD || c.rc == RTSTR) {
            EXPECT_EQ(host::input::last_keyword(), c.text) << what;
        }
    }
    EXPECT_NE(out().find("Point: frob\nPoint or option keyword required.\nPoint: 1,1"), std::string::npos) << out();
    ads_name bad = {999, 1};
    ads_point p;
    EXPECT_EQ(ads_draggen(bad, "\nPoint: ", 0, follow, p), RTERROR);
    EXPECT_EQ(host::get_errno(), 4);
}

TEST_F(DragTest, TemporaryVectorsAreRecorded) {
    ads_point a = {0, 0, 0}, b = {1, 2, 0};
    ASSERT_EQ(ads_grdraw(a, b, 3, 1), RTNORM);
    // Colour 256 holds for the pair of points after it and -2 for the next pair, so the list adds
    // two vectors to the one from ads_grdraw.
    db::ResbufPtr list(ads_buildlist(RTSHORT, 256, RT3DPOINT, a, RT3DPOINT, b, RTSHORT, -2, RTPOINT, b, RTPOINT, a, 0));
    ads_matrix m;
    Mat4::translation({10, 0, 0}).to_ads(m);
    ASSERT_EQ(ads_grvecs(list.get(), m), RTNORM);
    const auto& v = sel_drawn_vectors();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].color, 3);
    EXPECT_TRUE(v[0].highlight);
    EXPECT_FALSE(v[0].from_grvecs);
    EXPECT_EQ(v[1].color, 256);
    expect_near(v[1].from, {10, 0, 0});
    expect_near(v[1].to, {11, 2, 0});
    EXPECT_EQ(v[2].color, 2);  // a negative colour is highlighted
    EXPECT_TRUE(v[2].highlight);
    // An odd point is refused and nothing of that list is drawn.
    db::ResbufPtr odd(ads_buildlist(RT3DPOINT, a, 0));
    EXPECT_EQ(ads_grvecs(odd.get(), nullptr), RTERROR);
    EXPECT_EQ(sel_drawn_vectors().size(), 3u);
}
