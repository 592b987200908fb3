// ARRAY: rectangular copies along the rows and columns of the UCS turned by snapang, or polar
// copies about a centre, turned with the array or not.
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_xform.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

void copy_by(Ctx& c, const std::vector<db::ObjId>& ids, const Xform& m) {
    for (db::ObjId id : ids) {
        auto lists = lists_of(id);
        if (!transform(lists, m)) c.fail("This kind of entity cannot be arrayed here.");
        for (auto& l : lists) make(c, l);
    }
}

// The world point an unturned polar copy follows: the entity's first point.
geom::Vec3 reference_point(db::ObjId id) {
    const db::Entity* e = drawing().entity(id);
    if (!e) return {0, 0, 0};
    db::Point3 p = db::group_point(e->groups, 10);
    if (e->type == "LINE" || e->type == "POINT" || e->type == "3DFACE") return p;
    geom::Frame f;
    geom::geom_ecs_frame(db::group_point(e->groups, 210, {0, 0, 1}), f);
    if (e->type == "POLYLINE" && !e->subs.empty())
        if (const db::Entity* v = drawing().entity(e->subs.front())) p = db::group_point(v->groups, 10);
    return geom::geom_to_wcs(f, p, false);
}

int whole(Ctx& c, const Reply& r, int dflt) {
    if (r.kind != Reply::Number) return dflt;
    if (r.number < 1 || r.number > 32767 || r.number != std::floor(r.number)) c.fail("Requires a positive whole number.");
    return static_cast<int>(r.number);
}

}  // namespace

Task cmd_array(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    std::vector<db::ObjId> ids;
    for (db::ObjId id : picked)
        if (editable(id)) ids.push_back(id);
    Reply k = co_await c.ask("Rectangular or Polar array (R/P) <R>: ", kEmpty, "Rectangular Polar");
    if (k.is("Polar")) {
        Reply ce = co_await c.ask("Center point of array: ", kPoint);
        Reply n = co_await c.ask("Number of items: ", kNumber);
        int count = whole(c, n, 1);
        Reply f = co_await c.ask("Angle to fill (+=ccw, -=cw) <360>: ", kNumber | kEmpty);
        double fill = f.kind == Reply::Number ? f.number : 360.0;
        Reply r = co_await c.ask("Rotate objects as they are copied? <Y>: ", kEmpty, "Yes No");
        bool rotate = !r.is("No");
        double step = std::abs(std::abs(fill) - 360.0) < 1e-9 ? fill / count : (count > 1 ? fill / (count - 1) : 0);
        geom::Vec3 center = to_wcs(ce.pt), axis = ucs_normal();
        for (int i = 1; i < count; ++i) {
            Xform m = xf_rotate(center, axis, step * i * std::numbers::pi / 180.0);
            if (rotate) {
                copy_by(c, ids, m);
                continue;
            }
            // Unturned copies move by where each entity's reference point goes.
            for (db::ObjId id : ids) {
                geom::Vec3 ref = reference_point(id);
                copy_by(c, {id}, xf_move(geom::geom_sub(m.apply(ref), ref)));
            }
        }
        co_return;
    }
    Reply rows_r = co_await c.ask("Number of rows (---) <1>: ", kNumber | kEmpty);
    Reply cols_r = co_await c.ask("Number of columns (|||) <1>: ", kNumber | kEmpty);
    int rows = whole(c, rows_r, 1), cols = whole(c, cols_r, 1);
    if (rows * cols < 2) c.fail("One-element array, nothing to do.");
    double dy = 0, dx = 0;
    if (rows > 1) {
        Reply d = co_await c.ask("Unit cell or distance between rows (---): ", kNumber | kPoint);
        if (d.kind == Reply::Point) c.fail("ARRAY unit cells are not available here.");
        dy = d.number;
    }
    if (cols > 1) {
        Reply d = co_await c.ask("Distance between columns (|||): ", kNumber);
        dx = d.number;
    }
    double snap = sv_get_real("snapang");
    db::Point3 ux{std::cos(snap), std::sin(snap), 0}, uy{-std::sin(snap), std::cos(snap), 0};
    for (int r = 0; r < rows; ++r)
        for (int k2 = 0; k2 < cols; ++k2) {
            if (r == 0 && k2 == 0) continue;
            db::Point3 d = geom::geom_add(geom::geom_scale(ux, dx * k2), geom::geom_scale(uy, dy * r));
            copy_by(c, ids, xf_move(dir_to_wcs(d)));
        }
}

}  // namespace planx::host::cmd
