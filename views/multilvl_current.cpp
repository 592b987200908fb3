// The level commands' record, and the drawing's current template: loaded into the record and
// made current from it.
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "views/multilvl.h"
#include "views/multilvl_record.h"

#include <cstdlib>

multilvl_editor_state::multilvl_editor_state() {
    boxes[0] = {.key = "edit4", .label = "elevation", .units = -1};
    boxes[1] = {.key = "edit5", .label = "ceiling height", .metric_default = 3000.0, .imperial_default = 96.0,
                .units = -1};
    reset();
}

// Leaves the levels, the overlays and the path alone; a caller that wants an empty template clears
// those itself.
void multilvl_editor_state::reset() {
    tmpl.description.clear();
    edit = multilvl_level{};
    edit.id = "xxx";
    edited = all_levels = overlays_changed = modify = added = 0;
    selection = "0";
    overlay_selection = "0";
    elevation() = 0.0;
    ceiling() = multilvl_default_ceiling();
}

multilvl_editor_state& multilvl_record() { return work_current<multilvl_editor_state>(); }

// The selection is kept as list-tile text. With three levels "2" gives 2, while "7" or unreadable
// text falls back to row 0; -1 means there are no levels.
int multilvl_selected(const multilvl_editor_state& r) {
    if (r.tmpl.levels.empty()) return -1;
    const int row = std::atoi(r.selection.c_str());
    return row >= 0 && static_cast<std::size_t>(row) < r.tmpl.levels.size() ? row : 0;
}

int multilvl_load_current(multilvl_editor_state& r, int allow_unnamed) {
    if (!multilvl_template_dir(r.dir)) return 0;
    path_upper(r.dir);
    r.tmpl.description.clear();
    // When an unnamed template is not allowed, an empty name still goes through the lookup, so the
    // failure is handled below.
    if (!allow_unnamed || !multilvl_template_name.empty()) {
        r.path = multilvl_template_path(r.dir, multilvl_template_name);
        if (!path_exists(r.path)) {
            show_alert(("Could not find multilevel template\n\"" + r.path + "\".").c_str());
        } else if (multilvl_read_template(r.path, r.tmpl)) {
            r.edited = 0;
            return 1;
        }
        // With unnamed allowed, a missing or unreadable file falls through and the editor opens on
        // the unnamed template instead.
        if (!allow_unnamed) return 0;
    }
    r.path = multilvl_unnamed;
    return 1;
}

void multilvl_make_current(multilvl_editor_state& r, int tile_update) {
    if (name_icmp(r.path, multilvl_unnamed) == 0) {
        show_alert("This template must be saved under a name before\nit can be used as the current template.");
        return;
    }
    std::string path = r.path, dir, name;
    path_split(path, dir, name);
    fname_strip_ext(name);
    std::string id;
    int mode = 0;
    // The active level survives only if the template is the same one and still contains that
    // level's identifier. This must be settled before multilvl_template_name is overwritten, as it
    // compares against the old name.
    const bool keep = name_icmp(name, multilvl_template_name) == 0 &&
                      multilvl_format_parse(multilvl_level_format, id, mode) && multilvl_find_level(r.tmpl, id) >= 0;
    if (!keep) multilvl_level_format.clear();
    multilvl_template_name = upcase(name);
    std::string shown = name;
    fname_set_ext(shown, "LVL");
    path_upper(shown);
    // The tile is touched only on request and while a dialog is open; r.dlg is null otherwise.
    if (tile_update && r.dlg) ads_set_tile(r.dlg, "text6", path_abbrev(shown, 20).c_str());
    show_alert(("Multilevel template in this drawing is now\n\"" + shown + "\".").c_str());
}
