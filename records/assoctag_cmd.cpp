// C:NRV_PLANX_TAGS: Add, Update and Identify associative tags until Exit.
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "records/assoctag.h"

#include <string>

// Repeats the prompt until Exit, X or a cancelled prompt, and each of these leaves through
// cmd_exit so that the entry is matched.
int cmd_tags() {
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    for (;;) {
        std::string kw;
        if (!prompt_kword_default(0, "Exit X Add Update Identify", "\nAdd/Update/Identify/", "Exit", kw, nullptr)) break;
        if (kw == "Exit" || kw == "X") break;
        if (kw == "Add" || kw == "Update") {
            // Each Add or Update is bracketed by its own pair of marks, so one undo takes back a
            // whole action; Identify places no marks.
            undo_mark(0);
            if (kw == "Add") assoctag_add();
            else assoctag_update();
            undo_mark(1);
        } else if (kw == "Identify") {
            assoctag_identify();
        } else {
            report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
        }
    }
    cmd_exit();
    return RSRSLT;
}

// The runs other tools keep while they attach tags one after another.
assoctag_run* assoctag_run_new() { return new assoctag_run; }
// The caller keeps the run between calls, so the block is chosen once for a series of tags.
int assoctag_run_attach(assoctag_run& run, const ads_name object, const ads_point point) {
    return assoctag_attach(run, object, point);
}
void assoctag_run_free(assoctag_run* run) { delete run; }
