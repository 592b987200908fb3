// Flights and landings: landings added, deleted and moved, risers redistributed between flights,
// elevations snapped to whole risers; each case a list of operations on the initial flight of a
// 17-riser stair and the items that result, as label, risers and elevation in tread rises.
#include "stair_fixture.h"

#include "stairs/stair_items_edit.h"
#include "stairs/stair_layout.h"

#include <gmock/gmock.h>

using namespace stair_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// About 7.0588. Elevations divided by it come out as counts of risers, so the expected texts read
// "@9" and not "@63.5294".
constexpr double tread_rise = 120.0 / 17;

// The tests drive the editing calls through the record rec, as a dialog would: a helper puts its
// value in a field of rec, then calls the edit with the key of a control, and summary() reads back
// the list in rec.items.
class StairItems : public StairTest {
protected:
    // The starting point is one flight S1 with risers 1 to 17, 10 units of run per riser. The main
    // values have to be set before stair_first_flight, because the flight takes its risers from
    // them.
    void SetUp() override {
        StairTest::SetUp();
        main_values(tread_rise, 10.0, 17);
        stair_item_defaults();
        ASSERT_EQ(stair_first_flight(), 1);
        stair_items_rows();
    }

    // "S1 1-8 @0": label, risers (a landing its own riser) and elevation in tread rises.
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
            char buf[64];
            // Four significant digits in the formats below hide the rounding error of this
            // division, so a landing at 9 * tread_rise prints as "@9".
            double z = stair_item_elevation(n) / tread_rise;
            if (stair_item_is_landing(n))
                std::snprintf(buf, sizeof buf, "%s %d @%.4g", n->STR1, n->INT2, z);
            else
                std::snprintf(buf, sizeof buf, "%s %d-%d @%.4g", n->STR1, n->INT2, stair_item_last_riser(n), z);
            out.push_back(buf);
        }
        return out;
    }
    // The riser alone places the landing: with "button11" the elevation is derived from
    // riser_number. The helper returns nothing because ASSERT_EQ can stand only in a void
    // function.
    void add_landing(int riser) {
        rec.riser_number = riser;
        ASSERT_EQ(stair_landing_add("button11", 0), 1);
    }
    // Rows count from 0 along the current list. They are rebuilt first because an earlier add or
    // delete shifts them: after a landing at riser 9, row 1 is L1 and row 2 is S2.
    void select(int row) {
        stair_items_rows();
        rec.sel_row = std::to_string(row);
        stair_item_select(stair_item_selected(), 0);
    }
    void delete_landing(int row) {
        select(row);
        ASSERT_EQ(stair_landing_delete(stair_item_selected(), 0, 0), 1);
    }
    // Follows the order of an edit in the dialog: select, change the count, bring the rise into
    // line, apply to the item, then let the other flights absorb the difference.
    void set_risers(int row, int risers) {
        select(row);
        // Read before the apply step overwrites INT1, since the redistribution needs the former
        // count. With S1 going from 8 risers to 6, old is 8 and the 2 freed risers go to S2, which
        // grows from 10-17 to 8-17.
        int old = stair_item_selected()->INT1;
        rec.item_risers = risers;
        stair_item_rise_to_risers("edit9", 0);
        stair_item_apply(STAIR_APPLY_RISERS, 0);
        stair_risers_redistribute(old, 0);
    }
};

