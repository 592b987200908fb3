/*
 * Lets the user pick inserts that carry the application's extended data, then sorts each one by
 * the kind string in that data. Matches go into the caller's set, while the others are only
 * counted for the closing messages. The caller owns the set when 1 comes back; a 0 after the set
 * was made frees and clears it first.
 */
#include "drawing/style_select.h"

#include "core/selset.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"

#include <string>

int select_objects_of_kind(ads_name result, nlist** /*names*/, const char* object_kind, const char* noun, int styled) {
    const std::string wanted = object_kind ? object_kind : "";
    const char* shown = noun ? noun : "";
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", -3, 1001, xtag_default_app, 0));
    ss_owner chosen;
    // Leaving here comes before result is cleared, so the caller's name keeps what it held.
    if (!ss_get(nullptr, nullptr, nullptr, filter.get(), chosen.ss, 0, nullptr)) return 0;
    ads_name_clear(result);
    if (!ss_new(result)) return 0;
    long foreign = 0, apart = 0;
    int32_t n = 0;
    ss_length(chosen.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        ent_insert r;
        ent_init_insert(r);
        int found = 0;
        const int read = ads_ssname(chosen.ss, i, e) == RTNORM && ent_read_insert(e, r, COORD_STORED, "", &found);
        rb_owner data(r.xdata);
        if (!read || !found) {
            ss_free(result);
            ads_name_clear(result);
            return 0;
        }
        std::string kind;
        xtag_get_string(data.get(), STYLE_TAG_KIND, kind, 0);
        // The wanted kind is tested first. With styled set and WINDOW wanted, a CUSTOM_OPENING
        // counts as apart and a DOOR as foreign.
        if (kind == wanted) {
            ads_ssadd(e, result, result);
        } else if (styled ? kind == "CUSTOM_OPENING" : kind == "DOOR" || kind == "WINDOW") {
            ++apart;
        } else {
            ++foreign;
        }
    }
    ss_free(chosen.ss);
    // Given up after the explicit free, so that chosen does not free the set again.
    chosen.release();
    if (foreign) ads_printf("\n%ld non-%s blocks filtered out.", foreign, shown);
    if (apart)
        ads_printf(styled ? "\n%ld custom openings filtered out." : "\n%ld style-generated doors or windows filtered out.",
                   apart);
    int32_t kept = 0;
    ads_sslength(result, &kept);
    if (kept > 0) return 1;
    if (noun) ads_printf("\nNo %s blocks were in that selection set.", noun);
    ss_free(result);
    ads_name_clear(result);
    return 0;
}
