// The four clean-up commands: one selection of two meeting bands after another, each cleaned in
// its own UNDO group; and the selection with its pick of the reference point.
#include "app/pick.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/varstack.h"
#include "drafting/prl_clean.h"
#include "drafting/prl_lines.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <string>

namespace {

void free_set(ads_name ss) {
    // Clearing the name matters because the same two variables come through here again at the next
    // selection and at the end of the command.
    ss_free(ss);
    ads_name_clear(ss);
}

// The selection without wall baselines; 0 when nothing is left to select from.
int drop_baselines(ads_name ss) {
    ss_owner kept;
    if (!ss_new(kept.ss)) return 0;
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) continue;
        rb_ptr x;
        std::string kind;
        // A line is dropped only if its data under this name also says BASELINE; lines without
        // such data are kept.
        const bool has_data = xdata_get(e, "_NRV_PLANX_BASELINE", slot_of(x)) != 0;
        const bool baseline = has_data && xtag_get_string(x.get(), 12000, kind, 0) && kind == "BASELINE";
        if (!baseline) ads_ssadd(e, kept.ss, kept.ss);
    }
    ss_free(ss);
    ads_name_set(kept.ss, ss);
    kept.release();
    // A set left empty also gives 1. prl_clean_split then finds no lines and returns 0, which ends
    // the command.
    return 1;
}

// The reference point (and for T the T line's angle) by the type; 0 to end the command.
int pick_reference(ads_point p, int* type, double* t_angle) {
    const ads_point origin = {0, 0, 0};
    int none = 0;
    switch (*type) {
    case PRL_CLEAN_NONE: {
        ads_point at = {0, 0, 0};
        if (!prompt_point(0, nullptr, nullptr, "\nPick inside point of L, a T line or RETURN for X: ", at, nullptr,
                          &none, nullptr))
            return 0;
        // X needs no point from the user, yet the sort does, so the origin serves. prl_clean_x
        // pairs lines from both ends inwards, so a reversed order gives the same pairs.
        if (none) {
            ads_point_set(origin, p);
            *type = PRL_CLEAN_X;
            return 1;
        }
        rb_owner filter(ads_buildlist(RTDXF0, "LINE", 0));
        ss_owner hit;
        int empty = 0;
        ads_point_set(at, p);
        // Looks for a line under the picked point: one found makes this a T with that line as its
        // stem direction, none makes it an L with the point as its inside corner.
        if (!ss_get(nullptr, at, nullptr, filter.get(), hit.ss, 1, &empty)) return 0;
        int32_t n = 0;
        if (!empty) ss_length(hit.ss, &n);
        if (n == 0) {
            *type = PRL_CLEAN_L;
            return 1;
        }
        ads_name t;
        line_rec l;
        if (ads_ssname(hit.ss, 0, t) != RTNORM || !prl_read_line(t, l.r, nullptr)) return 0;
        *type = PRL_CLEAN_T;
        *t_angle = prl_line_angle(l.r);
        return 1;
    }
    case PRL_CLEAN_L:
        return prompt_point(1, nullptr, nullptr, "\nPick a point to specify inside corner of L: ", p, nullptr, nullptr,
                            nullptr);
    case PRL_CLEAN_T: {
        ads_name t;
        line_rec l;
        // The pick point becomes p, so the part of the stem that was picked tells which side of
        // the bar is kept.
        if (!pick_entity(nullptr, "\nSelect a T line: ", t, p, "LINE", nullptr, 0, nullptr)) return 0;
        if (!prl_read_line(t, l.r, nullptr)) return 0;
        *t_angle = prl_line_angle(l.r);
        return 1;
    }
    default:
        ads_point_set(origin, p);
        return 1;
    }
}

// One pass of a clean-up command: 1 when the pass ran (its clean-up's result is not looked at),
// 0 to end the command.
int clean_pass(int type, ads_name set1, ads_name set2) {
    work_ucs_saved = 0;
    undo_mark(0);
    ads_point p = {0, 0, 0};
    double t_angle = 0.0;
    // type is this pass's own copy, so a joint told by the pick is forgotten afterwards and the
    // next pass asks again. Leaving here skips the clean-up below; clean_command does it instead.
    if (!prl_clean_select(set1, set2, p, &type, &t_angle)) return 0;
    switch (type) {
    case PRL_CLEAN_X: prl_clean_x(set1, set2); break;
    case PRL_CLEAN_L: prl_clean_l(set1, set2, p); break;
    case PRL_CLEAN_T: prl_clean_t(set1, set2, p, t_angle); break;
    default: show_alert("Unknown cleanup type."); break;
    }
    work_ucs_restore();
    undo_mark(1);
    free_set(set1);
    free_set(set2);
    return 1;
}

int clean_command(int type) {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    ads_name set1 = {0, 0}, set2 = {0, 0};
    while (clean_pass(type, set1, set2)) {
    }
    // The pass that ended the loop returned before freeing its sets, restoring the UCS and closing
    // its undo group, so all three are done here.
    free_set(set1);
    free_set(set2);
    work_ucs_restore();
    undo_mark(1);
    cmd_exit();
    return RSRSLT;
}

}  // namespace

int prl_clean_select(ads_name set1, ads_name set2, ads_point p, int* type, double* t_angle) {
    for (;;) {
        // Each try starts with empty sets, since a refused selection has already filled them.
        free_set(set1);
        free_set(set2);
        rb_owner filter(ads_buildlist(RTDXF0, "LINE", 0));
        int none = 0;
        if (!ss_get(nullptr, nullptr, nullptr, filter.get(), set1, 1, &none) || none) return 0;
        if (!drop_baselines(set1) || !ss_new(set2)) return 0;
        ads_point extrusion = {0, 0, 1};
        const int split = prl_clean_split(set1, set2, extrusion);
        if (split == 0) return 0;
        if (split < 0) {
            show_alert("All lines must be in the same plane.");
            continue;
        }
        int32_t n1 = 0, n2 = 0;
        ss_length(set1, &n1);
        ss_length(set2, &n2);
        // The joints use one index for both bands, so the counts must agree. Lines that are all
        // parallel leave set2 empty and are refused here too.
        if (n1 != n2) {
            show_alert("Parallel lines must be composed of\nequal number of line segments.");
            continue;
        }
        // The UCS is turned to the lines' plane before the point is picked and the bands are
        // sorted, because that geometry works in X and Y only.
        ucs_set_zaxis(extrusion, 1);
        var_push_int("OSMODE", 0);
        var_push_int("SNAPMODE", 0);
        const int picked = pick_reference(p, type, t_angle);
        // Popped before the result is looked at, so that a cancelled pick restores the snap
        // settings as well.
        var_pop("OSMODE");
        var_pop("SNAPMODE");
        if (!picked) return 0;
        return prl_clean_sort(set1, p) && prl_clean_sort(set2, p) ? 1 : 0;
    }
}

int cmd_prl_lclean() { return clean_command(PRL_CLEAN_L); }
int cmd_prl_tclean() { return clean_command(PRL_CLEAN_T); }
int cmd_prl_xclean() { return clean_command(PRL_CLEAN_X); }
// With no joint given, each pass learns it from the pick: a T line, an inside corner or RETURN.
int cmd_prl_clean() { return clean_command(PRL_CLEAN_NONE); }
