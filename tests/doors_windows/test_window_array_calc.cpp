// The window array arithmetic: counts, row lengths and end piers worked out by hand for walls in
// inches and in millimetres, the fits with full, half and no end piers, resizes, two-point
// lengths, and the fits that have nothing to divide by.
#include "doors_windows/windows/window_array_calc.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using note = window_array_note;
using ends = window_array_ends;
using adjust = window_array_adjust;

// One scenario: `change` works on a copy of `start` and returns the note, and the last five fields
// are what the layout must hold afterwards. `count`, `width` and `pier` are compared with stored
// fields, `row` and `end_pier` with values the layout works out from them.
struct Case {
    const char* what;
    window_array_layout start;  // frame, length, width, pier
    std::function<note(window_array_layout&)> change;
    note expected_note;
    int count;
    double width, pier, row, end_pier;
};

note start(window_array_layout& a) { return window_array_start(a); }
// Wraps a step so that it runs on a layout that window_array_start has already counted. The note
// from the start is dropped, so a case sees only the note of its own step. `then` is captured by
// value because the returned lambda is called long after this function has ended.
auto started(std::function<note(window_array_layout&)> then) {
    return [then](window_array_layout& a) {
        window_array_start(a);
        return then(a);
    };
}
// The fit uses the count that the start chose, three windows for `wall120`, unless a case sets
// another count itself.
auto fit(ends e, adjust d) {
    return started([e, d](window_array_layout& a) { return window_array_fit(a, e, d); });
}

const window_array_layout wall120{.frame = 1.5, .length = 120, .width = 30, .pier = 4};