TEST_F(StairItems, EditsOfTheItemsList) {
    struct step {
        char op;  // 'a' add a landing at the riser, 'd' delete the landing of the row, 'r' a row's risers
        // An 'a' step ignores row and a 'd' step ignores value, so the tables put 0 there.
        int row, value;
    };
    // In the expected items a landing takes a riser of its own, so the flight after a landing at
    // riser 9 starts with riser 10 at the same elevation, 9 rises. Landings at one elevation share
    // that riser and take no second one.
    const struct {
        const char* what;
        std::vector<step> steps;
        std::vector<std::string> items;
    } cases[] = {
        {"the initial flight", {}, {"S1 1-17 @0"}},
        {"a landing at riser 9 splits the flight", {{'a', 0, 9}}, {"S1 1-8 @0", "L1 9 @9", "S2 10-17 @9"}},
        {"a landing at riser 1 goes under the flight", {{'a', 0, 1}}, {"L1 1 @1", "S1 2-17 @1"}},
        {"a landing at the top riser ends the flight", {{'a', 0, 17}}, {"S1 1-16 @0", "L1 17 @17"}},
        {"two landings at one elevation share its riser",
         {{'a', 0, 9}, {'a', 0, 9}},
         {"S1 1-8 @0", "L1 9 @9", "L2 9 @9", "S2 10-17 @9"}},
        {"deleting the only landing joins the flights", {{'a', 0, 9}, {'d', 1, 0}}, {"S1 1-17 @0"}},
        {"deleting the landing under the flight gives its riser back", {{'a', 0, 1}, {'d', 0, 0}}, {"S1 1-17 @0"}},
        {"deleting the top landing gives the flight its riser", {{'a', 0, 17}, {'d', 1, 0}}, {"S1 1-17 @0"}},
        {"fewer risers below a landing go to the flight above",
         {{'a', 0, 9}, {'r', 0, 6}},
         {"S1 1-6 @0", "L1 7 @7", "S2 8-17 @7"}},
        {"more risers below a landing come from the flight above",
         {{'a', 0, 9}, {'r', 0, 10}},
         {"S1 1-10 @0", "L1 11 @11", "S2 12-17 @11"}},
        {"fewer risers above a landing go to the flight below",
         {{'a', 0, 9}, {'r', 2, 6}},
         {"S1 1-10 @0", "L1 11 @11", "S2 12-17 @11"}},
        {"risers taken from a flight with a landing on top go to a new flight",
         {{'a', 0, 17}, {'r', 0, 14}},
         {"S1 1-14 @0", "L1 15 @15", "S2 16-17 @15"}},
    };
    for (const auto& c : cases) {
        // Every case starts again from the single 17-riser flight, so no case depends on the edits
        // of the one before.
        rec.items.reset();
        ASSERT_EQ(stair_first_flight(), 1);
        for (const step& s : c.steps) {
            if (s.op == 'a') {
                add_landing(s.value);
            } else if (s.op == 'd') {
                delete_landing(s.row);
            } else {
                set_risers(s.row, s.value);
            }
        }
        EXPECT_THAT(summary(), ElementsAreArray(c.items)) << c.what;
    }
}

// The first two landings give S1 1-4, L1 5, S2 6-11, L2 12 and S3 13-17. Row 2 is then S2, cut
// from 6 risers to 5. Deleting row 1 removes the lower landing, and the one added at riser 3
// brings the number of landings back to two.
TEST_F(StairItems, TheRisersAddUpAndLandingsStandOnTheirRiser) {
    // Whatever the edits, the flights hold every riser once and each item stands where its
    // first riser puts it.
    add_landing(5);
    add_landing(12);
    set_risers(2, 5);
    delete_landing(1);
    add_landing(3);
    int risers = 0;
    for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
        if (!stair_item_is_landing(n)) {
            risers += n->INT1;
            // A flight starts at the top of the riser below its first one: first riser 1 gives
            // elevation 0, first riser 10 gives 9 rises. A landing lies on top of its own riser,
            // hence no minus one in its branch.
            EXPECT_NEAR(stair_item_elevation(n), (n->INT2 - 1) * tread_rise, 1e-9) << n->STR1;
            EXPECT_NEAR(stair_item_rise(n), n->INT1 * tread_rise, 1e-9) << n->STR1;
            EXPECT_NEAR(stair_item_length(n), n->INT1 * 10.0, 1e-9) << n->STR1;
        } else {
            EXPECT_NEAR(stair_item_elevation(n), n->INT2 * tread_rise, 1e-9) << n->STR1;
        }
        // Checked only behind a flight. Behind a landing the next number need not be one higher,
        // because a second landing at the same elevation repeats it.
        if (n->PREV && !stair_item_is_landing(n->PREV)) {
            EXPECT_EQ(n->INT2, stair_item_last_riser(n->PREV) + 1) << n->STR1;
        }
    }
    // 17 risers less one for each of the two landings leaves 15 in the flights.
    EXPECT_EQ(risers, 17 - 2) << "two landings stand on risers of their own";
}

