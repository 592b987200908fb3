// MVIEW: model viewports of the layout. Two corners (or Fit, the paper view) make one that shows
// the tiled model view, with the layers frozen for new viewports frozen in it; ON and OFF turn
// viewports on and off; Hideplot marks them for hidden-line removal when plotted. The command
// works in paper space; the viewport current before is current again when it ends.
#include "host/commands/cmd_table.h"
#include "host/db/db_records.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <cmath>

namespace planx::host::cmd {

namespace {

constexpr int kFrozenInNew = 2;

// The view a new viewport shows: the tiled one, as the *ACTIVE entry keeps it.
db::ViewportView model_view() {
    db::ViewportView v;
    if (const db::TableEntry* a = drawing().find_entry("VPORT", "*ACTIVE"))
        for (const auto& g : a->groups()) db::set_viewport_view_group(v, g);
    for (db::ObjId id : drawing().table("LAYER") ? drawing().table("LAYER")->entries() : std::vector<db::ObjId>{}) {
        const db::TableEntry* l = drawing().table_entry(id);
        if (l && !l->erased && !l->dead() && (db::group_int(l->groups(), 70) & kFrozenInNew)) v.frozen.push_back(l->name);
    }
    return v;
}

db::ObjId make_viewport(Ctx& c, const geom::Vec3& a, const geom::Vec3& b) {
    double w = std::abs(b[0] - a[0]), h = std::abs(b[1] - a[1]);
    if (!(w > 0) || !(h > 0)) c.fail("** Viewport too small **");
    db::GroupList g = current_props(false, false);
    g.insert(g.begin(), {67, std::int16_t{1}});
    g.push_back({10, db::Point3{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0}});
    g.push_back({40, w});
    g.push_back({41, h});
    g.push_back({68, std::int16_t{-1}});  // on; the paper view decides whether it is seen
    g.push_back({69, static_cast<std::int16_t>(layout_next_id())});
    db::Drawing& d = drawing();
    auto e = std::make_unique<db::Entity>();
    e->type = "VIEWPORT";
    e->groups() = std::move(g);
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    db::set_viewport_view(d, id, model_view());
    layout_refresh();
    return id;
}

std::vector<db::ObjId> chosen_viewports(const std::vector<db::ObjId>& picked) {
    std::vector<db::ObjId> out;
    for (db::ObjId id : picked)
        if (const db::Entity* e = drawing().entity(id); e && e->type == "VIEWPORT" && db::record_int(*e, 69, 0) > 1)
            out.push_back(id);
    return out;
}

void set_status(db::ObjId id, int status) {
    db::set_group(drawing().edit_entity(id)->groups(), {68, static_cast<std::int16_t>(status)});
}

}  // namespace

Task cmd_mview(Ctx& c) {
    if (sv_get_int("tilemode") != 0) c.fail("** Command not allowed unless TILEMODE is set to 0 **");
    layout_ensure();
    // Corners and selections are in paper space: the current viewport comes back when the
    // command ends.
    int was = sv_get_int("cvport");
    if (was != 1) sv_set_int("cvport", 1);
    Reply r = co_await c.ask("ON/OFF/Hideplot/Fit/2/3/4/Restore/<First Point>: ", kPoint, "ON OFF Hideplot Fit 2 3 4 Restore");
    if (r.kind == Reply::Point) {
        Reply b = co_await c.ask("Other corner: ", kPoint);
        make_viewport(c, to_wcs(r.pt), to_wcs(b.pt));
    } else if (r.is("Fit")) {
        ViewWindow w = sv_view_window();
        make_viewport(c, {w.center_x - w.width / 2, w.center_y - w.height / 2, 0},
                      {w.center_x + w.width / 2, w.center_y + w.height / 2, 0});
    } else if (r.is("ON") || r.is("OFF")) {
        std::vector<db::ObjId> picked;
        co_await select_objects(c, picked);
        for (db::ObjId id : chosen_viewports(picked)) set_status(id, r.is("ON") ? -1 : 0);
        layout_refresh();
    } else if (r.is("Hideplot")) {
        Reply k = co_await c.ask("ON/OFF: ", 0, "ON OFF");
        std::vector<db::ObjId> picked;
        co_await select_objects(c, picked);
        for (db::ObjId id : chosen_viewports(picked)) {
            db::ViewportView v = layout_view(id);
            v.hide_plot = k.is("ON") ? 1 : 0;
            layout_set_view(id, v);
        }
    } else {
        c.fail("MVIEW option " + r.text + " is not available here.");
    }
    if (was != 1) sv_set_int("cvport", was);
}

}  // namespace planx::host::cmd
