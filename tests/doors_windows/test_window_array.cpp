// The questions of a window array on the command line: the one-line report, a new count, Resize,
// Fit, Specify by two points and Floors, each with the layout it leaves, and the answers that end
// the array; then rows placed in a wall at the computed centres, on one floor or more.
#include "core/settings.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_window_fixture.h"
#include "doors_windows/test_window_plan.h"
#include "doors_windows/windows/window_array.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/ucs.h"
#include "opening_model/opening_ops.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace windows_test;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class WindowArrayAsk : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fresh();
    }
    // Add's record with 30 wide windows, 1.5 frames and 4 piers, placed End so far.
    void fresh() {
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        rec.width = 30;
        rec.height = 48;
        rec.frame_width = 1.5;  // the style is in inches like the drawing
        rec.array_pier = 4;
        rec.justification = 1;
    }
    // A row on a line from the origin along X.
    static window_array_row row_of(double length) {
        window_array_row row;
        row.line_end[0] = row.end[0] = length;
        return row;
    }
    // The report lines, in order.
    static std::vector<std::string> reports() {
        std::vector<std::string> lines;
        const std::string text = output();
        for (std::size_t at = text.find(" windows @ "); at != std::string::npos; at = text.find(" windows @ ", at + 1)) {
            const std::size_t from = text.rfind('\n', at) + 1;
            lines.push_back(text.substr(from, text.find('\n', at) - from));
        }
        return lines;
    }
};

