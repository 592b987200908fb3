/*
 * Resolves a picked entity to the program object behind it by reading its extended data, and
 * filters selection sets by the kind found. The resolver looks for the baseline application's
 * section first and the default one second, and follows stored handles from walls, opening markers
 * and tags, replacing the entity name as it goes. The set filters run that resolution on each
 * member without following tags, so what they collect is the resolved object, which can differ
 * from the entity in the source set.
 */
#include "app/objkind.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/xtag.h"
#include "core/owned.h"

#include <string_view>

using planx::settings;

namespace {

constexpr const char* baseline_app = "_NRV_PLANX_BASELINE";
constexpr int kind_tag = 12000;

// The entity named by the handle under the tag of the section; false when it does not resolve.
bool follow_handle(resbuf* section, int tag, ads_name out) {
    std::string handle;
    // The reference may be stored as a handle or as a plain string under the same tag, so the
    // string form is tried when the handle form is missing.
    if (!xtag_get_handle(section, tag, handle, 0) && !xtag_get_string(section, tag, handle, 0)) return false;
    return ads_handent(handle.c_str(), out) == RTNORM;
}

void name_copy(ads_name to, const ads_name from) {
    to[0] = from[0];
    to[1] = from[1];
}

void print(const std::string& text) { ads_printf("%s", text.c_str()); }

using kind_test = bool (*)(const std::string& kind, const char* wanted);

int keep_by(const ads_name source, ads_name target, const char* wanted, kind_test test, int report,
            const std::string& none, const std::string& one, const std::string& many) {
    if (ads_ssadd(nullptr, nullptr, target) != RTNORM) return 0;
    int32_t n = 0, filtered = 0;
    if (ads_sslength(source, &n) != RTNORM) n = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        // A member that cannot be fetched counts as filtered out, and the loop goes on with the
        // next.
        if (ads_ssname(source, i, e) != RTNORM) {
            ++filtered;
            continue;
        }
        std::string kind;
        // object_kind may replace e, so the set receives the object and not the entity hit. Tags
        // are not followed here, so a tag has the kind TAG.
        if (object_kind(e, kind, 0, 0) && test(kind, wanted)) ads_ssadd(e, target, target);
        else ++filtered;
    }
    // The count is read back from the set because several source entities can lead to one object.
    // With two entities of one wall and one foreign line, filtered is 1 and count is 1, although
    // the source held three.
    int32_t count = 0;
    ads_sslength(target, &count);
    if (report) {
        std::string c = std::to_string(count);
        if (filtered == 0) print("\n" + c + none);
        else if (filtered == 1) print("\n1 entity filtered out, " + c + one);
        else print("\n" + std::to_string(filtered) + " entities filtered out, " + c + many);
    }
    return 1;
}

// Tags followed to reach an object at most this deep; a longer chain leads round in a circle.
constexpr int max_tag_links = 64;

// links is the number of tags already followed; object_kind starts it at 0 and each tag adds one.
int object_kind_at(ads_name ename, std::string& kind, int follow_tags, int announce, int links);

}  // namespace

int object_kind(ads_name ename, std::string& kind, int follow_tags, int announce) {
    return object_kind_at(ename, kind, follow_tags, announce, 0);
}

namespace {

int object_kind_at(ads_name ename, std::string& kind, int follow_tags, int announce, int links) {
    kind.clear();
    rb_ptr whole;
    resbuf* xdata = nullptr;
    if (!xdata_entget(ename, "*", slot_of(whole), &xdata)) return 0;
    std::string k;
    // A baseline section with a kind decides the result alone, and an unknown kind there gives 0.
    // Without a kind in it, the default section is tried.
    resbuf* base = xdata_find_app(xdata, baseline_app);
    if (base && xtag_get_string(base, kind_tag, k, 0)) {
        if (k == "BASELINE") {
            kind = k;
            return 1;
        }
        if (k == "S_WINDOW" || k == "S_DOOR" || k == "S_CUSTOM_OPENING") {
            ads_name opening;
            if (!follow_handle(base, 18807, opening)) return 0;
            // The name is switched before the next read because the kind comes from the opening's
            // own data, not from the marker.
            name_copy(ename, opening);
            rb_ptr own;
            std::string okind;
            if (!xdata_get(ename, xtag_default_app, slot_of(own))) return 0;
            if (!xtag_get_string(own.get(), kind_tag, okind, 0)) return 0;
            kind = okind;
            return 1;
        }
        return 0;
    }
    resbuf* own = xdata_find_app(xdata, xtag_default_app);
    if (!own || !xtag_get_string(own, kind_tag, k, 0)) return 1;
    if (k == "WALL") {
        ads_name baseline;
        if (!follow_handle(own, 13000, baseline) || !ent_exists(baseline)) return 0;
        name_copy(ename, baseline);
        kind = "BASELINE";
        return 1;
    }
    if (k == "TAG" && follow_tags) {
        ads_name tagged;
        if (!xtag_entity(ename, 10025, tagged, nullptr)) {
            if (settings().spy) print("\nSPY: stale handle (tag link).");
            return 0;
        }
        // Links 0 to 63 are followed and the next one is refused; a tag that names itself is
        // caught at once.
        if (links >= max_tag_links || ads_name_equal(tagged, ename)) {
            if (settings().spy) print("\nSPY: tag link leads round in a circle.");
            return 0;
        }
        name_copy(ename, tagged);
        if (announce || settings().spy) print("\nTag selected, referencing tagged object ...");
        return object_kind_at(ename, kind, follow_tags, announce, links + 1);
    }
    kind = k == "SWAP_BLK" ? "NAV_BLK" : k;
    return 1;
}

}  // namespace

int ss_keep_kind(const ads_name source, ads_name target, const char* kind, const char* label, int report) {
    std::string l = label ? label : "";
    // A null kind becomes the empty string, which matches entities without program data, since
    // object_kind reports those with 1 and an empty kind.
    return keep_by(
        source, target, kind ? kind : "", [](const std::string& k, const char* w) { return k == w; }, report,
        " " + l + "(s) selected.", " " + l + "(s) selected.", " " + l + "(s) selected.");
}

int ss_keep_openings(const ads_name source, ads_name target, int report) {
    return keep_by(
        source, target, "",
        [](const std::string& k, const char*) { return k == "WINDOW" || k == "DOOR" || k == "CUSTOM_OPENING"; },
        report, " opening(s) selected.", " openings(s) selected.", " openings(s) selected.");
}
