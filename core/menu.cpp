#include "core/menu.h"

#include "ads.h"
#include "core/hostcmd.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/support.h"
#include "core/varstack.h"

#include <string>

namespace {

// The group named in planxwin.mnu.
constexpr const char* kGroup = "planx";
constexpr const char* kPulldowns[] = {"P100=+planx.design", "P100=+planx.doc", "P100=+planx.util"};
constexpr const char* kTablet = "T1=planx.tablet1";

}  // namespace

void menu_load() {
    std::string path;
    if (!support_file("menu", "planxwin.mnu", path, 0)) return;
    fname_strip_ext(path);

    // No command context is open at a load: the host's prompts are kept off the command line here.
    var_push_int("filedia", 0);
    var_push_int("cmdecho", 0);
    int rc = host_cmd_texts({"_.MENULOAD", path.c_str()});
    var_pop("cmdecho");
    var_pop("filedia");
    if (rc != RTNORM) {
        report_u_error(msg_code::command_failed, "_.MENULOAD", 0);
        return;
    }
    // A group loaded already leaves MENULOAD asking for another file: end it.
    int active = 0;
    if (getvar_int("cmdactive", &active) && (active & 1)) {
        host_cmd(nullptr);
        host_cmd(nullptr);
        show_alert("ERROR: Could not load menu. It may already be loaded.");
        return;
    }
    for (const char* pulldown : kPulldowns) {
        if (ads_menucmd(pulldown) != RTNORM) {
            show_alert("ERROR: Could not fully load PLANX menus.");
            break;
        }
    }
    ads_menucmd(kTablet);
}

void menu_unload() {
    var_push_int("cmdecho", 0);
    int rc = host_cmd_texts({"_.MENUUNLOAD", kGroup});
    var_pop("cmdecho");
    if (rc != RTNORM) report_u_error(msg_code::command_failed, "_.MENUUNLOAD", 0);
}
