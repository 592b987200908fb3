/*
 * Turns entities into planar curve pieces, either in their own plane or in one the caller names.
 * For the first, a switch on the kind picks a builder that fills in a frame, a height and a path,
 * or gives nothing when the shape does not fit. For the second, a matrix from the world to the
 * target plane is passed down through inserts, gaining one insert's placement at each level; the
 * pieces found there are mapped by it and appended to the caller's vector. Nothing is kept between
 * calls.
 */
#include "host/select/sel_curves.h"

#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"

#include <cmath>
#include <numbers>

namespace planx::select {

namespace {

using geom::Vec2;
using geom::Vec3;

constexpr double kFlat = 1e-9;

Vec2 xy(const Vec3& p) { return {p[0], p[1]}; }

// Both ends are brought from world coordinates into the entity system; the line fits only if they
// have the same height there.
std::optional<EntityCurves> line(const db::Entity& e) {
    EntityCurves c;
    c.plane = sel_ecs(e.groups());
    Vec3 a = geom::geom_from_wcs(c.plane, db::group_point(e.groups(), 10), false);
    Vec3 b = geom::geom_from_wcs(c.plane, db::group_point(e.groups(), 11), false);
    // The tolerance grows with the height: at 0 the ends may differ by 1e-9, at 999 by 1e-6.
    if (std::abs(a[2] - b[2]) > kFlat * (1 + std::abs(a[2]))) return std::nullopt;
    c.elevation = a[2];
    c.path.pieces.push_back(geom::curve_line(xy(a), xy(b)));
    return c;
}

// The centre is used as stored, as a point of the entity system, whereas line and ellipse first
// bring theirs in from world coordinates. Converting it here as well would misplace arcs whose
// plane is not the world's.
std::optional<EntityCurves> arc(const db::Entity& e, bool full) {
    EntityCurves c;
    c.plane = sel_ecs(e.groups());
    Vec3 centre = db::group_point(e.groups(), 10);
    double r = db::group_real(e.groups(), 40);
    c.elevation = centre[2];
    c.path.pieces.push_back(full ? geom::curve_circle(xy(centre), r)
                                 : geom::curve_arc_ccw(xy(centre), r, db::group_real(e.groups(), 50),
                                                       db::group_real(e.groups(), 51)));
    c.path.closed = full;
    return c;
}

std::optional<EntityCurves> ellipse(const db::Entity& e) {
    EntityCurves c;
    c.plane = sel_ecs(e.groups());
    Vec3 centre = geom::geom_from_wcs(c.plane, db::group_point(e.groups(), 10), false);
    // The last argument marks the major axis as a direction, so the frame's origin plays no part
    // in it as it does for the centre.
    Vec3 major = geom::geom_from_wcs(c.plane, db::group_point(e.groups(), 11), true);
    c.elevation = centre[2];
    // A missing group 42 reads as a full turn. Whether the path is closed is then asked of the
    // finished curve, not worked out from the angles.
    geom::Curve k = geom::curve_ellipse(xy(centre), xy(major), db::group_real(e.groups(), 40, 1),
                                        db::group_real(e.groups(), 41), db::group_real(e.groups(), 42, 2 * std::numbers::pi));
    c.path.closed = geom::curve_closed(k);
    c.path.pieces.push_back(k);
    return c;
}

std::optional<EntityCurves> polyline(const db::Drawing& d, const db::Entity& e) {
    int flags = db::group_int(e.groups(), 70);
    if (flags & (8 | 16 | 64)) return std::nullopt;  // 3D polylines and meshes lie in no one plane
    EntityCurves c;
    c.plane = sel_ecs(e.groups());
    c.elevation = db::group_point(e.groups(), 10)[2];
    std::vector<Vec2> pts;
    // Runs in step with pts: a vertex adds to both or to neither, so that a bulge stays with its
    // own point.
    std::vector<double> bulges;
    for (db::ObjId s : e.subs) {
        const db::Entity* v = d.entity(s);
        if (v == nullptr || v->dead() || v->row().kind != db::Kind::Vertex) continue;
        if (db::group_int(v->groups(), 70) & 16) continue;  // a spline's frame, not drawn
        pts.push_back(xy(db::group_point(v->groups(), 10)));
        bulges.push_back(db::group_real(v->groups(), 42));
    }
    if (pts.size() < 2) return std::nullopt;
    c.path = geom::curve_path_from_bulges(pts, bulges, (flags & 1) != 0);
    return c;
}

constexpr int kMaxDepth = 32;  // a block that inserts itself must not recurse for ever

// World coordinates to those of the frame.
Mat4 from_world(const geom::Frame& f) {
    // The axes become the rows, which inverts the frame only while they are perpendicular unit
    // vectors. With world axes and origin (5,0,0) the shift is (-5,0,0), so world (7,1,0) becomes
    // (2,1,0).
    Mat4 m = Mat4::identity();
    const Vec3* axes[3] = {&f.x, &f.y, &f.z};
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec3& a = *axes[i];
        for (std::size_t j = 0; j < 3; ++j) m.m[i][j] = a[j];
        m.m[i][3] = -(a[0] * f.origin[0] + a[1] * f.origin[1] + a[2] * f.origin[2]);
    }
    return m;
}

// The height may differ by 1e-9 plus 1e-9 of `across`, so long or distant shapes are allowed more
// rounding than small ones.
bool level(double dz, double across) { return std::abs(dz) <= kFlat * (1 + across); }

// The pieces of an entity's own plane, carried by `t` from the world into the target plane.
void carry(const EntityCurves& ec, const Mat4& t, std::vector<geom::Curve>& out) {
    Mat4 m = t * Mat4::from_frame(ec.plane);
    auto column = [&](std::size_t j) { return std::hypot(m.m[0][j], m.m[1][j], m.m[2][j]); };
    // Columns 0 and 1 are where the entity plane's x and y axes end up. If either gains height the
    // plane is tilted against the target, and all of its pieces are dropped.
    if (!level(m.m[2][0], column(0)) || !level(m.m[2][1], column(1))) return;
    // The elevation is folded into the shift, as the flat map has no third coordinate: with
    // elevation 3, a z column whose x is 0.5 and a shift of 10, x moves by 11.5.
    geom::CurveMap map{m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1],
                       {m.m[0][2] * ec.elevation + m.m[0][3], m.m[1][2] * ec.elevation + m.m[1][3]}};
    for (const geom::Curve& c : ec.path.pieces)
        if (auto moved = geom::curve_mapped(c, map)) out.push_back(*moved);
}

