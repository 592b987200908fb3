/*
 * Carries entities and the definitions they depend on between drawings, in both directions. Into
 * the current drawing, entities are turned into group lists and handed to the ADS block builder;
 * out of a drawing, drawing_of copies the objects directly and gives them new ids. Both ways rely
 * on nested_blocks to put inner blocks before the blocks that insert them. A table entry that the
 * receiving drawing already has under the same name is kept. Reading a file brings tables first,
 * then nested blocks, then the block itself, while drawing_of brings tables last, because its
 * copying is what finds out which are used.
 */
#include "host/commands/cmd_blocks.h"

#include "host/ads/ads_entity.h"
#include "host/commands/cmd_tables.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/db/db_kinds.h"

#include <functional>
#include <set>

namespace planx::host::cmd {

namespace {

// Puts the type first as group 0 and drops the entity name (-1), handle (5) and paper space flag
// (67), which belong to the entity's old place and not to a copy.
db::GroupList list_of(const db::Entity& e) {
    db::GroupList g{{0, e.type}};
    for (const auto& x : e.groups())
        if (x.code != 67 && x.code != -1 && x.code != 5) g.push_back(x);
    return g;
}

bool usable(const db::Entity* e) { return e && !e->erased && !e->dead() && !e->foreign; }

void copy_entries(const db::Drawing& src, const char* table) {
    const db::Table* t = src.table(table);
    if (!t) return;
    for (db::ObjId id : t->entries()) {
        const db::TableEntry* e = src.table_entry(id);
        // find_entry looks in the current drawing, so a layer, linetype or style already there
        // keeps its own settings over the file's.
        if (!e || e->erased || e->dead() || find_entry(table, e->name)) continue;
        add_entry(table, e->name, e->groups());
    }
}

// Blocks named by INSERTs among the entities, innermost definitions first.
void nested_blocks(const db::Drawing& src, const std::vector<db::ObjId>& ids, std::vector<std::string>& out,
                   std::set<std::string>& seen) {
    for (db::ObjId id : ids) {
        const db::Entity* e = src.entity(id);
        if (!usable(e) || e->row().kind != db::Kind::Insert) continue;
        std::string name = db::upper(db::group_str(e->groups(), 2));
        // The name is marked before its members are searched, so a block reached twice is listed
        // once and blocks that insert each other can't recurse for ever.
        if (name.empty() || !seen.insert(name).second) continue;
        const db::TableEntry* b = src.find_entry("BLOCK", name);
        if (!b || !b->block) continue;
        nested_blocks(src, b->block->members(), out, seen);
        // Added only after the recursion: if A inserts B, the result is B, A.
        out.push_back(name);
    }
}

int attdef_flag(const std::vector<db::GroupList>& lists) {
    for (const auto& l : lists)
        if (!l.empty() && l.front().str() && *l.front().str() == "ATTDEF") return 2;
    return 0;
}

}  // namespace

std::string define_block(Ctx& c, const std::string& name, const db::Point3& base, int flags,
                         const std::vector<db::GroupList>& members) {
    std::string made;
    if (ads::define_block({{0, std::string("BLOCK")}, {2, name}, {70, static_cast<std::int16_t>(flags)}, {10, base}},
                          members, made) != RTNORM)
        c.fail("The block could not be made (error " + std::to_string(get_errno()) + ").");
    return made;
}

std::vector<db::GroupList> entity_lists(const db::Drawing& d, const std::vector<db::ObjId>& ids) {
    std::vector<db::GroupList> out;
    for (db::ObjId id : ids) {
        const db::Entity* e = d.entity(id);
        // Sub-entities are skipped here because they follow their owner below; listing them on
        // their own as well would double them.
        if (!usable(e) || e->owner != 0) continue;
        out.push_back(list_of(*e));
        for (db::ObjId s : e->subs)
            if (const db::Entity* se = d.entity(s); se && !se->dead()) out.push_back(list_of(*se));
    }
    return out;
}

void define_block_from_file(Ctx& c, const std::string& block, const std::string& path) {
    dxf::DxfReadResult r = dxf::dxf_read(path);
    if (!r.ok()) c.fail("Cannot read drawing \"" + path + "\": " + r.error.text());
    const db::Drawing& src = *r.drawing;
    // Linetypes come before layers, which name them, and all three before the blocks whose members
    // refer to them.
    for (const char* t : {"LTYPE", "LAYER", "STYLE"}) copy_entries(src, t);
    std::vector<db::ObjId> model;
    for (db::ObjId id : src.entities()) {
        const db::Entity* e = src.entity(id);
        // Entities with group 67 set to 1 lie in paper space and do not become part of the block.
        if (usable(e) && db::group_int(e->groups(), 67) != 1) model.push_back(id);
    }
    std::vector<std::string> nested;
    // Starting with the block's own name keeps an INSERT of that name in the file from being
    // defined as a nested block.
    std::set<std::string> seen{db::upper(block)};
    nested_blocks(src, model, nested, seen);
    for (const std::string& n : nested) {
        // A nested block the drawing already has is not redefined, so its existing inserts keep
        // their look.
        if (find_entry("BLOCK", n)) continue;
        const db::TableEntry* b = src.find_entry("BLOCK", n);
        // b and its block part can't be null: nested_blocks lists only names for which it found
        // both in this same source.
        auto lists = entity_lists(src, b->block->members());
        // Bits 4, 16 and 32 describe external references, and this copy is an ordinary block.
        // Flags of 38 (32 + 4 + 2) become 2.
        define_block(c, n, db::group_point(b->groups(), 10), db::group_int(b->groups(), 70) & ~(4 | 16 | 32), lists);
    }
    db::Point3 base{0, 0, 0};
    if (const db::HeaderVar* v = src.header_var("$INSBASE")) base = db::group_point(v->groups, 10);
    auto lists = entity_lists(src, model);
    define_block(c, block, base, attdef_flag(lists), lists);
}

// Members are looked up in the current drawing, so the entry must come from there. An entry
// without a block part gives an empty list.
std::vector<const db::Entity*> attdefs_of(const db::TableEntry& block) {
    std::vector<const db::Entity*> out;
    if (!block.block) return out;
    for (db::ObjId id : block.block->members()) {
        const db::Entity* e = drawing().entity(id);
        if (usable(e) && e->row().kind == db::Kind::Attdef && !(db::group_int(e->groups(), 70) & 2)) out.push_back(e);
    }
    return out;
}

std::unique_ptr<db::Drawing> drawing_of(const db::Drawing& from, const std::vector<db::ObjId>& ids, const db::Point3& base) {
    auto d = db::Drawing::new_drawing();
    // A drawing made for a file: nothing in it is a change to undo.
    db::Journal::Quiet quiet(d->journal());
    std::set<std::string> layers, ltypes, styles;
    // Runs for each entity copied, sub-entities and block members included, so the sets are
    // complete only when all copying is done. An entity without a layer counts as on layer 0.
    std::function<void(const db::Entity&)> note = [&](const db::Entity& e) {
        layers.insert(db::upper(db::group_str(e.groups(), 8, "0")));
        if (auto lt = db::group_str(e.groups(), 6); !lt.empty()) ltypes.insert(db::upper(lt));
        if (auto st = db::group_str(e.groups(), 7); !st.empty()) styles.insert(db::upper(st));
    };
    auto copy = [&](const db::Entity& e, db::ObjId owner, db::ObjId block) {
        auto n = std::make_unique<db::Entity>();
        n->type = e.type;
        n->groups() = e.groups();
        db::erase_groups(n->groups(), 67);
        n->xdata() = e.xdata();
        n->owner = owner;
        n->block = block;
        note(e);
        return d->add(std::move(n));
    };
    auto copy_main = [&](const db::Entity& e, db::ObjId block) {
        // The main entity is added first because its sub-entities need its new id as their owner.
        db::ObjId id = copy(e, 0, block);
        for (db::ObjId s : e.subs)
            if (const db::Entity* se = from.entity(s); se && !se->dead()) {
                db::ObjId sid = copy(*se, id, block);
                // Records the new id, as the source's ids mean nothing in this drawing. The owner
                // is looked up again after each add, so no pointer is held across one.
                d->edit_entity(id)->subs.push_back(sid);
            }
        return id;
    };
    std::vector<std::string> nested;
    std::set<std::string> seen;
    nested_blocks(from, ids, nested, seen);
    for (const std::string& n : nested) {
        const db::TableEntry* b = from.find_entry("BLOCK", n);
        auto entry = std::make_unique<db::TableEntry>();
        entry->type = "BLOCK";
        entry->name = b->name;
        entry->groups() = b->groups();
        entry->block.emplace();
        entry->block->layer = b->block->layer;
        d->ensure_table("BLOCK");
        // The entry is added while still empty, because its members carry its id.
        db::ObjId eid = d->add(std::move(entry));
        d->place(eid);
        for (db::ObjId m : b->block->members())
            if (const db::Entity* me = from.entity(m); usable(me)) d->place(copy_main(*me, eid));
    }
    for (db::ObjId id : ids)
        if (const db::Entity* e = from.entity(id); usable(e) && e->owner == 0) d->place(copy_main(*e, 0));
    // Names that the source lacks are passed over, and entries the new drawing already holds are
    // left alone.
    auto bring = [&](const char* table, const std::set<std::string>& names) {
        for (const std::string& n : names) {
            if (d->find_entry(table, n)) continue;
            const db::TableEntry* e = from.find_entry(table, n);
            if (!e) continue;
            auto c = std::make_unique<db::TableEntry>();
            c->type = table;
            c->name = e->name;
            c->groups() = e->groups();
            d->ensure_table(table);
            d->place(d->add(std::move(c)));
        }
    };
    // An entity without its own linetype may take its layer's, which note does not see. These
    // names must join the set before linetypes are brought over.
    std::set<std::string> layer_ltypes;
    for (const std::string& l : layers)
        if (const db::TableEntry* e = from.find_entry("LAYER", l)) layer_ltypes.insert(db::upper(db::group_str(e->groups(), 6)));
    ltypes.insert(layer_ltypes.begin(), layer_ltypes.end());
    bring("LTYPE", ltypes);
    bring("LAYER", layers);
    bring("STYLE", styles);
    d->edit_header_var("$INSBASE").groups = {{10, base}};
    return d;
}

}  // namespace planx::host::cmd
