// Support and finish stringer blocks. A stringer's side profile lies in the X-Z plane of the
// stringer frame (+X up the flight, the thickness towards -Y) and is made of bands, one per
// riser: each band is the convex part of the profile below one tread, between its front edge
// (the riser line), its top, the bottom line at the stringer's depth below the pitch line of the
// treads' fronts, and the end cut.
#include "core/settings.h"
#include "stairs/stair_block.h"

#include <algorithm>
#include <cmath>
#include <vector>

using planx::settings;

namespace {

enum { EDGE_NONE = -1, EDGE_FRONT, EDGE_TOP, EDGE_BOTTOM, EDGE_FLOOR, EDGE_END };

// A corner of a profile and the kind of the edge that leaves it.
struct corner {
    double x, z;
    int edge;
};
using profile = std::vector<corner>;

// a x + b z + c >= 0 inside; edges made by the cut carry the label.
struct half_plane {
    double a, b, c;
    int label;
};

double side(const half_plane& h, const corner& p) { return h.a * p.x + h.b * p.z + h.c; }

profile clip(const profile& in, const half_plane& h) {
    profile out;
    const double eps = 1e-12;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const corner& p = in[i];
        const corner& q = in[(i + 1) % in.size()];
        double sp = side(h, p), sq = side(h, q);
        bool pin = sp >= -eps, qin = sq >= -eps;
        if (pin) out.push_back(p);
        if (pin != qin) {
            double t = sp / (sp - sq);
            corner x{p.x + t * (q.x - p.x), p.z + t * (q.z - p.z), pin ? h.label : p.edge};
            out.push_back(x);
        }
    }
    return out;
}

stair_pt at(const corner& c, double y) { return {c.x, y, c.z}; }

// The side faces of a convex profile at depth y: quads fanned from the first corner, the
// diagonals invisible.
int side_faces(stair_builder& b, const profile& p, double y, const nlist* comp) {
    std::size_t k = p.size();
    for (std::size_t i = 1; i + 1 < k; i += 2) {
        bool triangle = i + 2 >= k;
        std::size_t j = triangle ? i + 1 : i + 2;
        int edges = 0;
        if (i > 1) edges |= STAIR_EDGE1;
        if (j != k - 1) edges |= STAIR_EDGE4;
        if (!b.face(at(p[0], y), at(p[i], y), at(p[i + 1], y), at(p[j], y), edges, comp)) return 0;
    }
    return 1;
}

int across(stair_builder& b, const corner& p, const corner& q, double wd, const nlist* comp) {
    return b.face(at(p, 0), at(q, 0), at(q, -wd), at(p, -wd), 0, comp);
}

// The stringer's bottom line: through (x, z) at the pitch.
struct bottom_line {
    double x, z, slope;
};

// One band of a stringer.
struct band {
    double front_x_low, front_x_high;  // the front edge at the band's bottom and top
    double z0, height;
    double top_end;  // where the face under the tread ends; < front: none
    bool floor;      // the band stands on the floor
};

int band_faces(stair_builder& b, const band& bd, const bottom_line& bl, double depth, double wd, double xe,
               const nlist* comp) {
    const double big = 1e9;
    profile p = {{-big, -big, EDGE_NONE}, {big, -big, EDGE_NONE}, {big, big, EDGE_NONE}, {-big, big, EDGE_NONE}};
    double ztop = bd.z0 + bd.height;
    double dx = bd.front_x_high - bd.front_x_low;
    p = clip(p, {bd.height, -dx, -bd.height * bd.front_x_low + dx * bd.z0, EDGE_FRONT});
    p = clip(p, {0, -1, ztop, EDGE_TOP});
    p = clip(p, {-bl.slope, 1, -bl.z + bl.slope * bl.x, EDGE_BOTTOM});
    if (bd.height <= depth) p = clip(p, {0, 1, -bd.z0, EDGE_FLOOR});
    p = clip(p, {-1, 0, xe, EDGE_END});
    if (p.size() < 3) return 1;
    if (!side_faces(b, p, 0.0, comp)) return 0;
    if (wd != 0.0 && !side_faces(b, p, -wd, comp)) return 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const corner& c = p[i];
        const corner& n = p[(i + 1) % p.size()];
        int e = c.edge;
        if (e == EDGE_TOP) {
            double lo = std::min(c.x, n.x), hi = std::min({std::max(c.x, n.x), bd.top_end, xe});
            if (bd.top_end > lo && hi > lo && !across(b, {lo, ztop, e}, {hi, ztop, e}, wd, comp)) return 0;
        } else if (e == EDGE_FRONT || e == EDGE_BOTTOM || e == EDGE_END || (e == EDGE_FLOOR && bd.floor)) {
            if (!across(b, c, n, wd, comp)) return 0;
        }
    }
    return 1;
}