TEST(WindowArrayCalc, Layouts) {
    // After the note come count, width, pier, row length and end pier. The end pier is half of
    // what the row leaves of the wall: (120 - 107) / 2 = 6.5. With one window the row holds no
    // pier, so it is just 30 + 2 x 1.5 = 33.
    const Case cases[] = {
        // U = 33; (120 + 4) / 37 holds 3; T = 3 x 37 - 4.
        {"120 in wall", wall120, start, note::none, 3, 30, 4, 107, 6.5},
        {"ten asked, three fit", wall120, started([](auto& a) { return window_array_set_count(a, 10); }),
         note::count_limited, 3, 30, 4, 107, 6.5},
        {"two asked", wall120, started([](auto& a) { return window_array_set_count(a, 2); }), note::none, 2, 30, 4,
         70, 25},
        {"one asked", wall120, started([](auto& a) { return window_array_set_count(a, 1); }), note::none, 1, 30, 4,
         33, 43.5},
        // 120 - 3 x 33 = 21 left for the piers.
        {"fit pier full", wall120, fit(ends::full, adjust::pier), note::none, 3, 30, 5.25, 109.5, 5.25},
        {"fit pier half", wall120, fit(ends::half, adjust::pier), note::none, 3, 30, 7, 113, 3.5},
        {"fit pier none", wall120, fit(ends::none, adjust::pier), note::none, 3, 30, 10.5, 120, 0},
        // Frames and piers: 7 x 3 + 4, 7 x 3, 7 x 3 - 4.
        {"fit window full", wall120, fit(ends::full, adjust::window), note::none, 3, 95.0 / 3, 4, 112, 4},
        {"fit window half", wall120, fit(ends::half, adjust::window), note::none, 3, 33, 4, 116, 2},
        {"fit window none", wall120, fit(ends::none, adjust::window), note::none, 3, 103.0 / 3, 4, 120, 0},
        // 4 x 29 - 6 = 110 of 120.
        {"resize 20 and 6", wall120, started([](auto& a) {
             // The result of the resize is dropped and note::none returned in its place, so this
             // case checks only the layout. The new unit is 20 + 3 = 23, and (120 + 6) / 29 holds
             // 4.
             window_array_resize(a, 20, 6);
             return note::none;
         }),
         note::none, 4, 20, 6, 110, 5},
        {"window wider than the wall", {1.5, 50, 60, 4}, start, note::width_adjusted, 1, 47, 4, 50, 0},
        {"wall shorter than the frames", {1.5, 2, 60, 4}, start, note::too_small, 0, 60, 4, -4, 3},
        {"specify 40", wall120, started([](auto& a) { return window_array_specify(a, 40); }), note::none, 1, 30, 4,
         33, 3.5},
        {"specify shorter than a window", wall120, started([](auto& a) { return window_array_specify(a, 20); }),
         note::width_adjusted, 1, 17, 4, 20, 0},
        {"specify shorter than the frames", wall120, started([](auto& a) { return window_array_specify(a, 2); }),
         note::too_small, 3, 30, 4, 107, 6.5},
        // Millimetres: U = 730; 3100 / 830 holds 3; T = 3 x 830 - 100.
        {"3000 mm wall", {65, 3000, 600, 100}, start, note::none, 3, 600, 100, 2390, 305},
        {"fit pier none, one window", wall120, started([](auto& a) {
             // The start would give three windows. With one window and no end piers there is no
             // pier to stretch, so the fit is refused and the layout stays as it was.
             window_array_set_count(a, 1);
             return window_array_fit(a, ends::none, adjust::pier);
         }),
         note::no_pier_to_fit, 1, 30, 4, 33, 43.5},
        {"fit window none, one window", wall120, started([](auto& a) {
             // The same layout can still be fitted by its window, which takes the whole wall less
             // its two frames: 120 - 3 = 117.
             window_array_set_count(a, 1);
             return window_array_fit(a, ends::none, adjust::window);
         }),
         note::none, 1, 117, 4, 120, 0},
        {"fit without windows", {1.5, 2, 60, 4}, fit(ends::half, adjust::pier), note::nothing_to_fit, 0, 60, 4, -4,
         3},
        {"fit window without windows", {1.5, 2, 60, 4}, fit(ends::full, adjust::window), note::nothing_to_fit, 0, 60,
         4, -4, 3},
        // Two windows with piers of 40 at both ends and between: (120 - 2 x 3 - 3 x 40) / 2 < 0.
        {"fit window with wide piers", {1.5, 120, 30, 40}, started([](auto& a) {
             // The width would come out as (120 - 6 - 120) / 2 = -3. The refusal must leave the
             // old width of 30, so the row is still 2 x 33 + 40 = 106.
             window_array_set_count(a, 2);
             return window_array_fit(a, ends::full, adjust::window);
         }),
         note::width_not_positive, 2, 30, 40, 106, 7},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so the shared `wall120` and the table stay as written.
        window_array_layout a = c.start;
        // This runs the step as well as checking its note, so it has to come before the checks of
        // the layout.
        EXPECT_EQ(c.change(a), c.expected_note) << c.what;
        EXPECT_EQ(a.count, c.count) << c.what;
        EXPECT_NEAR(a.width, c.width, 1e-9) << c.what;
        EXPECT_NEAR(a.pier, c.pier, 1e-9) << c.what;
        // With no windows the formula still runs: 0 units less one pier is a row of -4, and on a
        // wall of 2 the end pier is (2 + 4) / 2 = 3. The table expects these values as they are.
        EXPECT_NEAR(a.row(), c.row, 1e-9) << c.what;
        EXPECT_NEAR(a.end_pier(), c.end_pier, 1e-9) << c.what;
    }
}

TEST(WindowArrayCalc, FullPierFitsLeaveEqualPiersAndNoneSpansTheLength) {
    for (int n = 1; n <= 4; ++n) {
        window_array_layout a = wall120;
        window_array_start(a);
        // The note is not checked, because for n = 4 the wall holds only three windows and the
        // count is cut back to 3.
        window_array_set_count(a, n);
        // The next fit starts from the pier left by this one. For n = 2 the pier becomes (120 -
        // 66) / 3 = 18, and then the window becomes (120 - 6 - 18) / 2 = 48, so the row is 2 x 51
        // + 18 = 120.
        ASSERT_EQ(window_array_fit(a, ends::full, adjust::pier), note::none) << n;
        EXPECT_NEAR(a.end_pier(), a.pier, 1e-9) << n;
        ASSERT_EQ(window_array_fit(a, ends::none, adjust::window), note::none) << n;
        EXPECT_NEAR(a.row(), a.length, 1e-9) << n;
        EXPECT_NEAR(a.end_pier(), 0, 1e-9) << n;
    }
}

TEST(WindowArrayCalc, RefusalsHaveTheirMessages) {
    for (note n : {note::too_small, note::nothing_to_fit, note::no_pier_to_fit, note::width_not_positive})
        EXPECT_FALSE(window_array_note_text(n).empty());
    // Only this message is fixed word for word; the other refusals just need some text.
    EXPECT_EQ(window_array_note_text(note::too_small), "Wall length was too small to insert a window.");
}

}  // namespace
