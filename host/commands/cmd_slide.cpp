// MSLIDE and VSLIDE: a slide of the current view (what sel_view_lines gives: the tiled view, a
// model viewport, or paper space with its viewports; hidden lines removed after HIDE or SHADE),
// and a slide shown, which here is only read and recorded.
#include "host/commands/cmd_table.h"
#include "host/files/sld_library.h"
#include "host/files/sld_slide.h"
#include "host/select/sel_view.h"
#include "host/session/host_state.h"
#include "host/session/in_findfile.h"
#include "host/session/in_parse.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_hidden.h"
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

std::vector<sld::ViewVector> view_vectors(const db::Drawing& d) {
    std::vector<sld::ViewVector> out;
    for (const auto& l : select::sel_view_lines(d, host::sv_view_hidden())) out.push_back({l.x1, l.y1, l.x2, l.y2, l.color});
    return out;
}

}  // namespace

Task cmd_mslide(Ctx& c) {
    Reply f = co_await c.ask("Slide file: ", kText);
    std::string name = slide_file(input::trim(f.text));
    auto path = fs::map_for_create(name);
    if (!path) c.fail("Cannot write the slide \"" + name + "\".");
    // The view: its centre in display coordinates, its height, and the proportions of its screen.
    ViewWindow w = sv_view_window();
    sld::Slide s = sld::sld_from_vectors(view_vectors(drawing()), w.center_x - w.width / 2, w.center_y - w.height / 2,
                                         w.center_x + w.width / 2, w.center_y + w.height / 2);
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