// The key tells which field was edited and so which one leads. "edit6" and "button6" round the
// elevation to a whole riser: 3.5 rises become 4, 3.49 become 3. "edit5" and "button11" take the
// riser and overwrite the elevation, so 99 becomes 6 rises. "edit3" belongs to neither and changes
// nothing.
TEST_F(StairItems, ElevationsSnapToWholeRisers) {
    const struct {
        const char* key;
        double elevation;
        int riser;
        double snapped;
        int riser_after;
    } cases[] = {
        {"edit6", 3.5 * tread_rise, 1, 4 * tread_rise, 4},
        {"edit6", 3.49 * tread_rise, 1, 3 * tread_rise, 3},
        {"button6", 10.2 * tread_rise, 1, 10 * tread_rise, 10},
        {"edit5", 99.0, 6, 6 * tread_rise, 6},
        {"button11", 0.0, 2, 2 * tread_rise, 2},
        {"edit3", 99.0, 6, 99.0, 6},
    };
    for (const auto& c : cases) {
        // Both fields are set again for each case because the snap changes them in place.
        rec.elevation() = c.elevation;
        rec.riser_number = c.riser;
        stair_elevation_snap(c.key, 0);
        EXPECT_NEAR(rec.elevation(), c.snapped, 1e-9) << c.key;
        EXPECT_EQ(rec.riser_number, c.riser_after) << c.key;
    }
}

TEST_F(StairItems, ItemRiseRoundsToRisers) {
    // Half a riser rounds up: 5.5 rises become 6 risers. The rise is then set to those 6 whole
    // risers and the run to 6 * 10 = 60.
    rec.item_rise() = 5.5 * tread_rise;
    stair_item_rise_to_risers("edit10", 0);
    EXPECT_EQ(rec.item_risers, 6);
    EXPECT_NEAR(rec.item_rise(), 6 * tread_rise, 1e-9);
    EXPECT_NEAR(rec.item_run, 60.0, 1e-9);
}

TEST_F(StairItems, ASingleFlightCannotGiveRisersAway) {
    // Going from 17 risers to 12 would leave 5 over, and with no second flight in the list there
    // is nothing to take them.
    set_risers(0, 12);
    EXPECT_THAT(alerts(), ElementsAre(::testing::HasSubstr("When there is a single stairway,")));
}

TEST_F(StairItems, NoFlightToTakeExtraRisersFrom) {
    // The top landing leaves S1 with risers 1-16. Asking for 18 needs 2 more, and a landing has
    // none to give.
    add_landing(17);
    set_risers(0, 18);
    EXPECT_THAT(alerts(), ElementsAre("There are no stairs above or below the current stair\nfrom which extra risers "
                                      "can be taken."));
}

TEST_F(StairItems, RowsShowTheItems) {
    add_landing(9);
    stair_items_rows();
    // Tab-separated columns. The flight's 80.0000 is 8 risers of 10 units, and the landing's
    // 63.5294 is 9 * 120 / 17. A flight shows its range of risers, a landing its single one.
    EXPECT_STREQ(item(0)->STR3, "S1\t0.0000\t0\tLeft\t48.0000\t80.0000\t1-8");
    EXPECT_STREQ(item(1)->STR3, "L1\t63.5294\t0\tLeft\t48.0000\t96.0000\t9");
}

TEST_F(StairItems, CancelRestoresTheItemsSavedOnEntry) {
    // The save comes before the edit, so the list put back is the one without the landing.
    stair_items_save();
    add_landing(9);
    stair_items_restore();
    EXPECT_THAT(summary(), ElementsAre("S1 1-17 @0"));
}

}  // namespace
