#include "host/dxf/dxf.h"
#include "host/dxf/dxf_write_parts.h"

#include <algorithm>
#include <set>

namespace planx::dxf {

namespace {

using db::Drawing;

db::ObjId add_entry(Drawing& d, std::string_view table, std::string name, db::GroupList groups,
                    std::size_t at = db::Drawing::kAtEnd) {
    auto e = std::make_unique<db::TableEntry>();
    e->type = d.ensure_table(table).name;
    e->name = std::move(name);
    e->groups = std::move(groups);
    db::ObjId id = d.add(std::move(e));
    d.place(id, at);
    return id;
}

void standard_entries(Drawing& d) {
    struct Need {
        const char* table;
        const char* name;
        db::GroupList groups;
    };
    const db::GroupList ltype = {{70, std::int16_t{0}}, {3, std::string{}}, {72, std::int16_t{65}},
                                 {73, std::int16_t{0}}, {40, 0.0}};
    const Need needs[] = {
        {"VPORT", "*ACTIVE", {{70, std::int16_t{0}}, {10, db::Point3{0, 0, 0}}, {11, db::Point3{1, 1, 0}},
                              {12, db::Point3{0, 0, 0}}, {40, 10.0}, {41, 1.0}}},
        {"LTYPE", "BYBLOCK", ltype},
        {"LTYPE", "BYLAYER", ltype},
        {"LTYPE", "CONTINUOUS", ltype},
        {"LAYER", "0", {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}}},
        {"STYLE", "STANDARD", {{70, std::int16_t{0}}, {40, 0.0}, {41, 1.0}, {50, 0.0}, {71, std::int16_t{0}},
                               {42, 0.2}, {3, std::string{"txt"}}, {4, std::string{}}}},
        {"APPID", "ACAD", {{70, std::int16_t{0}}}},
        {"DIMSTYLE", "STANDARD", {{70, std::int16_t{0}}}},
    };
    for (const auto& n : needs)
        if (d.find_entry(n.table, n.name) == nullptr) add_entry(d, n.table, n.name, n.groups);
}

// Applications of extended data and layers that entities name must be in their tables.
void named_entries(Drawing& d) {
    std::set<std::string> apps, layers;
    auto note_x = [&](const db::Xdata& x) {
        for (const auto& s : x) apps.insert(db::upper(s.app));
    };
    auto note_entity = [&](db::ObjId id, auto& self) -> void {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased) return;
        note_x(e->xdata);
        if (!e->foreign) layers.insert(db::group_str(e->groups, 8, "0"));
        for (auto s : e->subs) self(s, self);
    };
    for (auto id : d.entities()) note_entity(id, note_entity);
    for (const auto& t : d.tables()) {
        note_x(t.xdata);
        for (auto id : t.entries()) {
            const db::TableEntry* e = d.table_entry(id);
            if (e == nullptr || e->erased) continue;
            note_x(e->xdata);
            if (e->block) {
                note_x(e->block->record_xdata);
                for (auto m : e->block->members()) note_entity(m, note_entity);
            }
        }
    }
    for (const auto& a : apps)
        if (d.find_entry("APPID", a) == nullptr) add_entry(d, "APPID", a, {{70, std::int16_t{0}}});
    for (const auto& l : layers)
        if (d.find_entry("LAYER", l) == nullptr)
            add_entry(d, "LAYER", l, {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}});
}

const db::TableEntry& layout_block(Drawing& d, const char* name, bool paper) {
    if (const db::TableEntry* e = d.find_entry("BLOCK", name)) return *e;
    // *Model_Space comes first, *Paper_Space after it.
    std::size_t at = 0;
    if (paper) {
        const auto& ids = d.ensure_table("BLOCK").entries();
        if (!ids.empty() && d.table_entry(ids[0]) != nullptr && db::same_name(d.table_entry(ids[0])->name, "*Model_Space"))
            at = 1;
    }
    db::ObjId id = add_entry(d, "BLOCK", name, {{70, std::int16_t{0}}, {10, db::Point3{0, 0, 0}}}, at);
    db::TableEntry& e = *d.edit_entry(id);
    e.block.emplace();
    if (paper) {
        e.block->block_kept.push_back({"AcDbEntity", {{67, "1"}}});
        e.block->endblk_kept.push_back({"AcDbEntity", {{67, "1"}}});
    }
    return e;
}

// A POLYLINE, or an INSERT with attributes, ends in a live SEQEND.
void close_complex(Drawing& d, db::ObjId id) {
    const db::Entity* e = d.entity(id);
    if (e == nullptr || e->erased || (e->type != "POLYLINE" && e->type != "INSERT")) return;
    bool parts = false;
    const db::Entity* last = nullptr;
    for (auto s : e->subs)
        if (const db::Entity* x = d.entity(s); x != nullptr && !x->erased) {
            parts = parts || x->type != "SEQEND";
            last = x;
        }
    if ((e->type == "INSERT" && !parts) || (last != nullptr && last->type == "SEQEND")) return;
    auto end = std::make_unique<db::Entity>();
    end->type = "SEQEND";
    for (const auto& g : e->groups)
        if (g.code == 67 || g.code == 8) end->groups.push_back(g);
    end->owner = id;
    end->block = e->block;
    db::ObjId sid = d.add(std::move(end));
    d.edit_entity(id)->subs.push_back(sid);
}

}  // namespace

void prepare_for_write(Drawing& d) {
    // What a valid file needs is the file's, not a change of the user's: nothing is noted.
    db::Journal::Quiet quiet(d.journal());
    for (auto name : db::kTableNames) d.ensure_table(name);
    standard_entries(d);
    named_entries(d);
    db::ObjId model = layout_block(d, "*Model_Space", false).id;
    db::ObjId paper = layout_block(d, "*Paper_Space", true).id;
    for (auto id : d.table("BLOCK")->entries()) {
        db::TableEntry* b = d.edit_entry(id);
        if (b == nullptr) continue;
        if (!b->block) b->block.emplace();
        if (b->block->block_handle == 0) b->block->block_handle = d.new_handle();
        if (b->block->endblk_handle == 0) b->block->endblk_handle = d.new_handle();
        b->block->record_handle = b->handle;
    }
    for (auto id : d.entities()) close_complex(d, id);
    for (auto id : d.table("BLOCK")->entries())
        if (const db::TableEntry* b = d.table_entry(id); b != nullptr && b->block)
            for (auto m : b->block->members()) close_complex(d, m);
    if (d.objects.empty()) make_objects(d, model, paper);
}

}  // namespace planx::dxf
