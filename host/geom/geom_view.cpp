/*
 * Turns a viewport's settings into a ViewProjection, then cuts hit pieces against its planes and
 * projects what remains to flat chains. Depth is measured from the target and grows toward the
 * eye, so the front plane is an upper limit and the back plane a lower one. In perspective,
 * clipping has to come before projecting, because the scale is only meaningful for points in front
 * of the eye. Arcs are replaced by chords when they are cut or seen in perspective.
 */
#include "host/geom/geom_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planx::geom {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kChordsPerTurn = 128;

// How near the eye a point may lie and still be drawn, as a part of the eye's distance.
constexpr double kNearEye = 1e-6;

bool shows_all(const ViewProjection& v, const std::vector<Vec3>& pts) {
    return std::all_of(pts.begin(), pts.end(), [&](const Vec3& p) { return geom_view_shows(v, geom_view_depth(v, p)); });
}

// The part [t0, t1] of the segment a-b between the planes; false when none is left.
bool clip_segment(const ViewProjection& v, const Vec3& a, const Vec3& b, double& t0, double& t1) {
    double za = geom_view_depth(v, a), zb = geom_view_depth(v, b);
    t0 = 0;
    t1 = 1;
    // Keeps the part where z <= limit (below) or z >= limit (above).
    auto keep = [&](double limit, bool below) {
        // Both distances are signed so that negative means cut away, whichever side is kept.
        double fa = below ? limit - za : za - limit, fb = below ? limit - zb : zb - limit;
        if (fa < 0 && fb < 0) return false;
        if (fa >= 0 && fb >= 0) return true;
        // The signs differ here, so the divisor cannot be zero. With a front limit of 10 and
        // depths 4 and 16, fa is 6, fb is -6 and t is 0.5, which becomes the new t1 because the
        // start is the end that is kept.
        double t = fa / (fa - fb);
        if (fa < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        return true;
    };
    if (v.clip_front && !keep(v.front, true)) return false;
    if (v.clip_back && !keep(v.back, false)) return false;
    if (v.perspective() && !keep(v.eye * (1 - kNearEye), true)) return false;
    // Each plane may leave a part while together they leave none: depths 0 to 10 with front 2 and
    // back 6 give t1 0.2 and t0 0.6.
    return t0 <= t1;
}

Vec3 lerp(const Vec3& a, const Vec3& b, double t) { return geom_add(a, geom_scale(geom_sub(b, a), t)); }

std::vector<Vec3> arc_chords(const HitArc& a) {
    double sweep = geom_arc_sweep(a);
    // The chord count follows the sweep: a half turn gets 64, and a very short arc still gets 4.
    int n = std::max(4, static_cast<int>(std::ceil(sweep / kTwoPi * kChordsPerTurn)));
    std::vector<Vec3> pts;
    for (int i = 0; i <= n; ++i) pts.push_back(geom_arc_point(a, a.start + sweep * i / n));
    return pts;
}

}  // namespace

ViewProjection geom_parallel_view(const Frame& display) {
    ViewProjection v;
    v.display = display;
    return v;
}

Frame geom_display_frame(const Vec3& direction, const Vec3& target, double twist) {
    Frame e;
    if (!geom_ecs_frame(direction, e)) e = Frame{};
    double c = std::cos(twist), s = std::sin(twist);
    Frame f;
    f.origin = target;
    f.z = e.z;
    f.x = geom_sub(geom_scale(e.x, c), geom_scale(e.y, s));
    f.y = geom_add(geom_scale(e.x, s), geom_scale(e.y, c));
    return f;
}

ViewProjection geom_view_of(const db::ViewportView& view) {
    ViewProjection v = geom_parallel_view(geom_display_frame(view.direction, view.target, view.twist));
    double distance = geom_length(view.direction);
    // A direction of no usable length leaves eye at 0, so the view stays parallel even with the
    // perspective bit set.
    if ((view.view_mode & 1) && distance > 0 && std::isfinite(distance)) v.eye = distance;
    if (view.view_mode & 2) {
        v.clip_front = true;
        // The distance is used here in a parallel view too, where eye itself stays 0.
        v.front = (view.view_mode & 16) ? view.front : distance;
    }
    if (view.view_mode & 4) {
        v.clip_back = true;
        v.back = view.back;
    }
    return v;
}

