#include "openings/custom_opening_lisp.h"

#include "app/objkind.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/opening_shape.h"
#include "openings/custom_opening_defaults.h"
#include "openings/custom_opening_dialogs.h"
#include "openings/custom_opening_modify.h"
#include "openings/custom_opening_place.h"
#include "wall_engine/wall_update.h"

#include <memory>
#include <optional>

namespace {

enum arg_state { ARG_SKIP, ARG_NIL, ARG_VALUE };

// What the argument at the cursor is, and the cursor moved past it.
struct cursor {
    const resbuf* at;
    int number = 0;  // the position just taken, from 1
    const resbuf* take() {
        const resbuf* r = at;
        if (at) at = at->rbnext;
        ++number;
        return r;
    }
};

bool is_int(const resbuf* r) { return r && (r->restype == RTSHORT || r->restype == RTLONG); }
int int_of(const resbuf* r) { return r->restype == RTSHORT ? r->resval.rint : static_cast<int>(r->resval.rlong); }
bool is_number(const resbuf* r) { return r && (r->restype == RTREAL || is_int(r)); }
double real_of(const resbuf* r) { return r->restype == RTREAL ? r->resval.rreal : int_of(r); }
bool is_nil(const resbuf* r) { return r && r->restype == RTNIL; }

// An integer setting; a value outside [low, high] is refused like one of another type.
arg_state int_arg(const resbuf* r, int low, int high, int& out) {
    if (is_nil(r)) return ARG_NIL;
    if (!is_int(r) || int_of(r) < low || int_of(r) > high) return ARG_SKIP;
    out = int_of(r);
    return ARG_VALUE;
}

// The shape code: an integer outside the shapes is refused with -2024 naming the argument
// (it was drawn as a rectangle). False when refused.
bool shape_arg(custom_opening_work& rec, cursor& c, bool& given) {
    const resbuf* r = c.take();
    given = false;
    if (is_int(r) && (int_of(r) < OPENING_RECTANGULAR || int_of(r) > OPENING_HALF_ELLIPSE)) {
        report_u_error(msg_code::lisp_bad_arg, nullptr, c.number);
        return false;
    }
    given = int_arg(r, OPENING_RECTANGULAR, OPENING_HALF_ELLIPSE, rec.shape) == ARG_VALUE;
    return true;
}

// A distance setting: the value, or for nil the pick button's prompt with its limits. 1 when the
// box took a value; -1 after -2024 naming the argument (number) for a value the box refuses.
int dist_arg(custom_opening_work& rec, const resbuf* r, int box, int status, int number) {
    eb_dist& b = rec.size_eb[box];
    if (is_number(r)) {
        if (!eb_dist_accepts(b, real_of(r))) {
            report_u_error(msg_code::lisp_bad_arg, nullptr, number);
            return -1;
        }
        b.value = real_of(r);
        b.varies = 0;
        return 1;
    }
    if (!is_nil(r)) return 0;
    const double before = b.value;
    const int varied = b.varies;
    custom_opening_pick_value(status);
    return b.value != before || b.varies != varied;
}

// An on/off setting: 1 for the value 1, else 0; nil asks with the keywords. 0 when cancelled.
int flag_arg(const resbuf* r, const char* keywords, const char* prompt, const char* def, const char* yes, int& out) {
    if (is_int(r)) {
        out = int_of(r) == 1 ? 1 : 0;
        return 1;
    }
    if (!is_nil(r)) return 1;
    std::string answer;
    if (!prompt_kword_default(0, keywords, prompt, def, answer, nullptr)) return 0;
    out = answer == yes ? 1 : 0;
    return 1;
}

int block_arg(custom_opening_work& rec, const resbuf* r) {
    if (!r || r->restype != RTSTR || !r->resval.rstring || !*r->resval.rstring) return 0;
    const std::string name = r->resval.rstring;
    if (!custom_opening_block_ok(name, 1)) return 0;
    rec.block = name;
    return 1;
}

// The header mode and the header value; with all_three the height, the elevation and the box
// all take it (Modify).
int header_args(custom_opening_work& rec, cursor& c, bool all_three) {
    if (!flag_arg(c.take(), "Height Elevation", "\nUse header Height/", "Elevation", "Height", rec.hdr_tog)) return 0;
    const resbuf* r = c.take();
    const int took = dist_arg(rec, r, CUSTOM_EB_HEADER, CUSTOM_PICK_HEADER, c.number);
    if (took < 0) return 0;
    if (took) {
        const double v = rec.header_dist();
        if (all_three) {
            rec.header_height = rec.header_elevation = v;
            rec.header_height_varies = rec.header_elevation_varies = 0;
        } else if (rec.hdr_tog == 1) {
            rec.header_height = v;
        } else {
            rec.header_elevation = v;
        }
    }
    return 1;
}

// The shapes whose spring is their own and is not read.
bool spring_fixed(int shape) { return shape == OPENING_VARIES || !custom_opening_has_spring(shape); }

// The distance at the cursor; 0 when the box refused it.
int next_dist(custom_opening_work& rec, cursor& c, int box, int status) {
    const resbuf* r = c.take();
    return dist_arg(rec, r, box, status, c.number) >= 0;
}

// The four sizes; 0 when a box refused its value.
int sizes_args(custom_opening_work& rec, cursor& c) {
    if (!next_dist(rec, c, CUSTOM_EB_HEIGHT, CUSTOM_PICK_HEIGHT) || !next_dist(rec, c, CUSTOM_EB_WIDTH, CUSTOM_PICK_WIDTH) ||
        !next_dist(rec, c, CUSTOM_EB_THICKNESS, CUSTOM_PICK_THICKNESS))
        return 0;
    const resbuf* spring = c.take();
    return spring_fixed(rec.shape) || dist_arg(rec, spring, CUSTOM_EB_SPRING, CUSTOM_PICK_SPRING, c.number) >= 0;
}

// The command context and the record of one LISP call, closed on every way out.
struct lisp_call {
    std::unique_ptr<custom_opening_work> rec = std::make_unique<custom_opening_work>();
    std::optional<work_scope> hang;
    ss_owner walls;
    explicit lisp_call(int mode) {
        cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
        opening_rename_old_blocks();
        hang.emplace(*rec);
        rec->api_mode = 1;
        custom_opening_init_mode(*rec, mode);
        custom_opening_shape_list(*rec);
        ss_new(walls.ss);
        undo_mark(0);
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    }
    ~lisp_call() {
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
        undo_mark(1);
        rec->shape_list.reset();
        // Modify's casings are rebuilt before the walls are.
        if (rec->recase_set[0] || rec->recase_set[1]) {
            casings_update(rec->recase_set);
            ss_free(rec->recase_set);
        }
        if (walls_due) walls_update(walls.ss, 1, 0);
        hang.reset();
        rec.reset();
        cmd_exit();
    }
    lisp_call(const lisp_call&) = delete;
    lisp_call& operator=(const lisp_call&) = delete;
    bool walls_due = false;
};

const resbuf* lisp_args() {
    const resbuf* args = ads_getargs();
    if (planx::settings().spy) spy_api_args(args);
    return args;
}

}  // namespace

