/*
 * Hands the drawing layer's commands, calculator set-up, session reset and drawing-info section to
 * their registries in one call. The section's callbacks share al_menu_map, the list of menus with
 * the listing each one used: reset empties it, read adds the stored pairs, write stores them and
 * release lets the list go.
 */
#include "app/drawing_register.h"

#include "app/cmdtable.h"
#include "app/dwginfo_rec.h"
#include "app/lifecycle.h"
#include "core/dwginfo_sections.h"
#include "core/names.h"
#include "core/program_session.h"
#include "core/settings.h"
#include "drawing/al_edit.h"
#include "drawing/al_lisp.h"
#include "drawing/al_map.h"
#include "drawing/al_set.h"
#include "drawing/calc.h"
#include "drawing/picker.h"
#include "drawing/style_merge.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/ucs.h"
#include "drawing/xform.h"
#include "drawing/xtag.h"

#include <string>
#include <vector>

using planx::settings;

namespace {

// write and read must use the same tag, and the section declares it when it is registered. Another
// number would leave the pairs in existing drawings unread.
constexpr int tag_menu_map = 12040;

// The styled kinds' current names and meshes, and the menus' listings, start afresh with every
// drawing.
void reset() {
    al_menu_map.reset();
    style_current_names_reset();
    style_mesh_refs_clear();
}

// The list is stored as one flat run of texts, menu and listing in turn, so two nodes give four
// texts. A missing string is written as an empty one; leaving it out would shift the pairs after
// it.
void write(int, resbuf** chain) {
    std::vector<std::string> pairs;
    for (nlist* n = al_menu_map.get(); n; n = n->NEXT) {
        // The strings are changed in place, so the list in memory is in lower case after a save as
        // well.
        if (n->STR1) downcase(n->STR1);
        if (n->STR2) downcase(n->STR2);
        pairs.emplace_back(n->STR1 ? n->STR1 : "");
        pairs.emplace_back(n->STR2 ? n->STR2 : "");
    }
    dwg_info_put_texts(chain, tag_menu_map, pairs);
}

// The pairs are added to whatever al_menu_map holds, so reset has to run before this.
void read(int, resbuf* xdata) {
    resbuf* cur = dwg_info_group(xdata, tag_menu_map);
    std::string menu, listing;
    // Both strings of a pair must be there: of three texts, the first two make a node and the
    // third is dropped.
    while (xcur_string(&cur, menu) && xcur_string(&cur, listing)) {
        nlist_insert(slot_of(al_menu_map), nlist_new(menu.c_str(), listing.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_STR1_UP);
        if (settings().spy || settings().verbose)
            ads_printf("%s", ("\nMenu \"" + menu + "\" used Autolayer listing \"" + listing + "\".").c_str());
    }
}

void release() { al_menu_map.reset(); }

// The drawing layer's part of the program session: no editor or drag running, the user's UCS not
// saved, the calculator's slots empty, the menus' listings released, no property dialog open.
void session_reset() {
    al_editor_now = nullptr;
    work_ucs_saved = 0;
    for (calc_value& v : calc_args) v = {};
    calc_result = {};
    al_menu_map.reset();
    drag_state = {};
    // -1 stands for no dialog file loaded.
    props_dcl_id = -1;
}

}  // namespace

reg_status drawing_register() {
    // The calls in the braces run in order, and all of them before reg_all sees a result, so a
    // refused one does not keep the later ones from registering. Command names must equal those in
    // cmd_table; the three commands fill rows 24, 43 and 99, and the LISP functions rows 134 to
    // 136.
    return reg_all({
        program_session_part("drawing", session_reset),
        cmd_register("C:NRV_PLANX_AUTOLAYER", cmd_autolayer),
        cmd_register("C:NRV_PLANX_STYL_MERGE", style_merge_command),
        cmd_register("C:NRV_PLANX_ALSET", cmd_alset),
        cmd_register("NRV_PLANX_AL_RESOLVE", nrv_planx_al_resolve),
        cmd_register("NRV_PLANX_AL_RESTORE", nrv_planx_al_restore),
        cmd_register("NRV_PLANX_AL_CURRENT", nrv_planx_al_current),
        lifecycle_register_setup("calculator", calc_init),
        dwg_info_register({.name = "drawing",
                           .tags = {tag_menu_map},
                           .reset = reset,
                           .write = write,
                           .read = read,
                           .release = release}),
    });
}
