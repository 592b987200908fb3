// MSLIDE and VSLIDE: a slide of the current view (the visible entities of the current space seen
// in the plane of the display), and a slide shown, which here is only read and recorded.
#include "host/commands/cmd_table.h"
#include "host/files/sld_library.h"
#include "host/files/sld_slide.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"
#include "host/session/host_state.h"
#include "host/session/in_findfile.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"
#include "platform/fs/fs_path.h"

namespace planx::host::cmd {

namespace {

std::string slide_file(std::string name) {
    std::size_t dir = name.find_last_of("/\\:");
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (dir != std::string::npos && dot < dir)) name += ".sld";
    return name;
}

// The colour an entity shows: its own, its layer's for BYLAYER, white for BYBLOCK.
int shown_color(const db::Drawing& d, const db::Entity& e) {
    int color = db::group_int(e.groups(), 62, 256);
    if (color == 256) {
        const db::TableEntry* layer = d.find_entry("LAYER", db::group_str(e.groups(), 8, "0"));
        color = layer ? std::abs(db::group_int(layer->groups(), 62, 7)) : 7;
    }
    return color == 0 ? 7 : color;
}

std::vector<sld::ViewVector> view_vectors(const db::Drawing& d) {
    std::vector<sld::ViewVector> out;
    geom::Frame display = select::sel_display();
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || !select::sel_selectable(d, *e)) continue;
        int color = shown_color(d, *e);
        for (const auto& piece : select::sel_entity_shape(d, *e).pieces) {
            geom::Flat f = geom::geom_flatten(piece.piece, display);
            for (std::size_t i = 1; i < f.pts.size(); ++i)
                out.push_back({f.pts[i - 1].x, f.pts[i - 1].y, f.pts[i].x, f.pts[i].y, color});
        }
    }
    return out;
}

}  // namespace

Task cmd_mslide(Ctx& c) {
    Reply f = co_await c.ask("Slide file: ", kText);
    std::string name = slide_file(input::trim(f.text));
    auto path = fs::map_for_create(name);
    if (!path) c.fail("Cannot write the slide \"" + name + "\".");
    // The view: its centre in display coordinates, its height, and the screen's proportions.
    SvValue centre;
    sv_get_stored("viewctr", centre);
    double height = sv_get_real("viewsize");
    db::Point3 screen = sv_get_point("screensize");
    double aspect = screen[1] > 0 ? screen[0] / screen[1] : 4.0 / 3.0;
    double half_w = height * aspect / 2, half_h = height / 2;
    sld::Slide s = sld::sld_from_vectors(view_vectors(drawing()), centre.p[0] - half_w, centre.p[1] - half_h,
                                         centre.p[0] + half_w, centre.p[1] + half_h);
    std::string why;
    if (!sld::sld_write_file(*path, s, why)) c.fail("Cannot write the slide \"" + name + "\": " + why);
}

Task cmd_vslide(Ctx& c) {
    Reply f = co_await c.ask("Slide file: ", kText);
    std::string ref = input::trim(f.text);
    sld::Slide s;
    std::string why;
    if (!sld::sld_load(ref, resolve_for_reading, s, why)) c.fail("Cannot show the slide \"" + ref + "\": " + why);
    cmd_session().shown_slide = ref;
    cmd_session().shown_slide_items = s.items.size();
}

}  // namespace planx::host::cmd
