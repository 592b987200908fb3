/*
 * Both functions pass a single id to the drawing's batch set_erased, as a one-element span over a
 * local.
 */
#include "host/db/db_erase.h"

namespace planx::db {

bool set_erased(Drawing& d, ObjId id, bool erased) { return d.set_erased(std::span<const ObjId>(&id, 1), erased); }

void set_erased_whole(Drawing& d, const Entity& e, bool erased) {
    const ObjId id = e.id;
    if (!e.subs.empty()) d.set_erased_subs(e, erased);
    d.set_erased(std::span<const ObjId>(&id, 1), erased);
}

}  // namespace planx::db
