// The plan layout: the start corner of every item through the turns of the landings, and the main
// values' changes carried into the items. Positions are worked out by hand from the stair's
// geometry (a landing's width, a flight's run), not from the layout's own steps.
#include "stair_fixture.h"

#include "stairs/stair_layout.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace stair_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr double pi = std::numbers::pi;

struct item_shape {
    char kind;  // 'S' flight, 'L' landing
    double turn;
    double width;
    double length;  // a landing's length; a flight's run comes from its risers
    int risers;
    int side = 0;
};

class StairLayout : public StairTest {
protected:
    void SetUp() override {
        StairTest::SetUp();
        main_values(7.0, 10.0, 17);
    }
    void make(const std::vector<item_shape>& shapes) {
        rec.items.reset();
        int riser = 1;
        double z = 0.0;
        for (const item_shape& s : shapes) {
            bool landing = s.kind == 'L';
            ads_point at = {0, 0, z};
            double length = landing ? s.length : s.risers * rec.tread_run();
            double rise = landing ? 6.0 : s.risers * rec.tread_rise();
            nlist* n = stair_item_new(landing ? "L" : "S", landing, s.side ? "1" : "0", landing ? 1 : s.risers, riser,
                                      s.turn, at, s.width, length, rise);
            nlist_insert(slot_of(rec.items), n, NLIST_LAST);
            if (landing) {
                z = riser * rec.tread_rise();
                n->POINT[2] = z;
                riser += 1;
            } else {
                riser += s.risers;
                z += rise;
            }
        }
        stair_items_label();
    }
    std::vector<std::string> starts() const {
        std::vector<std::string> out;
        for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s (%.4f, %.4f)", n->STR1, n->POINT[0] + 0.0, n->POINT[1] + 0.0);
            out.push_back(buf);
        }
        return out;
    }
};

TEST_F(StairLayout, StartCornersThroughTheTurns) {
    const struct {
        const char* what;
        std::vector<item_shape> items;
        std::vector<std::string> starts;
    } cases[] = {
        {"one straight flight", {{'S', 0, 48, 0, 17}}, {"S1 (0.0000, 0.0000)"}},
        {"a first item on the right starts a width to the left", {{'S', 0, 48, 0, 17, 1}}, {"S1 (0.0000, 48.0000)"}},
        {"a landing without turns is laid out like a flight",
         {{'S', 0, 48, 0, 8}, {'L', 0, 48, 48, 1}, {'S', 0, 48, 0, 8}},
         {"S1 (0.0000, 0.0000)", "L1 (80.0000, 0.0000)", "S2 (128.0000, 0.0000)"}},
        // The landing square is x 80..128, y 0..-48; turning left the next flight leaves its left
        // edge (y 0) heading +Y with its width over x 80..128.
        {"a quarter turn left at a square landing",
         {{'S', 0, 48, 0, 8}, {'L', 0, 48, 48, 1}, {'S', pi / 2, 48, 0, 8}},
         {"S1 (0.0000, 0.0000)", "L1 (80.0000, 0.0000)", "S2 (80.0000, 0.0000)"}},
        // Turning right the next flight leaves the landing's right edge (y -48) heading -Y, its
        // left corner at the far side x 128.
        {"a quarter turn right at a square landing",
         {{'S', 0, 48, 0, 8}, {'L', 0, 48, 48, 1}, {'S', -pi / 2, 48, 0, 8}},
         {"S1 (0.0000, 0.0000)", "L1 (80.0000, 0.0000)", "S2 (128.0000, -48.0000)"}},
        // A longer landing: the turn happens in its last 48 units.
        {"a quarter turn left at the end of a long landing",
         {{'S', 0, 48, 0, 8}, {'L', 0, 48, 96, 1}, {'S', pi / 2, 48, 0, 8}},
         {"S1 (0.0000, 0.0000)", "L1 (80.0000, 0.0000)", "S2 (128.0000, 0.0000)"}},
        // A narrower flight lined up on the right keeps the right edge at y -48.
        {"a narrower flight on the right",
         {{'S', 0, 48, 0, 8}, {'S', 0, 36, 0, 8, 1}},
         {"S1 (0.0000, 0.0000)", "S2 (80.0000, -12.0000)"}},
    };
    for (const auto& c : cases) {
        make(c.items);
        stair_layout();
        EXPECT_THAT(starts(), ElementsAreArray(c.starts)) << c.what;
    }
}

TEST_F(StairLayout, TheFirstLandingStandsOnItsRiser) {
    make({{'L', 0, 48, 48, 1}, {'S', 0, 48, 0, 16}});
    item(0)->POINT[2] = 99.0;
    stair_layout();
    EXPECT_DOUBLE_EQ(item(0)->POINT[2], rec.tread_rise());
}

