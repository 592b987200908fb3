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

// The accepted name while the dialog runs.
std::string* style_new_result = nullptr;

void accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string buf(typed_max + 1, '\0');
    if (ads_get_tile(p->dialog, "edit1", buf.data(), typed_max + 1) != RTNORM) buf.clear();
    std::string name(buf.c_str());
    downcase(name);
    if (!style_name_valid(name, 0)) {
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    if (style_find(name.c_str())) {
        std::string msg = "The name \"" + name + "\" is already in use.";
        show_alert(msg.c_str());
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    *style_new_result = name;
    ads_done_dialog(p->dialog, DLGOK);
}

}  // namespace

int style_new(std::string& name) {
    int id = 0;
    if (!dcl_load("styles.dcl", &id)) return 0;
    ads_hdlg dlg = BAD_DIALOG;
    if (ads_new_dialog("style_new", id, NULLCB, &dlg) != RTNORM || dlg == BAD_DIALOG) {
        ads_unload_dialog(id);
        return 0;
    }
    std::string typed;
    std::string* outer = style_new_result;
    style_new_result = &typed;
    ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
    ads_action_tile(dlg, "accept", accept_cb);
    int status = 0;
    ads_start_dialog(dlg, &status);
    style_new_result = outer;
    ads_unload_dialog(id);
    if (status != DLGOK) return 0;
    name = typed;
    return 1;
}
