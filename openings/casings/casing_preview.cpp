/*
 * Turns the six casing sizes into pixel lines for the dialog's image tile. casing_preview takes
 * the sizes from the current work record, casing_preview_compute scales and places the outline
 * without touching the dialog, and the result is then drawn between the start and end image calls.
 * When there is nothing to draw, the tile gets a bare frame and a message.
 */
#include "openings/casings/casing_preview.h"

#include "core/dlg.h"
#include "core/names.h"
#include "openings/casings/casing_cross_section.h"
#include "openings/casings/casing_work.h"
#include "openings/op_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* cannot_draw = "Could not draw image.";

// Cuts toward zero, so 12.9 becomes 12. Lengths are converted one by one and then added, which
// keeps lines that share a corner joined.
int px(double v) { return static_cast<int>(v); }

void frame_only(ads_hdlg dlg, const char* message) {
    short w = 0, h = 0;
    ads_dimensions_tile(dlg, "image2", &w, &h);
    ads_start_image(dlg, "image2");
    ads_fill_image(0, 0, w, h, -2);
    image_box(0, 0, w, h, -16);
    ads_end_image();
    ads_set_tile(dlg, "text1", message);
}

}  // namespace

casing_preview_picture casing_preview_compute(int width, int height, bool wide_margins, double W, double D,
                                             double WO, double DO, double BO, double A, int back_face) {
    casing_preview_picture pic;
    const casing_cross_section o = casing_cross_section_of(W, D, WO, DO, BO, A);
    double xmin = o.pt[0][0], xmax = xmin, ymin = o.pt[0][1], ymax = ymin;
    for (const auto& p : o.pt) {
        xmin = std::min(xmin, p[0]);
        xmax = std::max(xmax, p[0]);
        ymin = std::min(ymin, p[1]);
        ymax = std::max(ymax, p[1]);
    }
    const double xext = xmax - xmin, yext = ymax - ymin;
    const double m = wide_margins ? 60 : 30, base = wide_margins ? 30 : 15;
    // The negated comparisons also catch extents that are not a number. A tile no larger than its
    // margins would give a zero or negative scale.
    if (!(xext > 0) || !(yext > 0) || width <= m || height <= m) {
        pic.message = cannot_draw;
        return pic;
    }
    const double* p0 = o.pt[CASING_P0];
    const double* p3 = o.pt[CASING_P3];
    const double* p4 = o.pt[CASING_P4];
    const double to_x = o.valid ? std::fabs(o.pt[CASING_X][0] - o.pt[CASING_P5][0]) : 0.0;
    const bool x_right = o.valid && o.pt[CASING_X][0] >= o.pt[CASING_P5][0];
    const double p3_over = p3[0] >= p0[0] ? 0.0 : p0[0] - p3[0];
    const double p4_over = p4[1] > p0[1] ? p4[1] : 0.0;
    // The tighter direction sets the scale. A section 3.5 by 0.75 in a 200 by 100 tile with margin
    // 30 has ratio 0.21 against 70/170 = 0.41, so the width rules: s is 170/3.5, about 48.6, and
    // the height is centred.
    const bool fit = yext / xext >= (height - m) / (width - m);
    const double s = fit ? (height - m) / yext : (width - m) / xext;

    int bx = fit ? px((width - px(s * xext)) / 2.0) : px(base);
    int by = fit ? px(base) : px((height - px(s * yext)) / 2.0);
    // The start corner moves right by whatever reaches left of it, be it the face's return or the
    // approach point, so the outline stays inside the margin.
    bx += x_right ? px(s * p3_over) : px(s * std::max(p3_over, to_x));
    by += px(s * p4_over);
    const int x1 = bx + px(W * s), y1 = by + px(DO * s), x3 = x1 - px(WO * s), y4 = y1 + px(BO * s);
    const int y5 = by + px(D * s);
    auto& v = pic.vectors;
    v.push_back({bx, by, x1, by});
    v.push_back({x1, by, x1, y1});
    v.push_back({x1, y1, x3, y1});
    v.push_back({x3, y1, x3, y4});
    if (back_face == 1) v.push_back({bx, by, bx, y5});
    if (o.valid) {
        const int xx = x_right ? bx + px(s * to_x) : bx - px(s * to_x);
        v.push_back({x3, y4, xx, y5});
        v.push_back({xx, y5, bx, y5});
    }
    pic.drawn = true;
    pic.message = o.valid ? "" : "Invalid approach angle.";
    return pic;
}

void casing_preview(ads_hdlg dlg) {
    const casing_work& rec = casing_work_current();
    // Several styles share no single set of sizes, so no section is computed for them.
    if (name_icmp(casing_current_style, "*VARIES*") == 0) {
        frame_only(dlg, "*VARIES*");
        return;
    }
    short w = 0, h = 0;
    ads_dimensions_tile(dlg, "image2", &w, &h);
    // Any mode other than the styles dialog gets the wide margins.
    const casing_preview_picture pic = casing_preview_compute(
        w, h, rec.dialog_mode != CASING_MODE_STYLES, rec.size(CASING_EB_WIDTH), rec.size(CASING_EB_DEPTH),
        rec.size(CASING_EB_WD_OFFSET), rec.size(CASING_EB_DP_OFFSET), rec.size(CASING_EB_BL_OFFSET),
        rec.size(CASING_EB_ANGLE), rec.back_face);
    if (!pic.drawn) {
        frame_only(dlg, pic.message.c_str());
        return;
    }
    ads_start_image(dlg, "image2");
    ads_fill_image(0, 0, w, h, -2);
    image_box(0, 0, w, h, -16);
    for (const casing_preview_vector& v : pic.vectors)
        ads_vector_image(static_cast<short>(v.x1), static_cast<short>(v.y1), static_cast<short>(v.x2),
                         static_cast<short>(v.y2), 7);
    ads_end_image();
    ads_set_tile(dlg, "text1", pic.message.c_str());
}
