/*
 * Forwards rebuild requests through one function-local table, constructed on first use, even
 * during static initialization.
 */
#include "core/casing_ops.h"

namespace {

casing_ops& ops() {
    static casing_ops o;
    return o;
}

}  // namespace

void casing_ops_register(const casing_ops& o) { ops() = o; }

void casings_update(const ads_name casings) {
    if (ops().casings_update) ops().casings_update(casings);
}
