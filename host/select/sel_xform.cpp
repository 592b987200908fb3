// ads_xformss: a 4x4 matrix applied to every entity of a set. Each kind's groups have a role
// (a point in the world or in the entity system, a direction, a length, an angle in the entity
// system, the extrusion); a mirror also turns arcs, bulges, inserts and texts round so that
// they keep their shape. Attributes of inserts, polyline vertices and a dimension's own block go
// with their entity. Matrices that do not scale alike in every direction are refused (errno 82).
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/select/sel_matrix.h"
#include "host/select/sel_sets.h"
#include "host/select/sel_shape.h"
#include "host/session/host_state.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string_view>

namespace planx::select {

namespace {

using db::Entity;
using geom::Frame;

constexpr int kNonUniform = 82;
constexpr double kTwoPi = 2 * std::numbers::pi;

enum class Role {
    WcsPoint,   // a point in world coordinates
    EcsPoint,   // a point in the entity system
    Vector,     // a world direction with its length
    Unit,       // a world direction of length 1
    Normal,     // the extrusion (group 210)
    Length,     // multiplied by the scale
    Angle,      // an angle in the entity system
    Elevation,  // a 2D polyline's (0, 0, elevation)
};

struct RoleEntry {
    std::string_view kind;
    int code;
    Role role;
};

using R = Role;
constexpr RoleEntry kRoles[] = {
    {"LINE", 10, R::WcsPoint}, {"LINE", 11, R::WcsPoint}, {"LINE", 210, R::Normal}, {"LINE", 39, R::Length},
    {"POINT", 10, R::WcsPoint}, {"POINT", 210, R::Normal}, {"POINT", 39, R::Length},
    {"CIRCLE", 10, R::EcsPoint}, {"CIRCLE", 40, R::Length}, {"CIRCLE", 210, R::Normal}, {"CIRCLE", 39, R::Length},
    {"ARC", 10, R::EcsPoint}, {"ARC", 40, R::Length}, {"ARC", 50, R::Angle}, {"ARC", 51, R::Angle},
    {"ARC", 210, R::Normal}, {"ARC", 39, R::Length},
    {"TEXT", 10, R::EcsPoint}, {"TEXT", 11, R::EcsPoint}, {"TEXT", 40, R::Length}, {"TEXT", 50, R::Angle},
    {"TEXT", 210, R::Normal}, {"TEXT", 39, R::Length},
    {"ATTDEF", 10, R::EcsPoint}, {"ATTDEF", 11, R::EcsPoint}, {"ATTDEF", 40, R::Length}, {"ATTDEF", 50, R::Angle},
    {"ATTDEF", 210, R::Normal}, {"ATTDEF", 39, R::Length},
    {"ATTRIB", 10, R::EcsPoint}, {"ATTRIB", 11, R::EcsPoint}, {"ATTRIB", 40, R::Length}, {"ATTRIB", 50, R::Angle},
    {"ATTRIB", 210, R::Normal}, {"ATTRIB", 39, R::Length},
    {"SHAPE", 10, R::EcsPoint}, {"SHAPE", 40, R::Length}, {"SHAPE", 50, R::Angle}, {"SHAPE", 210, R::Normal},
    {"SHAPE", 39, R::Length},
    {"INSERT", 10, R::EcsPoint}, {"INSERT", 41, R::Length}, {"INSERT", 42, R::Length}, {"INSERT", 43, R::Length},
    {"INSERT", 44, R::Length}, {"INSERT", 45, R::Length}, {"INSERT", 50, R::Angle}, {"INSERT", 210, R::Normal},
    {"SOLID", 10, R::EcsPoint}, {"SOLID", 11, R::EcsPoint}, {"SOLID", 12, R::EcsPoint}, {"SOLID", 13, R::EcsPoint},
    {"SOLID", 210, R::Normal}, {"SOLID", 39, R::Length},
    {"TRACE", 10, R::EcsPoint}, {"TRACE", 11, R::EcsPoint}, {"TRACE", 12, R::EcsPoint}, {"TRACE", 13, R::EcsPoint},
    {"TRACE", 210, R::Normal}, {"TRACE", 39, R::Length},
    {"3DFACE", 10, R::WcsPoint}, {"3DFACE", 11, R::WcsPoint}, {"3DFACE", 12, R::WcsPoint}, {"3DFACE", 13, R::WcsPoint},
    {"DIMENSION", 10, R::WcsPoint}, {"DIMENSION", 11, R::EcsPoint}, {"DIMENSION", 12, R::EcsPoint},
    {"DIMENSION", 13, R::WcsPoint}, {"DIMENSION", 14, R::WcsPoint}, {"DIMENSION", 15, R::WcsPoint},
    {"DIMENSION", 16, R::WcsPoint}, {"DIMENSION", 40, R::Length}, {"DIMENSION", 50, R::Angle},
    {"DIMENSION", 53, R::Angle}, {"DIMENSION", 210, R::Normal},
    {"ELLIPSE", 10, R::WcsPoint}, {"ELLIPSE", 11, R::Vector}, {"ELLIPSE", 210, R::Normal},
    {"MTEXT", 10, R::WcsPoint}, {"MTEXT", 11, R::Vector}, {"MTEXT", 40, R::Length}, {"MTEXT", 41, R::Length},
    {"MTEXT", 210, R::Normal},
    {"RAY", 10, R::WcsPoint}, {"RAY", 11, R::Unit}, {"XLINE", 10, R::WcsPoint}, {"XLINE", 11, R::Unit},
    {"SPLINE", 10, R::WcsPoint}, {"SPLINE", 11, R::WcsPoint}, {"SPLINE", 12, R::Vector}, {"SPLINE", 13, R::Vector},
    {"SPLINE", 210, R::Normal},
    {"LEADER", 10, R::WcsPoint}, {"LEADER", 40, R::Length}, {"LEADER", 41, R::Length}, {"LEADER", 210, R::Normal},
    {"LEADER", 211, R::Vector}, {"LEADER", 212, R::Vector}, {"LEADER", 213, R::Vector},
    {"MLINE", 10, R::WcsPoint}, {"MLINE", 11, R::WcsPoint}, {"MLINE", 12, R::Unit}, {"MLINE", 13, R::Unit},
    {"MLINE", 40, R::Length}, {"MLINE", 210, R::Normal},
    {"TOLERANCE", 10, R::WcsPoint}, {"TOLERANCE", 11, R::Vector}, {"TOLERANCE", 210, R::Normal},
};

// Polylines and their vertices depend on the kind of polyline.
constexpr RoleEntry kPolyline2d[] = {{"POLYLINE", 10, R::Elevation}, {"POLYLINE", 40, R::Length},
                                     {"POLYLINE", 41, R::Length},    {"POLYLINE", 210, R::Normal},
                                     {"POLYLINE", 39, R::Length}};
constexpr RoleEntry kVertex2d[] = {{"VERTEX", 10, R::EcsPoint}, {"VERTEX", 40, R::Length},
                                   {"VERTEX", 41, R::Length}, {"VERTEX", 50, R::Angle}};
constexpr RoleEntry kVertex3d[] = {{"VERTEX", 10, R::WcsPoint}};

double norm_angle(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

struct Xform {
    Mat4 m;
    double scale = 1;
    bool mirror = false;

    Vec3 vec(const Vec3& v) const { return sel_apply_vector(m, v); }

    // The new entity system of an extrusion.
    Frame frame_after(const Frame& before) const {
        Vec3 n;
        Frame f;
        if (!geom::geom_unit(vec(before.z), n) || !geom::geom_ecs_frame(n, f)) return before;
        return f;
    }

    template <class Table>
    void apply(db::GroupList& groups, const Table& roles, const Frame& before, const Frame& after) const {
        for (auto& g : groups) {
            const RoleEntry* r = nullptr;
            for (const auto& e : roles)
                if (e.code == g.code) r = &e;
            if (r == nullptr) continue;
            if (auto* p = std::get_if<db::Point3>(&g.value)) {
                switch (r->role) {
                case R::WcsPoint: *p = sel_apply_point(m, *p); break;
                case R::EcsPoint:
                    *p = geom::geom_from_wcs(after, sel_apply_point(m, geom::geom_to_wcs(before, *p, false)), false);
                    break;
                case R::Vector: *p = vec(*p); break;
                case R::Unit: {
                    Vec3 u;
                    if (geom::geom_unit(vec(*p), u)) *p = u;
                    break;
                }
                case R::Normal: *p = after.z; break;
                case R::Elevation: {
                    Vec3 w = sel_apply_point(m, geom::geom_to_wcs(before, {0, 0, (*p)[2]}, false));
                    *p = {0, 0, geom::geom_from_wcs(after, w, false)[2]};
                    break;
                }
                default: break;
                }
            } else if (auto* v = std::get_if<double>(&g.value)) {
                if (r->role == R::Length) {
                    *v *= scale;
                } else if (r->role == R::Angle) {
                    Vec3 d = vec(geom::geom_add(geom::geom_scale(before.x, std::cos(*v)),
                                                geom::geom_scale(before.y, std::sin(*v))));
                    *v = norm_angle(std::atan2(geom::geom_dot(d, after.y), geom::geom_dot(d, after.x)));
                }
            }
        }
    }
};

// Kind rules that keep a mirrored entity's shape.
void mirror_fixups(const std::string& kind, db::GroupList& g) {
    if (kind == "ARC") {
        db::Group* a = db::find_group(g, 50);
        db::Group* b = db::find_group(g, 51);
        if (a && b) std::swap(a->value, b->value);
    } else if (kind == "TEXT" || kind == "ATTRIB" || kind == "ATTDEF") {
        db::set_group(g, {71, static_cast<std::int16_t>(db::group_int(g, 71) ^ 4)});
    } else if (kind == "INSERT") {
        db::set_group(g, {42, -db::group_real(g, 42, 1)});
    } else if (kind == "VERTEX") {
        if (db::Group* b = db::find_group(g, 42))
            if (auto* v = std::get_if<double>(&b->value)) *v = -*v;
    } else if (kind == "ELLIPSE") {
        double s = db::group_real(g, 41), e = db::group_real(g, 42, kTwoPi);
        db::set_group(g, {41, norm_angle(kTwoPi - e)});
        double ne = kTwoPi - s;
        db::set_group(g, {42, ne <= 0 ? kTwoPi : ne});
    }
}

Mat4 transpose_rigid(const Frame& f) {
    Mat4 r = Mat4::identity();
    for (int i = 0; i < 3; ++i) {
        r.m[0][i] = f.x[i];
        r.m[1][i] = f.y[i];
        r.m[2][i] = f.z[i];
    }
    return r;
}

class Transformer {
public:
    Transformer(db::Drawing& d, const Xform& x) : d_(d), x_(x) {
        // Anonymous blocks drawn by more than one dimension are left as they are.
        for (db::ObjId id : d.entities())
            if (const Entity* e = d.entity(id); e && !e->dead() && e->type == "DIMENSION")
                ++dim_uses_[db::upper(db::group_str(e->groups, 2))];
    }

    void entity(db::ObjId id, int depth = 0) {
        if (depth > 8) return;
        const Entity* seen = d_.entity(id);
        if (seen == nullptr) return;
        const std::string& k = seen->type;
        if (k == "VIEWPORT" || k == "SEQEND" || k == "ENDBLK") return;
        Entity& e = *d_.edit_entity(id);
        Frame before = sel_ecs(e.groups);
        Frame after = x_.frame_after(before);
        if (k == "POLYLINE") {
            bool flat = (db::group_int(e.groups, 70) & (8 | 16 | 64)) == 0;
            if (flat) {
                x_.apply(e.groups, kPolyline2d, before, after);
            }
            for (db::ObjId s : e.subs) {
                const Entity* seen_vertex = d_.entity(s);
                if (seen_vertex == nullptr || seen_vertex->type != "VERTEX") continue;
                int vf = db::group_int(seen_vertex->groups, 70);
                if ((vf & 128) && !(vf & 64)) continue;  // a polyface face record has no location
                Entity* v = d_.edit_entity(s);
                if (flat) {
                    x_.apply(v->groups, kVertex2d, before, after);
                    if (x_.mirror) mirror_fixups("VERTEX", v->groups);
                } else {
                    x_.apply(v->groups, kVertex3d, Frame{}, Frame{});
                }
            }
            return;
        }
        std::vector<RoleEntry> roles;
        for (const auto& r : kRoles)
            if (r.kind == k) roles.push_back(r);
        x_.apply(e.groups, roles, before, after);
        if (x_.mirror) mirror_fixups(k, e.groups);
        if (k == "INSERT")
            for (db::ObjId s : e.subs)
                if (const Entity* a = d_.entity(s); a && a->type == "ATTRIB") entity(s, depth + 1);
        if (k == "DIMENSION") dimension_block(e, before, after, depth);
    }

private:
    void dimension_block(const Entity& e, const Frame& before, const Frame& after, int depth) {
        std::string name = db::upper(db::group_str(e.groups, 2));
        if (name.empty() || name[0] != '*' || dim_uses_[name] != 1) return;
        const db::TableEntry* b = d_.find_entry("BLOCK", name);
        if (b == nullptr || !b->block) return;
        Xform inner = x_;
        inner.m = transpose_rigid(after) * x_.m * Mat4::from_frame(before);
        Transformer t(d_, inner);
        for (db::ObjId m : b->block->members())
            if (const Entity* me = d_.entity(m); me && !me->dead()) t.entity(m, depth + 1);
    }

    db::Drawing& d_;
    Xform x_;
    std::map<std::string, int> dim_uses_;
};

int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

}  // namespace

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" int ads_xformss(const ads_name ssname, ads_matrix genmat) {
    if (genmat == nullptr) return refuse(db::err::kNullPointer);
    const auto* items = sel_set_items(ssname);
    if (items == nullptr) return RTERROR;
    Xform x;
    x.m = Mat4::from_ads(genmat);
    double det;
    if (!sel_uniform(x.m, x.scale, det)) return refuse(kNonUniform);
    x.mirror = det < 0;
    db::Drawing& d = host::drawing();
    db::UndoCall step(d);
    Transformer t(d, x);
    for (db::ObjId id : *items) {
        const Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || e->foreign) continue;
        // Entities on locked layers stay where they are, as the host's editing commands leave them.
        if (db::layer_locked(d, db::entity_layer(*e))) continue;
        t.entity(id);
    }
    return RTNORM;
}
