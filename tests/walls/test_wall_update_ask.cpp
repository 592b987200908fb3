// Whether walls are regenerated now: the setting wallauto with its question and the notice of walls
// left unchanged; and reading one baseline with the defaults of what it lacks.
#include "wall_engine/wall_update_ask.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;

// Two things are tested: the decision whether to update, which takes the setting, a selection set
// and at times an answer, and the reading of a single baseline. Answers are queued before the call
// that asks for them, and the output is cleared first wherever its text is checked, because
// messages otherwise add up over the test.
class WallUpdateAsk : public WallsTest {};

// One setting with the answers queued for it. An empty queue goes with the settings that must not
// ask.
struct ask_row {
    const char* name;
    int wallauto;
    std::vector<std::string> answers;
    int update;
    bool asked;
};

TEST_F(WallUpdateAsk, TheSettingDecides) {
    const ask_row rows[] = {
        {"never", 0, {}, 0, false},
        {"always", 1, {}, 1, false},
        {"ask, yes", 2, {"Y"}, 1, true},
        {"ask, RETURN is yes", 2, {""}, 1, true},
        {"ask, no", 2, {"N"}, 0, true},
        {"ask, cancelled", 2, {"^C"}, 0, true},
    };
    for (const ask_row& r : rows) {
        SCOPED_TRACE(r.name);
        planx::settings().wallauto = r.wallauto;
        actions(r.answers);
        clear_output();
        // Without a selection set the setting alone decides, and the count may be left out.
        EXPECT_EQ(walls_update_ask(nullptr, nullptr), r.update);
        EXPECT_EQ(out().find("\nUpdate walls? <Y>: ") != std::string::npos, r.asked) << out();
    }
}

TEST_F(WallUpdateAsk, AnEmptySetNeedsNoUpdate) {
    // With this setting the answer would be 1, so the 0 below can come from the empty set alone.
    planx::settings().wallauto = 1;
    ads_name empty;
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, empty), RTNORM);
    // -1 is no possible count, which shows that the function wrote the 0.
    long count = -1;
    // The message about the empty set is checked with the spy setting turned on.
    planx::settings().spy = 1;
    EXPECT_EQ(walls_update_ask(empty, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(out(), HasSubstr("\nSPY: No walls need updating."));
    ads_name one;
    planx::test::add_line({0, 0, 0}, {1, 0, 0});
    ads_entlast(one);
    // A plain LINE is enough here: the count is the number of members, whether or not they carry
    // wall data.
    ads_ssadd(one, empty, empty);
    EXPECT_EQ(walls_update_ask(empty, &count), 1);
    EXPECT_EQ(count, 1);
    ads_ssfree(empty);
}

TEST_F(WallUpdateAsk, SuppressedNotice) {
    const struct {
        // Negative and zero counts print nothing, 1 takes the singular and 12 the plural.
        long count;
        const char* text;
    } rows[] = {{-1, ""}, {0, ""}, {1, "\nSuppressed update of 1 wall."}, {12, "\nSuppressed update of 12 walls."}};
    for (const auto& r : rows) {
        clear_output();
        walls_update_suppressed(r.count);
        EXPECT_EQ(out(), r.text);
    }
}

TEST_F(WallUpdateAsk, ABaselineReadWithItsDefaults) {
    ads_name full, bare;
    baseline({0, 0, 0}, {100, 0, 0}, "Oak", "A-WALL_BLINE", full);
    // A baseline with its kind and nothing else: style and both heights have to come from the
    // defaults.
    planx::test::make_entity({{0, std::string("LINE")}, {8, std::string("A-WALL_BLINE")}, {10, P{1, 2, 0}},
                              {11, P{5, 2, 0}}, {-3, std::monostate{}}, {1001, std::string(wall_baseline_app)},
                              {1070, std::int16_t(12000)}, {1000, std::string("BASELINE")}});
    ads_entlast(bare);

    std::string style;
    double sh = 0, eh = 0;
    ads_point s, e;
    clear_output();
    ASSERT_EQ(wall_read_baseline(full, &style, &sh, &eh, s, e), 1);
    EXPECT_EQ(style, "oak");
    EXPECT_DOUBLE_EQ(sh, 96);
    EXPECT_DOUBLE_EQ(e[0], 100);
    EXPECT_EQ(out(), "");

    // Each point can be left out on its own; here the start is not wanted and the end is still
    // filled in.
    ASSERT_EQ(wall_read_baseline(bare, &style, &sh, &eh, nullptr, e), 1);
    EXPECT_EQ(style, "standard");
    EXPECT_DOUBLE_EQ(sh, 96);
    EXPECT_DOUBLE_EQ(eh, 96);
    EXPECT_DOUBLE_EQ(e[0], 5);
    // One warning for each missing group: the style, then the starting and the ending height.
    for (const char* tag : {"10001", "13003", "13004"}) EXPECT_THAT(out(), HasSubstr(tag));

    // Read without its points, a baseline gives the same style, heights and warnings.
    for (const int64_t* b : {full, bare}) {
        std::string with_style, data_style;
        double with[2] = {0, 0}, data[2] = {0, 0};
        clear_output();
        ASSERT_EQ(wall_read_baseline(b, &with_style, &with[0], &with[1], s, e), 1);
        const std::string with_out = out();
        clear_output();
        ASSERT_EQ(wall_read_baseline(b, &data_style, &data[0], &data[1], nullptr, nullptr), 1);
        EXPECT_EQ(data_style, with_style);
        // Compared exactly, without a tolerance, since both ways of reading must give the very
        // same number.
        EXPECT_EQ(data[0], with[0]);
        EXPECT_EQ(data[1], with[1]);
        // For the bare baseline this compares the warnings too, in their wording and their order.
        EXPECT_EQ(out(), with_out);
    }

    ads_name circle;
    planx::test::add_circle({0, 0, 0}, 5);
    ads_entlast(circle);
    // An entity that is no baseline gives 0, also when no result at all is asked for.
    EXPECT_EQ(wall_read_baseline(circle, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
