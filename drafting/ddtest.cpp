// DDTEST: any dialog of any DCL file opened on its own, without the code that drives it, chosen
// from the list of the dialogs the file defines.
#include "drafting/ddtest.h"

#include "core/context.h"
#include "core/dlg.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/work_record.h"
#include "drafting/ut_common.h"
#include "platform/fs/fs_file.h"

#include <string>

namespace {

// State that cmd_ddtest and list_cb share. The dialog callback receives only its packet, so the
// chosen file's id and the list of names have to reach it through this record.
struct ddtest_record : work_record {
    nlist_ptr names;
    int file_id = 0;
    ads_hdlg list_dialog = nullptr;
};

// Finds the record that cmd_ddtest hangs with its work_scope, so it is meant for calls made while
// that command runs.
ddtest_record& rec() { return work_current<ddtest_record>(); }

// Cuts blanks from both ends; text of nothing but blanks gives "". For "  ab " the first kept
// index is 2 and the last 3, so two characters are taken.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\n\v\f\r";
    const std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// Opens the chosen dialog on top of the list dialog, with NULLCB in place of a callback of its
// own. Packets with a reason other than 1, and values that give no name, are passed over.
void list_cb(ads_callback_packet* cb) {
    if (cb->reason != 1) return;
    ddtest_record& r = rec();
    std::string name;
    if (!nlist_sindex_2_value(r.names.get(), cb->value ? cb->value : "", name)) return;
    ads_hdlg dlg = nullptr;
    // A dialog that cannot be opened leaves the list dialog standing, ready for another choice.
    if (ads_new_dialog(name.c_str(), r.file_id, NULLCB, &dlg) != RTNORM || !dlg) return;
    int status = 0;
    if (ads_start_dialog(dlg, &status) == RTNORM) ads_mode_tile(cb->dialog, "list1", 2);
    else show_alert("Could not start the dialogue box.");
}

}  // namespace

int ddtest_dialog_names(std::istream& in, nlist** names) {
    int any = 0;
    std::string whole;
    while (std::getline(in, whole)) {
        // Lines are looked at 255 characters at a time.
        for (std::size_t at = 0; at == 0 || at < whole.size(); at += 255) {
            // A line of 300 characters is examined as pieces of 255 and 45. An empty line still
            // passes once, as one empty piece.
            const std::string line = whole.substr(at, 255);
            const std::size_t colon = line.find(':');
            if (line.find("dialog") == std::string::npos || colon == std::string::npos ||
                line.find("dialog", colon) == std::string::npos)
                continue;
            // Set before the name is looked at, so ": dialog {" counts as a definition though it
            // adds no name. "door : dialog {" adds "door".
            any = 1;
            const std::string name = trimmed(line.substr(0, colon));
            if (!name.empty()) nlist_add(names, name.c_str(), NLIST_STR1_UP);
        }
    }
    return any;
}

int cmd_ddtest() {
    cmd_entry(CMD_NO_UNDO);
    ddtest_record r;
    work_scope hang(r);
    ut_dcl generic;
    if (dcl_load("generic.dcl", &generic.id)) {
        const nlist* dirs = planx::dirs().dcl_dirs.get();
        std::string dir = dirs && dirs->STR1 ? dirs->STR1 : "";
        for (;;) {
            std::string path;
            if (!file_dialog("Select a DCL File", dir.c_str(), "dcl", path, 0, 0, 1)) break;
            std::string name;
            // dir takes the chosen file's folder, so the next round of the file dialog starts
            // there.
            path_split(path, dir, name);
            ut_dcl file;
            if (ads_load_dialog(path.c_str(), &file.id) != RTNORM || file.id <= 0) {
                file.id = 0;
                continue;
            }
            {
                std::ifstream in = planx::fs::open_in(path);
                if (!in) {
                    report_warning(msg_code::file_read, path.c_str(), 0);
                    continue;
                }
                // Names of the previous file go first, since the reader adds to whatever list it
                // is given.
                r.names.reset();
                if (!ddtest_dialog_names(in, slot_of(r.names))) {
                    show_alert("The selected DCL file does not contain a dialogue box.");
                    continue;
                }
            }
            r.file_id = file.id;
            dlg_form form;
            form.dcl_id = generic.id;
            form.name = "px_ddtest";
            form.actions = {{"list1", list_cb}};
            form.setup = [&](ads_hdlg dlg) {
                r.list_dialog = dlg;
                list_tile_fill(dlg, "list1", r.names.get(), 0, nullptr);
                ads_mode_tile(dlg, "list1", 2);
            };
            // When ran is still 0 after the dialog, the command ends; any other value leads back
            // to choosing a file.
            int ran = 0;
            dlg_run(form, &ran);
            r.names.reset();
            if (!ran) break;
        }
    }
    cmd_exit();
    return RSRSLT;
}
