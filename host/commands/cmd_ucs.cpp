// UCS: the user coordinate system and the UCS table.
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <cmath>

namespace planx::host::cmd {

namespace {

using geom::Frame;
using geom::Vec3;

using Ucs = SavedUcs;

// Undo stack of UCS settings kept in the command session, newest at the back: change() pushes onto
// it and the Previous option pops.
std::vector<Ucs>& previous() { return cmd_session().ucs_previous; }

// The four system variables hold the current UCS itself, so this reads them afresh on each call.
Ucs current() {
    return {sv_get_point("ucsorg"), sv_get_point("ucsxdir"), sv_get_point("ucsydir"), sv_get_str("ucsname")};
}

// Leaves the stack alone, which is why Previous calls it directly instead of change().
void apply(const Ucs& u) {
    sv_set_point("ucsorg", u.origin);
    sv_set_point("ucsxdir", u.x);
    sv_set_point("ucsydir", u.y);
    sv_set_str("ucsname", u.name);
}

// Saves the system being left before apply() overwrites it. The stack holds at most 10, so an
// eleventh push drops the oldest. Callers finish their checks first, so a refused option changes
// nothing.
void change(const Ucs& u) {
    auto& p = previous();
    p.push_back(current());
    if (p.size() > 10) p.erase(p.begin());
    apply(u);
}

// The UCS of a frame given by an origin, an X direction and a point direction in the XY plane.
bool from_axes(const Vec3& origin, const Vec3& xdir, const Vec3& ydir, Ucs& out) {
    Vec3 x, z, y;
    // Fails without touching out when xdir has no length or ydir is parallel to it. ydir only
    // picks the side: xdir (2,0,0) with ydir (3,5,0) gives x (1,0,0), z (0,0,1) and y (0,1,0).
    if (!geom::geom_unit(xdir, x)) return false;
    if (!geom::geom_unit(geom::geom_cross(x, ydir), z)) return false;
    y = geom::geom_cross(z, x);
    out = {origin, x, y, {}};
    return true;
}

// The Z axis is not stored, since the cross product of x and y gives it back.
Ucs from_frame(const Frame& f) { return {f.origin, f.x, f.y, {}}; }

// The axis must have unit length and the angle is in radians: (1,0,0) about (0,0,1) by pi/2 gives
// (0,1,0).
Vec3 rotate(const Vec3& v, const Vec3& axis, double a) {
    // Rodrigues' rotation of v about a unit axis.
    Vec3 k = axis;
    double c = std::cos(a), s = std::sin(a);
    Vec3 kxv = geom::geom_cross(k, v);
    double kv = geom::geom_dot(k, v);
    return {v[0] * c + kxv[0] * s + k[0] * kv * (1 - c), v[1] * c + kxv[1] * s + k[1] * kv * (1 - c),
            v[2] * c + kxv[2] * s + k[2] * kv * (1 - c)};
}

// The system an entity lies in: origin at its first point, axes of its entity system (a LINE
// runs along its X axis).
bool entity_ucs(const ads_name name, Ucs& out) {
    const db::Record* r = db::resolve(drawing(), name);
    if (!r || r->erased || r->kind != db::RecordKind::Entity) return false;
    const db::GroupList& g = r->groups();
    const db::Kind kind = static_cast<const db::Entity*>(r)->row().kind;
    // An entity without group 210 lies in a plane facing world Z.
    Vec3 normal = db::group_point(g, 210, {0, 0, 1});
    if (kind == db::Kind::Line) {
        Vec3 a = db::group_point(g, 10), b = db::group_point(g, 11);
        Frame f;
        if (!geom::geom_ecs_frame(normal, f)) return false;
        Vec3 d = geom::geom_sub(b, a);
        // Takes out the part of the line's direction along the normal, so that X stays in the
        // entity plane. With normal (0,0,1), a line running (3,0,4) gives dx (3,0,0). A line
        // parallel to the normal leaves nothing, and from_axes() then refuses it.
        Vec3 dx = geom::geom_sub(d, geom::geom_scale(f.z, geom::geom_dot(d, f.z)));
        return from_axes(a, dx, geom::geom_cross(f.z, dx), out);
    }
    // Group 10 of these kinds is used as a world point without conversion; only the axes come from
    // the normal.
    if (kind == db::Kind::Viewport || kind == db::Kind::Face || kind == db::Kind::Point) {
        Frame f;
        if (!geom::geom_ecs_frame(normal, f)) return false;
        out = from_frame(f);
        out.origin = db::group_point(g, 10);
        return true;
    }
    Frame f;
    if (!geom::geom_ecs_frame(normal, f)) return false;
    Vec3 origin = geom::geom_to_wcs(f, db::group_point(g, 10), false);
    // Group 50 turns the axes only for these kinds. In others it can mean something else, such as
    // the start angle of an arc.
    bool turned = kind == db::Kind::Insert || kind == db::Kind::Text || kind == db::Kind::Attrib || kind == db::Kind::Shape;
    double rot = turned ? db::group_real(g, 50) : 0.0;
    Vec3 x = rotate(f.x, f.z, rot), y = rotate(f.y, f.z, rot);
    out = {origin, x, y, {}};
    return true;
}

// Restore reads these same group codes, so the two must stay in step. The name travels separately.
db::GroupList entry_groups(const Ucs& u) {
    return {{70, std::int16_t{0}}, {10, u.origin}, {11, u.x}, {12, u.y}};
}

// The name is taken by value so that the coroutine keeps its own copy while it waits for an
// answer.
Task save_named(Ctx& c, std::string name) {
    if (!db::valid_symbol_name(name)) c.fail("Invalid UCS name \"" + name + "\".");
    Ucs u = current();
    if (const db::TableEntry* e = find_entry("UCS", name)) {
        // EXPERT at 5 or more replaces without asking. Any answer but Yes leaves both the entry
        // and the current name as they were.
        if (sv_get_int("expert") < 5) {
            Reply r = co_await c.ask("UCS " + db::upper(name) + " already exists.  Replace it? <N>: ", kEmpty, "Yes No");
            if (!r.is("Yes")) co_return;
        }
        drawing().edit(e->id)->groups() = entry_groups(u);
    } else {
        add_entry("UCS", name, entry_groups(u));
    }
    u.name = db::upper(name);
    // Only the name changes here, not the axes, so nothing is pushed for Previous.
    sv_set_str("ucsname", u.name);
}

}  // namespace

Task cmd_ucs(Ctx& c) {
    Reply r = co_await c.ask("Origin/ZAxis/3point/Entity/View/X/Y/Z/Prev/Restore/Save/Del/?/<World>: ", kEmpty,
                             "Origin,O ZAxis,ZA 3point,3 Entity,E View,V X Y Z Previous,P Restore,R Save,S "
                             "Delete,D ? World,W");
    Ucs now = current();
    if (r.kind == Reply::Empty || r.is("World")) {
        change(Ucs{});
    } else if (r.is("Origin")) {
        Reply p = co_await c.ask("Origin point <0,0,0>: ", kPoint | kEmpty);
        Ucs u = now;
        u.name.clear();
        // The default 0,0,0 is meant in the current UCS, where it is the present origin, so an
        // empty answer keeps it.
        if (p.kind == Reply::Point) u.origin = to_wcs(p.pt);
        change(u);
    } else if (r.is("ZAxis")) {
        Reply p = co_await c.ask("Origin point <0,0,0>: ", kPoint | kEmpty);
        Vec3 origin = p.kind == Reply::Point ? to_wcs(p.pt) : now.origin;
        Vec3 zdef = geom::geom_add(origin, ucs_normal());
        Reply q = co_await c.ask("Point on positive portion of Z-axis <default>: ", kPoint | kEmpty);
        Vec3 ztip = q.kind == Reply::Point ? to_wcs(q.pt) : zdef;
        Frame f;
        // Fails when both points coincide. X and Y follow from the Z direction alone, so the
        // current X axis may turn even when the default tip is taken.
        if (!geom::geom_ecs_frame(geom::geom_sub(ztip, origin), f)) c.fail("Z axis has no direction.");
        f.origin = origin;
        change(from_frame(f));
    } else if (r.is("3point")) {
        Reply p0 = co_await c.ask("Origin point <0,0,0>: ", kPoint | kEmpty);
        Vec3 o = p0.kind == Reply::Point ? to_wcs(p0.pt) : now.origin;
        Reply p1 = co_await c.ask("Point on positive portion of the X-axis <default>: ", kPoint | kEmpty);
        // Defaults are offset from the new origin, so they keep the current direction: origin
        // (5,0,0) and X (1,0,0) give (6,0,0), and subtracting the origin below returns (1,0,0).
        Vec3 xp = p1.kind == Reply::Point ? to_wcs(p1.pt) : geom::geom_add(o, now.x);
        Reply p2 = co_await c.ask("Point on positive-Y portion of the UCS XY plane <default>: ", kPoint | kEmpty);
        Vec3 yp = p2.kind == Reply::Point ? to_wcs(p2.pt) : geom::geom_add(o, now.y);
        Ucs u;
        if (!from_axes(o, geom::geom_sub(xp, o), geom::geom_sub(yp, o), u)) c.fail("Points are collinear.");
        change(u);
    } else if (r.is("Entity")) {
        Reply e = co_await c.ask("Select object to align UCS: ", kEname);
        Ucs u;
        if (!entity_ucs(e.name, u)) c.fail("This entity cannot give a UCS.");
        change(u);
    } else if (r.is("View")) {
        Frame f = host::sv_display_frame();
        change({now.origin, f.x, f.y, {}});
    } else if (r.is("X") || r.is("Y") || r.is("Z")) {
        Reply a = co_await c.ask("Rotation angle about " + r.text + " axis <0>: ", kAngle | kEmpty | kPoint);
        double ang = a.kind == Reply::Number ? a.number : 0.0;
        Vec3 z = geom::geom_cross(now.x, now.y);
        Vec3 axis = r.is("X") ? now.x : r.is("Y") ? now.y : z;
        // The chosen axis turns onto itself while the other moves, so the pair stays
        // perpendicular. About Z by 90 degrees, X (1,0,0) becomes (0,1,0) and Y (0,1,0) becomes
        // (-1,0,0).
        change({now.origin, rotate(now.x, axis, ang), rotate(now.y, axis, ang), {}});
    } else if (r.is("Previous")) {
        auto& p = previous();
        if (p.empty()) c.fail("No previous UCS saved.");
        // Copied before the pop destroys the element. Going through change() would push the system
        // being left, and repeated Previous would swap between two systems.
        Ucs u = p.back();
        p.pop_back();
        apply(u);
    } else if (r.is("Restore")) {
        Reply n = co_await c.ask("?/Name of UCS to restore: ", kText);
        const db::TableEntry* e = find_entry("UCS", n.text);
        if (!e) c.fail("Cannot find UCS " + db::upper(n.text) + ".");
        // An entry lacking its axis groups falls back to the world X and Y directions.
        change({db::group_point(e->groups(), 10), db::group_point(e->groups(), 11, {1, 0, 0}),
                db::group_point(e->groups(), 12, {0, 1, 0}), db::upper(e->name)});
    } else if (r.is("Save")) {
        Reply n = co_await c.ask("?/Desired UCS name: ", kText);
        co_await save_named(c, input::trim(n.text));
    } else if (r.is("Delete")) {
        Reply n = co_await c.ask("UCS name(s) to delete <none>: ", kText | kEmpty);
        int count = 0;
        if (n.kind == Reply::Text) {
            std::string cur = sv_get_str("ucsname");
            for (const db::TableEntry* e : live_entries("UCS")) {
                if (!name_matches(e->name, input::trim(n.text))) continue;
                // Deleting the entry of the current UCS clears only its name; origin and axes stay
                // in force.
                if (db::same_name(e->name, cur)) sv_set_str("ucsname", "");
                remove_entry(*e);
                ++count;
            }
        }
        c.say("Deleted " + std::to_string(count) + (count == 1 ? " UCS." : " UCSs."));
    } else if (r.is("?")) {
        Reply n = co_await c.ask("UCS name(s) to list <*>: ", kText | kEmpty);
        std::string pat = n.kind == Reply::Text ? input::trim(n.text) : "*";
        c.say("Current UCS:  " + (now.name.empty() ? std::string("*NO NAME*") : now.name));
        for (const db::TableEntry* e : live_entries("UCS"))
            if (name_matches(e->name, pat)) c.say("Saved coordinate system: " + db::upper(e->name));
    }
}

}  // namespace planx::host::cmd
