#include "host/db/db_erase.h"

#include <memory>

namespace planx::db {

namespace {

// A record's erased flag as it was; reverting sets it back and answers the flag it replaced.
class ErasedFlag final : public Change {
public:
    ErasedFlag(ObjId id, bool erased) : id_(id), erased_(erased) {}

    std::unique_ptr<Change> revert(Drawing& d) override {
        // Replaying: the journal notes nothing, the record is only marked as changed.
        Record* r = d.edit(id_);
        if (r == nullptr) return nullptr;
        auto back = std::make_unique<ErasedFlag>(id_, r->erased);
        r->erased = erased_;
        return back;
    }

private:
    ObjId id_;
    bool erased_;
};

}  // namespace

bool set_erased(Drawing& d, ObjId id, bool erased) {
    const Record* r = d.record(id);
    if (r == nullptr) return false;
    Journal& j = d.journal();
    const bool users_change = !j.quiet();
    if (j.recording()) j.note(std::make_unique<ErasedFlag>(id, r->erased));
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
