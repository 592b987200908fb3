/*
 * Lets LISP programs add, break, glue and update walls. Each entry point reads its arguments by
 * position, checks their types, and runs the work either directly or inside the tool frame with
 * the styles loaded. Walls named by an entity are first turned into a group holding just their
 * baseline. Lambdas inside the frame cannot return a result to LISP, so they leave it in local
 * variables, and the answer is given once the frame has ended.
 */
#include "walls/wall_lisp.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_tool.h"
#include "wall_engine/wall_update.h"
#include "walls/wall_add.h"
#include "walls/wall_break.h"
#include "walls/wall_command.h"
#include "walls/wall_predefined.h"

#include <string>
#include <vector>

namespace {

// The arguments by position; missing ones are null.
std::vector<const resbuf*> arguments(std::size_t count) {
    const resbuf* args = ads_getargs();
    if (planx::settings().spy) spy_api_args(args);
    // The result has exactly count places, so callers may index them without a length check;
    // surplus arguments are dropped. The pointers lead into the argument list and are not owned
    // here.
    std::vector<const resbuf*> out(count, nullptr);
    for (std::size_t i = 0; i < count && args; ++i, args = args->rbnext) out[i] = args;
    return out;
}

bool is_point(const resbuf* rb) { return rb && (rb->restype == RTPOINT || rb->restype == RT3DPOINT); }
bool is_integer(const resbuf* rb) { return rb && (rb->restype == RTSHORT || rb->restype == RTLONG); }
// Expects an argument that is_integer has accepted: it does not test for null, and takes anything
// but a short as a long.
int integer_of(const resbuf* rb) { return rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong); }

void point_of(const resbuf* rb, ads_point out) {
    ads_point_set(rb->resval.rpoint, out);
    // A 2D point carries no elevation of its own, so z is set to zero instead of being left to
    // whatever the value held.
    if (rb->restype == RTPOINT) out[2] = 0.0;
}

// A height argument: a real sets it (a height of no length is refused), nil asks for it, anything
// else keeps the running default. 0 when refused or the question is cancelled.
int height_argument(const resbuf* rb, int number, eb_dist& box, const char* prompt) {
    if (rb && rb->restype == RTREAL) {
        if (rb->resval.rreal <= 0.0) {
            report_u_error(msg_code::lisp_bad_arg, nullptr, number);
            return 0;
        }
        box.value = rb->resval.rreal;
        return 1;
    }
    if (!rb || rb->restype != RTNIL) return 1;
    ads_printf("%s", "\nPausing the dialogue box to obtain a distance ...");
    // The answer goes into a local first, so a cancelled question leaves the box as it was.
    double value = box.value;
    if (!prompt_dist_default(6, nullptr, nullptr, prompt, box.value, -1, -1, &value, nullptr, nullptr)) return 0;
    box.value = value;
    return 1;
}

void return_pair(const ads_name a, const ads_name b) {
    // ads_retlist makes a list of the chain; after a trim the second is nil.
    const rb_ptr list{(b[0] || b[1]) ? ads_buildlist(RTENAME, a, RTENAME, b, 0) : ads_buildlist(RTENAME, a, RTNIL, 0)};
    ads_retlist(list.get());
}

}  // namespace

// The locked layer is checked on the baseline, not on the part that was passed. A return of 1
// guarantees that groups is not empty, which the break and glue functions rely on when they take
// front().
int wall_api_baseline(const ads_name entity, baseline_groups& groups) {
    ads_name baseline;
    if (!wall_get_baseline(entity, baseline)) {
        ads_printf("%s", "\nAPI_ERROR: Invalid wall entity passed to function.");
        return 0;
    }
    char layer[ent_name_max + 1] = "";
    ent_get_layer(baseline, layer);
    if (layer_is_locked(layer)) {
        ads_printf("%s", ("\nSelected wall is on layer \"" + std::string(layer) + "\" which is locked.").c_str());
        return 0;
    }
    ss_owner one;
    if (!ss_new(one.ss)) return 0;
    ads_ssadd(baseline, one.ss, one.ss);
    baseline_groups_add(one.ss, groups);
    return groups.empty() ? 0 : 1;
}

int nrv_planx_walladd() {
    const auto arg = arguments(4);
    walls_tool_frame(1, 1, [&](wall_tool_rec& rec) {
        walls_with_styles([&] {
            if (arg[0] && arg[0]->restype == RTSTR && arg[0]->resval.rstring && *arg[0]->resval.rstring) {
                std::string name = arg[0]->resval.rstring;
                style_apply(name, rec);
                wall_current_style = name;
            }
            // The stored defaults are loaded before the height arguments are looked at, so that a
            // given height wins over them.
            walladd_defaults_read(rec);
            eb_dist_load_defaults(rec.add_eb, wall_eb_add_count);
            if (!height_argument(arg[1], 2, rec.add_eb[WALL_EB_START_HT], "\nStarting height ") ||
                !height_argument(arg[2], 3, rec.add_eb[WALL_EB_END_HT], "\nEnding height "))
                return;
            // A selection passed as the fourth argument is used without a prompt; otherwise the
            // user is asked to select or draw.
            if (arg[3] && arg[3]->restype == RTPICKS) walls_add_from_set(arg[3]->resval.rlname);
            else walls_add_select();
            eb_dist_save_defaults(rec.add_eb, wall_eb_add_count);
            std::string path;
            dfl_write_path(WALLADD_DFL_ID, path);
            walladd_defaults_write(rec, path);
        });
    });
    ads_retvoid();
    return RTNORM;
}

