/*
 * Works out how many windows a length holds and solves a row for its width or its pier. The
 * functions change the caller's layout in place and return a note on how it went. A new length,
 * width or pier leads to a fresh count, while a fit keeps the count and changes one size instead.
 * The row length and the end piers are computed from the fields on demand, so they need no
 * updating.
 */
#include "doors_windows/windows/window_array_calc.h"

#include <cmath>

// A row has one pier fewer than windows, so one pier is added to the length before dividing: (120
// + 8) / (32 + 8) = 3.2 gives 3.
int window_array_fit_count(const window_array_layout& a) {
    const double per_window = a.unit() + a.pier;
    // Guards the division below when width, frames and pier come to nothing.
    if (per_window <= 0) return 0;
    const double n = std::floor((a.length + a.pier) / per_window);
    return n > 0 ? static_cast<int>(n) : 0;
}

window_array_note window_array_start(window_array_layout& a) {
    window_array_note note = window_array_note::none;
    if (a.unit() > a.length) {
        // In this case the width stays and the count below comes to 0, because the unit is longer
        // than the length.
        if (a.length - 2 * a.frame < 0) {
            note = window_array_note::too_small;
        } else {
            // Length 30 and frame 1 turn a width of 36 into 28. The unit is then exactly the
            // length, so one window fits.
            a.width = a.length - 2 * a.frame;
            note = window_array_note::width_adjusted;
        }
    }
    a.count = window_array_fit_count(a);
    return note;
}

window_array_note window_array_specify(window_array_layout& a, double length) {
    // Tested before the length is stored, which is what keeps the layout whole on a refusal.
    if (length < a.unit() && length - 2 * a.frame < 0) return window_array_note::too_small;
    a.length = length;
    return window_array_start(a);
}

window_array_note window_array_set_count(window_array_layout& a, int count) {
    // Stored first because row() reads it. Asking for 4 units of 32 with piers of 8 gives 152, too
    // long for 120, so the count falls back to 3.
    a.count = count;
    if (a.row() <= a.length) return window_array_note::none;
    a.count = window_array_fit_count(a);
    return window_array_note::count_limited;
}

void window_array_resize(window_array_layout& a, double width, double pier) {
    a.width = width;
    a.pier = pier;
    a.count = window_array_fit_count(a);
}

window_array_note window_array_fit(window_array_layout& a, window_array_ends ends, window_array_adjust adjust) {
    const int n = a.count;
    if (n <= 0) return window_array_note::nothing_to_fit;
    if (adjust == window_array_adjust::window) {
        // The frames and piers of the row, then what is left for each window.
        double fixed = (2 * a.frame + a.pier) * n;
        if (ends == window_array_ends::full) fixed += a.pier;
        if (ends == window_array_ends::none) fixed -= a.pier;
        const double width = (a.length - fixed) / n;
        if (width <= 0) return window_array_note::width_not_positive;
        a.width = width;
        return window_array_note::none;
    }
    const int piers = ends == window_array_ends::full ? n + 1 : ends == window_array_ends::half ? n : n - 1;
    if (piers <= 0) return window_array_note::no_pier_to_fit;
    // Three units of 32 in 120 leave 24 to share: 6 each with full ends, 8 with half ends, 12 with
    // none.
    a.pier = (a.length - n * a.unit()) / piers;
    return window_array_note::none;
}

std::string window_array_note_text(window_array_note note) {
    switch (note) {
    case window_array_note::too_small: return "Wall length was too small to insert a window.";
    case window_array_note::nothing_to_fit: return "There are no windows to fit.";
    case window_array_note::no_pier_to_fit: return "A single window has no piers to fit without end piers.";
    case window_array_note::width_not_positive: return "The windows cannot be fitted: no width would be left for them.";
    default: return "";
    }
}
