/*
 * Makes sure an application name is in the APPID table, looking it up first and registering it
 * only when absent.
 */
#include "core/context.h"

#include "core/owned.h"
#include "core/report.h"

#include <string>

int reg_app(const char* name) {
    if (rb_ptr entry{ads_tblsearch("APPID", name, 0)}) return 1;
    if (ads_regapp(name) == RTNORM) return 1;
    std::string text = "ERROR: Could not register application name\n\"";
    text += name;
    text += "\" for XDATA usage.";
    show_alert(text.c_str());
    return 0;
}
