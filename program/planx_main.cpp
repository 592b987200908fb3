#include "program/planx_main.h"

#include "ads.h"
#include "app/cmdtable.h"
#include "app/dwginfo.h"
#include "app/lifecycle.h"
#include "core/hostcall.h"
#include "core/menu.h"
#include "program/planx_register.h"

#include <cstdio>
#include <string>

int planx_main(int argc, char** argv) {
    host_calls_set(host_calls_ads());
    // Two parts claiming one name, tag, kind or hook: the messages are out, and every load is
    // refused.
    const bool wired = planx_register() == reg_status::ok;
    ads_init(argc, argv);
    lifecycle_start(argc > 0 && argv && argv[0] ? argv[0] : "");
    int result = RSRSLT;
    for (;;) {
        int request = ads_link(result);
        if (request < 0) {
            // The host is gone: its command line is no place for this any more.
            std::string text = "\nPLANX: U_ERROR: Bad status from ads_link() = " + std::to_string(request) + "\n";
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
            ads_exit(1);
            return 1;
        }
        result = RSRSLT;
        switch (request) {
        case RQSAVE: dwg_info_save(1); break;
        case RQEND:
            dwg_info_save(0);
            shutdown();
            break;
        case RQQUIT: shutdown(); break;
        case RQXLOAD:
            if (!wired) {
                result = RSERR;
                break;
            }
            on_load();
            if (!register_functions()) result = RSERR;
            break;
        case RQXUNLD:
            dwg_info_save(0);
            shutdown();
            menu_unload();
            ads_printf("%s", "\nPLANX has been unloaded ... ");
            break;
        default: break;
        }
    }
}
