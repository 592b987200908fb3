// The roof dialogs' pictures of each roof shape, plain or with its sections numbered, and the
// stair stringers picture.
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

// ---------------------------------------------------------------- roofs and stairs

inline void roof_picture(Sketch& k, const shipped::RoofSlide& r) {
    using S = shipped::RoofShape;
    const double x0 = 8, x1 = 32, y0 = 8, y1 = 24, ym = 16;
    if (r.projected) {
        // The parent roof the new one is projected onto, dashed behind it.
        Sketch::Pen pen(k, 8);
        if (r.shape == S::Ridge) {
            k.dashed({3, 20}, {37, 20});
            k.dashed({3, 27}, {37, 27});
            k.dashed({3, 5}, {37, 5});
        } else {
            k.dashed({3, 24}, {37, 24});
            k.dashed({3, 28}, {37, 28});
            k.dashed({3, 24}, {3, 28});
            k.dashed({37, 24}, {37, 28});
        }
    }
    std::vector<std::pair<Pt, std::string>> labels;
    switch (r.shape) {
    case S::Hip:
        k.rect(x0, y0, x1, y1);
        k.line(14, ym, 26, ym);
        for (Pt c : {Pt{x0, y0}, Pt{x0, y1}}) k.line(c, {14, ym});
        for (Pt c : {Pt{x1, y0}, Pt{x1, y1}}) k.line(c, {26, ym});
        labels = {{{19.5, 10.5}, "1"}, {{28.5, 15}, "2"}, {{19.5, 19.5}, "3"}, {{10, 15}, "4"}};
        break;
    case S::Gable:
        k.rect(x0, y0, x1, y1);
        k.line(x0, ym, x1, ym);
        labels = {{{19.5, 11}, "1"}, {{19.5, 19}, "2"}};
        break;
    case S::Shed: {
        k.rect(x0, y0, x1, y1);
        Sketch::Pen slope(k, 8);
        k.arrow({20, y1 - 2}, {20, y0 + 2});
        labels = {{{22, 15}, "1"}};
        break;
    }
    case S::Polygon: {
        Poly hex;
        for (int i = 0; i < 6; ++i) hex.push_back({20 + 10 * std::cos(i * kPi / 3), ym + 8 * std::sin(i * kPi / 3)});
        k.polygon(hex);
        for (Pt p : hex) k.line({20, ym}, p);
        labels = {{{19.3, 10}, "1"}};
        break;
    }
    case S::GableHip:
        k.rect(x0, y0, x1, y1);
        k.line(13, ym, 27, ym);
        k.line(13, 13.5, 13, 18.5);
        k.line(27, 13.5, 27, 18.5);
        k.line({x0, y0}, {13, 13.5});
        k.line({x0, y1}, {13, 18.5});
        k.line({x1, y0}, {27, 13.5});
        k.line({x1, y1}, {27, 18.5});
        labels = {{{19.5, 10.5}, "1"}, {{19.5, 19.5}, "2"}, {{9.5, 15}, "3"}};
        break;
    case S::Ridge:
        // A ridge between two parent roofs, its two planes sloping down to them.
        k.rect(12, 5, 28, 20);
        k.line(12, 12.5, 28, 12.5);
        labels = {{{19.5, 8}, "1"}, {{19.5, 15.5}, "2"}};
        break;
    }
    if (r.sections) {
        Sketch::Pen pen(k, 2);
        for (const auto& [p, s] : labels) k.text(s, p.x, p.y, 2);
    }
}

// A flight seen from the side with its finish stringer and, dashed, a support stringer.
inline void stair_picture(Sketch& k) {
    const int risers = 7;
    const double run = 3.2, rise = 2.4, x0 = 6, y0 = 6;
    Poly steps{{x0, y0}};
    for (int i = 0; i < risers; ++i) {
        steps.push_back({x0 + i * run, y0 + (i + 1) * rise});
        steps.push_back({x0 + (i + 1) * run, y0 + (i + 1) * rise});
    }
    k.path(steps);
    k.line(x0 - 3, y0, x0 + risers * run + 4, y0);  // the floor
    const double slope = rise / run, depth = 3.2, ext = 1.5;
    // Finish stringer: parallel to the nosings, depth below them, from the floor to ext past the
    // top tread.
    auto nose = [&](double x) { return y0 + rise + (x - x0) * slope; };
    double xa = x0 + (depth - rise) / slope, xb = x0 + risers * run + ext;
    k.color = 5;
    k.line(xa, nose(xa) + 0.6, xb, nose(xb) + 0.6);
    k.line(xa, y0, xb, nose(xb) - depth);
    k.line(xb, nose(xb) + 0.6, xb, nose(xb) - depth);
    k.line(xa, nose(xa) + 0.6, xa, y0);
    k.color = 8;
    k.dashed({xa + 1.5, nose(xa + 1.5) - depth - 1.8}, {xb - 1, nose(xb - 1) - depth - 1.8});
    k.color = 2;
    k.text("D", xb + 1, nose(xb) - depth / 2 - 0.7, 1.4);
    k.text("E", xb - ext / 2 - 0.5, nose(xb) + 1.3, 1.4);
    k.color = 7;
}

}  // namespace planx::tools
