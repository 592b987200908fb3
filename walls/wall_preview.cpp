/*
 * Draws the components of the current wall style as a cross-section scaled to the tile.
 * section_extents measures them in wall units, apart for those referenced to the bottom and to the
 * top of the wall. wall_section_preview turns the measures into a scale, the rows of the B and T
 * marks and the column of the baseline, and places each outline relative to these. Image rows
 * count downward, so an elevation is subtracted from its row.
 */
#include "walls/wall_preview.h"

#include "core/dlg.h"
#include "wall_engine/wall_state.h"
#include "walls/wall_dialog_fill.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace {

// The range starts at 0 and only widens, so the reference line itself lies within it even when the
// components are all above or below. reaches_top is set by a component with INT1 of 1, which is
// drawn up to the T row instead of by its REAL.
struct group_extent {
    bool present = false;
    double low = 0.0, high = 0.0;
    bool reaches_top = false;
    bool own_height = false;
    double span() const { return high - low; }
};

bool top_referenced(const nlist* c) { return c->STR2 && std::string(c->STR2) == "1"; }

struct section {
    group_extent bottom, top;
    double height = 0.0, left = 0.0, right = 0.0;
    double width() const { return right - left; }
};

section section_extents(const std::vector<const nlist*>& comps) {
    section s;
    for (const nlist* c : comps) {
        group_extent& g = top_referenced(c) ? s.top : s.bottom;
        g.present = true;
        const double elevation = c->POINT[2];
        g.low = std::min(g.low, elevation);
        g.high = std::max(g.high, elevation);
        if (c->INT1 == 1) {
            g.reaches_top = true;
        } else {
            g.own_height = true;
            g.low = std::min(g.low, elevation + c->REAL);
            g.high = std::max(g.high, elevation + c->REAL);
        }
        // Both edges enter the range because a thickness may be negative: offset 2 with thickness
        // -6 gives left -4 and right 2.
        const double offset = c->POINT[0], thickness = c->POINT[1];
        s.left = std::min({s.left, offset, offset + thickness});
        s.right = std::max({s.right, offset, offset + thickness});
    }
    // The two groups are drawn one above the other, so their spans add up: a bottom group of 0..96
    // and a top group of -12..0 give 108.
    s.height = s.bottom.present && s.top.present ? s.bottom.span() + s.top.span()
               : s.bottom.present               ? s.bottom.span()
                                                : s.top.span();
    return s;
}

void letter_b(int b) {
    const int strokes[][4] = {{1, b, 4, b},         {4, b, 5, b - 1},     {5, b - 1, 5, b - 3}, {5, b - 3, 4, b - 4},
                              {4, b - 4, 1, b - 4}, {4, b - 4, 5, b - 5}, {5, b - 5, 5, b - 7}, {5, b - 7, 4, b - 8},
                              {4, b - 8, 1, b - 8}, {1, b - 8, 1, b}};
    for (const auto& k : strokes) ads_vector_image(k[0], k[1], k[2], k[3], 7);
}

void ticks(int row, int w) {
    ads_vector_image(8, row, 10, row, 7);
    ads_vector_image(w - 3, row, w - 1, row, 7);
}

}  // namespace

std::vector<const nlist*> wall_components_in_list_order(const nlist* components) {
    std::vector<const nlist*> out;
    for (const nlist* c = components; c; c = c->NEXT) out.push_back(c);
    // The sort is stable, so components equal in priority and name keep their list order and with
    // it their colour.
    std::stable_sort(out.begin(), out.end(), [](const nlist* a, const nlist* b) {
        if (a->INT2 != b->INT2) return a->INT2 < b->INT2;
        return strcasecmp(a->STR1 ? a->STR1 : "", b->STR1 ? b->STR1 : "") < 0;
    });
    return out;
}

