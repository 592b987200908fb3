/*
 * Asks for a kind of steel section, lists that kind's table in a dialog and places the chosen
 * section as a block, drawing the block first when the drawing lacks it. The command loop fills
 * one steel_state with sections, the dialog stores the picked row's index there, and the insert
 * step turns that index back into a section node. The state hangs as the current work record,
 * which is how the dialog callbacks reach it without being passed a pointer.
 */
#include "generators/steel_command.h"

#include "adsdlg.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/al_resolve.h"
#include "drawing/blkins.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "generators/steel_table.h"

#include <cstdlib>

using planx::settings;

namespace {

constexpr int steel_kind_tag = 12000;
constexpr int steel_length_tag = 10040;
constexpr int steel_length_defdb = 1026;

void list_cb(ads_callback_packet* p) {
    if (p->value) work_current<steel_state>().selection = p->value;
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "STEEL";
    show_help(nullptr, &topic);
}

// Shows the dialog again after each series of inserts, with the last row still selected, until it
// ends with a status other than 1. Points are picked between dialogs, and each series lies between
// one pair of undo marks whatever steel_insert returns.
void steel_dialog(steel_state& st) {
    for (;;) {
        int ran = 0;
        const int status = dlg_run({.dcl_id = st.dcl_id,
                                    .name = steel_kind(st.kind).table,
                                    .actions = {{"list1", list_cb}, {"help", help_cb}},
                                    .setup =
                                        [&](ads_hdlg dlg) {
                                            list_tile_fill(dlg, "list1", st.sections.get(), std::atoi(st.selection.c_str()),
                                                           nullptr);
                                        }},
                                   &ran);
        if (!ran || status != 1) return;
        undo_mark(0);
        steel_insert(st);
        undo_mark(1);
    }
}

// A line of the outline, made and added to the set.
struct ename {
    ads_name n = {0, 0};
};

// rec serves as a template whose end points alone change here. ads_entlast must follow the make at
// once, as it names whatever entity is newest.
int outline_line(ent_line& rec, const std::vector<double>& a, const std::vector<double>& b, ads_name set,
                 ename& made) {
    for (int i = 0; i < 3; ++i) {
        rec.start[i] = a[static_cast<std::size_t>(i)];
        rec.end[i] = b[static_cast<std::size_t>(i)];
    }
    if (!entmake_line(rec, ENT_MAKE, COORD_UCS) || ads_entlast(made.n) != RTNORM) return 0;
    ads_ssadd(made.n, set, set);
    return 1;
}

int failed(const char* command) {
    report_u_error(msg_code::command_failed, command, 0);
    return 0;
}

}  // namespace

// Flat and thick blocks need different names, for steel_insert takes an existing name to mean the
// block is built. A section "W8X31" becomes "W8X31_2D" in a plan drawing.
std::string steel_block_name(const nlist* section, int flat) {
    std::string name = section->STR2 ? section->STR2 : "";
    return flat ? name + "_2D" : name;
}

int steel_build_block(steel_state& st, const nlist* section, const std::string& name, int flat) {
    ads_point c;
    getvar_point("VIEWCTR", c);
    c[2] = 0.0;
    steel_outline outline;
    // c is both the outline's origin and the block's base point, so the place of the view centre
    // cancels out of the definition.
    steel_outline_of(st.kind, section, c, outline);
    ss_owner set;
    if (!ss_new(set.ss)) return 0;
    ent_line rec;
    ent_init_line(rec);
    // Layer 0, linetype BYBLOCK and colour 0 let the outline take these properties from each
    // insert.
    ent_set_text(rec.h.layer, "0");
    ent_set_text(rec.h.ltype, "BYBLOCK");
    rec.h.color = 0;
    // Unit thickness turns an insert's Z scale into the member's length: scale 120 gives a member
    // 120 long.
    rec.thickness = flat ? 0.0 : 1.0;
    const std::size_t n = outline.points.size();
    std::vector<ename> lines(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!outline_line(rec, outline.points[i], outline.points[(i + 1) % n], set.ss, lines[i])) return 0;
    // Each corner between the line coming in and the line going out, each picked at its far end.
    double radius = -1.0;
    for (const steel_fillet& f : outline.fillets) {
        // FILLETRAD is pushed once for each run of equal radii, and -1 means nothing is pushed
        // yet. Every push needs its pop, on the failure path too.
        if (f.radius != radius) {
            if (radius >= 0.0) var_pop("FILLETRAD");
            radius = f.radius;
            var_push_real("FILLETRAD", radius);
        }
        const std::size_t k = static_cast<std::size_t>(f.corner);
        const std::size_t in = (k + n - 1) % n;
        const auto& from = outline.points[in];
        const auto& to = outline.points[(k + 1) % n];
        const ads_point p_in = {from[0], from[1], from[2]}, p_out = {to[0], to[1], to[2]};
        // FILLET must trim both lines back to the arc, or PEDIT would meet the old sharp corner as
        // well.
        var_push_int("TRIMMODE", 1);
        rb_owner request(ads_buildlist(RTSTR, "_.FILLET", RTLB, RTENAME, lines[in].n, RTPOINT, p_in, RTLE, RTLB,
                                       RTENAME, lines[k].n, RTPOINT, p_out, RTLE, 0));
        const int rc = host_cmd(request.get());
        var_pop("TRIMMODE");
        ads_name arc;
        if (rc != RTNORM || ads_entlast(arc) != RTNORM) {
            var_pop("FILLETRAD");
            return failed("_.FILLET");
        }
        ads_ssadd(arc, set.ss, set.ss);
    }
    if (radius >= 0.0) var_pop("FILLETRAD");
    // The set holds the lines and the fillet arcs; the two empty strings end the selection and
    // then the command.
    rb_owner join(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, lines[static_cast<std::size_t>(outline.join)].n, RTSTR,
                                "_Yes", RTSTR, "_Join", RTPICKS, set.ss, RTSTR, "", RTSTR, "", 0));
    if (host_cmd(join.get()) != RTNORM) return failed("_.PEDIT");
    ads_name joined;
    if (ads_entlast(joined) != RTNORM) return failed("_.PEDIT");
    rb_owner block(ads_buildlist(RTSTR, "_.BLOCK", RTSTR, name.c_str(), RT3DPOINT, c, RTENAME, joined, RTSTR, "", 0));
    if (host_cmd(block.get()) != RTNORM) return failed("_.BLOCK");
    return 1;
}

