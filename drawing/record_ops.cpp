/*
 * Forwards record-style queries to registered callbacks, clearing the output first so that a
 * caller gets null when no callback is set.
 */
#include "drawing/record_ops.h"

namespace {

// Built on first use, so registration works during static initialization too.
record_ops& ops() {
    static record_ops registered;
    return registered;
}

}  // namespace

void record_ops_register(const record_ops& o) { ops() = o; }

int recobmap_get_styles(const char* kind, nlist** names) {
    *names = nullptr;
    return ops().get_styles ? ops().get_styles(kind, names) : 0;
}

int rec_load_default_records(const nlist* names, nlist** records) {
    *records = nullptr;
    return ops().load_defaults ? ops().load_defaults(names, records) : 0;
}
