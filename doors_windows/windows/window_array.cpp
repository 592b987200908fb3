/*
 * Lays out a row of equal windows along a line and writes an insert for each position on each
 * floor. The layout starts from the work record and the line's length, then a question loop lets
 * the user change it until the row is accepted or the command ended. The arithmetic is left to the
 * layout functions, which change the shared layout in place and return a note that is told to the
 * user here. Placement works in a UCS set from the line, so points have to be converted in a fixed
 * order before any question is asked.
 */
#include "doors_windows/windows/window_array.h"

#include "core/prompt.h"
#include "core/report.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_array_calc.h"
#include "drawing/ent_read.h"
#include "drawing/geom2d.h"
#include "drawing/style_unit.h"
#include "doors_windows/windows/window_place.h"
#include "drawing/ucs.h"

#include <string>

namespace {

// The two -1 arguments make ads_rtos use the drawing's current linear units and precision, so
// messages read like the user's own distances.
std::string shown(double value) {
    char text[64] = "";
    ads_rtos(value, -1, -1, text);
    return text;
}

// Has to run after the change it tells of: the width and the count are read from the layout, which
// by then holds the shrunk width or the reduced count.
void tell(window_array_note note, const window_array_layout& a) {
    if (note == window_array_note::none) return;
    if (note == window_array_note::width_adjusted) {
        show_alert(("Window width was too large - it has been adjusted\nto maximum size of " + shown(a.width)).c_str());
    } else if (note == window_array_note::count_limited) {
        show_alert(("Maximum number of windows with this size configuration is " + std::to_string(a.count)).c_str());
    } else {
        show_alert(window_array_note_text(note).c_str());
    }
}

// With length 120, a unit of 32 (width 30, frames of 1), pier 8 and count 3, the row is 3 * 40 - 8
// = 112 and each end shows (120 - 112) / 2 = 4.
void report(const window_work& work, const window_array_layout& a) {
    const std::string line = "\n" + std::to_string(a.count) + " windows @ " + shown(a.width) + "w x " +
                             shown(work.height) + "h with " + shown(a.pier) + "w pier in " + shown(a.length) +
                             " wall with " + shown(a.end_pier()) + "w @ ends for " + std::to_string(work.array_floors) +
                             " floor(s)";
    // Passed as an argument, not as the format, so that no character of the text is taken for a
    // format code.
    ads_printf("%s", line.c_str());
}

// Resize: a width within the line and the minimum, then a pier; a cancelled pier keeps the width.
void ask_resize(window_work& work, window_array_layout& a) {
    double width = a.width;
    // The upper limit is one window that fills the line with its frames: length 120 and frame 1
    // allow 118. A cancelled width returns before the layout is touched.
    if (!prompt_dist_range(RSG_NOZERO | RSG_NONEG, nullptr, nullptr, "\nWindow width ", a.width,
                           work.array_min_width, a.length - 2 * a.frame, -1, -1, &width, nullptr, nullptr))
        return;
    double pier = a.pier;
    // The limit uses the width just entered, not the one still in the layout: length 120 and width
    // 40 allow a pier of up to 40.
    const bool piered = prompt_dist_range(RSG_NONEG, nullptr, nullptr, "\nPier width ", a.pier, 0.0,
                                          (a.length - width) / 2, -1, -1, &pier, nullptr, nullptr);
    // The count follows the width either way, so that the row never outgrows the line.
    window_array_resize(a, width, piered ? pier : a.pier);
}

// Fit: 1 back to the question, 0 an answer outside the keywords.
int ask_fit(window_array_layout& a) {
    std::string ends, dimension;
    // Cancelling either question returns 1 with the layout unchanged, so the user lands back in
    // the main question rather than out of the command.
    if (!prompt_kword_default(0, "Full Half None", "\nFull width piers at ends/Half width/None/", "Half", ends,
                              nullptr))
        return 1;
    ads_printf("%s", "\nSpecify which dimension to adjust for fit... ");
    if (!prompt_kword_default(0, "Window Pier", "\nWindow width/Pier width/", "Pier", dimension, nullptr)) return 1;
    window_array_ends e;
    if (ends == "Full") e = window_array_ends::full;
    else if (ends == "Half") e = window_array_ends::half;
    else if (ends == "None") e = window_array_ends::none;
    else {
        report_u_error(msg_code::unknown_keyword, ends.c_str(), 0);
        return 0;
    }
    window_array_adjust d;
    if (dimension == "Window") d = window_array_adjust::window;
    else if (dimension == "Pier") d = window_array_adjust::pier;
    else {
        report_u_error(msg_code::unknown_keyword, dimension.c_str(), 0);
        return 0;
    }
    // A refused fit is told and still returns 1, since the layout is then as it was and the user
    // can choose something else. The layout goes to tell by reference, so it sees the fitted
    // values.
    tell(window_array_fit(a, e, d), a);
    return 1;
}

// Specify: the row between two points picked on the line. 0 when a point cannot be projected.
int ask_specify(window_array_row& row) {
    ads_printf("%s", "\nSpecify window array overall length ...");
    ads_point p1{}, p2{};
    int none = 0;
    if (!prompt_point(0, nullptr, nullptr, "\nPick start point of array on wall: ", p1, nullptr, &none, nullptr) ||
        none)
        return 1;
    if (!prompt_point(0, nullptr, p1, "\nPick end point of array on wall: ", p2, nullptr, &none, nullptr) || none)
        return 1;
    ads_point f1, f2;
    // The picks need not lie on the line: their perpendicular feet are what counts, both for the
    // length and for the ends of the row.
    if (!perp_foot_3d(p1, row.line_start, row.line_end, f1) || !perp_foot_3d(p2, row.line_start, row.line_end, f2))
        return 0;
    const window_array_note note = window_array_specify(row.layout, ads_distance(f1, f2));
    tell(note, row.layout);
    // A refused length puts the row back on the whole line. Length and both ends change together,
    // because placement starts at row.start and takes the end piers from the length. Width, pier
    // and count stay.
    if (note == window_array_note::too_small) {
        row.layout.length = ads_distance(row.line_start, row.line_end);
        ads_point_set(row.line_start, row.start);
        ads_point_set(row.line_end, row.end);
        return 1;
    }
    // The order of the picks sets the direction of the row, which window_array takes as the angle
    // from start to end.
    ads_point_set(f1, row.start);
    ads_point_set(f2, row.end);
    return 1;
}

// Floors: 1 back to the question, 0 a cancelled floor height.
int ask_floors(window_work& work) {
    int floors = work.array_floors;
    if (!prompt_int_default(RSG_NOZERO | RSG_NONEG, nullptr, "\nNumber of floors ", work.array_floors, &floors,
                            nullptr, nullptr))
        return 1;
    // Stored before the height is asked, so a cancelled height ends the command but leaves the new
    // floor count in the record.
    work.array_floors = floors;
    double height = work.array_floor_height;
    if (!prompt_dist_default(RSG_NONEG, nullptr, nullptr, "\nFloor to floor height ", work.array_floor_height, -1,
                             -1, &height, nullptr, nullptr))
        return 0;
    work.array_floor_height = height;
    return 1;
}

// The question loop; 1 to place the row as it stands, 0 when the user ended or a step failed.
int ask_layout(window_work& work, window_array_row& row) {
    window_array_layout& a = row.layout;
    for (;;) {
        report(work, a);
        // Starts as the current count, which is also the default offered.
        int answer = a.count;
        std::string keyword;
        if (!prompt_int_default(RSG_NOZERO | RSG_NONEG, "Fit Resize Number Floors Specify",
                                "\nResize window/Fit/Specify overall length/Number of floors/number of windows ",
                                a.count, &answer, &keyword, nullptr))
            return 0;
        if (keyword.empty()) {
            // Giving back the count shown is what accepts the row. A different number is a request
            // for another count, after which the loop reports and asks again.
            if (answer == a.count) return 1;
            tell(window_array_set_count(a, answer), a);
        } else if (keyword == "Resize") {
            ask_resize(work, a);
        } else if (keyword == "Fit") {
            if (!ask_fit(a)) return 0;
        } else if (keyword == "Specify") {
            if (!ask_specify(row)) return 0;
        } else if (keyword == "Number" || keyword == "Floors") {
            if (!ask_floors(work)) return 0;
        } else {
            report_u_error(msg_code::unknown_keyword, keyword.c_str(), 0);
            return 0;
        }
    }
}

}  // namespace

