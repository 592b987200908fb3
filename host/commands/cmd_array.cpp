// ARRAY: rectangular copies along the rows and columns of the UCS turned by snapang, or polar
// copies about a centre, turned with the array or not. All of the selection is copied, or none
// of it.
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// Gives dflt when the reply is not a number, and fails the command on fractions and on values
// outside 1 to 32767.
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
    // Comes before any copy is made, so that a selection refused here leaves no part of an array
    // behind.
    check_carried(c, ids);
    Reply k = co_await c.ask("Rectangular or Polar array (R/P) <R>: ", kEmpty, "Rectangular Polar");
    if (k.is("Polar")) {
        Reply ce = co_await c.ask("Center point of array: ", kPoint);
        Reply n = co_await c.ask("Number of items: ", kNumber);
        int count = whole(c, n, 1);
        Reply f = co_await c.ask("Angle to fill (+=ccw, -=cw) <360>: ", kNumber | kEmpty);
        double fill = f.kind == Reply::Number ? f.number : 360.0;
        Reply r = co_await c.ask("Rotate objects as they are copied? <Y>: ", kEmpty, "Yes No");
        bool rotate = !r.is("No");
        // On a full turn the last item would land on the first, so 4 items over 360 stand 90
        // apart. A partial fill has items at both ends: 4 over 90 stand 30 apart, at 0, 30, 60 and
        // 90. A single item gets step 0, which avoids dividing by zero.
        double step = std::abs(std::abs(fill) - 360.0) < 1e-9 ? fill / count : (count > 1 ? fill / (count - 1) : 0);
        geom::Vec3 center = to_wcs(ce.pt), axis = ucs_normal();
        // The originals are item 0. Each turn is measured from them, not from the previous copy,
        // so rounding does not build up.
        for (int i = 1; i < count; ++i) {
            select::Mat4 m = select::sel_rotation(center, axis, step * i * std::numbers::pi / 180.0);
            if (rotate) {
                copy_all(ids, m);
                continue;
            }
            // Unturned copies move by where each entity's reference point goes.
            for (db::ObjId id : ids) {
                // The shift is worked out for each entity, as reference points at different
                // distances from the centre move by different amounts.
                geom::Vec3 ref = select::sel_reference_point(drawing(), *drawing().entity(id));
                copy_all({id}, select::Mat4::translation(geom::geom_sub(select::sel_apply_point(m, ref), ref)));
            }
        }
        co_return;
    }
    Reply rows_r = co_await c.ask("Number of rows (---) <1>: ", kNumber | kEmpty);
    Reply cols_r = co_await c.ask("Number of columns (|||) <1>: ", kNumber | kEmpty);
    int rows = whole(c, rows_r, 1), cols = whole(c, cols_r, 1);
    // With both counts at most 32767 the product stays below 2^31 and fits an int.
    if (rows * cols < 2) c.fail("One-element array, nothing to do.");
    double dy = 0, dx = 0;
    // A distance is asked for only where there is more than one row or column; otherwise it stays
    // 0 and is multiplied only by index 0.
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
    // Unit vectors along the rows and up the columns, with snapang in radians. At pi/2, ux is
    // (0,1) and uy is (-1,0), so columns advance upwards and rows to the left.
    db::Point3 ux{std::cos(snap), std::sin(snap), 0}, uy{-std::sin(snap), std::cos(snap), 0};
    for (int r = 0; r < rows; ++r)
        for (int k2 = 0; k2 < cols; ++k2) {
            // The originals already fill this cell.
            if (r == 0 && k2 == 0) continue;
            db::Point3 d = geom::geom_add(geom::geom_scale(ux, dx * k2), geom::geom_scale(uy, dy * r));
            // The offset is converted as a direction, not as a point, because the UCS origin must
            // not be added to a displacement.
            copy_all(ids, select::Mat4::translation(dir_to_wcs(d)));
        }
}

}  // namespace planx::host::cmd
