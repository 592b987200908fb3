#include "wall_engine/wall_session.h"

#include "core/report.h"
#include "core/varstack.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_layers.h"

#include <memory>

wall_session* wall_current_session = nullptr;

namespace {

std::unique_ptr<wall_session> the_session;

}  // namespace

int wall_session_begin() {
    the_session = std::make_unique<wall_session>();
    wall_current_session = the_session.get();
    wall_session& s = *the_session;
    getvar_int("worlducs", &s.worlducs);
    wall_layer_formats_read(s.formats);
    ucs_z_axis(s.ucs_z);
    if (!wall_templates_init()) {
        show_alert("ERROR: Could not set up for ENTMAKES!");
        return 0;
    }
    return 1;
}

void wall_session_end() {
    wall_current_session = nullptr;
    the_session.reset();
}

void wall_session_progress(const std::string& layer) {
    const std::string& format = wall_current_session->progress;
    ads_printf("%s", wall_layer_format_apply(format, layer).c_str());
}

wall_line& wall_line_push(wall_line&& w) {
    wall_session& s = *wall_current_session;
    s.lines.push_front(std::move(w));
    wall_line& made = s.lines.front();
    s.line_of[key_of(made.baseline)] = &made;
    s.found = nullptr;  // a baseline's newest may have changed
    return made;
}

wall_line* wall_line_find(const ads_name baseline) {
    wall_session& s = *wall_current_session;
    const ename_key key = key_of(baseline);
    if (s.found && s.found_key == key) return s.found;
    auto at = s.line_of.find(key);
    if (at == s.line_of.end()) return nullptr;
    s.found_key = key;
    s.found = at->second;
    return at->second;
}

void wall_lines_clear() {
    wall_session& s = *wall_current_session;
    s.found = nullptr;
    s.lines.clear();
    s.line_of.clear();
    s.index.clear();
}

int wall_read_mode() {
    int world = 0;
    if (wall_current_session && wall_current_session->regenerating) world = wall_current_session->worlducs;
    else getvar_int("worlducs", &world);
    return world ? COORD_WCS : COORD_UCS;
}