int nrv_planx_wallbreak() {
    // Nil is set first, so the early return on bad arguments already has its answer.
    ads_retnil();
    const auto arg = arguments(3);
    if (!arg[0] || arg[0]->restype != RTENAME || !is_point(arg[1])) return RTNORM;
    int done = 0;
    ads_name one = {0, 0}, two = {0, 0};
    walls_tool_frame(1, 0, [&](wall_tool_rec&) {
        walls_with_styles([&] {
            baseline_groups groups;
            if (!wall_api_baseline(arg[0]->resval.rlname, groups)) return;
            ads_point p1, p2;
            point_of(arg[1], p1);
            if (is_point(arg[2])) point_of(arg[2], p2);
            else ads_point_set(p1, p2);
            done = walls_break(groups.front(), p1, p2, one, two);
        });
    });
    // The command context's end answers with no value: the pair is given after it.
    if (done) return_pair(one, two);
    else ads_retnil();
    return RTNORM;
}

int nrv_planx_wallglue() {
    ads_retnil();
    const auto arg = arguments(4);
    if (!arg[0] || arg[0]->restype != RTENAME || !is_point(arg[1]) || !arg[2] || arg[2]->restype != RTENAME ||
        !is_point(arg[3]))
        return RTNORM;
    int done = 0;
    ads_name one = {0, 0}, two = {0, 0};
    walls_tool_frame(1, 0, [&](wall_tool_rec&) {
        walls_with_styles([&] {
            baseline_groups first, second;
            // Both walls must be found on unlocked layers before anything is glued. The second is
            // not looked up once the first has failed.
            if (!wall_api_baseline(arg[0]->resval.rlname, first) || !wall_api_baseline(arg[2]->resval.rlname, second))
                return;
            ads_point p1, p2;
            point_of(arg[1], p1);
            point_of(arg[3], p2);
            done = walls_glue(first.front(), p1, &second.front(), p2, one, two, 1);
        });
    });
    if (done) return_pair(one, two);
    else ads_retnil();
    return RTNORM;
}

// The selection may hold other entities: only those whose wall data says baseline are passed on.
// The answer is 1 whenever the first argument is a selection, whatever the update did.
int nrv_planx_wallupdate() {
    const auto arg = arguments(3);
    if (!arg[0] || arg[0]->restype != RTPICKS) {
        report_u_error(msg_code::lisp_bad_arg, nullptr, 1);
        ads_retnil();
        return RTNORM;
    }
    int undo_group = 1, force = 1;
    if (is_integer(arg[1])) {
        undo_group = integer_of(arg[1]);
        // force is looked at only when undo_group is an integer. For (set nil 0) both keep their
        // default of 1.
        if (is_integer(arg[2])) force = integer_of(arg[2]);
    }
    ss_owner baselines;
    ss_new(baselines.ss);
    int32_t n = 0;
    ss_length(arg[0]->resval.rlname, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        rb_ptr x;
        if (ads_ssname(arg[0]->resval.rlname, i, e) != RTNORM || !xdata_get(e, wall_baseline_app, slot_of(x))) continue;
        std::string kind;
        if (xtag_get_string(x.get(), WALL_TAG_KIND, kind, 0) && kind == wall_kind_baseline)
            ads_ssadd(e, baselines.ss, baselines.ss);
    }
    walls_update(baselines.ss, undo_group, force);
    ads_retint(1);
    return RTNORM;
}

int nrv_planx_qwall() {
    ads_retvoid();
    const auto arg = arguments(2);
    if (!arg[0] || arg[0]->restype != RTSTR || !arg[0]->resval.rstring) {
        report_u_error(msg_code::lisp_few_args, nullptr, 0);
        return RTNORM;
    }
    if (!predefined_wall_name_ok(arg[0]->resval.rstring)) {
        report_u_error(msg_code::lisp_bad_arg, nullptr, 1);
        return RTNORM;
    }
    ss_owner empty;
    const int64_t* set = arg[1] && arg[1]->restype == RTPICKS ? arg[1]->resval.rlname : nullptr;
    // The command is handed a set in either case. Without a selection it gets an empty one, which
    // must live until the command returns.
    if (!set) {
        ss_new(empty.ss);
        set = empty.ss;
    }
    walls_command(arg[0]->resval.rstring, set);
    // The empty answer is given again because the command has run since the first one.
    ads_retvoid();
    return RTNORM;
}
