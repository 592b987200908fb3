// What the block library navigator gives the rest of the program when it starts: its commands,
// its LISP function and its part of the drawing-info record.

#include "app/cmdtable.h"
#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/names.h"
#include "core/program_session.h"
#include "drawing/xtag.h"
#include "navigator/nav_browser.h"
#include "navigator/nav_insert.h"
#include "navigator/nav_state.h"
#include "navigator/navgen_settings.h"

namespace {

constexpr int tag_last_choice = 12060;

void reset() {
    for (std::string& s : nav_last_choice) s.clear();
}

// The index name is kept in lower case.
void write(int tag, resbuf** chain) {
    downcase(nav_last_choice[0]);
    dwg_info_put_texts(chain, tag, nav_last_choice);
}

void read(int tag, resbuf* xdata) {
    resbuf* cur = dwg_info_group(xdata, tag);
    for (std::string& s : nav_last_choice)
        if (!xcur_string(&cur, s)) break;
}

}  // namespace

reg_status navigator_register() {
    return reg_all({
        program_session_part("navigator", nav_state_reset),
        cmd_register("C:NRV_PLANX_NAV", cmd_nav),
        cmd_register("C:NRV_PLANX_BLK_INFO", cmd_blk_info),
        cmd_register("C:NRV_PLANX_NAV_GEN", cmd_nav_gen),
        cmd_register("NRV_PLANX_NAVINSERT", nrv_planx_navinsert),
        dwg_info_register(
            {.name = "navigator", .tags = {tag_last_choice}, .reset = reset, .write = write, .read = read}),
    });
}
