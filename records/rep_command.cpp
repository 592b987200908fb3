/*
 * Runs the REPORTS command and its Identify action. cmd_reports creates one report_def, makes it
 * the working record through work_scope and keeps it for the whole keyword loop, so values an
 * action leaves there are still present for the next one. report_identify works from a picked
 * entity outward through its containers: look_at collects the template name and the row's handles,
 * and the objects behind those handles are selected and shown until the next pick.
 */
#include "records/rep_command.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/hostcmd.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "records/rep_create.h"
#include "records/rep_def.h"
#include "records/rep_ed.h"
#include "records/rep_output.h"

#include <memory>
#include <string>

namespace {

// The text goes through "%s" because it can hold a template name, and a percent sign in that must
// not be taken as a format.
void say(const std::string& text) { ads_printf("%s", text.c_str()); }

// The marks are set here and not inside the actions, so an action that returns early still gets
// its second mark.
void bracketed(void (*action)()) {
    undo_mark(0);
    action();
    undo_mark(1);
}


// What the entity's extended data says of a report: the row's objects and the template.
struct found_parts {
    rb_ptr row_group;  // the group's items without the braces
    bool has_row = false;
    std::string template_name;
    bool has_template = false;
};

// Looks at the entity's program data; 0 when it cannot be read.
int look_at(const ads_name e, found_parts& found) {
    rb_ptr whole;
    resbuf* xdata = nullptr;  // inside whole
    if (!xdata_entget(e, "_NRV_PLANX", slot_of(whole), &xdata)) return 0;
    if (!xdata) return 1;
    // A part already found is not looked for again. report_identify passes the picked entity first
    // and then its containers, so the innermost entity that has a part supplies it.
    if (!found.has_row) {
        if (resbuf* at = xtag_find(xdata, REP_TAG_ROW, nullptr); at && at->rbnext && xcur_is_open(at->rbnext)) {
            resbuf* copy = nullptr;
            resbuf** tail = &copy;
            // The items are copied because whole is released on return. tail points at the link to
            // fill next, so the copy keeps the order, and an item that cannot be duplicated is
            // left out without breaking the chain.
            for (resbuf* cur = at->rbnext->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext) {
                *tail = rb_dup(cur);
                if (*tail) tail = &(*tail)->rbnext;
            }
            found.row_group.reset(copy);
            found.has_row = true;
        }
    }
    if (!found.has_template) {
        std::string name;
        if (xtag_get_string(xdata, REP_TAG_TEMPLATE, name, 0)) {
            found.template_name = name;
            found.has_template = true;
        }
    }
    return 1;
}

int getvar(const char* name) {
    int v = 0;
    getvar_int(name, &v);
    return v;
}

}  // namespace

void report_to_model_space(int* switched) {
    *switched = 0;
    // TILEMODE 0 with CVPORT 1 means that paper space itself is current. switched becomes 1 only
    // when the command worked, so report_back_to_paper_space undoes nothing but a switch made
    // here.
    if (getvar("TILEMODE") == 0 && getvar("CVPORT") == 1) {
        if (ads_command(RTSTR, "_.MSPACE", RTNONE) != RTNORM) report_u_error(msg_code::command_failed, "_.MSPACE", 0);
        else *switched = 1;
    }
}

void report_back_to_paper_space(int switched) {
    if (switched && getvar("TILEMODE") == 0 && getvar("CVPORT") != 1 &&
        ads_command(RTSTR, "_.PSPACE", RTNONE) != RTNORM)
        report_u_error(msg_code::command_failed, "_.PSPACE", 0);
}

// Can be called for any entity: unless its data names the kind "BASELINE" and has a braced group
// after tag 13001, the set stays as it is. Handles of walls that no longer exist are passed over.
void baseline_walls_add(const ads_name baseline, ads_name set) {
    rb_ptr x;
    if (!xdata_get(baseline, "_NRV_PLANX_BASELINE", slot_of(x))) return;
    std::string kind;
    if (!xtag_get_string(x.get(), 12000, kind, 0) || kind != "BASELINE") return;
    resbuf* at = xtag_find(x.get(), 13001, nullptr);
    if (!at || !at->rbnext || !xcur_is_open(at->rbnext)) return;
    for (resbuf* cur = at->rbnext->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext) {
        ads_name e;
        if (cur->restype == 1005 && cur->resval.rstring && handle_exists(cur->resval.rstring, e))
            ads_ssadd(e, set, set);
    }
}

