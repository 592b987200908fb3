#include "host/db/db_copy.h"

#include "host/db/db_kept.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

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

// Reactors and the extension dictionary are brace groups (102 "{ACAD_..." to 102 "}"): they name
// objects that belong to the original.
void drop_brace_groups(RawTags& tags) {
    RawTags out;
    out.reserve(tags.size());
    bool inside = false;
    for (auto& t : tags) {
        if (t.code == 102) {
            inside = !t.value.empty() && t.value.front() == '{';
            continue;
        }
        if (!inside) out.push_back(std::move(t));
    }
    tags = std::move(out);
}

// Tags of a kept kind that tie it to objects of the original's own.
void drop_links(Kind kind, RawTags& tags) {
    if (kind == Kind::Image) {
        // The image's reactor object is the original's.
        tags.erase(std::remove_if(tags.begin(), tags.end(), [](const RawTag& t) { return t.code == 360; }), tags.end());
    } else if (kind == Kind::Hatch) {
        // An associative hatch names its boundary objects (97 count, then as many 330): a copy
        // follows no boundary of its own. (A 97 before fit points is a spline edge's count.)
        RawTags out;
        out.reserve(tags.size());
        std::string_view subclass;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            RawTag t = tags[i];
            if (t.code == 100) subclass = tags[i].value;
            if (subclass == "AcDbHatch" && t.code == 71) t.value = "0";
            if (t.code == 97 && i + 1 < tags.size() && tags[i + 1].code == 330) {
                std::size_t j = i + 1;
                while (j < tags.size() && tags[j].code == 330) ++j;
                t.value = "0";
                out.push_back(t);
                i = j - 1;
                continue;
            }
            out.push_back(std::move(t));
        }
        tags = std::move(out);
    }
}

// The record of a block definition, or of model or paper space.
Handle container_record(const Drawing& d, ObjId block, bool paper) {
    const TableEntry* b = block != 0 ? d.table_entry(block)
                                     : d.find_entry("BLOCK", paper ? "*Paper_Space" : "*Model_Space");
    return b != nullptr && b->block ? b->block->record_handle : 0;
}

std::unique_ptr<Entity> clone(const Entity& from, ObjId block) {
    auto e = std::make_unique<Entity>(from);
    e->handle = 0;
    e->erased = false;
    e->owner = 0;
    e->subs.clear();
    e->block = block;
    for (auto& k : e->kept()) drop_brace_groups(k.tags);
    if (e->foreign)
        for (auto& k : e->kept()) drop_links(from.spec().kind, k.tags);
    return e;
}

ObjId copy_in(Drawing& d, const Entity& src, ObjId block, int depth);

// A dimension draws its own anonymous block: the copy gets a block of its own.
void own_dimension_block(Drawing& d, Entity& copy, int depth) {
    if (copy.spec().kind != Kind::Dimension || depth > 8) return;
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

ObjId copy_in(Drawing& d, const Entity& src, ObjId block, int depth) {
    std::vector<std::unique_ptr<Entity>> subs;
    for (ObjId s : src.subs)
        if (const Entity* se = d.entity(s); se != nullptr && !se->dead()) subs.push_back(clone(*se, block));
    auto main = clone(src, block);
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
    for (std::size_t i = 0; i < subs.size(); ++i) main->subs.push_back(id + 1 + i);
    d.add(std::move(main));
    for (auto& s : subs) {
        s->owner = id;
        d.add(std::move(s));
    }
    d.place(id);
    return id;
}

}  // namespace

ObjId copy_entity(Drawing& d, ObjId id, ObjId block) {
    const Entity* e = d.entity(id);
    if (!live(e) || e->owner != 0) return 0;
    UndoCall step(d);
    return copy_in(d, *e, block, 0);
}

}  // namespace planx::db
