// The window dialogs' pictures: windows in elevation by shape and type, with or without divided
// lites, windows in plan in the two looks, the divided-lites sizes and the casing's section.
#pragma once

#include "tools/plane_outline.h"
#include "tools/shipped_names.h"
#include "tools/slide_sketch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace planx::tools {

// ---------------------------------------------------------------- windows

struct WindowArea {
    // Centred across the card, (12 + 28) / 2 = 20. The names in the corner slots end at 3.2 from
    // below and start at 26.8 above, so the outline stays clear of them.
    double x0 = 12, x1 = 28, y0 = 6.5, y1 = 25;
};

// Draws the frame as two outlines, then the sash lines of the kind, the lites if asked for, and
// the glass marks last. The divisions are cut to the inner outline, so one set of coordinates
// serves each shape.
inline void window_elevation_picture(Sketch& k, shipped::Outline shape, shipped::WindowKind kind, bool lites) {
    using K = shipped::WindowKind;
    const WindowArea a;
    const Poly outer = opening_outline(shape, a.x0, a.x1, a.y0, a.y1, picture_spring(shape, a.x1 - a.x0));
    const Poly inner = inset_by(outer, 1.0);
    k.polygon(outer);
    k.polygon(inner);
    const double xm = (a.x0 + a.x1) / 2;
    const double bottom = a.y0 + 1;
    // Measured 0.01 inside the inner jambs, clear of their upright edges. The lower side counts,
    // so a line at this height meets both jambs even where the shape rises on one side only.
    double spring = std::min(top_at(inner, a.x0 + 1.01), top_at(inner, a.x1 - 1.01));
    // With bottom at 7.5, a spring under 9.5 is replaced by 15.75 + 3 = 18.75, which leaves room
    // for the sashes.
    if (spring < bottom + 2) spring = (a.y0 + a.y1) / 2 + 3;  // a round window has no jambs
    const double ym = (bottom + spring) / 2;
    const bool shaped = shape != shipped::Outline::Rectangular;
    // Both helpers run the full outer size and leave it to clipped to trim the line, or to drop it
    // where it misses the inner outline.
    auto across = [&](double y) { clipped(k, inner, {a.x0, y}, {a.x1, y}); };
    auto upright = [&](double x) { clipped(k, inner, {x, a.y0}, {x, a.y1}); };
    switch (kind) {  // the sash divisions, then in grey how the sashes move
    case K::SingleHung:
    case K::DoubleHung: {
        across(ym - 0.35);
        across(ym + 0.35);
        if (kind == K::DoubleHung && shaped) across(spring);
        Sketch::Pen hint(k, 8);
        // The lower sash moves up, the upper one down. The max and min keep the tails half a unit
        // inside the sash area when a low spring makes the sashes short.
        k.arrow({xm, std::max(bottom + 0.5, ym - 4.5)}, {xm, ym - 1.5});
        if (kind == K::DoubleHung) k.arrow({xm + 2.5, std::min(spring - 0.5, ym + 4.5)}, {xm + 2.5, ym + 1.5});
        break;
    }
    case K::Awning: {
        across(ym);
        Sketch::Pen hint(k, 8);
        // Each of the two sashes gets dashes from its lower corners to the middle of its top. The
        // upper one ends at the spring under a shaped head, otherwise at the inner top, 25 - 1 =
        // 24.
        for (auto [lo, hi] : {std::pair{bottom, ym}, std::pair{ym, shaped ? spring : a.y1 - 1}}) {
            Pt m{xm, hi};
            clipped(k, inner, {a.x0 + 1, lo}, m, true);
            clipped(k, inner, {a.x1 - 1, lo}, m, true);
        }
        break;
    }
    case K::Casement: {
        upright(xm - 0.35);
        upright(xm + 0.35);
        Sketch::Pen hint(k, 8);
        double mid = (bottom + spring) / 2;
        for (double side : {-1.0, 1.0}) {
            Pt h{side < 0 ? a.x0 + 1 : a.x1 - 1, mid};
            clipped(k, inner, {xm, bottom}, h, true);
            // The head's height is taken at the middle, where the dashes start, because a shaped
            // top can be higher there than at the jambs.
            clipped(k, inner, {xm, top_at(inner, xm)}, h, true);
        }
        break;
    }
    case K::Glider: {
        upright(xm - 0.35);
        upright(xm + 0.35);
        if (shaped) across(spring);
        Sketch::Pen hint(k, 8);
        k.arrow({a.x1 - 2, ym}, {xm + 1.2, ym});
        break;
    }
    case K::Transom: {
        // The bar stands at 65 percent of the height up to the spring, and the dashes above it
        // fall from the sides to the middle, the reverse of the awning's.
        double yt = bottom + 0.65 * (spring - bottom);
        across(yt);
        Sketch::Pen hint(k, 8);
        Pt m{xm, yt + 0.3};
        double ytop = top_at(inner, xm) - 0.3;
        clipped(k, inner, {a.x0, ytop}, m, true);
        clipped(k, inner, {a.x1, ytop}, m, true);
        break;
    }
    case K::Picture: break;
    }
    if (lites) {
        Sketch::Pen pen(k, 5);
        for (int i = 1; i < 3; ++i) upright(a.x0 + (a.x1 - a.x0) * i / 3);
        // Bars at 10.7, 13.9, 17.1, 20.3 and 23.5. The uprights stand at thirds of the outer
        // width, 17.33 and 22.67.
        for (double y = bottom + 3.2; y < a.y1; y += 3.2) across(y);
    }
    glass_marks(k, a.x0 + 2, a.y0 + 2, a.x1 - 2, std::min(spring, a.y1 - 2));
}

