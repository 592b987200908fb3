// What the views tools give the rest of the program when they start: the multilevel state and
// level check, the materials and their chooser, and their part of the drawing-info record.

#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/tool_hooks.h"
#include "views/mat_layers.h"
#include "views/mat_load.h"
#include "views/mat_state.h"
#include "views/multilvl.h"
#include "views/multilvl_level.h"
// Cameras and slide shows.
#include "app/cmdtable.h"
#include "views/cam_tool.h"
#include "views/sld_show.h"

#include <string>

using planx::settings;

namespace {

constexpr int tag_mat_file = 29218;
constexpr int tag_template = 12048;
constexpr int tag_level_format = 12049;

void reset() {
    mat_file_path.clear();
    multilvl_template_name.clear();
    multilvl_level_format.clear();
    matbylayer_handle = {};
    sldshow_handle = {};
}

std::string& text_of(int tag) {
    if (tag == tag_mat_file) return mat_file_path;
    return tag == tag_template ? multilvl_template_name : multilvl_level_format;
}

// The level format keeps its case: it is a layer-name pattern.
void write(int tag, resbuf** chain) { dwg_info_put_text(chain, tag, text_of(tag), tag != tag_level_format); }
void read(int tag, resbuf* xdata) { dwg_info_take_text(xdata, tag, text_of(tag)); }

// A missing material file falls back to the one shipped in the defaults.
void loaded() {
    if (mat_file_path.empty() || !path_exists(mat_file_path)) {
        std::string path;
        if (support_file("defaults", "rdxmat.dft", path, 0)) mat_file_path = path;
        else mat_file_path.clear();
    }
    if (!settings().spy && !settings().verbose) return;
    if (settings().materials) {
        ads_printf("%s", "\nRDX-90 materials are ON.");
        ads_printf("%s", ("\nRDX-90 material file: \"" + mat_file_path + "\"").c_str());
    } else {
        ads_printf("%s", "\nRDX-90 materials are OFF.");
    }
}

}  // namespace

reg_status views_register() {
    return reg_all({
        tool_hooks_provide({.multilevel = {.template_name = &multilvl_template_name,
                                           .level_format = &multilvl_level_format,
                                           .check_level = multilvl_check_level,
                                           .format_layer = multilvl_format_layer},
                            .materials = {.names = &mat_list,
                                          .layers = &layer_mat_list,
                                          .load = mat_load,
                                          .choose = get_mat,
                                          .layer_list = matbylayer_layer_list,
                                          .read_record = matbylayer_read,
                                          .save_record = matbylayer_save,
                                          .notify_record = mat_notify_handle}}),
        dwg_info_register({.name = "views",
                           .tags = {tag_mat_file, tag_template, tag_level_format},
                           .reset = reset,
                           .write = write,
                           .read = read,
                           .loaded = loaded}),
        // Cameras and slide shows.
        cmd_register("C:NRV_PLANX_CAMERAS", cmd_cameras),
        cmd_register("C:NRV_PLANX_SLDSHOW", cmd_sldshow),
        cmd_register("C:NRV_PLANX_VSLDSHOW", cmd_vsldshow),
        // End of cameras and slide shows.
    });
}
