// The arithmetic of a row of equal windows with equal piers between them, centred on a length:
// how many fit, what is left at the ends, and the fits, resizes and lengths the user asks for.
// No prompts and no drawing: the array command asks and reports, these compute.
#pragma once

#include <string>

struct window_array_layout {
    double frame = 0.0;   // F: the frame on each side of a window, in drawing units
    double length = 0.0;  // L: the length the row is centred on
    double width = 0.0;   // a window's clear width
    double pier = 0.0;    // P: between two windows
    int count = 0;        // n: windows in the row

    double unit() const { return width + 2 * frame; }                // U: a window with its frames
    double row() const { return count * (unit() + pier) - pier; }     // T
    double end_pier() const { return (length - row()) / 2; }
};

// How a change to the layout went: as asked, or with the message the user must see.
enum class window_array_note {
    none,
    too_small,         // not even the frames fit: "Wall length was too small to insert a window."
    width_adjusted,    // the width shrank to what the length holds
    count_limited,     // fewer windows than asked fit
    nothing_to_fit,    // a fit over no windows
    no_pier_to_fit,    // the pier fit without end piers over a single window
    width_not_positive,  // the window fit left no width for the windows
};

// The most windows of the layout's size that fit in its length (never negative).
int window_array_fit_count(const window_array_layout& a);

// A new length (the line's, or two picked points'): the width shrinks to the length less the
// frames when one window does not fit (width_adjusted), unless not even the frames fit
// (too_small, nothing changed); then the count is the most that fit.
window_array_note window_array_start(window_array_layout& a);
// Two picked points: as start, but a length too small for the frames is refused (too_small) and
// leaves the layout as it was.
window_array_note window_array_specify(window_array_layout& a, double length);
// Another count: the most that fit when more are asked for (count_limited).
window_array_note window_array_set_count(window_array_layout& a, int count);
// A new width and pier; the count becomes the most that fit.
void window_array_resize(window_array_layout& a, double width, double pier);

enum class window_array_ends { full, half, none };
enum class window_array_adjust { window, pier };
// Fits the row exactly into the length with the count unchanged: full piers at both ends, half
// piers, or none, by changing the window width or the pier. A fit that has nothing to divide by
// or would leave no window width is refused and changes nothing.
window_array_note window_array_fit(window_array_layout& a, window_array_ends ends, window_array_adjust adjust);

// The alert text of a note ("" for none and for the notes whose text needs a value: the adjusted
// width and the limited count are told by the caller).
std::string window_array_note_text(window_array_note note);
