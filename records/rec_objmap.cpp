/*
 * Turns an object kind into style names by way of the map file, and style names into records
 * holding the styles' defaults. The two steps are separate calls, the name list of the first being
 * the input of the second. The second looks for a style in the drawing first and falls back on its
 * file, so the drawing's definition wins where both exist. Imported styles are saved together once
 * all names are done.
 */
#include "records/rec_objmap.h"

#include "ads.h"
#include "core/names.h"
#include "core/context.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/layer.h"
#include "drawing/style_file.h"
#include "drawing/style_mesh.h"
#include "records/rec_style_ops.h"

#include <string>

using planx::settings;

namespace {

constexpr const char* map_file = "recobmap.dfl";
constexpr int names_max = 10;

int write_default_map(const std::string& path) {
    return dfl_write_file(path, "DOOR: door\nWINDOW: window\nCASING: casing\nBASELINE: \nAREABND: area\n");
}

void alert(const std::string& text) { show_alert(text.c_str()); }

// The group of a style's defaults: its fields in the style's order with their default values.
nlist* defaults_group(const char* style, const record_tool& tool) {
    nlist* group = nlist_new(style, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    for (const record_field& f : tool.fields)
        nlist_insert(&group->NESTED, nlist_new(f.name.c_str(), f.default_value.c_str(), nullptr, f.type, 0, 0.0, nullptr, nullptr),
                     NLIST_LAST);
    return group;
}

}  // namespace

int recobmap_styles(const char* kind, nlist** names) {
    *names = nullptr;
    std::string path;
    if (!support_file("defaults", map_file, path, 1) && !write_default_map(path)) return 0;
    std::string value;
    bool found = false;
    if (!dfl_read_items(path, [&](const std::string& key, const std::string& v) {
            // found keeps a second line with the same key from replacing the first one's value.
            if (!found && key == kind) {
                found = true;
                value = v;
            }
        }))
        return 0;
    if (!found) return 0;
    dfl_fields<names_max> f;
    split_fields(value, f.f, names_max, ',', 1);
    // Stops at the first empty field: "door,,window" gives just door. The built-in BASELINE line
    // has no names, so it yields an empty list and still returns 1.
    for (int i = 1; i <= names_max && f.given(i); ++i) nlist_add(names, f.at(i), NLIST_STR1_UP);
    return 1;
}

int rec_default_records(const nlist* names, nlist** records) {
    if (!reg_app("ADE") || !handles_on()) return 0;
    record_tool tool;
    work_scope hang(tool);
    rec_tool_begin(tool, REC_MODE_PLAIN);
    control_layer_unlocked unlocked;
    if (!unlocked.ok() || !style_load(tool)) return 0;
    std::string directory;
    const bool have_dir = names && style_dir_find(tool.kind, directory);
    bool imported = false;
    for (const nlist* n = names; n; n = n->NEXT) {
        const std::string name = n->STR1 ? n->STR1 : "";
        if (name.empty()) continue;
        if (!tool.styles.find(name.c_str())) {
            std::string path;
            if (!have_dir || !style_file_path(directory, name, tool.kind, path) || !path_exists(path) ||
                is_directory(path)) {
                alert("Could not import Record style\n\"" + (path.empty() ? name : path) +
                      "\".\nIt will not be automatically attached to new objects.");
                continue;
            }
            if (settings().spy || settings().verbose) ads_printf("\nImporting Record style \"%s\" ...", name.c_str());
            // downcase works in place, so a copy is passed and name keeps its spelling for the
            // lookup and message below.
            std::string lower = name;
            if (!style_import_file(downcase(lower), tool, path)) {
                alert("Could not import Record style \"" + name + "\".");
                continue;
            }
            imported = true;
        }
        // Looked up again because an import may just have added it. The group takes the style's
        // own spelling, not the one in the list.
        const style_entry* style = tool.styles.find(name.c_str());
        // A style named twice, or already among the caller's records, is passed over, so records
        // the caller holds keep their values.
        if (!style || nlist_find_str(*records, style->name.c_str(), 1)) continue;
        rec_style_from_xdata(tool, style->xdata.get());
        nlist_insert(records, defaults_group(style->name.c_str(), tool), NLIST_FIRST);
    }
    // Must come before the styles are cleared, or there would be nothing left to save.
    if (imported) rec_style_save_mesh(tool);
    tool.styles.clear();
    rec_tool_end(tool);
    return 1;
}
