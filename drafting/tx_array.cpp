// C:NRV_PLANX_ARRAYNUM: a series of whole numbers written as TEXT entities in rows and columns or
// round a centre, each number the one before plus the increment.
#include "app/text.h"
#include "core/context.h"
#include "core/prompt.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/tx_place.h"
#include "drawing/owned_rec.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Asks for a layout, a starting number and an increment, then writes one text entity per number.
// cmd_arraynum passes a single numbering to rectangular or polar, which fill it from the prompts
// and then call number_at in drawing order. number_at advances the running value itself, so the
// order of the calls decides which place gets which number. Counts left open are worked out by
// arraynum_count from an ending number. The prompts come before tx_push_vars, so cancelling one of
// them draws nothing.
constexpr double pi = std::numbers::pi;
constexpr double to_degrees = 57.29577951308232;

// The state shared by the prompts and the drawing. value is both the starting number and the next
// one to write, so it must not be read as the start once drawing has begun.
struct numbering {
    std::string just = "_Left";
    bool fixed = false;
    double height = 0.0;
    int value = 1;
    int inc = 1;
};

// The point with the Justify keyword first; 1, or 0 on cancel.
int justified_point(numbering& n, const char* prompt, const char* again, ads_point at) {
    std::string kw;
    if (!prompt_point(1, "Justify", nullptr, prompt, at, &kw, nullptr, nullptr)) return 0;
    // The keyword answer carries no point, so the justification is asked for and then the point
    // again, this time without a keyword. The default "_Left" loses its underscore to give the
    // prompt "Left point: ".
    if (kw != "Justify") return 1;
    if (!tx_ask_justification(n.just)) return 0;
    const std::string p = again ? std::string(again) : n.just.substr(1) + " point: ";
    return prompt_point(1, nullptr, nullptr, p.c_str(), at, nullptr, nullptr, nullptr);
}

// Only a height not reported as fixed goes through ps_text_scale. base may be null, as polar
// passes it.
int height(numbering& n, const ads_point base) {
    owned_rec<ent_text, ent_init_text> rec;
    int fixed = 0;
    if (!prompt_text_height(rec.r, base, &fixed, 1)) return 0;
    n.fixed = fixed != 0;
    n.height = rec.r.height;
    if (!n.fixed) ps_text_scale(&n.height);
    return 1;
}

// rotation is in radians and converted here. The number moves on even when the send fails, which
// does no harm because both callers stop at a failure. Value 5 with increment 5 writes 5, 10, 15.
int number_at(numbering& n, const ads_point p, double rotation) {
    const int ok = tx_send(n.just, p, n.fixed, n.height, tx_degrees(rotation * to_degrees), std::to_string(n.value));
    n.value += n.inc;
    return ok;
}

void rectangular(numbering& n) {
    ads_point start = {0, 0, 0};
    double rotation = 0;
    if (!justified_point(n, "\nJustify/<Start point>: ", nullptr, start) || !height(n, start) ||
        !prompt_angle_default(0, nullptr, start, "\nRotation ", 0.0, -1, -1, &rotation, nullptr, nullptr))
        return;
    int rows = 0, cols = 0, rows_open = 0, cols_open = 0;
    // Repeats until at least one count is given, because an open count is derived by dividing by
    // the other.
    for (;;) {
        if (!prompt_int(6, nullptr, "\nNumber of rows or RETURN: ", &rows, nullptr, &rows_open, nullptr) ||
            !prompt_int(6, nullptr, "\nNumber of columns or RETURN: ", &cols, nullptr, &cols_open, nullptr))
            return;
        if (!rows_open || !cols_open) break;
        ads_printf("%s", "\n** Number of rows OR columns are needed (or both) **");
    }
    double row_dist = 0, col_dist = 0;
    bool vertical = false;
    // A single row has no row distance and a single column no column distance, so only the one
    // that matters is asked for. One column also forces the vertical order, and the
    // Horizontal/Vertical question is left for true grids.
    if (!rows_open && rows == 1) {
        if (!prompt_dist(1, nullptr, start, "\nDistance between columns: ", &col_dist, nullptr, nullptr, nullptr)) return;
    } else {
        if (!prompt_dist(1, nullptr, start, "\nDistance between rows: ", &row_dist, nullptr, nullptr, nullptr)) return;
        if (!cols_open && cols == 1) {
            vertical = true;
        } else {
            std::string org;
            if (!prompt_dist(1, nullptr, start, "\nDistance between columns: ", &col_dist, nullptr, nullptr, nullptr) ||
                !prompt_kword_default(0, "Horizontal Vertical", "\nOrganize numbers Vertical/", "Horizontal", org,
                                      nullptr))
                return;
            vertical = org == "Vertical";
        }
    }
    int end = 0;
    if (!prompt_int_default(0, nullptr, "\nStarting number ", 1, &n.value, nullptr, nullptr)) return;
    if ((rows_open || cols_open) && !prompt_int(1, nullptr, "\nEnding number: ", &end, nullptr, nullptr, nullptr))
        return;
    if (!prompt_int_default(2, nullptr, "\nNumbering increment ", 1, &n.inc, nullptr, nullptr)) return;
    // An open count takes as many rows or columns as the numbers need; the last may be partly
    // filled, and no number goes past the ending one.
    int total = 0;
    if (rows_open || cols_open) {
        total = arraynum_count(n.value, end, n.inc);
        const int given = rows_open ? cols : rows;
        // Rounds up. Numbers 1 to 10 by 1 make a total of 10; with 4 columns that is (10 + 3) / 4
        // = 3 rows, the last holding two numbers. A total of 0 gives 0 rows and draws nothing.
        const int derived = (total + given - 1) / given;
        (rows_open ? rows : cols) = derived;
    } else {
        total = rows * cols;
    }
    tx_push_vars();
    // The inner loop runs along the line being filled: down a column when vertical, along a row
    // otherwise. In a vertical grid of 2 rows and 3 columns, the first column takes the first two
    // numbers. Both loops test drawn, so a partly filled last line ends the whole run.
    const int outer = vertical ? cols : rows, inner = vertical ? rows : cols;
    for (int i = 0, drawn = 0; i < outer && drawn < total; ++i)
        for (int j = 0; j < inner && drawn < total; ++j, ++drawn) {
            const int r = vertical ? j : i, c = vertical ? i : j;
            // Positive row distances go down the drawing and positive column distances to the
            // right. With distances 2 and 5, row 1 and column 2 lie at (10, -2) from the start.
            // The rotation turns each text but not the grid.
            const ads_point p = {start[X] + c * col_dist, start[Y] - r * row_dist, start[Z]};
            if (!number_at(n, p, rotation)) return;
        }
}

