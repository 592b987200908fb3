// The command context and its host-state helpers (reg_app lives in context.cpp, which the
// drawing layer links without the rest).
#include "core/context.h"

#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"

#include <string>

using planx::settings;

int cmd_flags = -1;
ads_name implied_ss = {0, 0};
int implied_pending = 0;
resbuf* implied_filter = nullptr;
int saved_cmdecho = 0;
std::string saved_clayer;

namespace {

constexpr const char* tmp_ucs_name = "_nrv_tmp_save";
constexpr const char* tmp_ucs_pattern = "_nrv_tmp_*";
constexpr std::size_t clayer_max = 255;

void ucs_step(std::initializer_list<const char*> words) {
    if (host_cmd_texts(words) != RTNORM) report_u_error(-2000, "_.UCS", 0);
}

void screen_box(int box, const char* text) { ads_grtext(box, text, -2); }

}  // namespace

int undo_mark(int mode) {
    if (mode != 0 && mode != 1) return 0;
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

void cmd_context_reset() {
    cmd_flags = -1;
    implied_pending = 0;
    ads_name_clear(implied_ss);
    if (implied_filter) ads_relrb(implied_filter);
    implied_filter = nullptr;
    SS_count = 0;
}

void cmd_entry(int flags) {
    // Entries of a command that never exited belong to nothing now.
    if (var_stack) var_stack_discard();
    cmd_flags = flags;
    // A pick-first set still waiting belongs to a command that never exited: the host gets it back.
    if (implied_pending) ss_free(implied_ss);
    ads_name_clear(implied_ss);
    implied_pending = 0;
    if (flags & CMD_IMPLIED_SS) {
        int none = 1;
        if (ss_get("_I", nullptr, nullptr, implied_filter, implied_ss, 1, &none) && !none) {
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
    if (!(flags & CMD_NO_UNDO)) undo_mark(0);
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
    if (implied_filter) ads_relrb(implied_filter);
    implied_filter = nullptr;
    if (implied_pending) {
        ss_free(implied_ss);
        ads_name_clear(implied_ss);
        implied_pending = 0;
    }
    if (cmd_flags & CMD_SAVE_UCS) {
        if (settings().spy) ads_printf("%s", "\nSPY: UCS-RESTORE");
        tmp_ucs(TMP_UCS_RESTORE);
    }
    if (cmd_flags & CMD_SAVE_LAYER) {
        if (settings().spy) ads_printf("\nSPY: LAYER-RESET: \"%s\"", saved_clayer.c_str());
        setvar_str("clayer", saved_clayer.c_str());
    }
    var_pop_all();
    if (!(cmd_flags & CMD_NO_UNDO)) {
        if (settings().spy) ads_printf("%s", "\nSPY: UNDO-END");
        undo_mark(1);
    }
    setvar_int("cmdecho", saved_cmdecho);
    cmd_flags = -1;
    ads_retvoid();
}
