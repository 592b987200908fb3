// Checks of bands of parallel lines as the drawing holds them: lengths, loose ends (a line end
// that lies on no other line) and overlaps (two collinear lines sharing more than a point),
// worked out from the end points alone.
#pragma once

#include "dr_run.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace dr_test {

struct seg {
    pt a, b;
};

inline std::vector<seg> line_segs(const std::vector<entity>& lines) {
    std::vector<seg> out;
    for (const entity& e : lines) out.push_back({e.p10, e.p11});
    return out;
}

// Polylines of the drawing's own, leaving out the program's drawing-info record.
inline std::size_t plain_polylines(const std::vector<entity>& polylines) {
    std::size_t n = 0;
    for (const entity& e : polylines) n += e.xdata.empty() ? 1 : 0;
    return n;
}

inline double total_length(const std::vector<seg>& s) {
    double sum = 0;
    for (const seg& x : s) sum += dist(x.a, x.b);
    return sum;
}

// Distance of p from the segment.
inline double off_segment(const pt& p, const seg& s) {
    const double dx = s.b[0] - s.a[0], dy = s.b[1] - s.a[1];
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p[0] - s.a[0]) * dx + (p[1] - s.a[1]) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p[0] - (s.a[0] + t * dx), p[1] - (s.a[1] + t * dy));
}

inline int loose_ends(const std::vector<seg>& s, double tol = 1e-6) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        for (const pt& end : {s[i].a, s[i].b}) {
            bool on = false;
            for (std::size_t j = 0; j < s.size() && !on; ++j) on = j != i && off_segment(end, s[j]) < tol;
            if (!on) ++n;
        }
    return n;
}

// Pairs of collinear lines whose common part is longer than tol.
inline int overlaps(const std::vector<seg>& s, double tol = 1e-6) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (off_segment(s[j].a, {s[i].a, s[i].b}) > tol && off_segment(s[j].b, {s[i].a, s[i].b}) > tol) continue;
            const double dx = s[i].b[0] - s[i].a[0], dy = s[i].b[1] - s[i].a[1];
            const double len = std::hypot(dx, dy);
            if (len == 0) continue;
            auto along = [&](const pt& p) { return ((p[0] - s[i].a[0]) * dx + (p[1] - s[i].a[1]) * dy) / len; };
            auto across = [&](const pt& p) { return std::fabs((p[1] - s[i].a[1]) * dx - (p[0] - s[i].a[0]) * dy) / len; };
            if (across(s[j].a) > tol || across(s[j].b) > tol) continue;
            double lo = std::max(0.0, std::min(along(s[j].a), along(s[j].b)));
            double hi = std::min(len, std::max(along(s[j].a), along(s[j].b)));
            if (hi - lo > tol) ++n;
        }
    return n;
}

// True when some line runs from a to b (either way).
inline bool has_line(const std::vector<seg>& s, const pt& a, const pt& b, double tol = 1e-6) {
    for (const seg& x : s)
        if ((dist(x.a, a) < tol && dist(x.b, b) < tol) || (dist(x.a, b) < tol && dist(x.b, a) < tol)) return true;
    return false;
}

// A point typed in a script, turned by deg degrees about the origin.
inline std::string turned(double x, double y, double deg) {
    const double r = deg * std::numbers::pi / 180;
    return point(x * std::cos(r) - y * std::sin(r), x * std::sin(r) + y * std::cos(r));
}
inline pt turned_pt(double x, double y, double deg) {
    const double r = deg * std::numbers::pi / 180;
    return {x * std::cos(r) - y * std::sin(r), x * std::sin(r) + y * std::cos(r), 0};
}

}  // namespace dr_test
