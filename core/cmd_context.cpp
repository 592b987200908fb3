// The command context and its host-state helpers (reg_app lives in context.cpp, which the
// drawing layer links without the rest).
#include "core/context.h"

#include "core/cmd_dispatch.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "core/work_record.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

using planx::settings;

int cmd_flags = -1;
ads_name implied_ss = {0, 0};
int implied_pending = 0;
rb_ptr implied_filter;
int saved_cmdecho = 0;
std::string saved_clayer;

namespace {

constexpr const char* tmp_ucs_name = "_nrv_tmp_save";
constexpr const char* tmp_ucs_pattern = "_nrv_tmp_*";
constexpr std::size_t clayer_max = 255;

void ucs_step(std::initializer_list<const char*> words) {
    if (host_cmd_texts(words) != RTNORM) report_u_error(msg_code::command_failed, "_.UCS", 0);
}

void screen_box(int box, const char* text) { ads_grtext(box, text, -2); }

}  // namespace

int undo_mark(int mode) {
    if (mode != 0 && mode != 1) return 0;
    // Inside a nested command the outer command's group holds: one step for all of it.
    if (cmd_nesting() > 1) return 0;
    int undoctl = 0;
    getvar_int("undoctl", &undoctl);
    if (!(undoctl & 1) || (undoctl & 2)) return 0;
    if (mode == 0) {
        if (host_cmd_texts({"_.UNDO", "_Group"}) == RTNORM) return 1;
        ads_printf("%s", "\nCould not set UNDO/GROUP mark.");
        return 0;
    }
    if (host_cmd_texts({"_.UNDO", "_End"}) == RTNORM) return 1;
    ads_printf("%s", "\nCould not set UNDO/END.");
    return 0;
}

int tmp_ucs(int mode) {
    if (mode == TMP_UCS_SAVE) {
        var_push_int("expert", 5);
        var_push_int("ucsfollow", 0);
        ucs_step({"_.UCS", "_Save", tmp_ucs_name});
        var_pop("expert");
        return 1;
    }
    if (mode == TMP_UCS_RESTORE) {
        var_push_int("expert", 5);
        ucs_step({"_.UCS", "_Restore", tmp_ucs_name});
        ucs_step({"_.UCS", "_Delete", tmp_ucs_pattern});
        var_pop("expert");
        var_pop("ucsfollow");
        return 1;
    }
    return 0;
}

int handles_on() {
    int handles = 0;
    getvar_int("handles", &handles);
    if (handles) return 1;
    ads_printf("%s", "\nInitializing handles ...");
    if (host_cmd_texts({"_.HANDLES", "_On"}) == RTNORM) return 1;
    show_alert("ERROR: Could not enable handles");
    return 0;
}

void multilevel_status(int quiet) {
    int n = 0;
    if (!quiet) getvar_int("screenboxes", &n);
    const bool menu = !quiet && n > 0;
    auto box = [&](int offset, const char* text) {
        if (menu) screen_box(n - offset, text);
    };
    auto status = [&](const std::string& text) {
        if (!quiet) screen_box(-2, text.c_str());
    };
    const char* blanks = "        ";
    ads_printf("%s", "\nMultilevel status: ");
    box(5, "--------");
    box(4, "MULTILVL");
    if (!settings().multilvl) {
        ads_printf("%s", "OFF");
        box(3, "  OFF   ");
        box(2, blanks);
        status("LEVEL: --OFF--");
    } else {
        ads_printf("%s", "ON -- ");
        box(3, blanks);
        if (multilevel_template().empty() || multilevel_format().empty()) {
            ads_printf("%s", multilevel_template().empty() ? "No template active." : "No level active.");
            box(2, "--NONE--");
            status("LEVEL: --NONE--");
        } else {
            std::string pattern = multilevel_format_layer(multilevel_format(), "*");
            ads_printf("%s", pattern.c_str());
            box(2, blanks);
            box(2, pattern.c_str());
            status("LEVEL: " + pattern);
        }
    }
    box(1, "--------");
}

void spy_api_args(const resbuf* args) {
    if (!settings().spy) return;
    ads_printf("%s", "\nSPY: API argument dump -->");
    rb_print(args);
}

namespace {

// What a command context holds while another one runs inside it (a program function called
// through ads_invoke from a running command): the outer command gets all of it back at the inner
// one's exit.
struct cmd_frame {
    int flags = -1;
    int level = 0;              // the call level it was opened at
    std::size_t var_mark = 0;   // the variable stack's depth at entry
    work_record* tool = nullptr;  // the working record hung at entry
    ads_name implied_ss = {0, 0};
    int implied_pending = 0;
    rb_ptr implied_filter;
    int saved_cmdecho = 0;
    std::string saved_clayer;
};

// The open context's own part of the frame; the rest is in the globals above.
cmd_frame open_frame;
// The frames of the commands around the open one, innermost last.
std::vector<cmd_frame> outer_frames;
// How many program functions the host is running, one inside the other.
int call_level = 0;

bool nested() { return cmd_flags != -1 && !outer_frames.empty(); }

// The globals into the frame, and back.
void save_globals(cmd_frame& f) {
    f.flags = cmd_flags;
    ads_name_set(implied_ss, f.implied_ss);
    f.implied_pending = implied_pending;
    f.saved_cmdecho = saved_cmdecho;
    f.saved_clayer = saved_clayer;
}

void load_globals(const cmd_frame& f) {
    cmd_flags = f.flags;
    ads_name_set(f.implied_ss, implied_ss);
    implied_pending = f.implied_pending;
    saved_cmdecho = f.saved_cmdecho;
    saved_clayer = f.saved_clayer;
}

void free_pending_set() {
    if (implied_pending) ss_free(implied_ss);
    ads_name_clear(implied_ss);
    implied_pending = 0;
}

// Everything the open context restores, in the order that keeps the restorations inside the
// command's UNDO step. A nested context has no UNDO group of its own.
void restore_open(bool nested_frame) {
    open_frame.implied_filter.reset();
    implied_filter.reset();
    free_pending_set();
    if (cmd_flags & CMD_SAVE_UCS) {
        if (settings().spy) ads_printf("%s", "\nSPY: UCS-RESTORE");
        tmp_ucs(TMP_UCS_RESTORE);
    }
    if (cmd_flags & CMD_SAVE_LAYER) {
        if (settings().spy) ads_printf("\nSPY: LAYER-RESET: \"%s\"", saved_clayer.c_str());
        setvar_str("clayer", saved_clayer.c_str());
    }
    var_pop_to(open_frame.var_mark);
    if (!(cmd_flags & CMD_NO_UNDO) && !nested_frame) {
        if (settings().spy) ads_printf("%s", "\nSPY: UNDO-END");
        undo_mark(1);
    }
    setvar_int("cmdecho", saved_cmdecho);
}

// The outer command's frame open again.
void pop_outer() {
    work_restore(open_frame.tool);
    open_frame = std::move(outer_frames.back());
    outer_frames.pop_back();
    load_globals(open_frame);
}

// A nested command that returned without its exit: its frame is closed for it, so that the
// command around it goes on with its own.
void unwind_returned(int level) {
    while (nested() && open_frame.level >= level) {
        restore_open(true);
        pop_outer();
    }
}

}  // namespace

