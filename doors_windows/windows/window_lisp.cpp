#include "doors_windows/windows/window_lisp.h"

#include "app/objkind.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_actions.h"
#include "doors_windows/windows/window_dialogs.h"
#include "doors_windows/windows/window_modify.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_style_ops.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_blocks.h"
#include "drawing/style_file.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_name.h"
#include "opening_model/opening_ops.h"
#include "wall_engine/wall_update.h"

#include <functional>
#include <string>

namespace {

constexpr const char* varies = "*VARIES*";

// The arguments one after another; past the end every argument is left off.
class arg_cursor {
public:
    explicit arg_cursor(const resbuf* args) : at_(args) {}
    // The next argument, or null when the list is used up.
    const resbuf* next() {
        const resbuf* rb = at_;
        if (at_) at_ = at_->rbnext;
        return rb;
    }
    const resbuf* rest() const { return at_; }

private:
    const resbuf* at_;
};

bool is_nil(const resbuf* rb) { return rb && rb->restype == RTNIL; }
bool is_real(const resbuf* rb) { return rb && rb->restype == RTREAL; }
bool is_integer(const resbuf* rb) { return rb && (rb->restype == RTSHORT || rb->restype == RTLONG); }
int integer_of(const resbuf* rb) { return rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong); }

// Only these shapes have a rise of their own: Gothic, Radius, Trapezoid, Half-ellipse.
bool has_spring(int top_type) { return top_type == 2 || top_type == 5 || top_type == 8 || top_type == 12; }

// A size box, argument number of the list: a real sets it, nil asks with the box's pick prompt;
// both clear its *VARIES* mark. 0 for a value the box refuses.
int size_argument(window_work& rec, const resbuf* rb, int box, int pick_status, int number) {
    eb_dist& b = rec.size_eb[box];
    if (is_real(rb)) {
        if (!eb_dist_accepts(b, rb->resval.rreal)) {
            report_u_error(msg_code::lisp_bad_arg, nullptr, number);
            return 0;
        }
        b.value = rb->resval.rreal;
        b.varies = 0;
    } else if (is_nil(rb)) {
        window_pick_value(pick_status);
        b.varies = 0;
    }
    return 1;
}

// A switch: an integer sets it (on when it is 1, or with odd_on when it is odd), nil asks the
// question, whose answer on_word turns it on. 0 when the question is cancelled.
int switch_argument(const resbuf* rb, int& target, const char* keywords, const char* prompt, const char* def,
                    const char* on_word, int on, int off, bool odd_on = false) {
    if (is_integer(rb)) {
        const int v = integer_of(rb);
        target = (odd_on ? v % 2 != 0 : v == 1) ? on : off;
        return 1;
    }
    if (!is_nil(rb)) return 1;
    std::string answer;
    if (!prompt_kword_default(0, keywords, prompt, def, answer, nullptr)) return 0;
    target = answer == on_word ? on : off;
    return 1;
}

// The header mode and value, arguments number and number + 1.
int header_arguments(window_work& rec, arg_cursor& args, int number) {
    if (!switch_argument(args.next(), rec.hdr_tog, "Height Elevation", "\nUse header Height/", "Elevation", "Height",
                         1, 0))
        return 0;
    const resbuf* value = args.next();
    if (is_real(value) || is_nil(value)) {
        if (!size_argument(rec, value, WINDOW_EB_HEADER, 107, number + 1)) return 0;
        window_header_store(rec);
    }
    return 1;
}

// The style argument: a non-empty string names the style; the style in use is then made
// available and current. A name that breaks the style name rule never reaches the style files.
int style_argument(window_work& rec, const resbuf* rb, bool modifying, int* imported) {
    if (rb && rb->restype == RTSTR && rb->resval.rstring && *rb->resval.rstring)
        window_current_style = rb->resval.rstring;
    if (modifying && window_current_style == varies) return 1;
    std::string name = window_current_style;
    downcase(name);
    if (!style_name_valid(name, 0)) return 0;
    int loaded = 0;
    if (!style_autoload(rec, name, &loaded)) return 0;
    if (imported && loaded) *imported = 1;
    return style_apply(window_current_style, rec);
}

}  // namespace

int window_winadd_args(window_work& rec, resbuf* args, int* imported) {
    arg_cursor a(args);
    if (imported) *imported = 0;
    if (!style_argument(rec, a.next(), false, imported)) return 0;
    if (!size_argument(rec, a.next(), WINDOW_EB_HEIGHT, 105, 2) || !size_argument(rec, a.next(), WINDOW_EB_WIDTH, 106, 3))
        return 0;
    const resbuf* spring = a.next();
    if (has_spring(rec.top_type) && !size_argument(rec, spring, WINDOW_EB_SPRING, 111, 4)) return 0;
    if (!header_arguments(rec, a, 5)) return 0;
    if (!switch_argument(a.next(), rec.offset_tog, "Yes No", "\nUse along wall offset? ", "Y", "Yes", 1, 0))
        return 0;
    const resbuf* offset = a.next();
    if (rec.offset_tog && !size_argument(rec, offset, WINDOW_EB_OFFSET, 108, 8)) return 0;
    if (!size_argument(rec, a.next(), WINDOW_EB_OFFSET_IW, 109, 9)) return 0;
    if (!switch_argument(a.next(), rec.justification, "End Center", "\nJustify End/", "Center", "End", 1, 2, true)) return 0;
    rec.api_places = const_cast<resbuf*>(a.rest());
    return 1;
}

