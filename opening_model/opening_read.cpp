/*
 * Turns the extended data of an opening insert into opening_values through a registry of reader
 * functions keyed by kind. A kind has to be registered before opening_read_values can serve it;
 * the other two functions are building blocks a reader can call.
 */
#include "opening_model/opening_read.h"

#include "core/rbuf.h"
#include "core/registry.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"

#include <vector>

namespace {

registry<std::string, opening_reader_fn>& readers() {
    // Built on the first call, so a registration made during static initialisation finds it ready.
    static registry<std::string, opening_reader_fn> r("The opening reader of");
    return r;
}

}  // namespace

void opening_read_keys(resbuf* xdata, const opening_key* keys, std::size_t count, opening_values& v) {
    std::vector<int> tags(count);
    for (std::size_t i = 0; i < count; ++i) tags[i] = keys[i].tag;
    std::vector<resbuf*> at(count);
    // Finds all the tags in one call; at[i] then belongs to keys[i].
    xtag_find_each(xdata, tags.data(), count, at.data());
    for (std::size_t i = 0; i < count; ++i) {
        const opening_key& k = keys[i];
        if (k.real) {
            // The default goes in first and stays when the key is missing, replacing whatever v
            // held. Members the table doesn't name are left alone.
            v.*k.real = k.real_default;
            xtag_get_real_at(at[i], k.tag, &(v.*k.real), k.warn);
        } else if (k.integer) {
            v.*k.integer = k.int_default;
            xtag_get_int_at(at[i], k.tag, &(v.*k.integer), k.warn);
        } else if (k.text) {
            v.*k.text = k.text_default;
            xtag_get_string_at(at[i], k.tag, v.*k.text, k.warn);
        }
    }
}

double opening_casing_extra(resbuf* xdata) {
    std::string handle;
    ads_name casing;
    // Handle "0" is the null handle and counts as no casing.
    if (!xtag_get_handle(xdata, OPEN_TAG_CASING, handle, 0) || handle == "0" || !handle_exists(handle.c_str(), casing))
        return 0.0;
    insert_rec r;
    int found = 0;
    double extra = 0.0;
    if (ent_read_insert(casing, r.r, 0, xtag_default_app, &found) && found)
        xtag_get_real(r.r.xdata, OPEN_TAG_CASING_EXTRA, &extra, 1);
    return extra;
}

reg_status opening_reader_register(const char* kind, opening_reader_fn reader) {
    if (reader) return readers().add(kind, reader);
    // Gives ok even when the kind had no reader.
    readers().remove(kind);
    return reg_status::ok;
}

int opening_read_values(resbuf* xdata, std::string& kind, opening_values& v) {
    // Cleared first, so a caller's earlier text can't pass for the kind of an insert that has
    // none.
    kind.clear();
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0)) return 0;
    const opening_reader_fn* reader = readers().find(kind);
    return reader && (*reader)(xdata, v);
}
