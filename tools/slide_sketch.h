// Line drawings for dialog slides, in a card 40 wide and 30 high: a frame, a picture and names in
// stroke letters, saved as the host saves a view as a slide (MSLIDE); and what pictures of
// openings share.
#pragma once

#include "host/files/sld_slide.h"
#include "tools/plane_outline.h"
#include "tools/shipped_names.h"
#include "tools/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace planx::tools {

inline constexpr double kCardW = 40, kCardH = 30;

class Sketch {
public:
    int color = 7;

    // Draws in colour c until it goes out of scope.
    class Pen {
    public:
        Pen(Sketch& k, int c) : k_(k), keep_(k.color) { k.color = c; }
        ~Pen() { k_.color = keep_; }
        Pen(const Pen&) = delete;
        Pen& operator=(const Pen&) = delete;

    private:
        Sketch& k_;
        int keep_;
    };

    void line(Pt a, Pt b) { v_.push_back({a.x, a.y, b.x, b.y, color}); }
    void line(double x1, double y1, double x2, double y2) { line({x1, y1}, {x2, y2}); }
    void path(const Poly& p) {
        for (std::size_t i = 0; i + 1 < p.size(); ++i) line(p[i], p[i + 1]);
    }
    void polygon(const Poly& p) {
        path(p);
        if (p.size() > 2) line(p.back(), p.front());
    }
    void rect(double x0, double y0, double x1, double y1) { polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    // A line in dashes of about dash long.
    void dashed(Pt a, Pt b, double dash = 0.8) {
        double len = std::hypot(b.x - a.x, b.y - a.y);
        int n = std::max(1, static_cast<int>(len / dash));
        for (int i = 0; i < n; i += 2) {
            double t0 = static_cast<double>(i) / n, t1 = std::min(1.0, static_cast<double>(i + 1) / n);
            line({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1});
        }
    }
    void arc(Pt c, double r, double a0, double a1, int steps = 16) { path(arc_points(c, r, r, a0, a1, steps)); }
    void ellipse(Pt c, double rx, double ry) { polygon(without_repeats(arc_points(c, rx, ry, 0, 2 * kPi, 32))); }
    // An arrow from a to b with its head at b.
    void arrow(Pt a, Pt b, double head = 0.8) {
        line(a, b);
        double t = std::atan2(b.y - a.y, b.x - a.x);
        for (double s : {2.6, -2.6}) line(b, {b.x + head * std::cos(t + s), b.y + head * std::sin(t + s)});
    }
    void text(const std::string& s, double x, double y, double h) {
        stroke_text(s, x, y, h, [this](double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2); });
    }

    // The card's frame; names of up to eight letters fit in each corner slot.
    void frame() {
        Pen pen(*this, 8);
        rect(0, 0, kCardW, kCardH);
    }
    enum class Slot { BottomLeft, BottomRight, TopRight };
    void name(const std::string& s, Slot slot) {
        const double h = 2.2, w = stroke_width(s, h);
        Pen pen(*this, 3);
        switch (slot) {
        case Slot::BottomLeft: text(s, 1.2, 1.0, h); break;
        case Slot::BottomRight: text(s, kCardW - 1.2 - w, 1.0, h); break;
        case Slot::TopRight: text(s, kCardW - 1.2 - w, kCardH - 1.0 - h, h); break;
        }
    }

    // The slide: the card mapped onto the host's screen, as MSLIDE would save it.
    host::sld::Slide slide() const { return host::sld::sld_from_vectors(v_, -0.5, -0.5, kCardW + 0.5, kCardH + 0.5); }

private:
    std::vector<host::sld::ViewVector> v_;
};

// ---------------------------------------------------------------- pictures of openings

// The rise the pictures give a shaped top of an opening w wide.
inline double picture_spring(shipped::Outline shape, double w) {
    switch (shape) {
    case shipped::Outline::Gothic: return 0.6 * w;  // pointed: more than half the width
    case shipped::Outline::HalfRound: return w / 2;
    case shipped::Outline::Radius: return 3.5;
    case shipped::Outline::QuarterRound: return 9;
    case shipped::Outline::Rectangular: return 0;
    default: return 5;
    }
}

// The part of a-b inside the outline, solid or dashed.
inline void clipped(Sketch& k, const Poly& inside, Pt a, Pt b, bool dashed = false) {
    if (!clip_to(inside, a, b)) return;
    if (dashed)
        k.dashed(a, b);
    else
        k.line(a, b);
}

// Two short strokes that mark glass.
inline void glass_marks(Sketch& k, double x0, double y0, double x1, double y1) {
    double w = x1 - x0, h = y1 - y0, d = std::min(w, h) * 0.25;
    double cx = x0 + w * 0.4, cy = y0 + h * 0.6;
    Sketch::Pen pen(k, 4);
    k.line(cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2);
    k.line(cx, cy - d / 2, cx + d / 2, cy);
}

}  // namespace planx::tools