int window_winmod_values(window_work& rec, const resbuf* args, int* imported) {
    arg_cursor a(args);
    if (imported) *imported = 0;
    if (!style_argument(rec, a.next(), true, imported)) return 0;
    if (!size_argument(rec, a.next(), WINDOW_EB_HEIGHT, 105, 3) || !size_argument(rec, a.next(), WINDOW_EB_WIDTH, 106, 4))
        return 0;
    const resbuf* spring = a.next();
    if (window_current_style != varies && has_spring(rec.top_type) &&
        !size_argument(rec, spring, WINDOW_EB_SPRING, 111, 5))
        return 0;
    if (!header_arguments(rec, a, 6)) return 0;
    if (!size_argument(rec, a.next(), WINDOW_EB_OFFSET_IW, 109, 8)) return 0;
    // A nil mirror asks with "Y" as the default: an empty answer mirrors.
    if (!switch_argument(a.next(), rec.mirror_hinge, "Yes No", "\nMirror X? ", "Y", "Yes", 1, 0)) return 0;
    if (!switch_argument(a.next(), rec.mirror_swing, "Yes No", "\nMirror Y? ", "Y", "Yes", 1, 0)) return 0;
    return 1;
}

namespace {

// One run of a window LISP function: the command context, the record hung in the mode of
// the function, the walls set and the casings set, the UNDO group with the control layer
// unlocked and the window styles loaded around body. body gives 1 when it got past its
// arguments: only then are the touched casings and walls rebuilt.
void window_api_run(int mode, const std::function<int(window_work&, const ads_name walls)>& body) {
    if (no_paper_space(1)) return;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    opening_rename_old_blocks();
    window_work rec;
    if (mode == WINDOW_MODE_ADD && planx::settings().record_pl) {
        nlist_ptr names;
        if (recobmap_get_styles("WINDOW", slot_of(names)))
            rec_load_default_records(names.get(), slot_of(rec.default_records));
    }
    work_scope hang(rec);
    rec.api_mode = 1;
    ss_owner walls;
    if (window_init_mode(rec, WINDOW_MODE_TABLES) && window_init_mode(rec, mode) && ss_new(walls.ss) &&
        ss_new(rec.recase_set)) {
        undo_mark(0);
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        const int done = style_load(rec) ? body(rec, walls.ss) : 0;
        rec.styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
        undo_mark(1);
        window_work_free(rec);
        if (done) {
            casings_update(rec.recase_set);
            walls_update(walls.ss, 1, 0);
        }
    }
    ss_free(rec.recase_set);
    cmd_exit();
}

const resbuf* lisp_arguments() {
    const resbuf* args = ads_getargs();
    if (planx::settings().spy) spy_api_args(args);
    return args;
}

}  // namespace

int nrv_planx_winadd() {
    resbuf* args = const_cast<resbuf*>(lisp_arguments());
    window_api_run(WINDOW_MODE_ADD, [args](window_work& rec, const ads_name walls) {
        window_add_start(rec);
        int imported = 0;
        if (!window_winadd_args(rec, args, &imported)) return 0;
        window_sizes_from_boxes(rec);
        window_place_loop(rec, walls);
        window_add_end(rec, imported);
        return 1;
    });
    return RTNORM;
}

int window_winmod_args(window_work& rec, const resbuf* args, ads_name selection, int* imported) {
    if (!args || args->restype != RTPICKS) {
        show_alert("ERROR: No selection set passed in thru API!");
        return 0;
    }
    if (!ss_keep_kind(args->resval.rlname, selection, "WINDOW", "window", 1)) return 0;
    int32_t count = 0;
    if (ads_sslength(selection, &count) != RTNORM || count == 0) return 0;
    window_collect_values(selection);
    return window_winmod_values(rec, args->rbnext, imported);
}

int nrv_planx_winmod() {
    const resbuf* args = lisp_arguments();
    window_api_run(WINDOW_MODE_MODIFY, [args](window_work& rec, const ads_name walls) {
        ss_owner windows;
        int imported = 0;
        if (!window_winmod_args(rec, args, windows.ss, &imported)) return 0;
        window_sizes_from_boxes(rec);
        long count = 0;
        if (window_modify_set(windows.ss, &count, walls, 0))
            style_message(-3003, "Window", nullptr, count);
        else
            style_message(-3002, "Window", nullptr, 0);
        if (rec.styles.standard_created || imported)
            window_style_save_mesh(rec);
        else
            style_update_block_lists(rec);
        return 1;
    });
    return RTNORM;
}
