/*
 * Asks for a new style name in a modal dialog. The callback gets no argument for its own data, so
 * it reaches the state on the caller's stack through a file-wide pointer that is set up before the
 * dialog runs. A refused name leaves the dialog open with the focus back in the edit box.
 */
#include "drawing/style_new.h"

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/report.h"
#include "drawing/style_kind.h"
#include "drawing/style_name.h"

namespace {

// Longest text read from the edit box; longer names are refused by the rule anyway.
constexpr int typed_max = 40;

// The styles loaded and the accepted name while the dialog runs.
struct new_name {
    const style_store* loaded = nullptr;
    std::string typed;
};
new_name* style_new_now = nullptr;

void accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string buf(typed_max + 1, '\0');
    // A failed read counts as an empty name and ends in the "No name" alert.
    if (ads_get_tile(p->dialog, "edit1", buf.data(), typed_max + 1) != RTNORM) buf.clear();
    // Drops the unused NULs behind the typed text.
    std::string name(buf.c_str());
    // Dialog mode does not change case, so without this "Oak" would be refused instead of becoming
    // "oak".
    downcase(name);
    if (!style_name_valid(name, 0)) {
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    if (style_new_now->loaded->find(name.c_str())) {
        std::string msg = "The name \"" + name + "\" is already in use.";
        show_alert(msg.c_str());
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    style_new_now->typed = name;
    ads_done_dialog(p->dialog, DLGOK);
}

}  // namespace

int style_new(const style_store& loaded, std::string& name) {
    new_name state{.loaded = &loaded};
    dlg_context<new_name> ctx(style_new_now, &state);
    int status = dlg_run({.file = "styles.dcl",
                          .name = "style_new",
                          .actions = {{"accept", accept_cb}},
                          .setup = [](ads_hdlg dlg) { ads_mode_tile(dlg, "edit1", MODE_SETFOCUS); }});
    if (status != DLGOK) return 0;
    name = state.typed;
    return 1;
}
