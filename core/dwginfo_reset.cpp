/*
 * Clears state that would otherwise carry over from the last drawing: lists are freed, handles
 * emptied, and names set to "standard" or to nothing. It has to run before dwg_info_apply, which
 * leaves a value alone when the record lacks its tag and adds its menu pairs to whatever the map
 * holds.
 */
#include "core/dwginfo_rec.h"

#include "core/varstack.h"
#include "doors_windows/dw_state.h"
#include "drafting/dr_state.h"
#include "drawing/al_map.h"
#include "drawing/style_ref.h"
#include "navigator/nav_state.h"
#include "openings/op_state.h"
#include "records/rec_state.h"
#include "stairs_roofs/st_state.h"
#include "views/mat_state.h"
#include "views/multilvl.h"
#include "walls/wall_state.h"

#include <string>

void dwg_info_reset() {
    nlist_free(&al_menu_map);
    for (std::string* s : {&window_current_style, &door_current_style, &wall_current_style, &stair_current_style,
                           &rec_current_style, &casing_current_style, &report_last_template, &mparl_last_template})
        *s = "standard";
    style_mesh_refs_clear();
    matbylayer_handle = {};
    sldshow_handle = {};
    for (std::string& s : nav_last_choice) s.clear();
    for (std::string* s : {&keynote_file_name, &mat_file_path, &multilvl_template_name, &multilvl_level_format})
        s->clear();

    setvar_int("cmdecho", 0);

    std::string layer, colour, ltype;
    double thickness = 0.0;
    getvar_str("clayer", layer);
    getvar_str("cecolor", colour);
    getvar_str("celtype", ltype);
    getvar_real("thickness", &thickness);
    // The old nodes are freed before their pointers are overwritten, since this runs again on
    // every load.
    nlist_free(&clone_saved_props);
    nlist_free(&clone_entity_props);
    clone_saved_props = nlist_new(layer.c_str(), colour.c_str(), ltype.c_str(), 0, 0, thickness, nullptr, nullptr);
    clone_entity_props = nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
}
