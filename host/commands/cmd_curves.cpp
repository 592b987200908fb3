/*
 * Resolves a picked answer to a main entity and carries curve pieces from one entity's plane to
 * another by way of world coordinates. A point leaves its plane through plane_to_wcs, at that
 * plane's elevation, and enters the other through to_frame; its third coordinate is then the
 * height along the target normal, which lies_in tests and carried_into drops. arc_piece_groups and
 * reshape turn pieces back into group values of the drawing. Nothing is held between calls.
 */
#include "host/commands/cmd_curves.h"

#include "host/db/db_records.h"
#include "host/select/sel_objects.h"
#include "host/session/host_state.h"

#include <cmath>

namespace planx::host::cmd {

namespace {

using geom::Vec2;
using geom::Vec3;

Vec3 to_frame(const select::EntityCurves& to, const Vec3& wcs) { return geom::geom_from_wcs(to.plane, wcs, false); }

Vec2 xy(const Vec3& p) { return {p[0], p[1]}; }

// +1 or -1 when the planes' normals are parallel, 0 otherwise.
int parallel(const select::EntityCurves& a, const select::EntityCurves& b) {
    // For unit normals the dot product is the cosine of the angle between them, so 1e-9 admits a
    // tilt of about 4.5e-5 radian.
    double d = geom::geom_dot(a.plane.z, b.plane.z);
    if (d > 1 - 1e-9) return 1;
    if (d < -1 + 1e-9) return -1;
    return 0;
}

// p must already be in the frame of `to`: with elevation 5, a third coordinate of 5.0000005 passes
// and 5.000002 does not.
bool at_height(const select::EntityCurves& to, const Vec3& p) { return std::abs(p[2] - to.elevation) <= kMeetTol; }

}  // namespace

std::optional<Pick> pick_of(const Reply& r) {
    db::Drawing& d = drawing();
    if (r.kind == Reply::Point) {
        std::vector<db::ObjId> hit = select::sel_pick_main(d, r.pt, false, nullptr);
        if (hit.empty()) return std::nullopt;
        return Pick{hit.front(), r.pt};
    }
    if (r.kind != Reply::Ename) return std::nullopt;
    const auto* e = db::as_entity(db::resolve(d, r.name));
    // A sub-entity stands for its owner, so the tests below apply to the owner; one that still has
    // an owner, or belongs to a block, gives none.
    if (e != nullptr && e->owner != 0) e = d.entity(e->owner);
    if (e == nullptr || e->erased || e->dead() || e->owner != 0 || e->block != 0) return std::nullopt;
    Pick p{e->id, std::nullopt};
    if (r.picked) p.at = r.pt;
    return p;
}

Vec3 plane_to_wcs(const select::EntityCurves& where, Vec2 p) {
    return geom::geom_to_wcs(where.plane, {p.x, p.y, where.elevation}, false);
}

Vec2 plane_point(const select::EntityCurves& where, const db::Point3& ucs) { return xy(to_frame(where, to_wcs(ucs))); }

std::optional<geom::CurvePath> carried_into(const select::EntityCurves& of, const select::EntityCurves& to) {
    geom::CurvePath out;
    out.closed = of.path.closed;
    int way = parallel(of, to);
    for (const geom::Curve& k : of.path.pieces) {
        switch (k.kind) {
        case geom::CurveKind::Line:
            out.pieces.push_back(geom::curve_line(xy(to_frame(to, plane_to_wcs(of, k.a))),
                                                  xy(to_frame(to, plane_to_wcs(of, k.b)))));
            break;
        case geom::CurveKind::Arc: {
            // Seen from a tilted plane a circular arc is no longer circular, so no arc piece could
            // hold it.
            if (way == 0) return std::nullopt;
            Vec2 c = xy(to_frame(to, plane_to_wcs(of, k.centre)));
            Vec2 s = xy(to_frame(to, plane_to_wcs(of, geom::curve_start(k))));
            // The start angle is measured afresh because the two planes' axes may differ. Under an
            // opposite normal a sweep of +90 degrees becomes -90.
            out.pieces.push_back(geom::curve_arc(c, k.radius, std::atan2(s.y - c.y, s.x - c.x), way * k.sweep));
            break;
        }
        case geom::CurveKind::Ellipse: return std::nullopt;
        }
    }
    return out;
}

bool lies_in(const select::EntityCurves& of, const select::EntityCurves& to) {
    for (const geom::Curve& k : of.path.pieces) {
        switch (k.kind) {
        case geom::CurveKind::Line:
            if (!at_height(to, to_frame(to, plane_to_wcs(of, k.a))) || !at_height(to, to_frame(to, plane_to_wcs(of, k.b))))
                return false;
            break;
        case geom::CurveKind::Arc:
            // In a parallel plane the whole arc is as high as its centre, so one point settles it.
            if (parallel(of, to) == 0 || !at_height(to, to_frame(to, plane_to_wcs(of, k.centre)))) return false;
            break;
        case geom::CurveKind::Ellipse: return false;
        }
    }
    return true;
}

db::GroupList carried_props(const db::Entity& src) {
    db::GroupList out;
    for (const db::Group& g : src.groups())
        if (g.code == 8 || g.code == 6 || g.code == 62 || g.code == 48 || g.code == 60 || g.code == 39 || g.code == 67)
            out.push_back(g);
    return out;
}

void carry_extras(const db::Entity& src, db::ObjId made) {
    db::Kept common;
    for (const db::KeptTags& k : src.kept())
        if (k.subclass == "AcDbEntity" && !k.tags.empty()) common.push_back(k);
    if (common.empty() && !src.has_xdata()) return;
    // Everything needed from src is copied before the new entity is opened for editing.
    db::Xdata xdata = src.xdata();
    db::Entity* e = drawing().edit_entity(made);
    for (auto& k : common) e->kept().push_back(std::move(k));
    if (!xdata.empty()) e->xdata() = std::move(xdata);
}

db::GroupList arc_piece_groups(const geom::Curve& arc, const select::EntityCurves& where) {
    double start = 0, end = 0;
    // An ARC runs counter-clockwise from 50 to 51, while a piece may have a negative sweep.
    geom::curve_ccw_range(arc, start, end);
    db::GroupList g{{10, db::Point3{arc.centre.x, arc.centre.y, where.elevation}}, {40, arc.radius}, {50, start}, {51, end}};
    const Vec3& z = where.plane.z;
    // A normal along world Z is the default and is left out; (0, 0, -1) is written because of the
    // last test.
    if (std::abs(z[0]) > 1e-12 || std::abs(z[1]) > 1e-12 || z[2] < 0) g.push_back({210, z});
    return g;
}

void reshape(db::ObjId id, const geom::Curve& piece, const select::EntityCurves& where) {
    db::Entity* e = drawing().edit_entity(id);
    db::GroupList& g = e->groups();
    if (piece.kind == geom::CurveKind::Line) {
        db::set_group(g, {10, plane_to_wcs(where, piece.a)});
        db::set_group(g, {11, plane_to_wcs(where, piece.b)});
        return;
    }
    // The normal is not written, so the piece must be given in the arc's own plane.
    for (const db::Group& x : arc_piece_groups(piece, where))
        if (x.code != 210) db::set_group(g, x);
}

}  // namespace planx::host::cmd
