// ads_entdel, ads_entupd and ads_redraw.
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_redraw.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"

namespace planx::db {

namespace {

// The log keeps the newest requests only: a long session redraws often.
constexpr std::size_t kLogLimit = 4096;

struct RedrawLog {
    std::vector<RedrawEvent> events;
};

// The log hangs on the host session, not on a drawing, so ids in it carry no mark of which drawing
// they came from.
std::vector<RedrawEvent>& events() { return host::session().part<RedrawLog>().events; }

void record(RedrawEvent ev) {
    auto& l = events();
    // Dropping half at once keeps the shifting rare: at 4096 events the oldest 2048 go, and the
    // new one makes 2049.
    if (l.size() >= kLogLimit) l.erase(l.begin(), l.begin() + kLogLimit / 2);
    l.push_back(ev);
}

int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

}  // namespace

// This is the live list, not a copy: a later request or a clear changes what the caller sees.
const std::vector<RedrawEvent>& redraw_log() { return events(); }
void clear_redraw_log() { events().clear(); }

}  // namespace planx::db

using namespace planx;
using namespace planx::db;

extern "C" {

// A toggle: a second call on the same entity brings it back, which is why an erased one is not
// refused here.
int ads_entdel(const ads_name ent) {
    Drawing& d = host::drawing();
    const Record* r = resolve(d, ent);
    if (r == nullptr || r->kind != RecordKind::Entity) return refuse(err::kBadName);
    const auto& e = static_cast<const Entity&>(*r);
    // Only main entities of model and paper space: sub-entities go with their owner, and a block
    // definition changes only as a whole.
    if (e.owner != 0 || e.block != 0 || e.type == "ENDBLK") return refuse(err::kBadName);
    if (layer_locked(d, entity_layer(e))) return refuse(err::kLockedLayer);
    UndoCall step(d);
    // Read once from the main entity and given to every sub-entity, so they end up in its state
    // whatever theirs was.
    bool erase = !e.erased;
    for (ObjId s : e.subs)
        if (Entity* se = d.edit_entity(s)) se->erased = erase;
    d.edit(e.id)->erased = erase;
    return RTNORM;
}

int ads_entupd(const ads_name ent) {
    Drawing& d = host::drawing();
    const Record* r = resolve(d, ent);
    if (r == nullptr || r->kind != RecordKind::Entity) return refuse(err::kBadName);
    if (r->erased) return refuse(err::kErasedEntity);
    // Mode 0 marks an update; ads_redraw with a named entity logs only 1 to 4.
    record({r->id, 0});
    return RTNORM;
}

int ads_redraw(const ads_name ent, int mode) {
    Drawing& d = host::drawing();
    // With no entity the event gets id 0, and the mode is logged without the range check below.
    if (ent == nullptr || ads_name_nil(ent)) {
        record({0, mode});
        return RTNORM;
    }
    if (mode < 1 || mode > 4) return refuse(err::kBadArgument);
    const Record* r = resolve(d, ent);
    if (r == nullptr || r->kind != RecordKind::Entity) return refuse(err::kBadName);
    if (r->erased) return refuse(err::kErasedEntity);
    record({r->id, mode});
    return RTNORM;
}

}  // extern "C"