inline void window_plan_picture(Sketch& k, shipped::PlanLook look, shipped::WindowPlan plan) {
    using P = shipped::WindowPlan;
    const double x0 = 12, x1 = 28, y0 = 12, y1 = 17, xm = 20, yc = 14.5;
    // The wall's two faces stop at the opening, and the jamb lines below close the wall's ends.
    for (double y : {y0, y1}) {
        k.line(2, y, x0, y);
        k.line(x1, y, 38, y);
    }
    k.line(x0, y0, x0, y1);
    k.line(x1, y0, x1, y1);
    if (look == shipped::PlanLook::Schematic) {
        if (plan == P::Opening) {
            Sketch::Pen pen(k, 8);
            k.dashed({x0, y0}, {x1, y0});
            k.dashed({x0, y1}, {x1, y1});
        } else {
            // The schematic look has these five lines for each plan but the bare opening, and
            // returns before the frame members are drawn.
            for (double y : {y0, yc - 0.4, yc, yc + 0.4, y1}) k.line(x0, y, x1, y);
        }
        return;
    }
    // Frame members at the jambs, as the frame member block draws them.
    const double f = 1.2;
    for (double x : {x0, x1 - f}) {
        k.rect(x, y0 + 0.5, x + f, y1 - 0.5);
        k.line(x, yc + 0.5, x + f, yc + 0.5);
    }
    const double s0 = x0 + f, s1 = x1 - f;
    switch (plan) {
    case P::Opening: break;
    case P::Picture: {
        k.rect(s0, y0 + 0.5, s1, y1 - 0.5);
        Sketch::Pen glass(k, 4);
        k.line(s0, yc, s1, yc);
        break;
    }
    case P::SingleHung: {
        // The sashes lie one behind the other, 0.2 apart about the wall's middle, each with its
        // glass line halfway through its depth of 1.1.
        k.rect(s0, yc - 1.2, s1, yc - 0.1);
        k.rect(s0, yc + 0.1, s1, yc + 1.2);
        Sketch::Pen glass(k, 4);
        k.line(s0, yc - 0.65, s1, yc - 0.65);
        k.line(s0, yc + 0.65, s1, yc + 0.65);
        break;
    }
    case P::Glider: {
        // Each leaf passes the middle by 0.8, so the two overlap from 19.2 to 20.8.
        k.rect(s0, yc - 1.2, xm + 0.8, yc - 0.1);
        k.rect(xm - 0.8, yc + 0.1, s1, yc + 1.2);
        Sketch::Pen glass(k, 4);
        k.line(s0, yc - 0.65, xm + 0.8, yc - 0.65);
        k.line(xm - 0.8, yc + 0.65, s1, yc + 0.65);
        break;
    }
    case P::Casement: {
        // Half the clear width, (26.8 - 13.2) / 2 = 6.8, so the leaves would meet when closed.
        // They are drawn 60 degrees open, the right one mirrored through kPi - a.
        double len = (s1 - s0) / 2, a = -kPi / 3;
        for (double side : {1.0, -1.0}) {
            Pt h{side > 0 ? s0 : s1, y0 + 0.5};
            double ang = side > 0 ? a : kPi - a;
            Pt e{h.x + len * std::cos(ang), h.y + len * std::sin(ang)};
            // Square to the leaf and 0.5 long: it gives the leaf its thickness.
            Pt n{0.5 * std::sin(ang), -0.5 * std::cos(ang)};
            k.polygon({h, e, {e.x + n.x, e.y + n.y}, {h.x + n.x, h.y + n.y}});
            Sketch::Pen swing(k, 8);
            // The arc joins the open and the closed position. Its start and end are swapped for
            // the right leaf, so both run through rising angles.
            k.path(arc_points(h, len, len, side > 0 ? a : kPi, side > 0 ? 0 : kPi - a, 10));
        }
        break;
    }
    }
}