TEST_F(WindowArrayAsk, Questions) {
    const std::string first =
        "3 windows @ 30.0000w x 48.0000h with 4.0000w pier in 120.0000 wall with 6.5000w @ ends for 1 floor(s)";
    const struct {
        const char* what;
        std::vector<std::string> typed;
        int result;
        int count;
        double width, pier, length, start_x;
        int floors;
        double floor_height;
        std::vector<std::string> reports;
        std::vector<std::string> alerts;
    } cases[] = {
        {"placed as reported", {""}, 1, 3, 30, 4, 120, 0, 1, 120, {first}, {}},
        {"the count itself places", {"3"}, 1, 3, 30, 4, 120, 0, 1, 120, {first}, {}},
        {"ten asked, three fit",
         {"10", ""},
         1, 3, 30, 4, 120, 0, 1, 120,
         {first, first},
         {"Maximum number of windows with this size configuration is 3"}},
        {"two windows",
         {"2", ""},
         1, 2, 30, 4, 120, 0, 1, 120,
         {first,
          "2 windows @ 30.0000w x 48.0000h with 4.0000w pier in 120.0000 wall with 25.0000w @ ends for 1 floor(s)"},
         {}},
        {"resize", {"Resize", "20", "6", ""}, 1, 4, 20, 6, 120, 0, 1, 120, {}, {}},
        {"resize keeps a width when the pier is cancelled", {"Resize", "20", "^C", ""}, 1, 4, 20, 4, 120, 0, 1, 120,
         {}, {}},
        {"fit full piers", {"Fit", "Full", "Pier", ""}, 1, 3, 30, 5.25, 120, 0, 1, 120, {}, {}},
        {"fit by default: half piers, pier", {"Fit", "", "", ""}, 1, 3, 30, 7, 120, 0, 1, 120, {}, {}},
        {"fit windows without end piers", {"Fit", "None", "Window", ""}, 1, 3, 103.0 / 3, 4, 120, 0, 1, 120, {}, {}},
        {"a cancelled fit asks again", {"Fit", "^C", ""}, 1, 3, 30, 4, 120, 0, 1, 120, {}, {}},
        {"one window cannot fit piers without end piers",
         {"1", "Fit", "None", "Pier", ""},
         1, 1, 30, 4, 120, 0, 1, 120, {},
         {"A single window has no piers to fit without end piers."}},
        {"floors", {"Floors", "2", "100", ""}, 1, 3, 30, 4, 120, 0, 2, 100, {}, {}},
        {"floors by Number", {"Number", "3", "", ""}, 1, 3, 30, 4, 120, 0, 3, 120, {}, {}},
        {"a cancelled floor count asks again", {"Floors", "^C", ""}, 1, 3, 30, 4, 120, 0, 1, 120, {}, {}},
        {"a cancelled floor height ends", {"Floors", "2", "^C"}, 0, 3, 30, 4, 120, 0, 2, 120, {}, {}},
        {"a cancelled question ends", {"^C"}, 0, 3, 30, 4, 120, 0, 1, 120, {}, {}},
        // 40 between the points: one window of 33 with 3.5 at its ends.
        {"specify", {"Specify", "10,5", "50,-2", ""}, 1, 1, 30, 4, 40, 10, 1, 120, {}, {}},
        {"specify shorter than a window",
         {"Specify", "10,0", "30,0", ""},
         1, 1, 17, 4, 20, 10, 1, 120, {},
         {"Window width was too large - it has been adjusted\nto maximum size of 17.0000"}},
        {"specify shorter than the frames",
         {"Specify", "10,0", "12,0", ""},
         1, 3, 30, 4, 120, 0, 1, 120, {},
         {"Wall length was too small to insert a window."}},
        {"a cancelled point asks again", {"Specify", "^C", ""}, 1, 3, 30, 4, 120, 0, 1, 120, {}, {}},
    };
    for (const auto& c : cases) {
        fresh();
        clear_output();
        actions(c.typed);
        window_array_row row = row_of(120);
        EXPECT_EQ(window_array_ask(rec, row), c.result) << c.what;
        EXPECT_EQ(row.layout.count, c.count) << c.what;
        EXPECT_NEAR(rec.width, c.width, 1e-9) << c.what;
        EXPECT_NEAR(rec.array_pier, c.pier, 1e-9) << c.what;
        EXPECT_NEAR(row.layout.length, c.length, 1e-9) << c.what;
        EXPECT_NEAR(row.start[0], c.start_x, 1e-9) << c.what;
        EXPECT_NEAR(row.start[1], 0, 1e-9) << c.what << ": on the line";
        EXPECT_EQ(rec.array_floors, c.floors) << c.what;
        EXPECT_NEAR(rec.array_floor_height, c.floor_height, 1e-9) << c.what;
        EXPECT_EQ(rec.justification, 2) << c.what;
        if (!c.reports.empty()) {
            EXPECT_THAT(reports(), ElementsAreArray(c.reports)) << c.what;
        }
        EXPECT_THAT(alerts(), ElementsAreArray(c.alerts)) << c.what;
    }
}

TEST_F(WindowArrayAsk, AWallTooShortForOneWindow) {
    const struct {
        double length;
        int count;
        double width;
        std::string alert;
    } rows[] = {
        {2, 0, 30, "Wall length was too small to insert a window."},
        {20, 1, 17, "Window width was too large - it has been adjusted\nto maximum size of 17.0000"},
    };
    for (const auto& r : rows) {
        fresh();
        clear_output();
        actions({"Fit", "", "", "^C"});
        window_array_row row = row_of(r.length);
        EXPECT_EQ(window_array_ask(rec, row), 0) << r.length;
        EXPECT_EQ(row.layout.count, r.count) << r.length;
        EXPECT_NEAR(rec.width, r.width, 1e-9) << r.length;
        ASSERT_FALSE(alerts().empty()) << r.length;
        EXPECT_EQ(alerts().front(), r.alert) << r.length;
        if (r.count == 0) {
            EXPECT_THAT(alerts(), ElementsAreArray({r.alert, std::string("There are no windows to fit.")}));
        }
    }
}

TEST_F(WindowArrayAsk, TheFrameIsTheStylesInTheDrawingsUnit) {
    window_style_set_unit(rec, "mm");
    rec.frame_width = 38.1;  // 1.5 in
    actions({""});
    window_array_row row = row_of(120);
    ASSERT_EQ(window_array_ask(rec, row), 1);
    EXPECT_NEAR(row.layout.frame, 1.5, 1e-9);
    EXPECT_EQ(row.layout.count, 3);
}

}  // namespace