void polar(numbering& n) {
    ads_point centre = {0, 0, 0}, first = {0, 0, 0};
    if (!justified_point(n, "\nJustify/<Center point of array>: ", "\nCenter point of array: ", centre)) return;
    ads_point_set(centre, first);
    int none = 0;
    if (!prompt_point(0, nullptr, centre, "\nStart point: ", first, nullptr, &none, nullptr)) return;
    double radius = 0, a = 0;
    // RETURN at the start point asks for radius and angle separately; a picked point supplies
    // both.
    if (none) {
        if (!prompt_dist(7, nullptr, centre, "\nRadius of array: ", &radius, nullptr, nullptr, nullptr) ||
            !prompt_angle(1, nullptr, centre, "\nStarting angle of array: ", &a, nullptr, nullptr, nullptr))
            return;
    } else {
        radius = ads_distance(centre, first);
        a = ads_angle(centre, first);
    }
    if (!height(n, nullptr)) return;
    double rotation = 0, fill = 2 * pi;
    std::string kw, dir;
    none = 0;
    if (!prompt_angle(0, "Aligned", nullptr, "\nText rotation/<Aligned>: ", &rotation, &kw, &none, nullptr)) return;
    const bool aligned = none || kw == "Aligned";
    if (!prompt_angle_default(2, nullptr, nullptr, "\nAngle to fill ", 2 * pi, -1, -1, &fill, nullptr, nullptr) ||
        !prompt_kword_default(0, "COunter CLockwise", "\nDirection COunter/", "CLockwise", dir, nullptr) ||
        !prompt_int_default(0, nullptr, "\nStarting number ", 1, &n.value, nullptr, nullptr) ||
        !prompt_int_default(2, nullptr, "\nNumbering increment ", 1, &n.inc, nullptr, nullptr))
        return;
    // An angle of practically zero is taken as a full circle.
    if (std::fabs(fill) < 1e-8) fill = 2 * pi;
    const bool full = std::fabs(std::fabs(fill) - 2 * pi) < 1e-8;
    int count = 0;
    double step = 0;
    // On a full circle the last item must not land on the first, so 8 items have 8 gaps of 45
    // degrees. On an open arc both ends carry an item, so 4 items over 90 degrees have 3 gaps of
    // 30. A single item on an arc gets step 0 rather than a division by zero.
    auto step_of = [&] { step = full ? fill / count : (count > 1 ? fill / (count - 1) : 0.0); };
    none = 0;
    if (!prompt_int(6, nullptr, "\nNumber of items or RETURN: ", &count, nullptr, &none, nullptr)) return;
    if (!none) {
        step_of();
    } else {
        none = 0;
        if (!prompt_angle(2, nullptr, nullptr, "\nAngle between items or RETURN: ", &step, nullptr, &none, nullptr))
            return;
        if (!none) {
            // The small addition stops a quotient such as 2.9999999999 from losing an item. Steps
            // of 30 degrees over an arc of 90 give 3 gaps and 4 items; 45 degrees round a full
            // circle gives 8.
            const double k = std::floor(std::fabs(fill / step) + 1e-9);
            count = static_cast<int>(full ? k : k + 1);
        } else {
            int end = 0;
            if (!prompt_int(1, nullptr, "\nEnding number: ", &end, nullptr, nullptr, nullptr)) return;
            count = arraynum_count(n.value, end, n.inc);
            step_of();
        }
    }
    // Only the direction answer sets the sign; those of the fill angle and the step are dropped.
    const double turn = dir == "CLockwise" ? -std::fabs(step) : std::fabs(step);
    tx_push_vars();
    for (int i = 0; i < count; ++i, a += turn) {
        ads_point p;
        ads_polar(centre, a, radius, p);
        // An aligned number has its top away from the centre: at 90 degrees it stands upright, at
        // 0 it is turned by -90.
        if (!number_at(n, p, aligned ? a - pi / 2 : rotation)) return;
    }
}

}  // namespace

// Widening to long long keeps end - start from overflowing. From 1 to 10 by 3 gives 9 / 3 + 1 = 4
// numbers; from 10 to 1 by 3 gives -3 + 1 = -2, returned as 0. The result is capped at 1000000.
int arraynum_count(int start, int end, int inc) {
    if (inc == 0) return 0;
    const long long k = (static_cast<long long>(end) - start) / inc + 1;
    return k > 0 ? static_cast<int>(std::min<long long>(k, 1000000)) : 0;
}

int cmd_arraynum() {
    cmd_entry(0);
    dr_group_current(2009, "Array Numbers");
    std::string kind;
    numbering n;
    if (prompt_kword_default(0, "Rectangular Polar", "\nPolar/", "Rectangular", kind, nullptr)) {
        if (kind == "Polar") polar(n);
        else rectangular(n);
    }
    cmd_exit();
    return RSRSLT;
}
