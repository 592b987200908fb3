#include "host/select/sel_curves.h"

#include "host/select/sel_shape.h"

#include <cmath>
#include <numbers>

namespace planx::select {

namespace {

using geom::Curve;
using geom::CurveKind;
using geom::Vec2;

// Carries points of one frame into the plane, noting the height of each.
class ToPlane {
public:
    ToPlane(const geom::Frame& from, const geom::Frame& plane) : from_(from), plane_(plane) {}

    Vec2 operator()(Vec2 p, double z = 0) { return (*this)(Vec3{p.x, p.y, z}); }
    Vec2 operator()(const Vec3& p) {
        Vec3 q = geom::geom_from_wcs(plane_, geom::geom_to_wcs(from_, p, false), false);
        if (!seen_) {
            level_ = q[2];
            seen_ = true;
        } else if (std::abs(q[2] - level_) > kPlaneTol) {
            flat_ = false;
        }
        return {q[0], q[1]};
    }
    // Whether the frame's z runs along the plane's (1), against it (-1) or across it (0).
    int facing() const {
        double c = geom::geom_dot(from_.z, plane_.z);
        return c > 1 - 1e-9 ? 1 : c < -1 + 1e-9 ? -1 : 0;
    }
    // A piece of the frame's plane at height z, in the plane's coordinates.
    Curve curve(const Curve& c, double z) {
        if (c.kind == CurveKind::Line) return geom::curve_line((*this)(c.a, z), (*this)(c.b, z));
        Vec2 centre = (*this)(c.centre, z);
        Vec2 start = (*this)(geom::curve_start(c), z);
        double sweep = facing() < 0 ? -c.sweep : c.sweep;
        return geom::curve_arc(centre, c.radius, std::atan2(start.y - centre.y, start.x - centre.x), sweep);
    }
    bool flat() const { return flat_; }
    double level() const { return level_; }

private:
    geom::Frame from_, plane_;
    bool seen_ = false, flat_ = true;
    double level_ = 0;
};

std::optional<PlaneCurve> done(ToPlane& to, geom::CurvePath path) {
    if (!to.flat() || path.pieces.empty()) return std::nullopt;
    return PlaneCurve{std::move(path), to.level()};
}

std::optional<PlaneCurve> polyline_curve(const db::Drawing& d, const db::Entity& e, const geom::Frame& plane) {
    int flags = db::group_int(e.groups, 70);
    if (flags & (16 | 64)) return std::nullopt;  // meshes
    bool flat = (flags & 8) == 0;
    geom::Frame world;
    geom::Frame from = flat ? sel_ecs(e.groups) : world;
    ToPlane to(from, plane);
    if (flat && to.facing() == 0) return std::nullopt;
    double z = flat ? db::group_point(e.groups, 10)[2] : 0;
    std::vector<Vec2> pts;
    std::vector<double> bulges;
    for (db::ObjId s : e.subs) {
        const db::Entity* v = d.entity(s);
        if (v == nullptr || v->dead() || v->type != "VERTEX") continue;
        if (db::group_int(v->groups, 70) & 16) continue;  // a spline's frame
        Vec3 p = db::group_point(v->groups, 10);
        if (flat) {
            pts.push_back({p[0], p[1]});
            bulges.push_back(db::group_real(v->groups, 42));
        } else {
            pts.push_back(to(p));
            bulges.push_back(0);
        }
    }
    if (pts.size() < 2) return std::nullopt;
    geom::CurvePath path = geom::curve_path_from_bulges(pts, bulges, (flags & 1) != 0);
    if (flat)
        for (Curve& c : path.pieces) c = to.curve(c, z);
    return done(to, std::move(path));
}

}  // namespace

std::optional<PlaneCurve> sel_entity_curve(const db::Drawing& d, const db::Entity& e, const geom::Frame& plane) {
    const db::GroupList& g = e.groups;
    if (e.type == "LINE") {
        ToPlane to(geom::Frame{}, plane);
        geom::CurvePath path{{geom::curve_line(to(db::group_point(g, 10)), to(db::group_point(g, 11)))}, false};
        return done(to, std::move(path));
    }
    if (e.type == "ARC" || e.type == "CIRCLE") {
        ToPlane to(sel_ecs(g), plane);
        if (to.facing() == 0) return std::nullopt;
        Vec3 c = db::group_point(g, 10);
        double r = db::group_real(g, 40);
        if (!(r > 0)) return std::nullopt;
        Curve piece = e.type == "CIRCLE" ? geom::curve_circle({c[0], c[1]}, r)
                                         : geom::curve_arc_ccw({c[0], c[1]}, r, db::group_real(g, 50), db::group_real(g, 51));
        geom::CurvePath path{{to.curve(piece, c[2])}, e.type == "CIRCLE"};
        return done(to, std::move(path));
    }
    if (e.type == "POLYLINE") return polyline_curve(d, e, plane);
    return std::nullopt;
}

}  // namespace planx::select