namespace {

// The window inserts of the drawing by insertion point, in order.
std::vector<P> window_points() {
    std::vector<P> out;
    for (const ent_insert& r : inserts(false)) out.push_back({r.point[0], r.point[1], r.point[2]});
    std::sort(out.begin(), out.end());
    return out;
}

// Every insert goes, so that the next case starts from the bare walls.
void erase_inserts() {
    for (bool markers : {false, true})
        for (ent_insert& r : inserts(markers)) ads_entdel(r.h.ename);
}

class WindowArrayPlace : public WindowPlan {
protected:
    ads_name wall120{};
    void SetUp() override {
        WindowPlan::SetUp();
        baseline({0, 100, 0}, {120, 100, 0}, wall120);
        // The placement loop makes them before any window.
        ASSERT_EQ(opening_make_primitive_blocks(), 1);
    }
};

// The standard style's frames are 1.5: U = 33, three windows with 6.5 at the ends, centred at
// 23, 60 and 97; each insert sits half its width back from its centre, at the header height.
TEST_F(WindowArrayPlace, ARowInAWallAtTheComputedCentres) {
    const struct {
        const char* what;
        std::vector<std::string> typed;
        int result;
        std::vector<P> inserts;
    } rows[] = {
        {"one floor", {""}, 1, {{8, 100, 84}, {45, 100, 84}, {82, 100, 84}}},
        {"two floors",
         {"Floors", "2", "100", ""},
         1,
         {{8, 100, 84}, {8, 100, 184}, {45, 100, 84}, {45, 100, 184}, {82, 100, 84}, {82, 100, 184}}},
        // Three equal piers of (120 - 2 x 33) / 3 = 18 around two windows: centres at 34.5 and 85.5.
        {"two windows with full piers", {"2", "Fit", "Full", "Pier", ""}, 1, {{19.5, 100, 84}, {70.5, 100, 84}}},
        {"ended", {"^C"}, 0, {}},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        rec.height = 48;
        rec.width = 30;
        rec.array_pier = 4;
        rec.hdr_tog = 1;
        rec.header_height = 84;
        actions(r.typed);
        const ads_point base = {0, 0, 0}, near_pt = {50, 100, 0};
        EXPECT_EQ(window_array(rec, base, near_pt, 0, wall120, nullptr, 1), r.result) << r.what << output();
        work_ucs_restore();
        const std::vector<P> got = window_points();
        ASSERT_EQ(got.size(), r.inserts.size()) << r.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], r.inserts[i][k], 1e-9) << r.what << " " << i;
        EXPECT_EQ(inserts(true).size(), r.inserts.size()) << r.what << ": a marker each";
        EXPECT_EQ(rec.header_height, 84) << r.what << ": the header is back";
        EXPECT_EQ(rec.justification, 2) << r.what;
        erase_inserts();
    }
}

// An array that resizes the window (fitted without end piers: 103 / 3 wide) is followed in the same
// Add by a single window of that width, which gets a block of that width too, not the one the Add
// started with.
TEST_F(WindowArrayPlace, AWindowAfterAResizingArrayGetsABlockOfItsWidth) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    rec.height = 48;
    rec.width = 30;
    rec.array_pier = 4;
    rec.hdr_tog = 1;
    rec.header_height = 84;
    actions({"Array", "50,100", "Fit", "None", "Window", "", "60,0", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1) << output();
    EXPECT_NEAR(rec.width, 103.0 / 3, 1e-9);
    insert_list w = inserts(false);
    ASSERT_EQ(w.size(), 4u) << output();
    for (const ent_insert& i : w) EXPECT_STREQ(i.block, w[0].block) << "one block for one size";
}

}  // namespace
