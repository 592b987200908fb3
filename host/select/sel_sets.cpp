// The selection-set registry and the set calls ads_sslength, ads_ssname, ads_ssadd, ads_ssdel,
// ads_ssmemb and ads_ssfree.
#include "host/select/sel_sets.h"

#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/select/sel_ids.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace planx::select {

namespace {

constexpr int kTooManySets = 3;
constexpr int kBadSet = 4;

// While its items ascend (a scan of the drawing adds them so) a set finds its members among them;
// from the first item out of order on it keeps them hashed as well.
struct Set {
    std::vector<db::ObjId> items;
    std::unordered_set<db::ObjId> members;
    bool hashed = false;

    bool has(db::ObjId id) const {
        return hashed ? members.count(id) != 0 : std::binary_search(items.begin(), items.end(), id);
    }
    void add(db::ObjId id) {
        if (!hashed) {
            if (items.empty() || items.back() < id) return items.push_back(id);
            if (has(id)) return;
            members.insert(items.begin(), items.end());
            hashed = true;
        }
        if (members.insert(id).second) items.push_back(id);
    }
    bool remove(db::ObjId id) {
        if (!hashed) {
            auto at = std::lower_bound(items.begin(), items.end(), id);
            if (at == items.end() || *at != id) return false;
            items.erase(at);
            return true;
        }
        if (members.erase(id) == 0) return false;
        items.erase(std::find(items.begin(), items.end(), id));
        return true;
    }
};

struct Registry {
    std::int64_t tag = 0;  // the drawing the sets belong to
    std::int64_t next_serial = 1;
    std::map<std::int64_t, Set> sets;
    std::vector<db::ObjId> previous, pickfirst;
};

// The registry of the current drawing: sets of a drawing no longer open are gone.
Registry& registry() {
    Registry& r = host::session().part<Registry>();
    std::int64_t tag = host::drawing().tag;
    if (r.tag != tag) {
        r.sets.clear();
        r.previous.clear();
        r.pickfirst.clear();
        r.tag = tag;
    }
    return r;
}

int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

Set* find(const ads_name ss) {
    Registry& r = registry();
    if (ss == nullptr || ss[1] != -r.tag) return nullptr;
    auto it = r.sets.find(ss[0]);
    return it == r.sets.end() ? nullptr : &it->second;
}

// An entity a set may hold: a live entity of the drawing other than a sub-entity or ENDBLK.
int set_member(const ads_name ename, db::ObjId& id) {
    db::Drawing& d = host::drawing();
    const db::Record* r = db::resolve(d, ename);
    if (r == nullptr || r->kind != db::RecordKind::Entity) return db::err::kBadName;
    const auto& e = static_cast<const db::Entity&>(*r);
    if (e.owner != 0 || e.type == "ENDBLK") return db::err::kBadName;
    if (e.erased) return db::err::kErasedEntity;
    id = e.id;
    return 0;
}

}  // namespace

int sel_new_set(const std::vector<db::ObjId>& ids, ads_name out) {
    Registry& r = registry();
    if (r.sets.size() >= kMaxOpenSets) return refuse(kTooManySets);
    std::int64_t serial = r.next_serial++;
    Set& s = r.sets[serial];
    for (db::ObjId id : ids) s.add(id);
    out[0] = serial;
    out[1] = -r.tag;
    return RTNORM;
}

const std::vector<db::ObjId>* sel_set_items(const ads_name ss) {
    Set* s = find(ss);
    if (s == nullptr) {
        host::set_errno(kBadSet);
        return nullptr;
    }
    return &s->items;
}

std::size_t sel_open_sets() { return registry().sets.size(); }

void sel_set_previous(const std::vector<db::ObjId>& ids) { registry().previous = ids; }

int sel_make_previous(const ads_name ss) {
    const auto* items = sel_set_items(ss);
    if (items == nullptr) return RTERROR;
    registry().previous = *items;
    return RTNORM;
}

std::vector<db::ObjId> sel_previous() { return registry().previous; }
void sel_set_pickfirst(const std::vector<db::ObjId>& ids) { registry().pickfirst = ids; }
std::vector<db::ObjId> sel_pickfirst() { return registry().pickfirst; }

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" {

int ads_sslength(const ads_name ss, int32_t* len) {
    if (len == nullptr) return refuse(db::err::kNullPointer);
    const auto* items = sel_set_items(ss);
    if (items == nullptr) return RTERROR;
    *len = static_cast<int32_t>(items->size());
    return RTNORM;
}

int ads_ssname(const ads_name ss, int32_t i, ads_name entres) {
    if (entres == nullptr) return refuse(db::err::kNullPointer);
    const auto* items = sel_set_items(ss);
    if (items == nullptr) return RTERROR;
    // Running off the end is how callers find the set's length: no error number for it.
    if (i < 0 || static_cast<std::size_t>(i) >= items->size()) return RTERROR;
    db::Drawing& d = host::drawing();
    // Sets are mostly read member after member, each then read itself: the next is asked for.
    sel_ids_read_lists_ahead(d, *items, static_cast<std::size_t>(i));
    db::make_name(d, (*items)[static_cast<std::size_t>(i)], entres);
    return RTNORM;
}

int ads_ssadd(const ads_name ename, const ads_name sname, ads_name result) {
    if (result == nullptr) return refuse(db::err::kNullPointer);
    bool no_entity = ename == nullptr || ads_name_nil(ename);
    bool no_set = sname == nullptr || ads_name_nil(sname);
    db::ObjId id = 0;
    if (!no_entity)
        if (int e = set_member(ename, id)) return refuse(e);
    if (no_set) return sel_new_set(no_entity ? std::vector<db::ObjId>{} : std::vector<db::ObjId>{id}, result);
    Set* s = find(sname);
    if (s == nullptr) return refuse(kBadSet);
    if (no_entity) return refuse(db::err::kNullPointer);
    s->add(id);
    ads_name_set(sname, result);
    return RTNORM;
}

int ads_ssdel(const ads_name ename, const ads_name ss) {
    Set* s = find(ss);
    if (s == nullptr) return refuse(kBadSet);
    db::ObjId id = db::name_id(host::drawing(), ename);
    if (id == 0 || !s->remove(id)) return refuse(db::err::kBadName);
    return RTNORM;
}

int ads_ssmemb(const ads_name ename, const ads_name ss) {
    Set* s = find(ss);
    if (s == nullptr) return refuse(kBadSet);
    db::ObjId id = db::name_id(host::drawing(), ename);
    // "Not a member" is an answer, not a failure: errno stays.
    return id != 0 && s->has(id) ? RTNORM : RTERROR;
}

int ads_ssfree(const ads_name sname) {
    Registry& r = registry();
    if (find(sname) == nullptr) return refuse(kBadSet);
    r.sets.erase(sname[0]);
    return RTNORM;
}

}  // extern "C"
