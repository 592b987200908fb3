// Style values between units: the styles dialog's unit choice and the factor to the base unit.
#include "core/settings.h"
#include "drawing/style_unit.h"
#include "style_fixture.h"

#include <gmock/gmock.h>

using planx::settings;

namespace {

using namespace style_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Checks the change from one unit to another and the factor from a style's unit to the base unit.
// Units are passed as text giving a position in the settings' unit list, which SetUp rebuilds for
// each test with inches, millimeters as the base unit, and one entry that cannot be converted.
class StyleUnit : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // The list is global and entries are appended, so it must be emptied first for positions
        // to start at 0.
        settings().baseunits.reset();
        // Positions 0 to 2; a format out of range is corrected on its way out.
        nlist_insert(slot_of(settings().baseunits), nlist_new("inches", "in", nullptr, 0, 4, 0.0, nullptr, nullptr),
                     NLIST_LAST);
        nlist_insert(slot_of(settings().baseunits), nlist_new("millimeters", "mm", nullptr, 1, 2, 0.0, nullptr, nullptr),
                     NLIST_LAST);
        nlist_insert(slot_of(settings().baseunits), nlist_new("bogus", "furlongs?", nullptr, 0, 9, 0.0, nullptr, nullptr),
                     NLIST_LAST);
        // Set after the list is filled, because it refers to the entry at position 1, millimeters.
        settings().baseunit = nlist_nth(settings().baseunits.get(), 1);
    }
};

TEST_F(StyleUnit, ChangeConvertsAndTakesTheNewPosition) {
    std::string pos = "0";
    double factor = 0;
    int format = 0;
    ASSERT_EQ(style_change_unit(pos, "1", &factor, &format), 1);
    EXPECT_NEAR(factor, 25.4, 1e-9);
    // The format comes from the new unit's entry: millimeters were stored with 2, inches with 4.
    EXPECT_EQ(format, 2);
    EXPECT_EQ(pos, "1");
    EXPECT_THAT(alerts(), IsEmpty());
}

struct bad_unit_row {
    const char* from;
    const char* to;
    const char* alert;
};

TEST_F(StyleUnit, ChangeRefusals) {
    // A position must be a whole number from 0 to 2, so "1x" is refused and not read as 1.
    // Position 2 exists but fails later, at the conversion, and so gets the other alert.
    const bad_unit_row rows[] = {
        {"0", "3", "ERROR: Could not retrieve Unit infomation."},
        {"7", "0", "ERROR: Could not retrieve Unit infomation."},
        {"0", "-1", "ERROR: Could not retrieve Unit infomation."},
        {"x", "0", "ERROR: Could not retrieve Unit infomation."},
        {"0", "1x", "ERROR: Could not retrieve Unit infomation."},
        {"0", "", "ERROR: Could not retrieve Unit infomation."},
        {"0", "2", "Could not convert to new unit \"furlongs?\"."},
    };
    for (const bad_unit_row& row : rows) {
        // Cleared so that the last alert belongs to this row.
        host::transcript().clear();
        std::string pos = row.from;
        double factor = 0;
        int format = 0;
        EXPECT_EQ(style_change_unit(pos, row.to, &factor, &format), 0) << row.from << " " << row.to;
        EXPECT_EQ(pos, row.from);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(alerts().empty());
        EXPECT_EQ(alerts().back(), row.alert);
    }
}

TEST_F(StyleUnit, FactorToTheBaseUnit) {
    settings().verbose = 1;
    double factor = 0;
    style_unit_factor("oak", "0", &factor);
    EXPECT_NEAR(factor, 25.4, 1e-9);
    EXPECT_THAT(out(), HasSubstr("\nConverting style \"oak\" values from \"in\" to \"mm\" ..."));
    // No unit at that position: inches.
    factor = 0;
    // The factor was zeroed first, so 25.4 cannot be left over from the call before.
    style_unit_factor("pine", "9", &factor);
    EXPECT_NEAR(factor, 25.4, 1e-9);
    // The same unit as the base: no message.
    clear_out();
    style_unit_factor("oak", "1", &factor);
    // Still 25.4 before the call, so 1.0 shows that the factor is written even when nothing is
    // converted.
    EXPECT_EQ(factor, 1.0);
    EXPECT_THAT(out(), Not(HasSubstr("Converting")));
}

}  // namespace
