// The transform engine and ads_xformss. Each kind's groups have a role (a point in the world or
// in the entity system, a direction, a length, an angle in the entity system, the extrusion); a
// mirror also turns arcs, bulges, inserts and texts round so that they keep their shape.
// ads_xformss refuses matrices that do not scale alike in every direction (errno 82) and a set
// holding a kind kept only as read (errno 36), before it changes anything.
#include "host/select/sel_xform.h"

#include "host/db/db_errno.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/select/sel_kept.h"
#include "host/select/sel_matrix.h"
#include "host/select/sel_sets.h"
#include "host/select/sel_shape.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string_view>

namespace planx::select {

namespace {

using db::Carry;
using db::Entity;
using db::GroupRole;
using db::Role;
using geom::Frame;

constexpr int kNonUniform = 82;
constexpr double kTwoPi = 2 * std::numbers::pi;

// fmod keeps the sign of its argument, so a negative remainder gets one turn added: -π/2 becomes
// 3π/2, while 2π becomes 0.
double norm_angle(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

// The roles that place text without turning it: what MIRROR applies to text it keeps readable.
bool places(Role r) { return r != Role::Angle && r != Role::Vector && r != Role::Unit; }

// A matrix with what was worked out from it. `u.scale` and `u.mirror` must belong to `u.m`:
// lengths are multiplied by the scale alone, and the mirror flag decides on the fixups, without
// either being checked against the matrix again.
struct Xform {
    Uniform u;
    XformOptions options;

    Vec3 vec(const Vec3& v) const { return sel_apply_vector(u.m, v); }

    // The new entity system of an extrusion.
    Frame frame_after(const Frame& before) const {
        // Only the z axis is carried by the matrix; x and y are derived afresh from the new
        // normal. They need not be the old axes turned, which is why points and angles in the
        // entity system have to be measured again. A normal that collapses to nothing keeps the
        // old frame.
        Vec3 n;
        Frame f;
        if (!geom::geom_unit(vec(before.z), n) || !geom::geom_ecs_frame(n, f)) return before;
        return f;
    }

    void apply(db::GroupList& groups, std::span<const GroupRole> roles, const Frame& before, const Frame& after,
               bool readable) const {
        for (auto& g : groups) {
            const GroupRole* r = nullptr;
            for (const auto& e : roles)
                if (e.code == g.code) r = &e;
            // Groups without a role stay untouched. Readable text still moves and scales here, but
            // its angles and directions are passed over.
            if (r == nullptr || (readable && !places(r->role))) continue;
            if (auto* p = std::get_if<db::Point3>(&g.value)) {
                switch (r->role) {
                case Role::WcsPoint: *p = sel_apply_point(u.m, *p); break;
                // Out to the world by the old frame, through the matrix, and back by the new
                // frame; using one frame for both ways would misplace the point whenever the
                // normal changes.
                case Role::EcsPoint:
                    *p = geom::geom_from_wcs(after, sel_apply_point(u.m, geom::geom_to_wcs(before, *p, false)), false);
                    break;
                case Role::Vector: *p = vec(*p); break;
                case Role::Unit: {
                    Vec3 n;
                    if (geom::geom_unit(vec(*p), n)) *p = n;
                    break;
                }
                // Takes the z axis of the new frame, so the stored normal agrees with the frame
                // the points were measured in.
                case Role::Normal: *p = after.z; break;
                // The point on the z axis stands for the whole plane, as a uniform matrix keeps
                // the plane square to its normal. With world axes, elevation 3 moved by (0,0,2)
                // becomes 5; x and y are written as 0.
                case Role::Elevation: {
                    Vec3 w = sel_apply_point(u.m, geom::geom_to_wcs(before, {0, 0, (*p)[2]}, false));
                    *p = {0, 0, geom::geom_from_wcs(after, w, false)[2]};
                    break;
                }
                case Role::Length:
                case Role::Angle: break;
                }
            } else if (auto* v = std::get_if<double>(&g.value)) {
                if (r->role == Role::Length) {
                    *v *= u.scale;
                } else if (r->role == Role::Angle) {
                    // The angle becomes a direction in the old plane, goes through the matrix and
                    // is measured against the new axes. With world axes, 30° turned by 90° gives
                    // 120°, and mirrored by x to -x gives 150°. atan2 needs no unit vector, so
                    // scaling does no harm.
                    Vec3 d = vec(geom::geom_add(geom::geom_scale(before.x, std::cos(*v)), geom::geom_scale(before.y, std::sin(*v))));
                    *v = norm_angle(std::atan2(geom::geom_dot(d, after.y), geom::geom_dot(d, after.x)));
                }
            }
        }
        // An entity turned out of the world's plane keeps its new plane even when it had no 210.
        bool has_normal = std::any_of(roles.begin(), roles.end(), [](const GroupRole& r) { return r.role == Role::Normal; });
        // The sign test on z catches a half turn about the x axis, where the normal is (0,0,-1)
        // and both other components are near 0.
        if (has_normal && db::find_group(groups, 210) == nullptr &&
            (std::abs(after.z[0]) > 1e-12 || std::abs(after.z[1]) > 1e-12 || after.z[2] < 0))
            groups.emplace_back(210, after.z);
    }
};

// What keeps a mirrored entity's shape.
void mirror_fixups(db::MirrorRule rule, db::GroupList& g) {
    // Runs after Xform::apply, on groups that already hold the mirrored points and angles.
    switch (rule) {
    case db::MirrorRule::None: break;
    case db::MirrorRule::SwapAngles: {
        // Arcs run counterclockwise from 50 to 51. Mirrored by x to -x, an arc from 0° to 90° has
        // 180° and 90° after apply; swapped, it runs from 90° to 180° and not the long way round.
        db::Group* a = db::find_group(g, 50);
        db::Group* b = db::find_group(g, 51);
        if (a && b) std::swap(a->value, b->value);
        break;
    }
    case db::MirrorRule::TextFlags:
        // Flips the upside-down bit and keeps the others: 0 becomes 4, 2 becomes 6, and a second
        // mirror restores the first value.
        db::set_group(g, {71, static_cast<std::int16_t>(db::group_int(g, 71) ^ 4)});
        break;
    case db::MirrorRule::NegateYScale: db::set_group(g, {42, -db::group_real(g, 42, 1)}); break;
    case db::MirrorRule::NegateBulge:
        // The sign of a bulge is the side its arc bends to. A vertex without the group is
        // straight, so none is added.
        if (db::Group* b = db::find_group(g, 42))
            if (auto* v = std::get_if<double>(&b->value)) *v = -*v;
        break;
    case db::MirrorRule::EllipseParams: {
        // Both parameters are read before either is written, as each new one comes from the other
        // old one. From 0 to π/2 becomes 3π/2 to 2π, and a full ellipse from 0 to 2π stays one:
        // the end is kept at 2π and never written as 0.
        double s = db::group_real(g, 41), e = db::group_real(g, 42, kTwoPi);
        db::set_group(g, {41, norm_angle(kTwoPi - e)});
        double ne = kTwoPi - s;
        db::set_group(g, {42, ne <= 0 ? kTwoPi : ne});
        break;
    }
    }
}

// The axes go in as rows, which for perpendicular unit axes is the inverse of the frame's
// rotation: it takes world coordinates into the frame.
Mat4 transpose_rigid(const Frame& f) {
    Mat4 r = Mat4::identity();
    for (int i = 0; i < 3; ++i) {
        r.m[0][i] = f.x[i];
        r.m[1][i] = f.y[i];
        r.m[2][i] = f.z[i];
    }
    return r;
}

// A length, angle or direction left out at its default (a text's rotation, an insert's scales, an
// MTEXT's direction) changes too: it is added for the transform, and left out again when it is
// still the default.
const db::Value* default_of(const db::KindRow& kind, int code) {
    for (const auto& kg : kind.groups)
        if (kg.code == code && kg.presence != db::Presence::Required) return &kg.dflt;
    return nullptr;
}

bool defaulted(Role r) { return r == Role::Angle || r == Role::Length || r == Role::Vector; }

// The tolerance absorbs rounding from the matrix, so a rotation that comes back as 1e-16 still
// equals 0. Values that are neither reals nor points compare as different, and are then kept.
bool same_value(const db::Value& a, const db::Value& b) {
    if (const auto* x = std::get_if<double>(&a)) {
        const auto* y = std::get_if<double>(&b);
        return y != nullptr && std::abs(*x - *y) < 1e-12;
    }
    if (const auto* p = std::get_if<db::Point3>(&a)) {
        const auto* q = std::get_if<db::Point3>(&b);
        return q != nullptr && std::abs((*p)[0] - (*q)[0]) < 1e-12 && std::abs((*p)[1] - (*q)[1]) < 1e-12 &&
               std::abs((*p)[2] - (*q)[2]) < 1e-12;
    }
    return false;
}

// Returns the codes it added, so that drop_defaults can take out those alone; a group the entity
// had from the start stays even at its default. A text without a 50 gets 0: turned by 90° it keeps
// π/2, merely moved it loses the group again.
std::vector<int> add_defaults(db::GroupList& g, const db::KindRow& kind) {
    std::vector<int> added;
    for (const auto& r : kind.roles) {
        if (!defaulted(r.role) || db::find_group(g, r.code) != nullptr) continue;
        const db::Value* v = default_of(kind, r.code);
        if (v == nullptr || (!std::holds_alternative<double>(*v) && !std::holds_alternative<db::Point3>(*v))) continue;
        g.emplace_back(r.code, *v);
        added.push_back(r.code);
    }
    return added;
}

void drop_defaults(db::GroupList& g, const db::KindRow& kind, const std::vector<int>& added) {
    // Each code here was added from a default that exists, so default_of cannot return null.
    for (int code : added) {
        auto at = std::find_if(g.begin(), g.end(), [&](const db::Group& x) { return x.code == code; });
        if (at != g.end() && same_value(at->value, *default_of(kind, code))) g.erase(at);
    }
}

// Bits 8, 16 and 64 mark a 3D polyline, a mesh and a polyface, whose vertices are in world
// coordinates; without them the vertices are in the polyline's entity system.
bool flat_polyline(const db::GroupList& g) { return (db::group_int(g, 70) & (8 | 16 | 64)) == 0; }

// Applies one Xform to an entity and to what depends on it. It keeps its own copy of the Xform,
// and its count of dimension blocks lasts as long as the object.
class Transformer {
public:
    Transformer(db::Drawing& d, const Xform& x) : d_(d), x_(x) {}

    void entity(db::ObjId id, int depth = 0) {
        // Attributes and block members each go one level deeper. The limit ends the descent if
        // blocks lead back to themselves; anything deeper stays unchanged.
        if (depth > 8) return;
        const Entity* seen = d_.entity(id);
        if (seen == nullptr) return;
        const db::KindRow& entry = seen->row();
        // Done ahead of the switch because kept kinds and polylines return from it, and their
        // extended data has to move too.
        if (entry.carry != Carry::Nothing && entry.carry != Carry::Refused) xdata_points(id);
        switch (entry.carry) {
        case Carry::Nothing:
        case Carry::Refused: return;
        case Carry::Kept: sel_kept_transform(*d_.edit_entity(id), x_.u); return;
        case Carry::Polyline: polyline(id); return;
        case Carry::Roles: break;
        }
        Entity& e = *d_.edit_entity(id);
        // Must be read before apply, which overwrites the extrusion this frame comes from.
        Frame before = sel_ecs(e.groups());
        Frame after = x_.frame_after(before);
        // The option matters only for a mirroring matrix: a plain rotation still turns the text.
        bool readable = entry.text && x_.options.readable_text && x_.u.mirror;
        std::vector<int> added = add_defaults(e.groups(), entry);
        x_.apply(e.groups(), entry.roles, before, after, readable);
        // Readable text is left out because its angle was not mirrored, so flipping its flags
        // would turn it upside down.
        if (x_.u.mirror && !readable) mirror_fixups(entry.mirror, e.groups());
        // Comes last, so that the values compared with the defaults are the final ones.
        drop_defaults(e.groups(), entry, added);
        for (db::ObjId s : e.subs)
            if (const Entity* a = d_.entity(s); a && !a->dead() && a->row().kind == db::Kind::Attrib) entity(s, depth + 1);
        if (entry.kind == db::Kind::Dimension) dimension_block(e, before, after, depth);
    }

private:
    // Points of extended data go as the host carries them: 1011 is a position, 1012 a
    // displacement (turned and scaled), 1013 a direction (turned, its length kept); 1010 stays.
    void xdata_points(db::ObjId id) {
        // A first pass over the read-only view looks for 1011 to 1013, so an entity without such
        // points is not opened for editing on this account.
        const Entity* seen = d_.entity(id);
        if (!seen->has_xdata()) return;
        thread_local db::Xdata scratch;
        bool any = false;
        for (const auto& section : seen->xdata_view(scratch))
            for (const auto& g : section.groups) any = any || (g.code >= 1011 && g.code <= 1013);
        if (!any) return;
        for (auto& section : d_.edit_entity(id)->xdata())
            for (auto& g : section.groups) {
                auto* p = std::get_if<db::Point3>(&g.value);
                if (p == nullptr) continue;
                if (g.code == 1011) *p = sel_apply_point(x_.u.m, *p);
                if (g.code == 1012) *p = sel_apply_vector(x_.u.m, *p);
                if (g.code == 1013) {
                    // The matrix may scale, so the old length is put back: (0,2,0) scaled by 3
                    // gives (0,6,0), times 2/6 is (0,2,0) again. A vector of no length stays as it
                    // was, which also avoids dividing by zero.
                    Vec3 v = sel_apply_vector(x_.u.m, *p);
                    double was = geom::geom_length(*p), now = geom::geom_length(v);
                    *p = now > 0 ? geom::geom_scale(v, was / now) : *p;
                }
            }
    }

    void polyline(db::ObjId id) {
        Entity& e = *d_.edit_entity(id);
        Frame before = sel_ecs(e.groups());
        Frame after = x_.frame_after(before);
        bool flat = flat_polyline(e.groups());
        // Only a flat polyline has an elevation and a normal to carry; for the other flavours the
        // vertices hold all the positions.
        if (flat) x_.apply(e.groups(), db::polyline_roles(true), before, after, false);
        for (db::ObjId s : e.subs) {
            const Entity* seen = d_.entity(s);
            if (seen == nullptr || seen->row().kind != db::Kind::Vertex) continue;
            int vf = db::group_int(seen->groups(), 70);
            if ((vf & 128) && !(vf & 64)) continue;  // a polyface face record has no location
            Entity* v = d_.edit_entity(s);
            // Vertices of a flat polyline are measured in the header's system, so they take its
            // old and new frames and not ones of their own.
            x_.apply(v->groups(), db::vertex_roles(flat), flat ? before : Frame{}, flat ? after : Frame{}, false);
            if (flat && x_.u.mirror) mirror_fixups(v->row().mirror, v->groups());
        }
    }

    // A dimension's own anonymous block goes with it, unless other dimensions draw it too.
    void dimension_block(const Entity& e, const Frame& before, const Frame& after, int depth) {
        // Upper case to match the keys that uses() counts under.
        std::string name = db::upper(db::group_str(e.groups(), 2));
        if (name.empty() || name[0] != '*' || uses(name) != 1) return;
        const db::TableEntry* b = d_.find_entry("BLOCK", name);
        if (b == nullptr || !b->block) return;
        Xform inner = x_;
        // Read from right to left: block coordinates to the world by the old frame, the transform
        // itself, then back into block coordinates by the new frame. Frames are rotations, so the
        // scale and mirror flag copied from x_ still hold. If both frames are the world's axes,
        // members get the plain matrix.
        inner.u.m = transpose_rigid(after) * x_.u.m * Mat4::from_frame(before);
        Transformer t(d_, inner);
        for (db::ObjId m : b->block->members())
            if (const Entity* me = d_.entity(m); me && !me->dead()) t.entity(m, depth + 1);
    }

    int uses(const std::string& name) {
        // Counted once, on the first question, over the live dimensions of the drawing.
        // sel_xform_entity makes a new Transformer for each entity, so its count is taken afresh.
        if (dim_uses_.empty())
            for (db::ObjId id : d_.entities())
                if (const Entity* e = d_.entity(id); e && !e->dead() && e->row().kind == db::Kind::Dimension)
                    ++dim_uses_[db::upper(db::group_str(e->groups(), 2))];
        return dim_uses_[name];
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

// A kind with nothing to move counts as carried, so it does not make a whole set fail. For kept
// kinds the answer depends on the entity itself, not on its kind alone.
bool sel_xform_carries(const db::Entity& e) {
    switch (e.row().carry) {
    case Carry::Roles:
    case Carry::Polyline:
    case Carry::Nothing: return true;
    case Carry::Kept: return sel_kept_modelled(e);
    case Carry::Refused: return false;
    }
    return false;
}

std::string sel_xform_refused(const db::Drawing& d, const std::vector<db::ObjId>& ids) {
    std::vector<std::pair<std::string, int>> kinds;  // in the order met
    for (db::ObjId id : ids) {
        const Entity* e = d.entity(id);
        if (e == nullptr || sel_xform_carries(*e)) continue;
        auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == e->type; });
        if (it == kinds.end()) kinds.push_back({e->type, 1});
        else ++it->second;
    }
    if (kinds.empty()) return {};
    std::string line;
    int total = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The last kind is joined with "and", those before it with commas: three kinds read "1 A,
        // 2 B and 1 C".
        if (i > 0) line += i + 1 == kinds.size() ? " and " : ", ";
        line += std::to_string(kinds[i].second) + " " + kinds[i].first;
        total += kinds[i].second;
    }
    return line + (total == 1 ? " cannot be changed here: the drawing keeps it only as read."
                              : " cannot be changed here: the drawing keeps them only as read.");
}

void sel_xform_entity(db::Drawing& d, db::ObjId id, const Mat4& m, const XformOptions& options) {
    Xform x;
    x.u.m = m;
    double det = 1;
    // The result is not looked at here, so callers must pass a matrix that sel_uniform accepts. A
    // negative determinant means the matrix mirrors.
    sel_uniform(m, x.u.scale, det);
    x.u.mirror = det < 0;
    x.options = options;
    // Opened before the first edit, so the changes to attributes, vertices and block members fall
    // under it as well.
    db::UndoCall step(d);
    Transformer(d, x).entity(id);
}

Vec3 sel_reference_point(const db::Drawing& d, const db::Entity& e) {
    const db::KindRow& entry = e.row();
    switch (entry.carry) {
    case Carry::Roles: {
        Frame f = sel_ecs(e.groups());
        // The order of the role table decides which point is first, not the order of the entity's
        // groups.
        for (const auto& r : entry.roles)
            if (r.role == Role::WcsPoint || r.role == Role::EcsPoint)
                if (const db::Group* g = db::find_group(e.groups(), r.code))
                    if (const auto* p = std::get_if<db::Point3>(&g->value))
                        return r.role == Role::WcsPoint ? *p : geom::geom_to_wcs(f, *p, false);
        break;
    }
    case Carry::Polyline:
        for (db::ObjId s : e.subs)
            if (const Entity* v = d.entity(s); v && v->row().kind == db::Kind::Vertex) {
                Vec3 p = db::group_point(v->groups(), 10);
                if (!flat_polyline(e.groups())) return p;
                // The height of a flat polyline is in its header's group 10, so the vertex's own z
                // is replaced before going to the world.
                p[2] = db::group_point(e.groups(), 10)[2];
                return geom::geom_to_wcs(sel_ecs(e.groups()), p, false);
            }
        break;
    case Carry::Kept:
        for (const auto& chain : sel_kept_outline(e))
            if (!chain.empty()) return chain.front();
        break;
    case Carry::Nothing:
    case Carry::Refused: break;
    }
    // Also reached when a kind that should have a point holds none, such as a polyline without
    // vertices.
    return {0, 0, 0};
}

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" int ads_xformss(const ads_name ssname, ads_matrix genmat) {
    if (genmat == nullptr) return refuse(db::err::kNullPointer);
    const auto* items = sel_set_items(ssname);
    if (items == nullptr) return RTERROR;
    Mat4 m = Mat4::from_ads(genmat);
    double scale, det;
    // Checked before the set is walked, so an unfit matrix leaves the drawing untouched.
    if (!sel_uniform(m, scale, det)) return refuse(kNonUniform);
    db::Drawing& d = host::drawing();
    // Entities on locked layers stay where they are, as the host's editing commands leave them.
    // A set the host's commands made may hold kinds kept as read: they go as the commands take them.
    std::vector<db::ObjId> ids;
    // The ids are gathered first, so the refusal below looks just at entities that would move: a
    // kind kept as read on a locked layer does not stop the others.
    for (db::ObjId id : *items) {
        const Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead()) continue;
        if (db::layer_locked(d, db::entity_layer(*e))) continue;
        ids.push_back(id);
    }
    // The whole set or nothing: a kind kept only as read refuses the call before anything moves.
    if (!sel_xform_refused(d, ids).empty()) return refuse(db::err::kBadEntityType);
    // Encloses the undo scopes that sel_xform_entity opens for each entity. If no ids are left,
    // the call still succeeds.
    db::UndoCall step(d);
    for (db::ObjId id : ids) sel_xform_entity(d, id, m);
    return RTNORM;
}
