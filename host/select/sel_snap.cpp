// ads_osnap: the snap point of the entities within the aperture around a point. Modes are the
// host's snap names, any case, with or without "_", shortened to three letters or more, several
// separated by commas: END, MID, CEN, NOD, INT, INS, PER, NEA (and NON, which snaps nowhere and
// answers the point itself; QUI is taken and changes nothing). The entities are those passing
// through the aperture; their snap points may lie outside it, except crossings and nodes. Of all
// candidates the one nearest to the point in the display wins; PER measures from lastpoint.
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/geom/geom_snap_points.h"
#include "host/geom/geom_view.h"
#include "host/select/sel_geometry.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/link_hooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace planx::select {

namespace {

using geom::Vec2;

enum : unsigned {
    kEnd = 1, kMid = 2, kCen = 4, kNod = 8, kInt = 32, kIns = 64, kPer = 128, kNea = 512, kNon = 1u << 20,
};

struct ModeName {
    const char* name;
    unsigned bit;
};
constexpr ModeName kModes[] = {
    {"ENDPOINT", kEnd}, {"MIDPOINT", kMid}, {"CENTER", kCen},  {"NODE", kNod},    {"INTERSECTION", kInt},
    {"INSERTION", kIns}, {"PERPENDICULAR", kPer}, {"NEAREST", kNea}, {"NONE", kNon}, {"QUICK", 0},
};

// The bits of a mode string, or none for a name the host does not know.
bool parse_modes(const std::string& text, unsigned& bits) {
    bits = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string w = db::upper(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        while (!w.empty() && (w.front() == ' ' || w.front() == '_')) w.erase(0, 1);
        while (!w.empty() && w.back() == ' ') w.pop_back();
        bool known = false;
        if (w.size() >= 3)
            for (const auto& m : kModes)
                if (std::string(m.name).compare(0, w.size(), w) == 0) {
                    bits |= m.bit;
                    known = true;
                    break;
                }
        if (w == "CEN" || w == "CENTRE") bits |= kCen, known = true;
        if (!known) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

double dist2d(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The display point of a world point through the view read once per snap (as sel_to_display
// reads it for every point).
struct Shown {
    geom::ViewProjection projection;
    Vec2 operator()(const Vec3& wcs) const {
        const Vec3 p = geom::geom_view_point(projection, wcs);
        return {p[0], p[1]};
    }
};

struct Best {
    double rank = std::numeric_limits<double>::infinity();
    Vec3 point{0, 0, 0};
    bool found = false;
    void offer(const Vec3& p, double r) {
        if (r < rank) {
            rank = r;
            point = p;
            found = true;
        }
    }
};

Vec3 lerp(const Vec3& a, const Vec3& b, double t) { return geom::geom_add(a, geom::geom_scale(geom::geom_sub(b, a), t)); }

// The world point on a piece at a display point found on its flattened form.
struct Lifted {
    bool ok = false;
    Vec3 p;
};

Lifted lift(const geom::HitPiece& piece, Vec2 q, const geom::Frame& view, const Shown& shown) {
    Lifted l;
    if (const auto* s = std::get_if<geom::HitSegment>(&piece)) {
        Vec2 a = shown(s->a), b = shown(s->b);
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
        l.ok = true;
        l.p = lerp(s->a, s->b, t);
    } else if (const auto* a = std::get_if<geom::HitArc>(&piece)) {
        geom::FlatArc f;
        if (geom::geom_snap_flat_arc(*a, view, f)) {
            double ang = geom::geom_snap_arc_angle(f, q);
            if (geom::geom_snap_on_arc(*a, ang)) {
                l.ok = true;
                l.p = geom::geom_arc_point(*a, ang);
            }
        }
    }
    return l;
}

// Crossings of two pieces in the display, lifted onto the first.
std::vector<Vec3> crossings(const geom::HitPiece& p1, const geom::HitPiece& p2, const geom::Frame& view,
                            const Shown& shown) {
    std::vector<Vec2> pts;
    const auto* s1 = std::get_if<geom::HitSegment>(&p1);
    const auto* s2 = std::get_if<geom::HitSegment>(&p2);
    const auto* a1 = std::get_if<geom::HitArc>(&p1);
    const auto* a2 = std::get_if<geom::HitArc>(&p2);
    geom::FlatArc f1, f2;
    bool flat1 = a1 && geom::geom_snap_flat_arc(*a1, view, f1);
    bool flat2 = a2 && geom::geom_snap_flat_arc(*a2, view, f2);
    if (s1 && s2) {
        Vec2 a = shown(s1->a), b = shown(s1->b), c = shown(s2->a), d = shown(s2->b);
        double t, u;
        constexpr double kTol = 1e-9;
        if (geom::geom_snap_lines(a, b, c, d, t, u) && t >= -kTol && t <= 1 + kTol && u >= -kTol && u <= 1 + kTol)
            pts.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    } else if ((s1 && flat2) || (flat1 && s2)) {
        const geom::HitSegment* s = s1 ? s1 : s2;
        const geom::FlatArc& f = s1 ? f2 : f1;
        Vec2 a = shown(s->a), b = shown(s->b);
        for (double t : geom::geom_snap_line_circle(a, b, f.centre, f.radius))
            if (t >= -1e-9 && t <= 1 + 1e-9) pts.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    } else if (flat1 && flat2) {
        pts = geom::geom_snap_circles(f1.centre, f1.radius, f2.centre, f2.radius);
    }
    std::vector<Vec3> out;
    for (Vec2 q : pts) {
        Lifted l1 = lift(p1, q, view, shown), l2 = lift(p2, q, view, shown);
        if (l1.ok && l2.ok) out.push_back(l1.p);
    }
    return out;
}

}  // namespace

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" int ads_osnap(const ads_point pt, const char* mode, ads_point result) {
    if (pt == nullptr || mode == nullptr || result == nullptr) {
        host::set_errno(db::err::kNullPointer);
        return RTERROR;
    }
    unsigned bits;
    if (!parse_modes(mode, bits)) {
        host::set_errno(db::err::kBadArgument);
        return RTERROR;
    }
    if (bits & kNon) {
        for (int i = 0; i < 3; ++i) result[i] = pt[i];
        return RTNORM;
    }
    db::Drawing& d = host::drawing();
    Vec3 at_ucs{pt[0], pt[1], pt[2]};
    Vec3 at_wcs = sel_ucs_to_wcs(at_ucs);
    const Shown shown{host::sv_view_projection()};
    Vec2 at = shown(at_wcs);
    double half = sel_aperture_half();
    geom::Frame view = sel_display();
    auto near_enough = [&](const Vec3& p) {
        Vec2 q = shown(p);
        return std::fabs(q.x - at.x) <= half && std::fabs(q.y - at.y) <= half;
    };
    Best best;
    // The entity is found in the aperture; its snap point may lie outside it (the far end of a line).
    auto offer = [&](const Vec3& p) { best.offer(p, dist2d(shown(p), at)); };
    auto offer_inside = [&](const Vec3& p) {
        if (near_enough(p)) offer(p);
    };
    ads_point last = {0, 0, 0};
    host::var_point("LASTPOINT", last);
    Vec3 from = sel_ucs_to_wcs({last[0], last[1], last[2]});

    std::vector<NearShape> found = sel_near(d, at_ucs, half);
    std::vector<const geom::HitPiece*> pieces;
    for (const auto& n : found) {
        // The program snaps to the kinds of its model only, as it did.
        if (d.entity(n.main)->foreign) continue;
        for (std::size_t i : n.near) {
            const geom::HitPiece& piece = n.shape.pieces[i].piece;
            pieces.push_back(&piece);
            double piece_rank = geom::geom_flat_distance(n.flats[i], at);
            if (const auto* s = std::get_if<geom::HitSegment>(&piece)) {
                if (bits & kEnd) offer(s->a), offer(s->b);
                if (bits & kMid) offer(lerp(s->a, s->b, 0.5));
                if (bits & kNea) {
                    Lifted l = lift(piece, at, view, shown);
                    if (l.ok) {
                        Vec2 a = shown(s->a), b = shown(s->b);
                        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
                        double t = len2 > 0 ? ((at.x - a.x) * dx + (at.y - a.y) * dy) / len2 : 0;
                        offer(lerp(s->a, s->b, std::clamp(t, 0.0, 1.0)));
                    }
                }
                if (bits & kPer) best.offer(geom::geom_snap_foot(from, s->a, s->b), piece_rank);
            } else if (const auto* a = std::get_if<geom::HitArc>(&piece)) {
                double sweep = geom::geom_arc_sweep(*a);
                if ((bits & kEnd) && !a->full) offer(geom::geom_arc_point(*a, a->start)), offer(geom::geom_arc_point(*a, a->end));
                if ((bits & kMid) && !a->full) offer(geom::geom_arc_point(*a, a->start + sweep / 2));
                if (bits & kCen) best.offer(a->plane.origin, piece_rank);
                geom::FlatArc f;
                if ((bits & kNea) && geom::geom_snap_flat_arc(*a, view, f)) {
                    double ang = geom::geom_snap_arc_angle(f, at);
                    if (geom::geom_snap_on_arc(*a, ang)) offer(geom::geom_arc_point(*a, ang));
                    else offer(geom::geom_arc_point(*a, a->start)), offer(geom::geom_arc_point(*a, a->end));
                }
                if (bits & kPer) {
                    Vec3 local = geom::geom_from_wcs(a->plane, from, false);
                    double ang = std::atan2(local[1], local[0]);
                    for (double cand : {ang, ang + std::numbers::pi})
                        if (geom::geom_snap_on_arc(*a, cand)) best.offer(geom::geom_arc_point(*a, cand), piece_rank);
                }
            } else if (const auto* p = std::get_if<geom::HitPoint>(&piece)) {
                if (bits & kNea) offer(p->p);
            }
        }
        if (bits & kNod)
            for (const auto& p : n.shape.nodes) offer_inside(p);
        if (bits & kIns)
            for (const auto& p : n.shape.insertion_points)
                best.offer(p, dist2d(shown(p), at));
    }
    if (bits & kInt)
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                for (const Vec3& p : crossings(*pieces[i], *pieces[j], view, shown)) offer_inside(p);
    if (!best.found) return RTERROR;  // nothing to snap to: an answer, not a fault
    Vec3 r = sel_wcs_to_ucs(best.point);
    for (int i = 0; i < 3; ++i) result[i] = r[i];
    return RTNORM;
}
