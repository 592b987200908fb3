// ads_entupd and ads_redraw: the console draws nothing, so the requests are kept for tests.
#include "host/ads/ads_redraw.h"

#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"

namespace planx::host::ads {

namespace {

// The log keeps the newest requests only: a long session redraws often.
constexpr std::size_t kLogLimit = 4096;

struct RedrawLog {
    std::vector<RedrawEvent> events;
};

// Looked up through the session on each use, so the log belongs to the current session and no
// reference outlives a call here.
std::vector<RedrawEvent>& events() { return session().part<RedrawLog>().events; }

void record(RedrawEvent ev) {
    auto& l = events();
    // Dropping half at once keeps the costly erase at the front rare: at 4096 events the oldest
    // 2048 go, the new one makes 2049, and the next 2047 requests only append.
    if (l.size() >= kLogLimit) l.erase(l.begin(), l.begin() + kLogLimit / 2);
    l.push_back(ev);
}

int refuse(int code) {
    set_errno(code);
    return RTERROR;
}

}  // namespace

// This is the live log, not a copy: later requests and clear_redraw_log change what the reference
// shows.
const std::vector<RedrawEvent>& redraw_log() { return events(); }
void clear_redraw_log() { events().clear(); }

}  // namespace planx::host::ads

using namespace planx;
using namespace planx::db;
using namespace planx::host::ads;

extern "C" {

int ads_entupd(const ads_name ent) {
    Drawing& d = host::drawing();
    const Record* r = resolve(d, ent);
    // A name that resolves to a record of another kind, such as a table entry, is refused like an
    // unknown one.
    if (r == nullptr || r->kind != RecordKind::Entity) return refuse(err::kBadName);
    if (r->erased) return refuse(err::kErasedEntity);
    record({r->id, 0});
    return RTNORM;
}

int ads_redraw(const ads_name ent, int mode) {
    Drawing& d = host::drawing();
    // No name means the whole drawing, logged as id 0. This returns before the range check, so the
    // mode is kept as given.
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