TEST_F(StairLayout, AReverseTurnCannotBeDrawn) {
    make({{'S', 0, 48, 0, 8}, {'L', pi, 48, 48, 1}, {'S', 0, 48, 0, 8}});
    EXPECT_FALSE(stair_turn_allowed(item(1), pi));
    EXPECT_FALSE(stair_turn_allowed(item(2), -pi)) << "the exit of a landing";
    EXPECT_TRUE(stair_turn_allowed(item(0), pi)) << "a flight after a flight may turn any way";
    EXPECT_TRUE(stair_turn_allowed(item(1), pi / 2));
    stair_layout();
    for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
        EXPECT_TRUE(std::isfinite(n->POINT[0]) && std::isfinite(n->POINT[1])) << n->STR1;
    }
    EXPECT_EQ(stair_items_turns_drawable(), 0);
    EXPECT_THAT(alerts(), ElementsAre("A landing cannot turn the stair by 180 degrees.\nUse two landings that turn 90 "
                                      "degrees each."));
}

class StairFromMain : public StairLayout {
protected:
    void change(double tread_rise, double tread_run, int risers) {
        stair_snapshot();
        rec.tread_rise() = tread_rise;
        rec.tread_run() = tread_run;
        rec.total_risers = risers;
    }
    // label, risers and elevation of every item.
    std::vector<std::string> items() const {
        std::vector<std::string> out;
        for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s %d+%d z%.4g x%.4g run%.4g rise%.4g", n->STR1, n->INT2, n->INT1,
                          n->POINT[2], n->POINT[0], stair_item_length(n), stair_item_rise(n));
            out.push_back(buf);
        }
        return out;
    }
};

TEST_F(StairFromMain, MainValuesCarriedIntoTheItems) {
    const struct {
        const char* what;
        double rise, run;
        int risers;
        std::vector<std::string> items;
    } cases[] = {
        {"nothing changed",
         7,
         10,
         17,
         {"S1 1+8 z0 x0 run80 rise56", "L1 9+1 z63 x80 run48 rise6", "S2 10+8 z63 x128 run80 rise56"}},
        // The landing's own riser rises too: it stands at 9 risers, not at 8 risers and the old one.
        {"a higher tread rise lifts every item to its riser",
         7.5,
         10,
         17,
         {"S1 1+8 z0 x0 run80 rise60", "L1 9+1 z67.5 x80 run48 rise6", "S2 10+8 z67.5 x128 run80 rise60"}},
        {"a longer tread run moves the items ahead",
         7,
         11,
         17,
         {"S1 1+8 z0 x0 run88 rise56", "L1 9+1 z63 x88 run48 rise6", "S2 10+8 z63 x136 run88 rise56"}},
        {"fewer risers than the first flight shorten it and drop the rest", 7, 10, 5, {"S1 1+5 z0 x0 run50 rise35"}},
        {"risers up to a landing keep the landing",
         7,
         10,
         9,
         {"S1 1+8 z0 x0 run80 rise56", "L1 9+1 z63 x80 run48 rise6"}},
        {"risers up to a flight keep the item after it",
         7,
         10,
         8,
         {"S1 1+8 z0 x0 run80 rise56", "L1 9+1 z63 x80 run48 rise6"}},
        {"more risers lengthen the last flight",
         7,
         10,
         20,
         {"S1 1+8 z0 x0 run80 rise56", "L1 9+1 z63 x80 run48 rise6", "S2 10+11 z63 x128 run110 rise77"}},
    };
    for (const auto& c : cases) {
        main_values(7.0, 10.0, 17);
        make({{'S', 0, 48, 0, 8}, {'L', 0, 48, 48, 1}, {'S', 0, 48, 0, 8}});
        stair_layout();
        change(c.rise, c.run, c.risers);
        EXPECT_EQ(stair_items_from_main(), 1) << c.what;
        EXPECT_THAT(items(), ElementsAreArray(c.items)) << c.what;
    }
}

TEST_F(StairFromMain, MoreRisersAboveATopLandingMakeANewFlight) {
    make({{'S', 0, 48, 0, 16}, {'L', 0, 48, 48, 1}});
    stair_layout();
    change(7, 10, 20);
    EXPECT_EQ(stair_items_from_main(), 1);
    EXPECT_THAT(items(), ElementsAre("S1 1+16 z0 x0 run160 rise112", "L1 17+1 z119 x160 run48 rise6",
                                     "S2 18+3 z119 x208 run30 rise21"));
}

TEST_F(StairFromMain, TooFewRisersInTheListCannotBeAdjusted) {
    make({{'S', 0, 48, 0, 5}});
    change(7, 10, 10);
    EXPECT_EQ(stair_items_from_main(), 0);
    EXPECT_THAT(alerts(), ElementsAre("The riser count is off.  The items cannot be adjusted."));
}

}  // namespace
