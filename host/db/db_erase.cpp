#include "host/db/db_erase.h"

namespace planx::db {

bool set_erased(Drawing& d, ObjId id, bool erased) {
    const Record* r = d.record(id);
    if (r == nullptr) return false;
    Journal& j = d.journal();
    const bool users_change = !j.quiet();
    d.note_erased(id, r->erased);
    Record* w = nullptr;
    {
        // The flag is noted already: the edit itself keeps no image.
        Journal::Quiet q(j);
        w = d.edit(id);
    }
    w->erased = erased;
    if (users_change) d.set_modified(true);
    return true;
}

}  // namespace planx::db
