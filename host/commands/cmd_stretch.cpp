// STRETCH: the selected entities are stretched by the last window given while selecting (a
// crossing window, as the host asks for): an entity wholly inside moves whole; of the others, the
// points that define them and lie inside move by the displacement: the ends of a line, the corners
// of a face, solid or trace, the vertices of a polyline, the ends of an arc (which keeps its
// height over its chord). A circle, a text, an insert and the other kinds placed at one point
// move whole when that point is inside.
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_kinds.h"
#include "host/select/sel_curves.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <cmath>

namespace planx::host::cmd {

namespace {

using geom::Vec2;
using geom::Vec3;

// The window in the display plane, where selection windows are tested.
struct Window {
    double x0, y0, x1, y1;
    bool holds(const Vec3& wcs) const {
        Vec2 p = select::sel_to_display(wcs);
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
};

Window window_of(const SelectWindow& w) {
    Vec2 a = select::sel_to_display(select::sel_ucs_to_wcs(w.a));
    Vec2 b = select::sel_to_display(select::sel_ucs_to_wcs(w.b));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct Stretch {
    db::Drawing& d;
    const Window& w;
    Vec3 move;  // WCS

    // Moves the point groups of the list that lie inside; `ecs` for points of an entity system.
    void points(db::ObjId id, std::initializer_list<int> codes, const geom::Frame* ecs) {
        const db::Entity* e = d.entity(id);
        Vec3 by = ecs ? geom::geom_from_wcs(*ecs, move, true) : move;
        if (ecs) by[2] = 0;  // along the entity's own plane
        db::GroupList* g = nullptr;
        for (int code : codes) {
            const db::Group* p = db::find_group(e->groups(), code);
            if (p == nullptr) continue;
            Vec3 at = db::group_point(e->groups(), code);
            if (!w.holds(ecs ? geom::geom_to_wcs(*ecs, at, false) : at)) continue;
            if (g == nullptr) g = &d.edit_entity(id)->groups();
            db::set_group(*g, {code, geom::geom_add(at, by)});
        }
    }

    // An arc with one end inside: that end moves, and the arc keeps its height over the chord.
    void arc(db::ObjId id) {
        const db::Entity* e = d.entity(id);
        auto curves = select::sel_entity_curves(d, *e);
        if (!curves) return;
        const geom::Curve& k = curves->path.pieces.front();
        Vec2 s = geom::curve_start(k), t = geom::curve_end(k);
        auto wcs = [&](Vec2 p) { return geom::geom_to_wcs(curves->plane, {p.x, p.y, curves->elevation}, false); };
        bool in_s = w.holds(wcs(s)), in_t = w.holds(wcs(t));
        if (in_s && in_t) {
            select::sel_xform_entity(d, id, select::Mat4::translation(move));
            return;
        }
        if (!in_s && !in_t) return;
        Vec3 by = geom::geom_from_wcs(curves->plane, move, true);
        Vec2& end = in_s ? s : t;
        double chord = std::hypot(t.x - s.x, t.y - s.y);
        double height = chord / 2 * std::tan(std::abs(k.sweep) / 4);
        end = {end.x + by[0], end.y + by[1]};
        double now = std::hypot(t.x - s.x, t.y - s.y);
        if (now <= 1e-12) return;  // the ends would meet: no arc is left to draw
        geom::Curve next = geom::curve_from_bulge(s, t, 2 * height / now);
        double start = 0, stop = 0;
        geom::curve_ccw_range(next, start, stop);
        db::GroupList& g = d.edit_entity(id)->groups();
        db::set_group(g, {10, db::Point3{next.centre.x, next.centre.y, curves->elevation}});
        db::set_group(g, {40, next.radius});
        db::set_group(g, {50, start});
        db::set_group(g, {51, stop});
    }

    void polyline(db::ObjId id) {
        const db::Entity* e = d.entity(id);
        bool flat = (db::group_int(e->groups(), 70) & (8 | 16 | 64)) == 0;
        geom::Frame ecs = select::sel_ecs(e->groups());
        std::vector<db::ObjId> subs = e->subs;
        for (db::ObjId s : subs)
            if (const db::Entity* v = d.entity(s); v && !v->erased && v->row().kind == db::Kind::Vertex)
                points(s, {10}, flat ? &ecs : nullptr);
    }

    void entity(db::ObjId id) {
        const db::Entity* e = d.entity(id);
        geom::Frame ecs = select::sel_ecs(e->groups());
        switch (e->row().kind) {
        case db::Kind::Line: points(id, {10, 11}, nullptr); return;
        case db::Kind::Face: points(id, {10, 11, 12, 13}, nullptr); return;
        case db::Kind::Solid:
        case db::Kind::Trace: points(id, {10, 11, 12, 13}, &ecs); return;
        case db::Kind::Arc: arc(id); return;
        case db::Kind::Polyline: polyline(id); return;
        case db::Kind::Point:
        case db::Kind::Circle:
        case db::Kind::Text:
        case db::Kind::Shape:
        case db::Kind::Attdef:
        case db::Kind::Insert:
        case db::Kind::Mtext:
        case db::Kind::Ellipse:
            if (select::sel_xform_carries(*e) && w.holds(select::sel_reference_point(d, *e)))
                select::sel_xform_entity(d, id, select::Mat4::translation(move));
            return;
        case db::Kind::Attrib:
        case db::Kind::Vertex:
        case db::Kind::Seqend:
        case db::Kind::Dimension:
        case db::Kind::Viewport:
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
        case db::Kind::Other: return;  // stretched only when wholly inside
        }
    }
};

}  // namespace

Task cmd_stretch(Ctx& c) {
    c.say("Select objects to stretch by crossing-window or -polygon...");
    std::vector<db::ObjId> picked;
    std::vector<SelectWindow> windows;
    co_await select_objects(c, picked, &windows);
    Reply base = co_await c.ask("Base point or displacement: ", kPoint);
    Reply to = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
    db::Point3 by = to.kind == Reply::Point
                        ? db::Point3{to.pt[0] - base.pt[0], to.pt[1] - base.pt[1], to.pt[2] - base.pt[2]}
                        : base.pt;
    std::vector<db::ObjId> ids = editable_of(c, picked);
    if (windows.empty()) {
        c.say("No window was given: nothing is stretched.");
        co_return;
    }
    db::Drawing& d = drawing();
    const SelectWindow& last = windows.back();
    std::vector<db::ObjId> inside = select::sel_window(d, last.a, last.b, select::Area::Window);
    std::vector<db::ObjId> whole;
    for (db::ObjId id : ids)
        if (std::find(inside.begin(), inside.end(), id) != inside.end()) whole.push_back(id);
    check_carried(c, whole);
    Window w = window_of(last);
    Stretch s{d, w, dir_to_wcs(by)};
    for (db::ObjId id : ids) {
        if (std::find(whole.begin(), whole.end(), id) != whole.end())
            select::sel_xform_entity(d, id, select::Mat4::translation(s.move));
        else
            s.entity(id);
    }
}

}  // namespace planx::host::cmd
