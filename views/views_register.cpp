// What the views tools give the rest of the program when they start: the multilevel state and
// level check, the materials and their chooser, and their part of the drawing-info record.

#include "app/cmdtable.h"
#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/paths.h"
#include "core/program_session.h"
#include "core/settings.h"
#include "core/support.h"
// The 2D projection.
#include "app/cmdtable.h"
#include "views/proj_tool.h"
// End of the 2D projection.
#include "core/tool_hooks.h"
#include "views/mat_layers.h"
#include "views/mat_load.h"
#include "views/mat_state.h"
#include "views/multilvl.h"
#include "views/multilvl_editor.h"
#include "views/multilvl_level.h"
#include "views/multilvl_set.h"
// Edge visibility, the perspective view, 3D rotation, elevations and sections.
#include "views/edge_vis.h"
#include "views/elev.h"
#include "views/pview.h"
#include "views/rot3d.h"
#include "views/sect.h"
// Cameras and slide shows.
#include "views/cam_tool.h"
#include "views/sld_show.h"

#include <string>

using planx::settings;

namespace {

constexpr int tag_mat_file = 29218;
constexpr int tag_template = 12048;
constexpr int tag_level_format = 12049;

void reset() {
    // A drawing without a record starts on the shipped material file, which a record without a
    // path is given when it is read: its first save holds what every later save writes.
    support_file_find("defaults", "rdxmat.dft", mat_file_path);
    multilvl_template_name.clear();
    multilvl_level_format.clear();
    matbylayer_handle = {};
    sldshow_handle = {};
}

std::string& text_of(int tag) {
    if (tag == tag_mat_file) return mat_file_path;
    return tag == tag_template ? multilvl_template_name : multilvl_level_format;
}

// A level format from a drawing is only taken when it names a valid identifier.
void level_format_check() {
    std::string id;
    int mode = 0;
    if (multilvl_level_format.empty() || multilvl_format_parse(multilvl_level_format, id, mode)) return;
    ads_printf("%s", ("\nLevel format \"" + multilvl_level_format + "\" of this drawing is not valid, no level used.")
                         .c_str());
    multilvl_level_format.clear();
}

// The level format keeps its case: it is a layer-name pattern.
void write(int tag, resbuf** chain) { dwg_info_put_text(chain, tag, text_of(tag), tag != tag_level_format); }
void read(int tag, resbuf* xdata) {
    dwg_info_take_text(xdata, tag, text_of(tag));
    if (tag == tag_level_format) level_format_check();
}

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
        program_session_part("materials", mat_state_reset),
        program_session_part("multilevel", multilvl_state_reset),
        // The 2D projection.
        cmd_register("C:NRV_PLANX_PROJ3D2D", cmd_proj3d2d),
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
        // Levels.
        cmd_register("C:NRV_PLANX_LEVEL_ED", cmd_level_ed),
        cmd_register("C:NRV_PLANX_LEVEL_SET", cmd_level_set),
        dwg_info_register({.name = "views",
                           .tags = {tag_mat_file, tag_template, tag_level_format},
                           .reset = reset,
                           .write = write,
                           .read = read,
                           .loaded = loaded}),
        // Edge visibility, the perspective view, 3D rotation, elevations and sections.
        cmd_register("C:NRV_PLANX_EDGEOFF", cmd_edgeoff),
        cmd_register("C:NRV_PLANX_EDGEON", cmd_edgeon),
        cmd_register("C:NRV_PLANX_PVIEW", cmd_pview),
        cmd_register("C:NRV_PLANX_3DROT", cmd_3drot),
        cmd_register("C:NRV_PLANX_ELEVATIONS", cmd_elevations),
        cmd_register("C:NRV_PLANX_SECTSYM", cmd_sectsym),
        cmd_register("C:NRV_PLANX_SECTIONS", cmd_sections),
        // Cameras and slide shows.
        cmd_register("C:NRV_PLANX_CAMERAS", cmd_cameras),
        cmd_register("C:NRV_PLANX_SLDSHOW", cmd_sldshow),
        cmd_register("C:NRV_PLANX_VSLDSHOW", cmd_vsldshow),
        // End of cameras and slide shows.
    });
}