inline void divided_lites_picture(Sketch& k) {
    const double x0 = 11, x1 = 29, y0 = 6, y1 = 26;
    k.rect(x0, y0, x1, y1);
    k.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
    // Colours are set directly in this picture, and it leaves the sketch at 7 whatever the colour
    // was before.
    k.color = 5;
    const int cols = 3, rows = 4;
    const double lw = (x1 - x0 - 2) / cols, lh = (y1 - y0 - 2) / rows;
    for (int i = 1; i < cols; ++i)
        for (double d : {-0.25, 0.25}) k.line(x0 + 1 + i * lw + d, y0 + 1, x0 + 1 + i * lw + d, y1 - 1);
    for (int j = 1; j < rows; ++j)
        for (double d : {-0.25, 0.25}) k.line(x0 + 1, y0 + 1 + j * lh + d, x1 - 1, y0 + 1 + j * lh + d);
    // The sizes the dialog asks for: a lite's width and height, a muntin's width.
    k.color = 2;
    const double top = y1 - 1;
    k.arrow({x0 + 1 + lw / 2, top + 2}, {x0 + 1, top + 2}, 0.6);
    k.arrow({x0 + 1 + lw / 2, top + 2}, {x0 + 1 + lw, top + 2}, 0.6);
    k.text("LW", x0 + 1 + lw / 2 - 1.5, top + 2.4, 1.4);
    k.arrow({x1 + 2, y0 + 1 + lh / 2}, {x1 + 2, y0 + 1}, 0.6);
    k.arrow({x1 + 2, y0 + 1 + lh / 2}, {x1 + 2, y0 + 1 + lh}, 0.6);
    k.text("LH", x1 + 2.6, y0 + 1 + lh / 2 - 0.7, 1.4);
    k.arrow({x0 - 4, y0 + 1 + lh + 2}, {x0 + 1 + lw - 0.3, y0 + 1 + lh + 0.2}, 0.6);
    k.text("MW", x0 - 8.5, y0 + 1 + lh + 2, 1.4);
    k.color = 7;
}

// The casing's cross-section with the six sizes of its style.
inline void casing_section_picture(Sketch& k) {
    // Sizes are scaled by 1.6 from the upper left corner, so W = 10 spans 12 to 28 and D = 7
    // reaches from 23 down to 11.8.
    const double s = 1.6, ox = 12, oy = 23;
    const double W = 10, D = 7, WO = 3, DO = 1.2, BO = 2.5, A = kPi / 6;
    auto at = [&](double x, double y) { return Pt{ox + x * s, oy + y * s}; };
    Pt p0 = at(0, 0), p1 = at(W, 0), p2 = at(W, -DO), p3 = at(W - WO, -DO), p4 = at(W - WO, -DO - BO), p5 = at(0, -D);
    // A is measured from the line square to the wall's face, so the slope moves sideways by 3.3 *
    // tan(30 degrees), about 1.9, over the depth that DO and BO leave.
    double run = (D - DO - BO) * std::tan(A);
    Pt x = at(W - WO - run, -D);
    k.polygon({p0, p1, p2, p3, p4, x, p5});
    k.color = 8;
    k.dashed({p5.x - 4, p5.y}, {p1.x + 6, p5.y});  // the wall's face
    k.dashed(p4, {p4.x, p5.y});                    // the approach line square to the face
    k.color = 2;
    const double h = 1.4;
    k.text("W", (p0.x + p1.x) / 2 - 0.5, p0.y + 1, h);
    k.text("D", p0.x - 3, (p0.y + p5.y) / 2 - 0.7, h);
    k.text("DO", p1.x + 1, (p1.y + p2.y) / 2 - 0.7, h);
    k.text("WO", (p2.x + p3.x) / 2 - 1, p2.y - 2.2, h);
    k.text("BO", p4.x - 3.6, (p3.y + p4.y) / 2 - 0.7, h);
    k.text("A", (p4.x + x.x) / 2 - 2.5, (p4.y + x.y) / 2 - 0.7, h);
    k.color = 7;
}

}  // namespace planx::tools
