// The argument lists of NRV_PLANX_DOORADD and NRV_PLANX_DOORMOD read by position: values taken,
// skipped when of another type, consumed without use where the door has no such size, asked for
// when nil, and refused (-2024, the call ends) when outside their box's range.
#include "core/owned.h"
#include "doors_windows/doors/door_lisp.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace doors_test;
using ::testing::HasSubstr;

// Runs the argument readers directly, without placing a door. Each case starts from a freshly
// initialised record, so a value that differs from the defaults can only come from the arguments
// or the queued answers.
class DoorLispArgs : public DoorTest {
protected:
    void SetUp() override {
        DoorTest::SetUp();
        ASSERT_EQ(style_load(rec), 1);
    }
    // Brings back the default sizes (80 high, 30 wide, leaf 15, spring 30), so rows do not inherit
    // from each other. Header height and elevation are made equal, which lets a row show which of
    // the two an argument changed.
    void add_mode() {
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        rec.header_height = rec.header_elevation = 80;
        rec.api = 1;
    }
    // The values the record holds after the arguments, in a line.
    std::string values() const {
        // Toggles come before the numbers they govern: "hdr0 80/100" is header mode 0 with height
        // 80 and elevation 100, and "off1 24 in2" is offset mode 1 with 24 along the wall and 2
        // into it.
        std::ostringstream out;
        const eb_dist* b = rec.size_eb;
        out << door_current_style << "|h" << b[DOOR_EB_HEIGHT].value << " w" << b[DOOR_EB_WIDTH].value << " l"
            << b[DOOR_EB_LEAF_WIDTH].value << " s" << b[DOOR_EB_SPRING].value << "|hdr" << rec.hdr_tog << " "
            << rec.header_height << "/" << rec.header_elevation << "|off" << rec.offset_tog << " "
            << b[DOOR_EB_OFFSET_ALONG].value << " in" << b[DOOR_EB_OFFSET_IN_WALL].value << "|j"
            << rec.justification << " p" << b[DOOR_EB_PERCENT_OPEN].value;
        return out.str();
    }
};

// A null values or message field leaves that check out of the row. Refused rows still compare the
// record, because arguments read before the bad one have already been stored.
TEST_F(DoorLispArgs, AddArgumentTable) {
    // What a row shows when the call ends before any argument has changed the record.
    const char* defaults = "standard|h80 w30 l15 s30|hdr1 80/80|off0 0 in0|j2 p50";
    const struct {
        const char* what;
        std::function<resbuf*()> args;
        std::vector<std::string> answers;
        int result;
        const char* values;
        const char* message;
    } rows[] = {
        {"every value given",
         [] {
             // The order is style, height, width, leaf width, spring, header mode, header
             // distance, offset mode, offset along, offset in wall, justification, percent; the 0
             // closes the list. Header mode 0 sends the 100 to the elevation, giving "80/100", and
             // justification 3 ends as 1. Leaf 20 and spring 12 are read past, so 15 and 30 stay.
             return ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTREAL, 20.0, RTREAL, 12.0, RTSHORT,
                                  0, RTREAL, 100.0, RTSHORT, 1, RTREAL, 24.0, RTREAL, 2.0, RTSHORT, 3, RTSHORT, 70, 0);
         },
         {}, 1, "standard|h84 w36 l15 s30|hdr0 80/100|off1 24 in2|j1 p70", nullptr},
        {"integers where reals go are skipped",
         [] {
             // The two 36s and the 90 are integers in places for reals, so height 80, width 30 and
             // header 80 stay. Their positions still count: the percent at the end is read as 0.
             return ads_buildlist(RTSTR, "", RTSHORT, 36, RTSHORT, 36, RTNIL, RTNIL, RTSHORT, 1, RTSHORT, 90, RTSHORT,
                                  0, RTNIL, RTREAL, 0.0, RTSHORT, 4, RTSHORT, 0, 0);
         },
         {}, 1, "standard|h80 w30 l15 s30|hdr1 80/80|off0 0 in0|j2 p0", nullptr},
        {"nil asks: height, width, header mode and distance, offset mode, offset in wall, justification, percent",
         [] {
             // Twelve nils but nine answers: style, leaf width and spring ask nothing here. "H"
             // selects header mode 1, so 84 goes to the header height while the elevation stays
             // 80.
             return ads_buildlist(RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, 0);
         },
         {"90", "40", "H", "84", "Y", "12", "3", "E", "25"}, 1,
         "standard|h90 w40 l15 s30|hdr1 84/80|off1 12 in3|j1 p25", nullptr},
        {"Enter takes the defaults shown: Elevation, Yes, Center; a percent above 100 keeps the old one",
         [] {
             // Typing 150 at the percent question leaves 50 and the call succeeds, whereas 150
             // passed as an argument ends the call, as a later row shows.
             return ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL,
                                  RTNIL, RTNIL, RTNIL, RTNIL, 0);
         },
         {"", "", "", "", "", "", "150"}, 1, "standard|h84 w36 l15 s30|hdr0 80/80|off1 0 in0|j2 p50", nullptr},
        {"a cancelled question ends the call",
         [] { return ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTNIL, 0); },
         {"^C"}, 0, "standard|h84 w36 l15 s30|hdr1 80/80|off0 0 in0|j2 p50", nullptr},
        {"a zero width is refused", [] { return ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 0.0, 0); }, {},
         0, "standard|h84 w30 l15 s30|hdr1 80/80|off0 0 in0|j2 p50", "(LISP) Invalid argument #3 passed to function."},
        {"a negative height is refused", [] { return ads_buildlist(RTSTR, "standard", RTREAL, -80.0, 0); }, {}, 0,
         defaults, "(LISP) Invalid argument #2 passed to function."},
        {"150 percent open is refused",
         [] {
             // Percent is the twelfth position, which is the number the message names. The height
             // and width before it are already in the record.
             return ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTSHORT, 1, RTREAL,
                                  80.0, RTSHORT, 0, RTNIL, RTREAL, 0.0, RTSHORT, 2, RTSHORT, 150, 0);
         },
         {}, 0, "standard|h84 w36 l15 s30|hdr1 80/80|off0 0 in0|j2 p50",
         "(LISP) Invalid argument #12 passed to function."},
        {"a negative offset along wall is refused when used",
         [] {
             // The offset mode is stored before its distance is checked, hence "off1 0" although
             // the call is refused.
             return ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTSHORT, 1, RTREAL,
                                  80.0, RTSHORT, 1, RTREAL, -5.0, 0);
         },
         {}, 0, "standard|h84 w36 l15 s30|hdr1 80/80|off1 0 in0|j2 p50",
         "(LISP) Invalid argument #9 passed to function."},
        {"a style that is nowhere ends the call", [] { return ads_buildlist(RTSTR, "nosuch", 0); }, {}, 0, nullptr,
         "Could not import Door style \"nosuch\"."},
    };
    for (const auto& r : rows) {
        add_mode();
        door_current_style = "standard";
        clear_output();
        actions(r.answers);
        const rb_ptr args{r.args()};
        int imported = 0;
        EXPECT_EQ(door_api_add_args(args.get(), &imported), r.result) << r.what;
        if (r.values) {
            EXPECT_EQ(values(), r.values) << r.what;
        }
        if (r.message) {
            // The text may have gone to the command line or to an alert, so both are searched;
            // only the last alert counts.
            EXPECT_THAT(output() + (alerts().empty() ? "" : alerts().back()), HasSubstr(r.message)) << r.what;
        }
    }
}

