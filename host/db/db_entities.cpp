#include "host/db/db_entities.h"

#include "host/db/db_errno.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "host/db/db_xdata.h"
#include "host/session/host_state.h"

#include <algorithm>

namespace planx::db {

GroupList entity_view(const Drawing& d, const Entity& e) {
    GroupList out;
    out.reserve(e.groups.size() + 4);
    out.emplace_back(-1, EntRef{e.id});
    out.emplace_back(0, e.type);
    out.emplace_back(5, handle_text(e.handle));
    const KindSpec* spec = kind_spec(e.type);
    // Entities read from a file hold what the file had: they are listed as complete as made ones.
    GroupList complete;
    const GroupList* groups = &e.groups;
    if (spec != nullptr && normalize_groups(*spec, e.groups, "0", complete) == 0) groups = &complete;
    for (const auto& g : *groups) {
        if (is_name_code(spec, g.code) && g.str() != nullptr)
            out.emplace_back(g.code, upper(*g.str()));
        else
            out.push_back(g);
    }
    if (e.type == "SEQEND" && e.owner != 0 && d.record(e.owner) != nullptr) out.emplace_back(-2, EntRef{e.owner});
    return out;
}

namespace {

// Where `id` sits in `list`. A walk asks for the entry after the one it returned last, in the
// drawing's list and in owners' lists by turns, so a few remembered places keep a whole walk linear.
size_t index_in(const Drawing& d, const std::vector<ObjId>& list, ObjId id) {
    auto& places = d.walk_places;
    Drawing::WalkPlace* slot = nullptr;
    for (auto& p : places)
        if (p.list == &list) slot = &p;
    if (slot != nullptr) {
        for (size_t i : {slot->index, slot->index + 1})
            if (i < list.size() && list[i] == id) {
                slot->index = i;
                return i;
            }
    } else {
        slot = &places[d.walk_victim++ % places.size()];
        slot->list = &list;
    }
    auto it = std::find(list.begin(), list.end(), id);
    slot->index = static_cast<size_t>(it - list.begin());
    return slot->index;
}

// The next record in the walk without regard to erased or foreign records.
ObjId step(Drawing& d, ObjId from) {
    if (from == 0) return d.entities().empty() ? 0 : d.entities().front();
    const Entity* e = d.entity(from);
    if (e == nullptr || e->type == "ENDBLK") return 0;
    if (!e->subs.empty()) return e->subs.front();
    const Entity* main = e;
    if (e->owner != 0) {
        const Entity* o = d.entity(e->owner);
        if (o == nullptr) return 0;
        size_t i = index_in(d, o->subs, e->id);
        if (i + 1 < o->subs.size()) return o->subs[i + 1];
        main = o;
    }
    const std::vector<ObjId>* list = container_of(d, *main);
    if (list == nullptr) return 0;
    size_t i = index_in(d, *list, main->id);
    if (i + 1 < list->size()) return (*list)[i + 1];
    if (main->block != 0)
        if (const Entity* end = d.block_end(main->block)) return end->id;
    return 0;
}

}  // namespace

ObjId walk_next(Drawing& d, ObjId from) {
    ObjId id = from;
    for (;;) {
        id = step(d, id);
        if (id == 0) return 0;
        const Entity* e = d.entity(id);
        if (e != nullptr && !e->erased && !e->dead() && !e->foreign) return id;
    }
}

ObjId last_entity(const Drawing& d) {
    for (auto it = d.entities().rbegin(); it != d.entities().rend(); ++it) {
        const Entity* e = d.entity(*it);
        if (e != nullptr && !e->erased && !e->dead() && !e->foreign && e->owner == 0 && e->block == 0) return *it;
    }
    return 0;
}

namespace {

resbuf* get_list(const ads_name ent, const std::vector<std::string>* apps) {
    Drawing& d = host::drawing();
    const Record* r = resolve(d, ent);
    if (r == nullptr) {
        host::set_errno(err::kBadName);
        return nullptr;
    }
    if (r->erased) {
        host::set_errno(err::kErasedEntity);
        return nullptr;
    }
    GroupList list = r->kind == RecordKind::Entity ? entity_view(d, static_cast<const Entity&>(*r))
                                                   : entry_view(d, static_cast<const TableEntry&>(*r), true);
    if (apps != nullptr) {
        GroupList x = xdata_view(r->xdata, *apps);
        list.insert(list.end(), x.begin(), x.end());
    }
    return groups_to_resbuf(d, list);
}

}  // namespace

}  // namespace planx::db

using namespace planx;
using namespace planx::db;

extern "C" {

struct resbuf* ads_entget(const ads_name ent) { return get_list(ent, nullptr); }

struct resbuf* ads_entgetx(const ads_name ent, const struct resbuf* apps) {
    std::vector<std::string> names;
    for (const resbuf* a = apps; a != nullptr; a = a->rbnext)
        if (a->restype == RTSTR && a->resval.rstring != nullptr) names.emplace_back(a->resval.rstring);
    return get_list(ent, &names);
}

int ads_entnext(const ads_name ent, ads_name result) {
    Drawing& d = host::drawing();
    if (result == nullptr) {
        host::set_errno(err::kNullPointer);
        return RTERROR;
    }
    ObjId from = 0;
    if (ent != nullptr && !ads_name_nil(ent)) {
        const Record* r = resolve(d, ent);
        if (r == nullptr || r->kind != RecordKind::Entity) {
            host::set_errno(err::kBadName);
            return RTERROR;
        }
        from = r->id;
    }
    ObjId next = walk_next(d, from);
    if (next == 0) {
        const Entity* e = from != 0 ? d.entity(from) : nullptr;
        host::set_errno(e != nullptr && e->block != 0 ? err::kEndOfBlock : err::kEndOfDrawing);
        return RTERROR;
    }
    make_name(d, next, result);
    return RTNORM;
}

int ads_entlast(ads_name result) {
    Drawing& d = host::drawing();
    if (result == nullptr) {
        host::set_errno(err::kNullPointer);
        return RTERROR;
    }
    ObjId id = last_entity(d);
    if (id == 0) {
        host::set_errno(err::kNoLastEntity);
        return RTERROR;
    }
    make_name(d, id, result);
    return RTNORM;
}

int ads_handent(const char* handle, ads_name entres) {
    Drawing& d = host::drawing();
    if (handle == nullptr || entres == nullptr) {
        host::set_errno(err::kBadHandle);
        return RTERROR;
    }
    auto h = parse_handle(handle);
    const Record* r = h ? live_record(d, d.by_handle(*h)) : nullptr;
    if (r == nullptr || r->erased) {
        host::set_errno(err::kBadHandle);
        return RTERROR;
    }
    make_name(d, r->id, entres);
    return RTNORM;
}

}  // extern "C"