int steel_insert(steel_state& st) {
    const steel_kind_info& k = steel_kind(st.kind);
    std::string group, layer, ltype, material;
    al_group(k.group_tag, group);
    int color = 256;
    al_resolve(k.description, group.c_str(), layer, &color, ltype, material);
    const nlist* section = nlist_nth(st.sections.get(), std::atoi(st.selection.c_str()));
    if (!section) return 0;
    if (st.length <= 0.0) defdb_real(steel_length_defdb, &st.length, 0);

    // A plan drawing gets the flat twin of the section at Z scale 1: a zero scale is no insert.
    const int flat = settings().draw_3d ? 0 : 1;
    const std::string name = steel_block_name(section, flat);
    // A running object snap could pull the points handed to FILLET and BLOCK onto nearby geometry.
    // Both settings are popped before the result is tested, so a failed build restores them too.
    var_push_int("BLIPMODE", 0);
    var_push_int("OSMODE", 0);
    // A block already in the drawing is used as it stands, so a changed table does not alter it.
    int built = tbl_exists("BLOCK", name.c_str()) ? 1 : steel_build_block(st, section, name, flat);
    var_pop("OSMODE");
    var_pop("BLIPMODE");
    if (!built) return 0;

    insert_rec owned;
    ent_insert& rec = owned.r;
    ent_set_text(rec.block, name.c_str());
    ent_set_text(rec.h.layer, layer.c_str());
    ent_set_text(rec.h.ltype, ltype.c_str());
    ent_set_text(rec.h.material, material.c_str());
    rec.h.color = color;
    double inch = 1.0;
    // The outline uses the table's numbers as inches: in a millimetre drawing the scale is 25.4,
    // and a depth of 8 becomes 203.2. The length is not converted.
    unit_convert("in", unit_base().c_str(), 1.0, &inch);
    rec.xscale = rec.yscale = inch;
    for (;;) {
        double length = st.length;
        std::string kw;
        if (!prompt_dist_default(6, "Exit X", nullptr, "\nExit/Length ", st.length, -1, -1, &length, &kw, nullptr))
            return 0;
        if (kw == "Exit" || kw == "X") break;
        st.length = length;
        rec.zscale = flat ? 1.0 : length;
        xtag_set_string(&rec.xdata, steel_kind_tag, "STEEL_BLK", nullptr);
        // In a plan drawing the Z scale stays 1, so this tag is what records the length.
        xtag_set_real(&rec.xdata, steel_length_tag, length, nullptr);
        if (blk_insert("Insertion point", rec, BLKINS_DRAG | BLKINS_ROTATE | BLKINS_REPEAT, nullptr, nullptr,
                       nullptr) == 0)
            break;
    }
    return 1;
}

int cmd_steel() {
    cmd_entry(CMD_NO_UNDO | CMD_XDATA);
    steel_state st;
    work_scope hang(st);
    if (!dcl_load("steel.dcl", &st.dcl_id)) {
        hang.end();
        cmd_exit();
        return RSRSLT;
    }
    for (;;) {
        std::string kw;
        if (!prompt_kword_default(0, "Exit X S W L Channel", "\nS beams/W beams/L angles/Channel/", "Exit", kw,
                                  nullptr))
            break;
        if (kw == "Exit" || kw == "X") break;
        if (kw == "S") st.kind = STEEL_S_BEAM;
        else if (kw == "W") st.kind = STEEL_W_BEAM;
        else if (kw == "L") st.kind = STEEL_ANGLE;
        else if (kw == "Channel") st.kind = STEEL_CHANNEL;
        else {
            report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
            continue;
        }
        // The index belonged to the previous list, so each new table starts at its first row.
        st.selection = "0";
        std::string path;
        const std::string file = std::string(steel_kind(st.kind).table) + ".txt";
        if (!support_file("steel", file.c_str(), path, 0)) break;
        // The reader appends to the list it is given, so the former kind's sections must go first.
        st.sections.reset();
        if (!steel_read_table(path.c_str(), st.kind, slot_of(st.sections))) {
            report_warning(msg_code::file_read, path.c_str(), 0);
            break;
        }
        steel_dialog(st);
        st.sections.reset();
    }
    ads_unload_dialog(st.dcl_id);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
