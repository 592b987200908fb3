// Line drawings for dialog slides, in a card 40 wide and 30 high: a frame, a picture and names in
// stroke letters, saved as the host saves a view as a slide (MSLIDE).
#pragma once

#include "host/files/sld_slide.h"
#include "tools/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace planx::tools {

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

inline constexpr double kCardW = 40, kCardH = 30;

class Sketch {
public:
    int color = 7;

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
    void ellipse(Pt c, double rx, double ry) { polygon(arc_points(c, rx, ry, 0, 2 * std::numbers::pi, 32)); }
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
        int keep = color;
        color = 8;
        rect(0, 0, kCardW, kCardH);
        color = keep;
    }
    enum class Slot { BottomLeft, BottomRight, TopRight };
    void name(const std::string& s, Slot slot) {
        const double h = 2.2, w = stroke_width(s, h);
        int keep = color;
        color = 3;
        switch (slot) {
        case Slot::BottomLeft: text(s, 1.2, 1.0, h); break;
        case Slot::BottomRight: text(s, kCardW - 1.2 - w, 1.0, h); break;
        case Slot::TopRight: text(s, kCardW - 1.2 - w, kCardH - 1.0 - h, h); break;
        }
        color = keep;
    }

    static Poly arc_points(Pt c, double rx, double ry, double a0, double a1, int steps) {
        Poly out;
        for (int i = 0; i <= steps; ++i) {
            double t = a0 + (a1 - a0) * i / steps;
            out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
        }
        return out;
    }

    // The slide: the card mapped onto the host's screen, as MSLIDE would save it.
    host::sld::Slide slide() const { return host::sld::sld_from_vectors(v_, -0.5, -0.5, kCardW + 0.5, kCardH + 0.5); }

private:
    std::vector<host::sld::ViewVector> v_;
};

// The part of the segment a-b inside a convex polygon (either winding); false when none is.
inline bool clip_to(const Poly& poly, Pt& a, Pt& b) {
    double t0 = 0, t1 = 1;
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    const double side = area > 0 ? 1 : -1;
    const Pt d{b.x - a.x, b.y - a.y};
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        // Inside: left of each edge of a counter-clockwise polygon.
        double ex = q.x - p.x, ey = q.y - p.y;
        double num = side * (ex * (a.y - p.y) - ey * (a.x - p.x));
        double den = side * (ex * d.y - ey * d.x);
        if (std::abs(den) < 1e-12) {
            if (num < 0) return false;
            continue;
        }
        double t = -num / den;
        if (den > 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    Pt a2{a.x + d.x * t0, a.y + d.y * t0}, b2{a.x + d.x * t1, a.y + d.y * t1};
    a = a2;
    b = b2;
    return true;
}

// The polygon drawn in by d in x and y about its centre of extents.
inline Poly inset(const Poly& p, double d) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Pt& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, kx = (x1 - x0 - 2 * d) / (x1 - x0), ky = (y1 - y0 - 2 * d) / (y1 - y0);
    Poly out;
    for (const Pt& q : p) out.push_back({cx + (q.x - cx) * kx, cy + (q.y - cy) * ky});
    return out;
}

}  // namespace planx::tools
