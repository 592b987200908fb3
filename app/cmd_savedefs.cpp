// C:NRV_PLANX_SAVEDEFS: the chosen tools' running defaults become the shipped ones.
#include "ads.h"
#include "adsdlg.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/rundefs.h"
#include "core/support.h"

#include <string>

namespace {

// The dialog's boxes are named "toggle1" to "toggle16". The same number builds the box's name and,
// through dfl_toggle_id, picks the defaults to copy, so the dialog file and that mapping must
// agree.
constexpr int savedefs_toggles = 16;

void savedefs_help(ads_callback_packet*) {
    std::string topic = "VARIABLES,Save_Defaults";
    show_help(nullptr, &topic);
}

void savedefs_accept(ads_callback_packet* p) {
    // Only a plain Yes copies: a box that could not be shown is no consent.
    if (yes_no_box("Save Running Defaults", 1, PAD_CENTER, "Save current values of PLANX running defaults",
                   "as the default values for new drawings?", nullptr) != 1)
        return;
    std::string target;
    // Without a target directory nothing is copied. The dialog then stays open, as it does after a
    // No, because ads_done_dialog is reached just at the end.
    if (!support_dir("defaults", target)) return;
    for (int t = 1; t <= savedefs_toggles; ++t) {
        int on = 0;
        toggle_get(p->dialog, ("toggle" + std::to_string(t)).c_str(), &on);
        if (on) dfl_save_copy(dfl_toggle_id(t), target);
    }
    ads_done_dialog(p->dialog, 1);
}

}  // namespace

int cmd_savedefs() {
    cmd_entry(CMD_NO_MLSTATUS | CMD_NO_UNDO);
    dlg_run({.file = "vars.dcl",
             .name = "running_defs",
             .actions = {{"accept", savedefs_accept}, {"help", savedefs_help}},
             .setup = [](ads_hdlg h) {
                 // The boxes start clear, so nothing is copied that the user has not ticked.
                 for (int t = 1; t <= savedefs_toggles; ++t) toggle_set(h, ("toggle" + std::to_string(t)).c_str(), 0);
             }});
    cmd_exit();
    return RSRSLT;
}