void plane_curves(const db::Drawing& d, const db::Entity& e, const Mat4& t, int depth, std::vector<geom::Curve>& out) {
    const db::GroupList& g = e.groups();
    // A line is tested by its two ends in the target plane, not through sel_entity_curves: one
    // that is sloped in its own entity system may still lie level here.
    if (e.row().kind == db::Kind::Line) {
        Vec3 a = sel_apply_point(t, db::group_point(g, 10)), b = sel_apply_point(t, db::group_point(g, 11));
        if (level(a[2] - b[2], std::hypot(a[0] - b[0], a[1] - b[1]) + std::abs(a[2])))
            out.push_back(geom::curve_line(xy(a), xy(b)));
        return;
    }
    if (e.row().kind != db::Kind::Insert) {
        if (auto ec = sel_entity_curves(d, e)) carry(*ec, t, out);
        return;
    }
    // At this depth an insert adds nothing; curves already gathered from the levels above stay in
    // `out`.
    if (depth >= kMaxDepth) return;
    const db::TableEntry* b = d.find_entry("BLOCK", db::group_str(g, 2));
    if (b == nullptr || !b->block) return;
    Vec3 base = db::group_point(b->groups(), 10);
    // Counts of zero or less are raised to 1, so a plain insert is drawn as a single copy.
    int cols = std::max(1, db::group_int(g, 70, 1)), rows = std::max(1, db::group_int(g, 71, 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The insert's placement acts first and the outer one after it, so the factors must
            // keep this order for nested blocks.
            Mat4 inner = t * sel_insert_matrix(g, base, c, r);
            for (db::ObjId id : b->block->members()) {
                const db::Entity* m = d.entity(id);
                if (m == nullptr || m->erased || m->dead() || m->foreign) continue;
                // Members on layer 0 are drawn on the insert's layer, which is shown.
                if (!db::same_name(db::entity_layer(*m), "0") && !sel_layer_shown(d, *m)) continue;
                plane_curves(d, *m, inner, depth + 1, out);
            }
        }
}

}  // namespace

void sel_plane_curves(const db::Drawing& d, const db::Entity& e, const geom::Frame& plane,
                      std::vector<geom::Curve>& out) {
    plane_curves(d, e, from_world(plane), 0, out);
}

// The kinds are listed without a default label, so that a compiler that warns of unhandled
// enumerators points here when a kind is added.
std::optional<EntityCurves> sel_entity_curves(const db::Drawing& d, const db::Entity& e) {
    switch (e.row().kind) {
    case db::Kind::Line: return line(e);
    case db::Kind::Arc: return arc(e, false);
    case db::Kind::Circle: return arc(e, true);
    case db::Kind::Ellipse: return ellipse(e);
    case db::Kind::Polyline: return polyline(d, e);
    // Not curves of a plane, or not yet given to the commands that need them.
    case db::Kind::Point:
    case db::Kind::Text:
    case db::Kind::Shape:
    case db::Kind::Attdef:
    case db::Kind::Attrib:
    case db::Kind::Insert:
    case db::Kind::Vertex:
    case db::Kind::Seqend:
    case db::Kind::Solid:
    case db::Kind::Trace:
    case db::Kind::Face:
    case db::Kind::Dimension:
    case db::Kind::Viewport:
    case db::Kind::Mtext:
    case db::Kind::Ray:
    case db::Kind::Xline:
    case db::Kind::Spline:
    case db::Kind::Leader:
    case db::Kind::Mline:
    case db::Kind::Tolerance:
    case db::Kind::Acis:
    case db::Kind::Hatch:
    case db::Kind::Image:
    case db::Kind::Mesh:
    case db::Kind::Mleader:
    case db::Kind::Underlay:
    case db::Kind::Helix:
    case db::Kind::Other: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace planx::select
