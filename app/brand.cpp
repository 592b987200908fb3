/*
 * Selects the control records once and passes them one by one to brand_one, which reads the kind
 * from tag 12000 and deletes, re-brands or leaves the record. PLANXVARS records answer to drop
 * alone and the branded kinds to rebrand alone, so a single pass can do both jobs. A failure on
 * one record does not stop the walk; it turns the final result to 0.
 */
#include "app/brand.h"

#include "app/ctrlmesh.h"
#include "app/pick.h"
#include "core/names.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"

#include <string>

namespace {

// The kinds of record that belong to their drawing by name.
constexpr const char* branded_kinds[] = {"WINSTYLE",    "DOORSTYLE", "STAIRSTYLE", "RECORDSTYLE",
                                         "CASINGSTYLE", "SLDSHOWS",  "WALLSTYLE"};

// An entity name is a pair of numbers, so both must match. A null b matches nothing.
bool same_entity(const ads_name a, const int64_t* b) { return b && a[0] == b[0] && a[1] == b[1]; }

// One record: 1 when it is as it should be afterwards.
int brand_one(const ads_name e, const char* old_name, const char* new_name, int rebrand, int drop,
              const int64_t* keep) {
    owned_rec<ent_polyline, ent_init_polyline> read;
    ent_polyline& r = read.r;
    // A record that cannot be read counts as in order: it is left alone and the result stays 1.
    if (!ent_read_polyline(e, r, COORD_STORED, "", nullptr)) return 1;
    int ok = 1;
    std::string kind;
    if (xtag_get_string(r.xdata, 12000, kind, 0)) {
        if (name_icmp(kind, "PLANXVARS") == 0) {
            if (drop && !same_entity(e, keep) && ads_entdel(e) != RTNORM) {
                report_ads_errno();
                ok = 0;
            }
        } else if (rebrand && branded_kind(kind)) {
            std::string owner;
            // With old_name "PLAN" and new_name "PLAN2", a WALLSTYLE record branded "plan" becomes
            // "PLAN2", while one branded "SITE" stays and still gives 1.
            if (xtag_get_string(r.xdata, 10003, owner, 0) && name_icmp(owner, old_name) == 0) {
                xtag_set_string(&r.xdata, 10003, new_name, nullptr);
                ok = entmake_polyline(r, ENT_MODIFY, COORD_STORED);
            }
        }
    }
    return ok;
}

}  // namespace

bool branded_kind(const std::string& kind) {
    // This match is exact, case included, unlike the PLANXVARS test in brand_one.
    for (const char* k : branded_kinds)
        if (kind == k) return true;
    return false;
}

int brand_meshes(const char* old_name, const char* new_name, int rebrand, int drop, const int64_t* keep) {
    const rb_ptr filter = control_mesh_filter(nullptr);
    ads_name ss = {0, 0};
    int none = 0;
    int got = ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, &none);
    if (!got || none) return 1;
    int ok = 1;
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) == RTNORM && !brand_one(e, old_name, new_name, rebrand, drop, keep)) ok = 0;
    }
    ss_free(ss);
    return ok;
}
