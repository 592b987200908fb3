/*
 * Reads predefined wall files and adds walls with the style and heights they give. The name is
 * checked and turned into a path, and the items of the file fill a predefined_wall, whose flags
 * tell which values were found. walls_from_predefined loads the running defaults into the tool
 * record, lays those values over them, adds the walls and then writes the defaults back.
 */
#include "walls/wall_predefined.h"

#include "app/pick.h"
#include "core/dfl_file.h"
#include "core/dfl_num.h"
#include "core/dlg.h"
#include "core/path_shown.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/style_file.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_tool.h"
#include "walls/wall_add.h"
#include "walls/wall_style_ops.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

using planx::settings;

namespace {

// A height in inches from the file, in drawing units; 0 for an empty or unreadable value, and for
// one that is no height (not a number above 0 within bounds).
int inches_value(const std::string& text, double* out) {
    double inches = 0.0;
    if (text.empty() || !dfl_real_parse(text, inches) || inches <= 0.0) return 0;
    double factor = 1.0;
    // factor becomes the length of one inch in drawing units. With millimetres as the base unit it
    // is 25.4, so 96 inches give 2438.4.
    unit_convert("in", unit_base().c_str(), 1.0, &factor);
    *out = inches * factor;
    return 1;
}

void no_such_wall(const std::string& path) {
    show_alert(("Cannot find predefined wall\n\"" + path_shown(path) + "\".").c_str());
}

}  // namespace

int predefined_wall_name_ok(const std::string& name) {
    if (name.empty()) return 0;
    // The characters are taken as unsigned because isalnum is undefined for the negative values a
    // plain char can have.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return 0;
    return 1;
}

int predefined_wall_read(const std::string& name, predefined_wall& out) {
    // The name becomes part of a path: only a plain base name may.
    if (!predefined_wall_name_ok(name)) {
        no_such_wall(name);
        return 0;
    }
    std::string dir;
    if (!support_dir("template\\predfn", dir)) return 0;
    std::string path = path_join(dir, name);
    fname_set_ext(path, "pdl");
    if (!path_exists(path) || is_directory(path)) {
        no_such_wall(path);
        return 0;
    }
    return predefined_wall_read_file(path, out);
}

int predefined_wall_read_file(const std::string& path, predefined_wall& out) {
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "STYLE") {
            std::string style;
            for (char c : value)
                if (!std::isspace(static_cast<unsigned char>(c))) style += c;
            if (!style.empty()) {
                out.style = style;
                out.has_style = 1;
            }
        } else if (key == "START_HT") {
            // The flag survives a later bad value: after START_HT 96, a second START_HT of 0
            // changes neither the height nor has_start.
            out.has_start = inches_value(value, &out.start_height) || out.has_start;
        } else if (key == "END_HT") {
            out.has_end = inches_value(value, &out.end_height) || out.has_end;
        }
    });
}

void walls_from_predefined(const char* name, const ads_name baselines) {
    wall_tool_rec& rec = wall_tool_current();
    wall_tool_prepare(rec, WALL_DLG_ADD);
    walladd_defaults_read(rec);
    eb_dist_load_defaults(rec.add_eb, wall_eb_add_count);
    predefined_wall wall;
    if (!predefined_wall_read(name, wall)) return;
    if (settings().spy || settings().verbose)
        ads_printf("%s", ("\nUsing predefined wall \"" + std::string(name) + "\" ...").c_str());
    const std::string style = wall.has_style ? wall.style : wall_current_style;
    int imported = 0;
    // Leaving here comes before any default is saved, so a style that cannot be loaded keeps the
    // stored heights as they were.
    if (!style_autoload(rec, style, &imported)) return;
    wall_session& s = *wall_current_session;
    // The session's style list is built again so that it includes a style just imported.
    wall_styles_free(s.styles);
    wall_styles_load(rec, s.styles);
    std::string current = style;
    style_apply(current, rec);
    wall_current_style = current;
    // This has to follow eb_dist_load_defaults, which would otherwise overwrite the heights of the
    // file. A height the file lacks keeps its running default.
    if (wall.has_start) rec.add_eb[WALL_EB_START_HT].value = wall.start_height;
    if (wall.has_end) rec.add_eb[WALL_EB_END_HT].value = wall.end_height;
    int32_t n = 0;
    if (baselines) ss_length(baselines, &n);
    if (n > 0) walls_add_from_set(baselines);
    else walls_add_select();
    eb_dist_save_defaults(rec.add_eb, wall_eb_add_count);
    std::string path;
    dfl_write_path(WALLADD_DFL_ID, path);
    walladd_defaults_write(rec, path);
    // The styles are written back only when they changed, through a newly created standard style
    // or an import.
    if (rec.styles.standard_created || imported) wall_style_save_mesh(rec);
}
