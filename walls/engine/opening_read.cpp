/*
 * Reads the values of an opening from its extended data. opening_read_values finds the kind and
 * hands the data to the reader registered for it, so readers must be registered beforehand.
 * opening_read_keys does table-driven reading: one walk finds the tags, then each key takes its
 * value or its default.
 */
#include "walls/engine/opening_read.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/xtag.h"
#include "walls/engine/wall_tags.h"

#include <iterator>
#include <map>
#include <vector>

namespace {

// A local static is built on first use, so a reader can be registered even during static
// initialization.
std::map<std::string, opening_reader_fn>& readers() {
    static std::map<std::string, opening_reader_fn> r;
    return r;
}

}  // namespace

namespace {

// The tag items of the keys (null for a key not there) as xtag_find finds each: in the first
// application section, at the top level, a tag's value stepped over (a group entered, so that
// its braces count). One walk finds them all.
void find_tags(resbuf* list, const opening_key* keys, std::size_t count, resbuf** at) {
    std::size_t missing = count;
    int depth = 0, apps = 0;
    for (resbuf* rb = list; rb && missing > 0;) {
        if (rb->restype == 1001) {
            // The second application name ends the walk; tags not found by then stay null.
            if (++apps == 2) return;
        } else if (rb->restype == 1002) {
            if (xcur_is_open(rb)) ++depth;
            else if (xcur_is_close(rb)) --depth;
        } else if (rb->restype == 1070 && depth == 0) {
            // The first item with a tag wins, and keys sharing a tag all get it.
            for (std::size_t i = 0; i < count; ++i)
                if (!at[i] && rb->resval.rint == static_cast<short>(keys[i].tag)) {
                    at[i] = rb;
                    --missing;
                }
            resbuf* value = rb->rbnext;
            if (!value) return;
            // Stepping over the value keeps a 1070 value from being taken for a tag: of the items
            // 40, 41 the second is the value of 40. A brace or an application name is not skipped,
            // so the loop can count it.
            rb = value->restype == 1002 || value->restype == 1001 ? value : value->rbnext;
            continue;
        }
        rb = rb->rbnext;
    }
}

}  // namespace

void opening_read_keys(resbuf* xdata, const opening_key* keys, std::size_t count, opening_values& v) {
    // The tables are short: their items' places fit here, a longer table gets a list.
    resbuf* near[24] = {};
    std::vector<resbuf*> far;
    resbuf** at = near;
    // Up to 24 keys need no allocation.
    if (count > std::size(near)) {
        far.assign(count, nullptr);
        at = far.data();
    }
    find_tags(xdata, keys, count, at);
    for (std::size_t i = 0; i < count; ++i) {
        const opening_key& k = keys[i];
        // The value is the item after the tag.
        resbuf* cur = at[i] ? at[i]->rbnext : nullptr;
        bool read = false;
        // The first member set decides the type, in the order real, integer, text; a key with none
        // is skipped without a warning.
        if (k.real) {
            v.*k.real = k.real_default;
            read = cur && xcur_real(&cur, &(v.*k.real));
        } else if (k.integer) {
            v.*k.integer = k.int_default;
            read = cur && xcur_int(&cur, &(v.*k.integer));
        } else if (k.text) {
            v.*k.text = k.text_default;
            read = cur && xcur_string(&cur, v.*k.text);
        } else {
            continue;
        }
        // Warns for a missing tag and for a value that cannot be read alike.
        if (!read && k.warn) report_warning(-2013, nullptr, k.tag);
    }
}

double opening_casing_extra(resbuf* xdata) {
    std::string handle;
    ads_name casing;
    if (!xtag_get_handle(xdata, OPEN_TAG_CASING, handle, 0) || handle == "0" || !handle_exists(handle.c_str(), casing))
        return 0.0;
    ent_insert r;
    ent_init_insert(r);
    int found = 0;
    double extra = 0.0;
    // A casing that cannot be read or lacks the data leaves the extra at 0.0.
    if (ent_read_insert(casing, r, 0, xtag_default_app, &found) && found)
        xtag_get_real(r.xdata, OPEN_TAG_CASING_EXTRA, &extra, 1);
    ads_relrb(r.xdata);
    return extra;
}

// A second registration of a kind replaces the first; a null reader removes it.
void opening_reader_register(const char* kind, opening_reader_fn reader) {
    if (reader)
        readers()[kind] = reader;
    else
        readers().erase(kind);
}

int opening_read_values(resbuf* xdata, std::string& kind, opening_values& v) {
    kind.clear();
    // 0 also covers a kind without a reader, and then kind still holds the name read.
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0)) return 0;
    auto it = readers().find(kind);
    return it != readers().end() && it->second(xdata, v);
}
