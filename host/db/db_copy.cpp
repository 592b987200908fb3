#include "host/db/db_copy.h"

#include "host/db/db_kept.h"
#include "host/db/db_kinds.h"
#include "host/db/db_links.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <unordered_set>

namespace planx::db {

namespace {

bool live(const Entity* e) { return e != nullptr && !e->erased && !e->dead(); }

std::string hex(Handle h) {
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, static_cast<std::size_t>(p - buf));
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The record of a block definition, or of model or paper space.
Handle container_record(const Drawing& d, ObjId block, bool paper) {
    const TableEntry* b = block != 0 ? d.table_entry(block)
                                     : d.find_entry("BLOCK", paper ? "*Paper_Space" : "*Model_Space");
    return b != nullptr && b->block ? b->block->record_handle : 0;
}

// A copy under a handle of its own, its links not yet its own (see own_links).
std::unique_ptr<Entity> clone(Drawing& d, const Entity& from, ObjId block) {
    auto e = std::make_unique<Entity>(from);
    e->handle = d.new_handle();
    e->erased = false;
    e->owner = 0;
    e->subs.clear();
    e->block = block;
    return e;
}

// The copy's links name the copies of what was copied with it (db_links.h).
void own_links(Entity& e, const HandleMap& map) {
    std::string_view kind = e.foreign ? std::string_view(e.type) : std::string_view();
    for (auto& k : e.kept()) remap_tags(k.tags, map, kind);
    if (e.has_xdata()) remap_xdata(e.xdata(), map);
}

ObjId copy_in(Drawing& d, const Entity& src, ObjId block, int depth);

// A dimension draws its own anonymous block: the copy gets a block of its own.
void own_dimension_block(Drawing& d, Entity& copy, int depth) {
    if (copy.row().kind != Kind::Dimension || depth > 8) return;
    std::string name = group_str(copy.groups(), 2);
    if (name.empty() || name[0] != '*') return;
    const TableEntry* b = d.find_entry("BLOCK", name);
    if (b == nullptr || !b->block) return;
    auto entry = std::make_unique<TableEntry>();
    entry->type = "BLOCK";
    entry->name = next_anonymous_name(d, "*D");
    entry->groups() = b->groups();
    entry->xdata() = b->xdata();
    entry->block.emplace();
    entry->block->layer = b->block->layer;
    entry->block->record_xdata = b->block->record_xdata;
    entry->block->block_handle = d.new_handle();
    entry->handle = d.new_handle();  // the entry stands for its block record
    entry->block->record_handle = entry->handle;
    std::vector<ObjId> members = b->block->members();
    set_group(copy.groups(), {2, entry->name});
    d.ensure_table("BLOCK");
    ObjId entry_id = d.add(std::move(entry));
    d.place(entry_id);
    for (ObjId m : members)
        if (const Entity* me = d.entity(m); live(me)) copy_in(d, *me, entry_id, depth + 1);
    d.block_end(entry_id);
}

// The copies of an entity and its live sub-entities, with the handles they take in `map`.
struct Copied {
    std::unique_ptr<Entity> main;
    std::vector<std::unique_ptr<Entity>> subs;
};

Copied copy_of(Drawing& d, const Entity& src, ObjId block, HandleMap& map) {
    Copied c;
    c.main = clone(d, src, block);
    map[src.handle] = c.main->handle;
    for (ObjId s : src.subs)
        if (const Entity* se = d.entity(s); se != nullptr && !se->dead()) {
            c.subs.push_back(clone(d, *se, block));
            map[se->handle] = c.subs.back()->handle;
        }
    return c;
}

ObjId place_copy(Drawing& d, Copied c, const Entity& src, ObjId block, const HandleMap& map, int depth) {
    auto& main = c.main;
    own_links(*main, map);
    for (auto& s : c.subs) own_links(*s, map);
    if (main->foreign && block != src.block && !main->kept().empty()) {
        // Its owner is written as read: it names the new container's record.
        Handle owner = container_record(d, block, entity_in_paper_space(*main));
        for (auto& t : main->kept().front().tags)
            if (t.code == 330) {
                t.value = hex(owner);
                break;
            }
    }
    own_dimension_block(d, *main, depth);
    ObjId id = d.next_id();
    for (std::size_t i = 0; i < c.subs.size(); ++i) main->subs.push_back(id + 1 + i);
    d.add(std::move(main));
    for (auto& s : c.subs) {
        s->owner = id;
        d.add(std::move(s));
    }
    d.place(id);
    return id;
}

ObjId copy_in(Drawing& d, const Entity& src, ObjId block, int depth) {
    HandleMap map;
    Copied c = copy_of(d, src, block, map);
    return place_copy(d, std::move(c), src, block, map, depth);
}

// Copies of the objects the originals own (extension dictionaries and what they hold, an
// image's reactor object), under fresh handles noted in `map`; an object left behind that lists
// one of them among its reactors (an image's definition) lists its copy too.
void copy_owned_objects(Drawing& d, const std::vector<Handle>& originals, HandleMap& map) {
    if (d.objects.empty()) return;
    HandleSet roots(originals.begin(), originals.end());
    std::vector<Handle> owned = objects_owned(d.objects, roots);
    if (owned.empty()) return;
    for (Handle h : owned) map[h] = d.new_handle();
    std::vector<DbObject> copies;
    for (Handle h : owned) {
        DbObject o = *d.objects.find(h);
        remap_object(o, map);
        copies.push_back(std::move(o));
    }
    HandleSet copied(owned.begin(), owned.end());
    std::vector<std::pair<Handle, Handle>> reactor_of;  // (object left behind, reactor copy)
    for (const auto& o : d.objects.list) {
        if (copied.contains(o.handle) || o.handle == 0) continue;
        for (Handle h : owned)
            if (reactors_name(o, h)) reactor_of.emplace_back(o.handle, map[h]);
    }
    for (auto& o : copies) d.add_object(std::move(o));
    for (auto [object, reactor] : reactor_of)
        if (DbObject* o = d.edit_object(object)) add_reactor(*o, reactor);
}

}  // namespace

std::vector<ObjId> copy_entities(Drawing& d, const std::vector<ObjId>& ids, ObjId block) {
    UndoCall step(d);
    HandleMap map;
    std::vector<Copied> copies;
    std::vector<const Entity*> sources;
    std::vector<Handle> originals;
    std::unordered_set<ObjId> seen;
    for (ObjId id : ids) {
        const Entity* e = d.entity(id);
        if (!live(e) || e->owner != 0 || !seen.insert(id).second) {
            copies.emplace_back();
            sources.push_back(nullptr);
            continue;
        }
        copies.push_back(copy_of(d, *e, block, map));
        sources.push_back(e);
        originals.push_back(e->handle);
        for (ObjId s : e->subs)
            if (const Entity* se = d.entity(s); se != nullptr && !se->dead()) originals.push_back(se->handle);
    }
    copy_owned_objects(d, originals, map);
    std::vector<ObjId> out;
    for (std::size_t i = 0; i < copies.size(); ++i)
        out.push_back(sources[i] != nullptr ? place_copy(d, std::move(copies[i]), *sources[i], block, map, 0) : 0);
    return out;
}

ObjId copy_entity(Drawing& d, ObjId id, ObjId block) { return copy_entities(d, {id}, block).front(); }

}  // namespace planx::db
