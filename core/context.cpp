#include "core/context.h"

#include "core/report.h"

#include <string>

int reg_app(const char* name) {
    if (resbuf* entry = ads_tblsearch("APPID", name, 0)) {
        ads_relrb(entry);
        return 1;
    }
    if (ads_regapp(name) == RTNORM) return 1;
    std::string text = "ERROR: Could not register application name\n\"";
    text += name;
    text += "\" for XDATA usage.";
    show_alert(text.c_str());
    return 0;
}