int custom_opening_add_args(custom_opening_work& rec, const resbuf* args) {
    cursor c{args};
    int_arg(c.take(), 0, 1, rec.opening_only);
    block_arg(rec, c.take());
    bool shape_given = false;
    if (!shape_arg(rec, c, shape_given)) return 0;
    int_arg(c.take(), 0, 1, rec.scale);
    if (!sizes_args(rec, c) || !header_args(rec, c, false)) return 0;
    if (!flag_arg(c.take(), "Yes No", "\nUse along wall offset? ", "Y", "Yes", rec.offset_tog)) return 0;
    const resbuf* offset = c.take();
    if (rec.offset_tog == 1 && dist_arg(rec, offset, CUSTOM_EB_OFFSET, CUSTOM_PICK_OFFSET, c.number) < 0) return 0;
    if (!next_dist(rec, c, CUSTOM_EB_OFFSET_IW, CUSTOM_PICK_OFFSET_IW)) return 0;
    const resbuf* j = c.take();
    if (is_int(j)) {
        rec.justification = int_of(j) % 2 ? 1 : 2;
    } else if (is_nil(j)) {
        std::string answer;
        if (!prompt_kword_default(0, "End Center", "\nJustify End/", "Center", answer, nullptr)) return 0;
        rec.justification = answer == "End" ? 1 : 2;
    }
    rec.api_places = c.at;
    return 1;
}

