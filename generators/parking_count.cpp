// C:NRV_PLANX_PARKING_CT: the stall lines of a selection counted by their tag.
#include "generators/parking_command.h"

#include "core/context.h"
#include "core/mem.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/selset.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"

#include <string>

// Only polylines carrying this program's extended data pass the filter, and their tag text is then
// compared. A row laid along a polyline has its closing line drawn without the stall tag, so each
// tagged line stands for one stall and the count of lines is the count of stalls.
int cmd_parking_ct() {
    cmd_entry(CMD_XDATA | CMD_NO_MLSTATUS);
    ads_printf("%s", "\nSelect the parking stalls to count: ");
    const rb_ptr filter{ads_buildlist(RTDXF0, "POLYLINE", -3, 1001, xtag_default_app, 0)};
    ads_name ss = {0, 0};
    int none = 0;
    const int got = ss_get(nullptr, nullptr, nullptr, filter.get(), ss, 1, &none);
    if (got && !none) {
        int32_t n = 0;
        ss_length(ss, &n);
        long stalls = 0, other = 0;
        bool read_all = true;
        for (int32_t i = 0; i < n && read_all; ++i) {
            ads_name e;
            owned_rec<ent_polyline, ent_init_polyline> pl;
            int found = 0;
            if (ads_ssname(ss, i, e) != RTNORM || !ent_read_polyline(e, pl.r, COORD_UCS, xtag_default_app, &found) ||
                !found) {
                // One entity that can't be read ends the count, and neither message appears, since
                // a partial total would look like a real one. The selection set is still freed
                // below.
                read_all = false;
                break;
            }
            // Declared inside the loop so that it starts empty for each polyline and no tag text
            // carries over from the one before.
            std::string kind;
            xtag_get_string(pl.r.xdata, 12000, kind, 0);
            if (kind == "PARKING_STALL") ++stalls;
            else ++other;
        }
        ss_free(ss);
        if (read_all) {
            if (other > 0) ads_printf("\n%ld non parking stall(s) filtered out.", other);
            if (stalls > 0) show_alert((std::to_string(stalls) + " parking stall(s) were found.").c_str());
            else show_alert("No parking stalls were found in that selection set.");
        }
    }
    cmd_exit();
    return RSRSLT;
}
