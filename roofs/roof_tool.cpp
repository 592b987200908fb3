/*
 * Runs the roof command: one working record is allocated, filled with starting values and handed
 * to the Add, Modify or Update branch chosen at a prompt that comes back until Exit. The branches
 * share that record, so what one leaves in it is there for the next. Inside them roof_read takes a
 * drawn roof into the record, roof_dialog edits it and roof_build turns it into entities. Update
 * skips the dialog and then passes the rebuilt roof on to the roofs linked with it.
 */
#include "roofs/roof_tool.h"

#include "app/objkind.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/xtag.h"
#include "roofs/roof_build.h"
#include "roofs/roof_defaults.h"
#include "roofs/roof_dialogs.h"
#include "roofs/roof_links.h"
#include "roofs/roof_read.h"
#include "roofs/roof_shapes.h"

#include <memory>

int cmd_roofs() {
    if (no_paper_space(1)) return RSRSLT;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    if (!reg_app(roof_rdx_app)) {
        cmd_exit();
        return RSRSLT;
    }
    auto r = std::make_unique<roof_record>();
    work_scope hang(*r);
    if (!dcl_load("roofs.dcl", &r->dcl_id)) {
        // The scope refers to *r, so it is ended before the record is destroyed, here and at the
        // normal end.
        hang.end();
        r.reset();
        cmd_exit();
        return RSRSLT;
    }
    roof_init(*r);
    material_lists_load();
    var_push_int("blipmode", 0);
    var_push_int("sortents", 1);
    for (;;) {
        std::string answer;
        if (!prompt_kword_default(0, "Exit X Add Modify Update", "\nAdd/Modify/Update/", "Exit", answer, nullptr) ||
            answer == "X" || answer == "Exit")
            break;
        if (answer == "Add") {
            r->mode = ROOF_ADD;
            roof_tool_add(*r);
        } else if (answer == "Modify") {
            r->mode = ROOF_MODIFY;
            roof_tool_modify(*r);
        } else if (answer == "Update") {
            r->mode = ROOF_UPDATE;
            roof_tool_update(*r);
        } else {
            report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
        }
    }
    roof_free(*r);
    hang.end();
    r.reset();
    cmd_exit();
    return RSRSLT;
}

// Brings the record to its starting state in layers: fixed values first, then roof_defaults_read,
// whose lengths and pitches are converted from default units afterwards. The order matters, since
// pitch_edit copies the converted pitch values and the rise is worked out last, from finished
// sections.
void roof_init(roof_record& r) {
    roof_shape_list(r, ROOF_SHAPES_ALL);
    roof_tables_init(r);
    r.base_points.clear();
    r.children.clear();
    r.shape_index = "0";
    r.type = ROOF_HIP;
    r.projected = r.soffits = r.interior = r.reproject = 0;
    roof_defaults_read(r);
    roof_units_from_defaults(r.dims, DIM_COUNT, 1);
    roof_units_from_defaults(r.pitch, PITCH_COUNT, 0);
    for (int i = 0; i < PITCH_COUNT; ++i) r.pitch_edit[i].value = r.pitch[i].value;
    roof_rise_from_sections(r);
}

void roof_free(roof_record& r) {
    r.shape_list.reset();
    r.props.reset();
    if (r.dcl_id) ads_unload_dialog(r.dcl_id);
    // A zero id marks the dialog file as unloaded, so a second call would not unload it again.
    r.dcl_id = 0;
    material_lists_free();
    r.base_points.clear();
    r.children.clear();
}

// Offers the dialog again after each roof built, so several can be added in a row; a cancelled
// dialog or a failed build ends the loop. The defaults are saved either way.
void roof_tool_add(roof_record& r) {
    for (;;) {
        int status = roof_dialog(r);
        // Cleared on every pass, so roof_build finds no original entity left by an earlier Modify
        // or Update.
        ads_name_clear(r.orig_ent);
        if (status != DLGOK || !roof_build(r, 0)) break;
    }
    roof_defaults_save(r);
}

// Repeats read, dialog and build for one roof after another. A roof_read that gives 0 ends the
// loop directly, while a cancelled dialog or a failed build saves the defaults first.
void roof_tool_modify(roof_record& r) {
    while (roof_read(r, ROOF_MODIFY)) {
        int status = roof_dialog(r);
        if (status == DLGOK && roof_build(r, 0)) continue;
        roof_defaults_save(r);
        return;
    }
}

void roof_tool_update(roof_record& r) {
    const rb_ptr filter{ads_buildlist(RTDXF0, "POLYLINE", -3, 1001, xtag_default_app, 0)};
    ads_name picked = {0, 0};
    int none = 0;
    int got = ss_get(nullptr, nullptr, nullptr, filter.get(), picked, 1, &none);
    if (!got || none) return;
    ads_name roofs = {0, 0};
    if (!ss_keep_kind(picked, roofs, roof_kind, "Roof", 1)) {
        ss_free(picked);
        return;
    }
    int32_t n = 0;
    ss_length(roofs, &n);
    long shown = 0, updated = 0;
    for (int32_t i = 0; i < n; ++i) {
        progress_count("Updating roof:", &shown);
        if (ads_ssname(roofs, i, r.roof_ent) != RTNORM) continue;
        // The old entity and handle are recorded before roof_build replaces the roof, because the
        // link step needs to know what the new handle stands in for.
        ads_name_set(r.roof_ent, r.orig_ent);
        if (!ent_handle(r.roof_ent, r.orig_handle) || !roof_read(r, ROOF_UPDATE) || !roof_build(r, 1)) continue;
        // The rebuilt roof has a new handle: its parents and its children are told.
        roof_link_parents(r);
        // A roof counts as updated only when its children were updated too, so the total can be
        // below the number rebuilt.
        if (roof_update_children(r)) ++updated;
    }
    ss_free(picked);
    ss_free(roofs);
    ads_printf("\n%ld roof(s) updated.", updated);
}
