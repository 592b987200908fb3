// Outlines in a plane, for the library blocks' shaped faces and the slides' pictures: points,
// arcs, the outlines of opening shapes and cuts of convex outlines.
#pragma once

#include "tools/shipped_names.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace planx::tools {

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

inline constexpr double kPi = std::numbers::pi;

// Points of an elliptic arc about c from angle a0 to a1 (radians), both ends included.
inline Poly arc_points(Pt c, double rx, double ry, double a0, double a1, int steps) {
    Poly out;
    for (int i = 0; i <= steps; ++i) {
        double t = a0 + (a1 - a0) * i / steps;
        out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
    return out;
}

// The outline without repeated neighbours (arcs repeat the corners they start from).
inline Poly without_repeats(const Poly& p) {
    Poly out;
    for (const Pt& q : p)
        if (out.empty() || std::hypot(q.x - out.back().x, q.y - out.back().y) > 1e-9) out.push_back(q);
    while (out.size() > 1 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) < 1e-9)
        out.pop_back();
    return out;
}

// The centre of the area of an outline.
inline Pt centroid(const Poly& o) {
    double a = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        Pt p = o[i], q = o[(i + 1) % o.size()];
        double c = p.x * q.y - q.x * p.y;
        a += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    return {cx / (3 * a), cy / (3 * a)};
}

// The outline drawn about its centre to k of its size.
inline Poly scaled_about_centre(const Poly& o, double k) {
    Pt c = centroid(o);
    Poly out;
    for (Pt p : o) out.push_back({c.x + k * (p.x - c.x), c.y + k * (p.y - c.y)});
    return out;
}

// The closed outline of an opening of the shape over [x0, x1] from the sill y0 to the head y1,
// counter-clockwise from the lower left corner; s is the rise of a shaped top.
inline Poly opening_outline(shipped::Outline shape, double x0, double x1, double y0, double y1, double s) {
    using shipped::Outline;
    const double w = x1 - x0, xm = (x0 + x1) / 2, ys = y1 - s;
    Poly p{{x0, y0}, {x1, y0}};
    auto add = [&](const Poly& q) { p.insert(p.end(), q.begin(), q.end()); };
    switch (shape) {
    case Outline::Rectangular: add({{x1, y1}, {x0, y1}}); break;
    case Outline::Gothic: {
        double r = ((w / 2) * (w / 2) + s * s) / w, a = std::asin(s / r);
        add(arc_points({x1 - r, ys}, r, r, 0, a, 8));
        add(arc_points({x0 + r, ys}, r, r, kPi - a, kPi, 8));
        break;
    }
    case Outline::HalfRound: add(arc_points({xm, y1 - w / 2}, w / 2, w / 2, 0, kPi, 16)); break;
    case Outline::HalfEllipse: add(arc_points({xm, ys}, w / 2, s, 0, kPi, 16)); break;
    case Outline::Radius: {
        double r = ((w / 2) * (w / 2) + s * s) / (2 * s), a = std::asin((w / 2) / r);
        add(arc_points({xm, y1 - r}, r, r, kPi / 2 - a, kPi / 2 + a, 12));
        break;
    }
    case Outline::Trapezoid: add({{x1, y1}, {x0, ys}}); break;
    case Outline::Pentagon: add({{x1, ys}, {xm, y1}, {x0, ys}}); break;
    case Outline::QuarterRound: add(arc_points({x1, ys}, w, s, kPi / 2, kPi, 12)); break;
    case Outline::Round: {
        double r = std::min(w, y1 - y0) / 2;
        return without_repeats(arc_points({xm, (y0 + y1) / 2}, r, r, -kPi / 2, 1.5 * kPi, 32));
    }
    case Outline::Ellipse:
        return without_repeats(arc_points({xm, (y0 + y1) / 2}, w / 2, (y1 - y0) / 2, -kPi / 2, 1.5 * kPi, 32));
    case Outline::Hexagon: {
        double k = (y1 - y0) / 2 * std::tan(kPi / 6), ym = (y0 + y1) / 2;
        return {{x0 + k, y0}, {x1 - k, y0}, {x1, ym}, {x1 - k, y1}, {x0 + k, y1}, {x0, ym}};
    }
    case Outline::Octagon: {
        double c = 0.29 * std::min(w, y1 - y0);
        return {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c},
                {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}};
    }
    }
    return without_repeats(p);
}

// The highest point of the outline over x.
inline double top_at(const Poly& p, double x) {
    double best = -1e9;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Pt a = p[i], b = p[(i + 1) % p.size()];
        if ((a.x - x) * (b.x - x) > 0 || std::abs(a.x - b.x) < 1e-12) {
            if (std::abs(a.x - x) < 1e-12) best = std::max(best, a.y);
            continue;
        }
        best = std::max(best, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    }
    return best;
}

// The convex outline cut to the side a x + b y <= c (Sutherland-Hodgman).
inline Poly cut(const Poly& p, double a, double b, double c) {
    Poly out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Pt s = p[i], e = p[(i + 1) % p.size()];
        double fs = a * s.x + b * s.y - c, fe = a * e.x + b * e.y - c;
        if (fs <= 0) out.push_back(s);
        if ((fs < 0 && fe > 0) || (fs > 0 && fe < 0)) {
            double t = fs / (fs - fe);
            out.push_back({s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t});
        }
    }
    return out;
}

// The part of the segment a-b inside a convex outline (either winding); false when none is.
inline bool clip_to(const Poly& poly, Pt& a, Pt& b) {
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    const double side = area > 0 ? 1 : -1;
    const Pt d{b.x - a.x, b.y - a.y};
    double t0 = 0, t1 = 1;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        // Inside: left of each edge of a counter-clockwise outline.
        double ex = q.x - p.x, ey = q.y - p.y;
        double num = side * (ex * (a.y - p.y) - ey * (a.x - p.x));
        double den = side * (ex * d.y - ey * d.x);
        if (std::abs(den) < 1e-12) {
            if (num < 0) return false;
            continue;
        }
        double t = -num / den;
        if (den > 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    Pt a2{a.x + d.x * t0, a.y + d.y * t0}, b2{a.x + d.x * t1, a.y + d.y * t1};
    a = a2;
    b = b2;
    return true;
}

// The outline drawn in by d in x and y about the middle of its extents.
inline Poly inset_by(const Poly& p, double d) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Pt& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, kx = (x1 - x0 - 2 * d) / (x1 - x0),
           ky = (y1 - y0 - 2 * d) / (y1 - y0);
    Poly out;
    for (const Pt& q : p) out.push_back({cx + (q.x - cx) * kx, cy + (q.y - cy) * ky});
    return out;
}

}  // namespace planx::tools