// At distance 100 a lens of 50 gives a height of 48. Without a positive lens length the distance
// itself is the height.
double geom_lens_height(double distance, double lens) { return lens > 0 ? distance * 24.0 / lens : distance; }

double geom_view_depth(const ViewProjection& v, const Vec3& wcs) {
    return geom_dot(geom_sub(wcs, v.display.origin), v.display.z);
}

bool geom_view_shows(const ViewProjection& v, double depth) {
    if (!std::isfinite(depth)) return false;
    if (v.clip_front && depth > v.front) return false;
    if (v.clip_back && depth < v.back) return false;
    // Stops a little short of the eye, which keeps the divisor in geom_view_point above zero for a
    // shown point.
    if (v.perspective() && depth >= v.eye * (1 - kNearEye)) return false;
    return true;
}

Vec3 geom_view_point(const ViewProjection& v, const Vec3& wcs) {
    Vec3 d = geom_from_wcs(v.display, wcs, false);
    if (!v.perspective()) return d;
    // With the eye at 100, a point at depth 50 is drawn twice as large, one at depth 0 unchanged
    // and one at depth -100 at half size. The depth itself is returned unscaled.
    double s = v.eye / (v.eye - d[2]);
    return {d[0] * s, d[1] * s, d[2]};
}

void geom_view_clip(const ViewProjection& v, const HitPiece& piece, std::vector<HitPiece>& out) {
    if (!v.clips()) {
        out.push_back(piece);
        return;
    }
    if (const auto* s = std::get_if<HitSegment>(&piece)) {
        double t0, t1;
        if (!clip_segment(v, s->a, s->b, t0, t1)) return;
        // Exact comparison works because both ends start as 0 and 1 and move only at a crossing.
        // An uncut segment is passed on as it was, without rounding from lerp.
        if (t0 == 0 && t1 == 1) out.push_back(piece);
        else out.push_back(HitSegment{lerp(s->a, s->b, t0), lerp(s->a, s->b, t1)});
    } else if (const auto* p = std::get_if<HitPoint>(&piece)) {
        if (geom_view_shows(v, geom_view_depth(v, p->p))) out.push_back(piece);
    } else if (const auto* ar = std::get_if<HitArea>(&piece)) {
        // An area is kept whole or not at all: a text box cut in two shows as neither.
        if (shows_all(v, ar->corners)) out.push_back(piece);
    } else if (const auto* a = std::get_if<HitArc>(&piece)) {
        std::vector<Vec3> pts = arc_chords(*a);
        // An arc stays a true arc only if every chord end is shown. Otherwise each chord is cut by
        // itself, and the remains are separate segments.
        if (shows_all(v, pts)) {
            out.push_back(piece);
            return;
        }
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            double t0, t1;
            if (clip_segment(v, pts[i], pts[i + 1], t0, t1))
                out.push_back(HitSegment{lerp(pts[i], pts[i + 1], t0), lerp(pts[i], pts[i + 1], t1)});
        }
    }
}

Flat geom_view_flatten(const HitPiece& piece, const ViewProjection& v) {
    // A parallel view needs no scaling by depth, so the general flattening does the work and only
    // perspective goes on.
    if (!v.perspective()) return geom_flatten(piece, v.display);
    auto flat = [&](const Vec3& p) {
        Vec3 q = geom_view_point(v, p);
        return Vec2{q[0], q[1]};
    };
    Flat f;
    if (const auto* s = std::get_if<HitSegment>(&piece)) {
        f.pts = {flat(s->a), flat(s->b)};
    } else if (const auto* p = std::get_if<HitPoint>(&piece)) {
        f.pts = {flat(p->p)};
    } else if (const auto* ar = std::get_if<HitArea>(&piece)) {
        for (const auto& c : ar->corners) f.pts.push_back(flat(c));
        // Repeats the first corner to close the outline. An area without corners has no front
        // element to repeat.
        if (!f.pts.empty()) f.pts.push_back(f.pts.front());
        f.area = true;
    } else if (const auto* a = std::get_if<HitArc>(&piece)) {
        for (const auto& q : arc_chords(*a)) f.pts.push_back(flat(q));
    }
    return f;
}

}  // namespace planx::geom