// The twelve value groups are followed by the wall and its points. Reading must stop at the first
// of those and leave rec.api_args there for the placement to go on from.
TEST_F(DoorLispArgs, PlacementGroupsAreLeftForThePlacement) {
    add_mode();
    ads_name wall = {1, 2};
    ads_point base = {0, 0, 0}, near_pt = {10, 1, 0};
    const rb_ptr args{ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTSHORT, 1, RTREAL,
                                    80.0, RTSHORT, 0, RTNIL, RTREAL, 0.0, RTSHORT, 2, RTSHORT, 50, RTENAME, wall,
                                    RT3DPOINT, base, RT3DPOINT, near_pt, RTREAL, 24.0, 0)};
    int imported = 0;
    ASSERT_EQ(door_api_add_args(args.get(), &imported), 1);
    ASSERT_NE(rec.api_args, nullptr);
    EXPECT_EQ(rec.api_args->restype, RTENAME);
}

// Every row passes leaf width 20 and spring 12, so a 15 or 30 in the result means that the
// argument was read past and the default kept.
TEST_F(DoorLispArgs, LeafWidthAndSpringOnlyWhereTheDoorHasThem) {
    const struct {
        int type, shape;
        const char* values;
    } rows[] = {
        {DOOR_SINGLE, 1, "l15 s30"},   // both consumed, neither used
        {DOOR_UNEVEN, 1, "l20 s30"},   // the leaf width of an uneven door
        {DOOR_SINGLE, 5, "l15 s12"},   // the spring of a radius top
        {DOOR_SINGLE, 2, "l15 s30"},   // a Gothic single keeps the arch's own spring
        {DOOR_OPENING, 2, "l15 s12"},  // a Gothic opening takes it
    };
    for (const auto& r : rows) {
        add_mode();
        const rb_ptr args{ads_buildlist(RTSTR, "standard", RTREAL, 84.0, RTREAL, 36.0, RTREAL, 20.0, RTREAL, 12.0,
                                        RTSHORT, 1, RTREAL, 80.0, RTSHORT, 0, RTNIL, RTREAL, 0.0, RTSHORT, 2, RTSHORT,
                                        50, 0)};
        // The style gives the type and shape (making it current reloads it).
        rec.door_type = r.type;
        rec.top_type = r.shape;
        style_entry* node = rec.styles.find("standard");
        ASSERT_NE(node, nullptr);
        resbuf* xdata = nullptr;
        // Writes the row's type and shape into the stored style. Setting them in the record alone
        // would not last, since the call loads them again from the style.
        door_style_to_xdata(rec, "standard", &xdata, &node->blocks);
        // The node takes over the new chain and releases the one it held.
        node->xdata.reset(xdata);
        int imported = 0;
        ASSERT_EQ(door_api_add_args(args.get(), &imported), 1);
        const eb_dist* b = rec.size_eb;
        std::ostringstream got;
        got << "l" << b[DOOR_EB_LEAF_WIDTH].value << " s" << b[DOOR_EB_SPRING].value;
        EXPECT_EQ(got.str(), r.values) << r.type << " " << r.shape;
    }
}

}  // namespace