int custom_opening_mod_args(custom_opening_work& rec, const resbuf* args) {
    // The list starts at the function's second argument.
    cursor c{args, 1};
    if (int_arg(c.take(), 0, 1, rec.opening_only) == ARG_VALUE) rec.opening_only_varies = 0;
    if (block_arg(rec, c.take())) rec.opening_only = rec.opening_only_varies = rec.block_varies = 0;
    bool shape_given = false;
    if (!shape_arg(rec, c, shape_given)) return 0;
    if (shape_given) rec.shape_varies = 0;
    if (int_arg(c.take(), 0, 1, rec.scale) == ARG_VALUE) rec.scale_varies = 0;
    if (!sizes_args(rec, c) || !header_args(rec, c, true)) return 0;
    if (!next_dist(rec, c, CUSTOM_EB_OFFSET_IW, CUSTOM_PICK_OFFSET_IW)) return 0;
    if (!flag_arg(c.take(), "Yes No", "\nMirror hinge? ", "Y", "Yes", rec.mirror_hinge)) return 0;
    if (!flag_arg(c.take(), "Yes No", "\nMirror swing? ", "Y", "Yes", rec.mirror_swing)) return 0;
    return 1;
}

int nrv_planx_openingadd() {
    if (no_paper_space(1)) return RTNORM;
    const resbuf* args = lisp_args();
    lisp_call call(CUSTOM_MODE_ADD);
    custom_opening_work& rec = *call.rec;
    custom_opening_defaults_read(rec);
    eb_dist_load_defaults(rec.size_eb, custom_add_box_count);
    rec.header_height = rec.header_elevation = rec.header_dist();
    if (custom_opening_add_args(rec, args)) {
        custom_opening_place_loop(rec, call.walls.ss);
        eb_dist_save_defaults(rec.size_eb, custom_add_box_count);
        std::string path;
        if (dfl_write_path(custom_opening_dfl_id, path)) custom_opening_defaults_write(rec, path);
        call.walls_due = true;
    }
    ads_retvoid();
    return RTNORM;
}

int nrv_planx_openingmod() {
    if (no_paper_space(1)) return RTNORM;
    const resbuf* args = lisp_args();
    lisp_call call(CUSTOM_MODE_MODIFY);
    custom_opening_work& rec = *call.rec;
    ss_new(rec.recase_set);
    if (!args || args->restype != RTPICKS) {
        show_alert("ERROR: No selection set passed in thru API!");
    } else {
        ss_owner kept;
        int32_t count = 0;
        // A set holding none of the openings ends here: there is nothing to ask values for.
        if (ss_keep_kind(args->resval.rlname, kept.ss, opening_kind_custom, "opening", 1) &&
            ads_sslength(kept.ss, &count) == RTNORM && count > 0) {
            custom_opening_collect_values(rec, kept.ss);
            if (custom_opening_mod_args(rec, args->rbnext)) {
                long count = 0;
                if (custom_opening_modify_set(rec, kept.ss, &count, call.walls.ss))
                    style_message(-3003, rec.kind_label.c_str(), nullptr, count);
                else
                    style_message(-3002, rec.kind_label.c_str(), nullptr, 0);
                call.walls_due = true;
            }
        }
    }
    ads_retvoid();
    return RTNORM;
}