// The caller must have set the ends of the row and of the line: the row's ends give the length
// here, and the line's ends are needed if the user specifies a length.
int window_array_ask(window_work& work, window_array_row& row) {
    double factor = 1.0;
    // The record's frame width is scaled by the style's unit factor because the layout counts
    // frames in drawing units, like the length and the width.
    style_unit_factor(window_current_style.c_str(), work.style_unit.c_str(), &factor);
    window_array_layout& a = row.layout;
    a.frame = work.frame_width * factor;
    a.length = ads_distance(row.start, row.end);
    a.width = work.width;
    a.pier = work.array_pier;
    // 2 is the centred justification, which suits the centre points that window_array hands to the
    // insert functions.
    work.justification = 2;
    tell(window_array_start(a), a);
    const int asked = ask_layout(work, row);
    // Copied back whatever the answer was, so a width shrunk to fit or a pier the user changed
    // stays in the record even when the user ended.
    work.width = a.width;
    work.array_pier = a.pier;
    return asked;
}

// The pick near the line only chose the line: the row's centres are the windows' positions, and a
// row is never set off from the base point.
int window_array(window_work& work, const ads_point base, const ads_point, int, const ads_name line,
                 const ads_name second, int in_wall) {
    // The row is laid out in a UCS whose Z axis is the line's extrusion.
    ent_line l{};
    // This first read is in WCS and serves to get the extrusion. The ends it gives are replaced by
    // the second read.
    if (!ent_read_line(line, l, COORD_WCS, nullptr, nullptr)) return 0;
    ads_point base_wcs;
    // The base point has to leave the old UCS before ucs_set_zaxis changes it; converted
    // afterwards it would be read in the wrong system.
    pt_ucs_to_wcs(base, base_wcs);
    ucs_set_zaxis(l.extrusion, 1);
    ads_point base_ucs;
    pt_wcs_to_ucs(base_wcs, base_ucs);
    // Read again now that the UCS has changed, so that the ends and the base point are in the same
    // system.
    if (!ent_read_line(line, l, COORD_UCS, nullptr, nullptr)) return 0;
    window_array_row row;
    ads_point_set(l.start, row.line_start);
    ads_point_set(l.end, row.line_end);
    ads_point_set(l.start, row.start);
    ads_point_set(l.end, row.end);
    if (!window_array_ask(work, row)) return 0;

    std::string block;
    // Comes after the questions because they can change the width in the record from which the
    // block is got.
    const int got = window_block_get(work, block, 0);
    if (got != 1) return got;
    const window_array_layout& a = row.layout;
    const double direction = ads_angle(row.start, row.end);
    ads_point first;
    // The first centre lies an end pier and half a unit from the start: 4 + 16 = 20 in a length of
    // 120 with three units of 32 and piers of 8. The others follow at 60 and 100.
    ads_polar(row.start, direction, a.unit() / 2 + a.end_pier(), first);
    // A reference to the header field in use, so that raising it per floor changes the record
    // passed to the insert functions.
    double& header = work.hdr_tog == 1 ? work.header_height : work.header_elevation;
    const double kept = header;
    int ok = 1;
    for (int floor = 0; ok && floor < work.array_floors; ++floor) {
        ads_point centre;
        // Each floor starts again from the first centre, since the inner loop moves its own copy
        // along the row.
        ads_point_set(first, centre);
        for (int i = 0; ok && i < a.count; ++i) {
            // A window of the array that does not fit the wall is left out with its message.
            ok = (in_wall ? window_insert_write(block.c_str(), work, base_ucs, centre, 0, line)
                          : window_insert_write_parl(block.c_str(), work, base_ucs, centre, 0, line, second)) != 0;
            ads_polar(centre, direction, a.unit() + a.pier, centre);
        }
        // Floors differ in the header alone: a header of 80 with a floor height of 108 gives 80,
        // 188 and 296.
        header += work.array_floor_height;
    }
    // The header is raised after the last floor too, and a failed insert ends the loops early.
    // Both ways pass here, so the record gets its own value back.
    header = kept;
    return ok;
}