double pitch(const stair_item_context& c) { return std::atan2(c.tread_rise, c.tread_run); }

// One band: its front edge from x_low at z0 to x_high at the top, the face under its tread up to
// top_end, and the bottom line through (line_x, line_z).
int stair_stringer_band(stair_builder& b, const stair_item_context& c, double x_low, double x_high, double z0,
                        double height, double top_end, int floor, double end_x, double line_x, double line_z,
                        double depth, double width, const nlist* comp) {
    bottom_line bl{line_x, line_z, std::tan(pitch(c))};
    band bd{x_low, x_high, z0, height, top_end, floor != 0};
    return band_faces(b, bd, bl, depth, width, end_x, comp);
}

}  // namespace

int stair_support_stringer_block(stair_builder& b, const stair_item_context& c, const nlist* component) {
    if (!b.begin()) return 0;
    int n = c.risers;
    double rise = c.tread_rise, run = c.tread_run, t = c.tread_t, tr = c.riser_t;
    double d = c.support_d, wd = c.support_w;
    double xe = n * run - tr;
    double h = rise - t;
    bool raked = c.riser_angle != 0.0 && t != 0.0;
    double s = raked ? h * std::sin(c.riser_angle) : 0.0;
    double tt = raked ? std::sqrt(tr * tr + std::pow(tr * std::sin(c.riser_angle), 2)) : tr;
    double back = tt - tr;  // the riser's back face at its top, from the band's nominal front
    double line_x = back + d / std::sin(pitch(c)), line_z = h;
    for (int i = 0; i < n; ++i) {
        double x0 = i * run;
        double next_foot = x0 + run + s + back;
        if (raked) {
            double z0 = i * rise;
            if (!stair_stringer_band(b, c, x0 + s + back, x0 + back, z0, h, next_foot, i == 0, xe, line_x, line_z, d,
                                     wd, component))
                return 0;
            if (i + 1 < n && !stair_stringer_band(b, c, next_foot, next_foot, z0 + h, t, -HUGE_VAL, 0, xe, line_x,
                                                  line_z, d, wd, component))
                return 0;
        } else {
            double z0 = i == 0 ? 0.0 : h + (i - 1) * rise;
            double height = i == 0 ? h : rise;
            if (!stair_stringer_band(b, c, x0, x0, z0, height, x0 + run, i == 0, xe, line_x, line_z, d, wd, component))
                return 0;
        }
    }
    return b.end();
}

int stair_finish_stringer_block(stair_builder& b, const stair_item_context& c, const nlist* component) {
    if (!b.begin()) return 0;
    int n = c.risers;
    double rise = c.tread_rise, run = c.tread_run;
    double d = c.finish_d, wd = c.finish_w, e = c.finish_e;
    double xe = n * run;
    if (!settings().draw_3d) {
        if (!b.line({0, 0, 0}, {xe, 0, 0}, component) || !b.line({xe, 0, 0}, {xe, -wd, 0}, component) ||
            !b.line({xe, -wd, 0}, {0, -wd, 0}, component) || !b.line({0, -wd, 0}, {0, 0, 0}, component))
            return 0;
        return b.end();
    }
    double theta = pitch(c);
    double z1 = rise + e;
    double line_x = d / std::sin(theta);
    if (!stair_stringer_band(b, c, 0, 0, 0, z1, -HUGE_VAL, 1, xe, line_x, z1, d, wd, component)) return 0;
    // The board above the first band: sloped top, level top, end and bottom line.
    stair_pt a{0, 0, z1}, top{(n - 1) * run, 0, n * rise + e}, lvl{xe, 0, n * rise + e};
    double zb = z1 + std::tan(theta) * (xe - line_x);
    bool bottom = line_x < xe;
    stair_pt end{xe, 0, bottom ? zb : z1}, foot{line_x, 0, z1};
    auto y = [](stair_pt p, double depth) { return stair_pt{p.x, depth, p.z}; };
    for (double depth : {0.0, -wd}) {
        if (depth != 0.0 && wd == 0.0) break;
        stair_pt last = bottom ? foot : end;
        if (!b.face(y(a, depth), y(top, depth), y(last, depth), y(last, depth), STAIR_EDGE2, component) ||
            !b.face(y(top, depth), y(lvl, depth), y(end, depth), bottom ? y(foot, depth) : y(end, depth), STAIR_EDGE4,
                    component))
            return 0;
    }
    auto across_pts = [&](stair_pt p, stair_pt q) { return b.face(p, q, y(q, -wd), y(p, -wd), 0, component); };
    if (!across_pts(a, top) || !across_pts(top, lvl) || !across_pts(lvl, end)) return 0;
    if (bottom && !across_pts(end, foot)) return 0;
    return b.end();
}
