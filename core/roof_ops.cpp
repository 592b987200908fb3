/*
 * Keeps the registered callback in a function-local static, built on first use, so registering
 * works even during static initialisation.
 */
#include "core/roof_ops.h"

#include "ads.h"

namespace {

roof_ops& ops() {
    static roof_ops o;
    return o;
}

}  // namespace

void roof_ops_register(const roof_ops& o) { ops() = o; }

int roof_walls_project(nlist* groups) {
    if (ops().walls_project) return ops().walls_project(groups);
    ads_printf("%s", "\nThe Roofs tool is not available in this build.");
    return 0;
}