void wall_section_preview(ads_hdlg dlg, const wall_tool_rec& rec) {
    short tw = 0, th = 0;
    ads_dimensions_tile(dlg, "image1", &tw, &th);
    const int w = tw, h = th;
    if (wall_current_style == wall_varies) {
        image_clear(dlg, "image1", -2);
        return;
    }
    const std::vector<const nlist*> comps = wall_components_in_list_order(rec.components.get());
    if (comps.empty()) {
        ads_alert("There are no components to display.");
        return;
    }
    const section sec = section_extents(comps);
    const bool b_present = sec.bottom.present, t_present = sec.top.present;
    // The larger margin is 11 rows plus the 20 that are left open between the lower and the upper
    // part when T is placed below.
    const bool tall_margin = b_present && (t_present || sec.bottom.reaches_top);
    const double room_v = h - (tall_margin ? 31 : 11), room_h = w - 19;
    const double H = sec.height, W = sec.width();
    // The tighter direction sets the scale. With room for 120 rows and 80 columns, a wall 96 high
    // and 6 wide has 16 against 1.5, so the height decides and s is 120 / 96 = 1.25. Testing W
    // first avoids a division by zero.
    const bool fit_height = W <= 0.0 || H / W >= room_v / room_h;
    double s = fit_height ? (H > 0.0 ? room_v / H : 1.0) : room_h / W;
    double fx = 1.0, fy = 1.0;
    // Only the direction with room to spare is stretched. The 6 wide wall above takes 7.5 columns,
    // so mode 2 gives fx = 80 / 7.5 = 10.67, and mode 1 goes half of the way, to 5.83.
    if (rec.preview_mode == 1 || rec.preview_mode == 2) {
        double& f = fit_height ? fx : fy;
        if (fit_height && W > 0.0) f = room_h / (s * W);
        else if (!fit_height && H > 0.0) f = (h - (tall_margin ? 31 : 11)) / (s * H);
        if (rec.preview_mode == 1) f = (f - 1) / 2 + 1;
    }
    ads_set_tile(dlg, "text4", rec.preview_mode == 0 ? "Wall Section"
                               : fit_height          ? "Widths Adjusted"
                                                     : "Heights Adjusted");
    int B = 0, T = 0;
    if (b_present) {
        const double low = sec.bottom.low * fy;
        // Parts below the bottom reference need room under it, so B moves up by their scaled
        // depth.
        B = low < 0 ? h - 11 - static_cast<int>(-low * s) : h - 11;
        if (t_present) {
            // Puts the lowest point of the top group 20 rows above the highest point of the bottom
            // group.
            T = B + static_cast<int>(s * sec.top.low * fy) - static_cast<int>(s * sec.bottom.high * fy) - 20;
        } else {
            T = B - static_cast<int>(s * sec.bottom.high * fy);
            if (sec.bottom.reaches_top) T -= 20;
        }
        B += 5;
        T += 5;
    } else {
        const double low = sec.top.low * fy;
        T = (low < 0 ? h - 11 - static_cast<int>(-low * s) : h - 11) + 5;
    }
    // The outline is centred, then the baseline column moves right by the part lying left of it;
    // sec.left is never above 0, so subtracting it adds.
    const int X = (w - static_cast<int>(s * W * fx)) / 2 - static_cast<int>(fx * (s * sec.left)) + 4;

    ads_start_image(dlg, "image1");
    ads_fill_image(0, 0, tw, th, -2);
    image_box(0, 0, w, h, -16);
    if (b_present) {
        letter_b(B);
        ticks(B, w);
    }
    if (t_present || sec.bottom.reaches_top) {
        ads_vector_image(1, T, 5, T, 7);
        ads_vector_image(3, T, 3, T + 8, 7);
        ticks(T, w);
    }
    ads_vector_image(X, 0, X, 2, 7);
    ads_vector_image(X, h - 1, X, h - 3, 7);
    int color = 1;
    for (const nlist* c : comps) {
        const double offset = c->POINT[0], thickness = c->POINT[1], elevation = c->POINT[2];
        int x1 = X + static_cast<int>(s * (offset * fx));
        int x2 = X + static_cast<int>((offset * fx + thickness * fx) * s);
        if (x2 < x1) std::swap(x1, x2);
        // With a single group present, its own mark serves as the reference row for the
        // components.
        const int row = b_present && t_present ? (top_referenced(c) ? T : B) : (b_present ? B : T);
        int bottom = row - static_cast<int>(elevation * fy * s);
        int top = c->INT1 == 1 ? T : bottom - static_cast<int>(c->REAL * fy * s);
        // A negative height puts the top under the bottom, so the rows are put in order as the
        // columns were.
        if (top > bottom) std::swap(top, bottom);
        ads_vector_image(x1, bottom, x2, bottom, color);
        ads_vector_image(x2, bottom, x2, top, color);
        ads_vector_image(x2, top, x1, top, color);
        ads_vector_image(x1, top, x1, bottom, color);
        // The colours run from 1 to 255 and start again at 1, leaving out 0.
        color = color == 255 ? 1 : color + 1;
    }
    ads_end_image();
}
