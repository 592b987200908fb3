#include "host/db/db_entities.h"

#include "host/db/db_entcheck.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/db/db_viewcache.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>

namespace planx::db {

namespace {

ObjId view_owner(const Drawing& d, const Entity& e) {
    return e.row().kind == Kind::Seqend && e.owner != 0 && d.record(e.owner) != nullptr ? e.owner : 0;
}

}  // namespace

StoredView stored_entity_view(const Drawing& d, const Entity& e, GroupList& scratch) {
    // Made or changed in the view's form (the first read of an entity just made): as stored.
    if (e.view_form() != &fs::ansi_code_page()) return {};
    return {&e.groups_view(scratch), view_owner(d, e)};
}

StoredPacked stored_packed_view(const Drawing& d, const Entity& e) {
    if (e.view_form() != &fs::ansi_code_page() || !e.packed_state().groups) return {};
    return {true, e.packed_groups(), view_owner(d, e)};
}

void entity_view_each(const Drawing& d, const Entity& e, const std::function<void(const Group&)>& emit) {
    emit({-1, EntRef{e.id}});
    emit({0, e.type});
    emit({5, handle_text(e.handle)});
    auto owner = [&] {
        if (ObjId o = view_owner(d, e)) emit({-2, EntRef{o}});
    };
    GroupList unpacked;
    if (StoredView stored = stored_entity_view(d, e, unpacked); stored.groups != nullptr) {
        for (const auto& g : *stored.groups) emit(g);
        if (stored.owner != 0) emit({-2, EntRef{stored.owner}});
        return;
    }
    const KindRow* row = kind_row(e.type);
    auto each = [&](const GroupList& groups) {
        for (const auto& g : groups) {
            if (is_name_code(row, g.code) && g.str() != nullptr && !name_is_upper(*g.str()))
                emit({g.code, upper(*g.str())});
            else
                emit(g);
        }
    };
    // Entities read from a file hold what the file had: they are listed as complete as made ones.
    // Made and changed ones are stored complete already. A packed record stays packed: a scan
    // over the drawing (a filter's) leaves it as small as it was read.
    const GroupList& groups = e.groups_view(unpacked);
    if (row == nullptr || groups_normalized(*row, groups)) {
        each(groups);
    } else {
        GroupList complete;
        each(normalize_groups(*row, groups, "0", complete) == 0 ? complete : groups);
    }
    owner();
}

GroupList entity_view(const Drawing& d, const Entity& e) {
    GroupList out;
    entity_view_each(d, e, [&](const Group& g) { out.push_back(g); });
    return out;
}

namespace {

// Where `id` sits in `list`. A walk asks for the entry after the one it returned last, in the
// drawing's list and in owners' lists by turns, so a few remembered places keep a whole walk linear.
// `hint`, when given, is where the caller knows `id` to be.
size_t index_in(const Drawing& d, const std::vector<ObjId>& list, ObjId id, size_t hint = static_cast<size_t>(-1)) {
    auto& places = d.walk_places;
    Drawing::WalkPlace* slot = nullptr;
    for (auto& p : places)
        if (p.list == &list) slot = &p;
    if (slot == nullptr) {
        slot = &places[d.walk_victim++ % places.size()];
        slot->list = &list;
        slot->index = hint;
    }
    for (size_t i : {slot->index, slot->index + 1, hint})
        if (i < list.size() && list[i] == id) {
            slot->index = i;
            return i;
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

namespace {

bool walked_to(const Entity* e) { return e != nullptr && !e->erased && !e->dead() && !e->foreign; }

// A main entity the walk steps over with its sub-entities, which it reaches the plain way (each
// owned by it, none with subs of its own): the walk then goes on to the next in the list.
const Entity* stepped_over(const Drawing& d, ObjId id) {
    const Entity* e = d.entity(id);
    if (e == nullptr || walked_to(e) || e->type == "ENDBLK" || e->owner != 0 || e->block != 0) return nullptr;
    for (ObjId s : e->subs) {
        const Entity* sub = d.entity(s);
        if (sub == nullptr || walked_to(sub) || sub->type == "ENDBLK" || sub->owner != id || !sub->subs.empty())
            return nullptr;
    }
    return e;
}

void mark_passed(WalkStart& start, ObjId id) {
    if (id >= start.passed.size()) start.passed.resize(id + 1, 0);
    start.passed[id] = 1;
}

// Whether what the start noted still holds: the same drawing, the entity at its place, and no
// record changed since that was passed over (a sub-entity given to one passed over changes it).
bool start_holds(const Drawing& d, const WalkStart& start) {
    const std::vector<ObjId>& list = d.entities();
    if (start.drawing != d.tag) return false;
    if (start.index < list.size() ? list[start.index] != start.at : start.index != list.size() || start.at != 0)
        return false;
    if (start.cursor == d.change_cursor()) return true;
    // Far more changes than entities passed over: stepping over those again costs less than
    // reading the changes, which touches no record.
    if (d.change_cursor() - start.cursor > 32 * start.index + 4096) return false;
    // Read in place: after a big command the log holds tens of thousands of ids.
    const auto changed = d.changes_after(start.cursor);
    if (!changed) return false;
    for (ObjId id : *changed)
        if (id < start.passed.size() && start.passed[id] != 0) return false;
    return true;
}

}  // namespace

ObjId walk_first(Drawing& d, WalkStart& start) {
    if (!start_holds(d, start)) {
        start = WalkStart{};
        start.drawing = d.tag;
    }
    start.cursor = d.change_cursor();
    const std::vector<ObjId>& list = d.entities();
    std::size_t i = start.index;
    for (; i < list.size(); ++i) {
        const Entity* e = stepped_over(d, list[i]);
        if (e == nullptr) break;
        mark_passed(start, list[i]);
        for (ObjId s : e->subs) mark_passed(start, s);
    }
    start.index = i;
    start.at = i < list.size() ? list[i] : 0;
    if (i == list.size()) return 0;
    // The walk goes on from there as it would have come to it, its place in the list known.
    index_in(d, list, list[i], i);
    return walked_to(d.entity(list[i])) ? list[i] : walk_next(d, list[i]);
}

ObjId last_entity(const Drawing& d) {
    for (auto it = d.entities().rbegin(); it != d.entities().rend(); ++it) {
        const Entity* e = d.entity(*it);
        if (e != nullptr && !e->erased && !e->dead() && !e->foreign && e->owner == 0 && e->block == 0) return *it;
    }
    return 0;
}

}  // namespace planx::db