void report_identify() {
    ss_owner shown;
    bool have_shown = false;
    for (;;) {
        ads_name picked;
        ads_point pt = {0, 0, 0};
        ads_matrix m;
        rb_ptr containers;
        int none = 0;
        if (!pick_nentity(nullptr, "\nSelect report border or row: ", picked, pt, 0, m, slot_of(containers), nullptr,
                          nullptr, 1, &none) ||
            none)
            return;
        // The set from the previous pick is redrawn with mode 1 before it is freed, as its
        // entities are needed for that. Zeroing the name keeps shown from naming a freed set.
        if (have_shown) {
            int switched = 0;
            report_to_model_space(&switched);
            ss_redraw(shown.ss, 1);
            report_back_to_paper_space(switched);
            ss_free(shown.ss);
            shown.ss[0] = shown.ss[1] = 0;
            have_shown = false;
        }
        if (!ss_new(shown.ss)) return;
        have_shown = true;
        found_parts found;
        if (!look_at(picked, found)) return;
        for (resbuf* c = containers.get(); c && !(found.has_row && found.has_template); c = c->rbnext) {
            if (c->restype != RTENAME) continue;
            if (!look_at(c->resval.rlname, found)) return;
        }
        if (found.has_template) {
            say("\nThis report was created from template \"" + found.template_name + "\".");
            if (found.has_row) {
                // count covers all the row's handles, including those gone: 5 handles with 2
                // erased report 5 entities, then 2 that no longer exist. Walls added by
                // baseline_walls_add are not counted.
                long count = 0, gone = 0;
                for (const resbuf* h = found.row_group.get(); h && h->restype == 1005; h = h->rbnext) {
                    ++count;
                    ads_name e;
                    if (h->resval.rstring && handle_exists(h->resval.rstring, e)) {
                        ads_ssadd(e, shown.ss, shown.ss);
                        baseline_walls_add(e, shown.ss);
                    } else {
                        ++gone;
                    }
                }
                int switched = 0;
                report_to_model_space(&switched);
                // SELECT makes the objects the previous selection set, which later commands can
                // use. HIGHLIGHT is restored before rc is tested, so the failing path gets it back
                // too.
                var_push_int("HIGHLIGHT", 0);
                const rb_ptr request{ads_buildlist(RTSTR, "_.SELECT", RTPICKS, shown.ss, RTSTR, "", 0)};
                const int rc = host_cmd(request.get());
                var_pop("HIGHLIGHT");
                if (rc != RTNORM) {
                    report_u_error(msg_code::command_failed, "_.SELECT", 0);
                    report_back_to_paper_space(switched);
                    return;
                }
                ss_redraw(shown.ss, 3);
                report_back_to_paper_space(switched);
                if (count == 1) say("\nThe selected row was generated by 1 entity.");
                else if (count > 1) say("\nThe selected row was generated by " + std::to_string(count) + " entities.");
                if (gone == 1) say("\n1 entity no longer exists.");
                else if (gone > 1) say("\n" + std::to_string(gone) + " enitites no longer exist.");
            }
        } else {
            say("\nThis object is not a report.");
        }
    }
}

// The work scope ends before cmd_exit on both paths. Without a templates directory the keyword
// loop is skipped, but the dialog file is still unloaded.
int cmd_reports() {
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    auto def = std::make_unique<report_def>();
    work_scope hang(*def);
    if (!dcl_load("reports.dcl", &def->dcl_id)) {
        hang.end();
        cmd_exit();
        return RSRSLT;
    }
    if (support_dir("template\\reports", def->templates_dir)) {
        for (;;) {
            std::string kw;
            if (!prompt_kword_default(0, "Exit X Templates Add Update Identify", "\nAdd/Update/Identify/Templates/",
                                      "Exit", kw, nullptr))
                break;
            if (kw == "Exit" || kw == "X") break;
            if (kw == "Add") bracketed(report_add);
            else if (kw == "Update") bracketed(report_update);
            else if (kw == "Templates") bracketed(rep_ed_run);
            else if (kw == "Identify") report_identify();
            else report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
        }
    }
    ads_unload_dialog(def->dcl_id);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