int cmd_dispatch(int (*handler)()) {
    struct level_scope {
        int level = ++call_level;
        ~level_scope() {
            // A new load inside the call starts the count afresh.
            if (call_level > 0) --call_level;
            if (!std::uncaught_exceptions()) unwind_returned(level);
        }
    } scope;
    return handler ? handler() : RSERR;
}

int cmd_nesting() { return cmd_flags == -1 ? 0 : static_cast<int>(outer_frames.size()) + 1; }

void cmd_context_reset() {
    outer_frames.clear();
    open_frame = cmd_frame{};
    call_level = 0;
    cmd_flags = -1;
    implied_pending = 0;
    ads_name_clear(implied_ss);
    implied_filter.reset();
    SS_count = 0;
}

void cmd_entry(int flags) {
    const int level = call_level;
    // Frames opened at this call level or deeper belong to commands that returned without exit.
    unwind_returned(level);
    const bool inner = cmd_flags != -1 && open_frame.level < level;
    if (inner) {
        save_globals(open_frame);
        outer_frames.push_back(std::move(open_frame));
    } else {
        // Entries of a command that never exited belong to nothing now, and a pick-first set
        // still waiting for it goes back to the host.
        if (var_stack.get()) var_stack_discard();
        open_frame.implied_filter.reset();
        free_pending_set();
    }
    open_frame = cmd_frame{};
    open_frame.level = level;
    open_frame.var_mark = var_stack_depth();
    open_frame.tool = work_hung();
    // The command's filter is the context's from here on.
    open_frame.implied_filter = std::move(implied_filter);
    cmd_flags = flags;
    ads_name_clear(implied_ss);
    implied_pending = 0;
    if (flags & CMD_IMPLIED_SS) {
        int none = 1;
        if (ss_get("_I", nullptr, nullptr, open_frame.implied_filter.get(), implied_ss, 1, &none) && !none) {
            int32_t count = 0;
            ss_length(implied_ss, &count);
            if (count > 0) {
                implied_pending = 1;
            } else {
                ss_free(implied_ss);
                ads_name_clear(implied_ss);
            }
        }
    }
    int active = 0;
    getvar_int("cmdactive", &active);
    if (active && !(flags & CMD_TRANSPARENT)) host_cmd(nullptr);
    getvar_int("cmdecho", &saved_cmdecho);
    setvar_int("cmdecho", settings().cmdecho);
    if (settings().spy) {
        setvar_int("errno", 0);
        std::string line = "\nSPY: Entry -->";
        if (flags & CMD_TRANSPARENT) line += " TRANSPARENT";
        if (!(flags & CMD_NO_UNDO)) line += " UNDO-GROUP";
        if (flags & CMD_SAVE_UCS) line += " UCS-SAVED";
        if (flags & CMD_XDATA) line += " XDATA";
        if (flags & CMD_HANDLES) line += " HANDLES";
        if (flags & CMD_IMPLIED_SS) line += " IMPLIED-SS";
        ads_printf("%s", line.c_str());
    }
    if (!(flags & CMD_NO_UNDO) && !inner) undo_mark(0);
    if (flags & CMD_SAVE_UCS) tmp_ucs(TMP_UCS_SAVE);
    if (flags & CMD_XDATA) reg_app("_NRV_PLANX");
    if (flags & CMD_HANDLES) handles_on();
    if (flags & CMD_SAVE_LAYER) {
        getvar_str("clayer", saved_clayer);
        if (saved_clayer.size() > clayer_max) saved_clayer.resize(clayer_max);
        if (settings().spy) ads_printf(" LAYER-SAVE:%s\n", saved_clayer.c_str());
    }
    if (!(flags & CMD_NO_MLSTATUS) && (settings().multilvl_msg || settings().spy)) multilevel_status(0);
}

void cmd_exit() {
    if (settings().spy) ads_printf("%s", "\nSPY: <-- Exit");
    if (cmd_flags == -1) return;
    // Functions this command called that returned without their exit: their frames go first.
    unwind_returned(call_level + 1);
    const bool inner = nested();
    restore_open(inner);
    if (inner) {
        pop_outer();
    } else {
        open_frame = cmd_frame{};
        cmd_flags = -1;
    }
    ads_retvoid();
}
