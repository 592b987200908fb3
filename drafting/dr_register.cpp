// What the drafting tools give the rest of the program when they start: their part of the
// drawing-info record and CLONE's property nodes, their commands, and the hatch of the walls'
// pouches.

#include "app/cmdtable.h"
#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/program_session.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drafting/areabnd.h"
#include "drafting/blk_util.h"
#include "drafting/byl_convert.h"
#include "drafting/ddtest.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_state.h"
#include "drafting/entinfo.h"
#include "drafting/grp_tools.h"
#include "drafting/keynote_cmd.h"
#include "drafting/lay_util.h"
#include "drafting/laysty.h"
#include "drafting/ldr_leader.h"
#include "drafting/sym_frame.h"
#include "drafting/mparl_record.h"
#include "drafting/prl_clean.h"
#include "drafting/prl_lines.h"
#include "drafting/prl_pouche.h"
#include "drafting/clone.h"
#include "drafting/tblinq.h"
#include "drafting/varsty.h"
#include "drafting/swap_tools.h"

#include <string>

namespace {

// Marks the keynote file name in the drawing-info record. The registration below lists it and
// text_of maps it to its variable; a different number would no longer match text already written
// under this one.
constexpr int tag_keynote_file = 12046;
// Marks the last multiple-parallel template name in the same record, and must differ from the tag
// above because text_of tells the two texts apart by it.
constexpr int tag_mparl_template = 12047;

// Frees both of CLONE's property lists and puts xy_aid back to its initial values. It serves as
// the section's release function and is also called by reset, so it has to work on lists that are
// already empty.
void release() {
    clone_saved_props.reset();
    clone_entity_props.reset();
    // XYBOX and XYLINE keep their mode and lengths only while the program stays loaded.
    xy_aid = {};
}

// CLONE starts every drawing from the host's current layer, colour, linetype and thickness.
void reset() {
    // Both texts return to their starting values here, so that a drawing with nothing stored under
    // these tags does not go on with the previous drawing's names.
    keynote_file_name.clear();
    mparl_last_template = "standard";
    std::string layer, colour, ltype;
    // Starts at zero so that the node made below has a defined thickness even if the variable
    // cannot be read.
    double thickness = 0.0;
    getvar_str("clayer", layer);
    getvar_str("cecolor", colour);
    getvar_str("celtype", ltype);
    getvar_real("thickness", &thickness);
    // Clears the old lists before the new ones are made. As release also resets xy_aid, each reset
    // does so too.
    release();
    // The colour is kept as the text the host gives, such as "BYLAYER" or "1", rather than as a
    // number, so it shares the node's string fields with the layer and linetype.
    clone_saved_props.reset(nlist_new(layer.c_str(), colour.c_str(), ltype.c_str(), 0, 0, thickness, nullptr, nullptr));
    // A node without any text and with zero numbers: after a reset the list exists, but holds no
    // entity's properties yet.
    clone_entity_props.reset(nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
}

// Returns a reference, so write and read work on the same variable. Any tag other than the keynote
// one falls through to the template name; a third tag would need its own case here as well as a
// place in the registration's tags.
std::string& text_of(int tag) { return tag == tag_keynote_file ? keynote_file_name : mparl_last_template; }
// Handles one tag per call; chain is passed by address so that the text can be added even when the
// chain is still empty.
void write(int tag, resbuf** chain) { dwg_info_put_text(chain, tag, text_of(tag), true); }
// Hands over the variable itself to be filled from the stored data, the counterpart of write for
// the same tag.
void read(int tag, resbuf* xdata) { dwg_info_take_text(xdata, tag, text_of(tag)); }

}  // namespace

// The entries are evaluated in the order written, before reg_all is entered, so a failed
// registration does not keep the later calls from being made; reg_all gives the combined status.
// The "C:" prefix marks a name as a host command and is not typed by the user. A new command needs
// its entry here and its header included above. The last entry passes pouche_hatch out as a hook,
// which lets other code call the hatch without including the drafting headers.
reg_status drafting_register() {
    return reg_all({
        program_session_part("drafting", dr_state_reset),
        dwg_info_register({.name = "drafting",
                           .tags = {tag_keynote_file, tag_mparl_template},
                           .reset = reset,
                           .write = write,
                           .read = read,
                           .release = release}),
        cmd_register("C:NRV_PLANX_PRL_POUCHE", cmd_prl_pouche),
        cmd_register("C:NRV_PLANX_PRL_LINES", cmd_prl_lines),
        cmd_register("C:NRV_PLANX_PRL_CLEAN", cmd_prl_clean),
        cmd_register("C:NRV_PLANX_PRL_XCLEAN", cmd_prl_xclean),
        cmd_register("C:NRV_PLANX_PRL_LCLEAN", cmd_prl_lclean),
        cmd_register("C:NRV_PLANX_PRL_TCLEAN", cmd_prl_tclean),
        cmd_register("C:NRV_PLANX_MPARL", cmd_mparl),
        cmd_register("C:NRV_PLANX_GRP_CURVE", cmd_grp_curve),
        cmd_register("C:NRV_PLANX_GRP_JOIN", cmd_grp_join),
        cmd_register("C:NRV_PLANX_LDR_ARC", cmd_ldr_arc),
        cmd_register("C:NRV_PLANX_LDR_LINE", cmd_ldr_line),
        cmd_register("C:NRV_PLANX_LDR_BUBBLE", cmd_ldr_bubble),
        cmd_register("C:NRV_PLANX_DETAIL_BUB", cmd_detail_bub),
        cmd_register("C:NRV_PLANX_EXT_ELEV", cmd_ext_elev),
        cmd_register("C:NRV_PLANX_INT_ELEV", cmd_int_elev),
        cmd_register("C:NRV_PLANX_ELEVPT", cmd_elevpt),
        cmd_register("C:NRV_PLANX_FINISH1", cmd_finish1),
        cmd_register("C:NRV_PLANX_FINISH2", cmd_finish2),
        cmd_register("C:NRV_PLANX_KEYNOTES", cmd_keynotes),
        // Cutting, labelling and sketching tools.
        cmd_register("C:NRV_PLANX_BRKLINE", cmd_brkline),
        cmd_register("C:NRV_PLANX_LINELABEL", cmd_linelabel),
        cmd_register("C:NRV_PLANX_FLRDRAIN", cmd_flrdrain),
        cmd_register("C:NRV_PLANX_PROPLINE", cmd_propline),
        cmd_register("C:NRV_PLANX_CLNG_GRID", cmd_clng_grid),
        cmd_register("C:NRV_PLANX_AREA_BUBBL", cmd_area_bubbl),
        cmd_register("C:NRV_PLANX_GSCALE", cmd_gscale),
        cmd_register("C:NRV_PLANX_REVCLOUD", cmd_revcloud),
        cmd_register("C:NRV_PLANX_ROOFLINE", cmd_roofline),
        cmd_register("C:NRV_PLANX_PAINT", cmd_paint),
        cmd_register("C:NRV_PLANX_TEXT_IMPRT", cmd_text_imprt),
        cmd_register("C:NRV_PLANX_TEXT_EXPRT", cmd_text_exprt),
        cmd_register("C:NRV_PLANX_CIRCTEXT", cmd_circtext),
        cmd_register("C:NRV_PLANX_ARRAYNUM", cmd_arraynum),
        cmd_register("C:NRV_PLANX_MATCH_PROP", cmd_match_prop),
        cmd_register("C:NRV_PLANX_MATCHTEXT", cmd_matchtext),
        cmd_register("C:NRV_PLANX_GLUE_LINES", cmd_glue_lines),
        cmd_register("C:NRV_PLANX_ROTXHAIRS", cmd_rotxhairs),
        // Transparent: typed at another command's point prompt ('NRV_PLANX_ISNAP_MID).
        cmd_register("C:NRV_PLANX_ISNAP_INT", cmd_isnap_int),
        cmd_register("C:NRV_PLANX_ISNAP_MID", cmd_isnap_mid),
        cmd_register("C:NRV_PLANX_XYBOX", cmd_xybox),
        cmd_register("C:NRV_PLANX_XYLINE", cmd_xyline),
        cmd_register("C:NRV_PLANX_UCS_UTIL", cmd_ucs_util),
        // End of the cutting, labelling and sketching tools.
        // Swappable symbols: partitions, seating, the 2D/3D swap and CLONE.
        cmd_register("C:NRV_PLANX_PANELS", cmd_panels),
        cmd_register("C:NRV_PLANX_TBLCHAIRS", cmd_tblchairs),
        cmd_register("C:NRV_PLANX_SWAP_2D", cmd_swap_2d),
        cmd_register("C:NRV_PLANX_SWAP_3D", cmd_swap_3d),
        cmd_register("C:NRV_PLANX_CLONE", cmd_clone),
        cmd_register("C:NRV_PLANX_PR", cmd_pr),
        // End of the swappable symbols.
        cmd_register("C:NRV_PLANX_AREABND", cmd_areabnd),
        // Block, layer, variable-style and inspection utilities.
        cmd_register("C:NRV_PLANX_BLK_COUNT", cmd_blk_count),
        cmd_register("C:NRV_PLANX_BLK_REPLAC", cmd_blk_replac),
        cmd_register("C:NRV_PLANX_BLK_PROPS", cmd_blk_props),
        cmd_register("C:NRV_PLANX_WBLKM", cmd_wblkm),
        cmd_register("C:NRV_PLANX_BLK_UPDATE", cmd_blk_update),
        cmd_register("C:NRV_PLANX_CP2LAY", cmd_cp2lay),
        cmd_register("C:NRV_PLANX_LAYBYENT", cmd_laybyent),
        cmd_register("C:NRV_PLANX_VPLAYBYENT", cmd_vplaybyent),
        cmd_register("C:NRV_PLANX_LAYF", cmd_layf),
        cmd_register("C:NRV_PLANX_LAYT", cmd_layt),
        cmd_register("C:NRV_PLANX_LAYSTY_SAV", cmd_laysty_sav),
        cmd_register("C:NRV_PLANX_LAYSTY_RST", cmd_laysty_rst),
        cmd_register("C:NRV_PLANX_SYSVAR_PRT", cmd_sysvar_prt),
        cmd_register("C:NRV_PLANX_SYSVAR_SAV", cmd_sysvar_sav),
        cmd_register("C:NRV_PLANX_SYSVAR_RST", cmd_sysvar_rst),
        cmd_register("C:NRV_PLANX_DIMVAR_SAV", cmd_dimvar_sav),
        cmd_register("C:NRV_PLANX_DIMVAR_RST", cmd_dimvar_rst),
        cmd_register("C:NRV_PLANX_BYL_2_BYB", cmd_byl_2_byb),
        cmd_register("C:NRV_PLANX_ENTDB", cmd_entdb),
        cmd_register("C:NRV_PLANX_NENTDB", cmd_nentdb),
        cmd_register("C:NRV_PLANX_ENTCONTROL", cmd_entcontrol),
        cmd_register("C:NRV_PLANX_ENTDB_RAW", cmd_entdb_raw),
        cmd_register("C:NRV_PLANX_TBLINQ", cmd_tblinq),
        cmd_register("C:NRV_PLANX_DDTEST", cmd_ddtest),
        // End of the block, layer, variable-style and inspection utilities.
        tool_hooks_provide({.pouche_hatch = pouche_hatch}),
    });
}
