#include "host/dxf/dxf.h"
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_named.h"
#include "host/dxf/dxf_write_parts.h"

#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/db/db_viewport.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace planx::dxf {

namespace {

using db::Drawing;

db::ObjId add_entry(Drawing& d, std::string_view table, std::string name, db::GroupList groups,
                    std::size_t at = db::Drawing::kAtEnd) {
    auto e = std::make_unique<db::TableEntry>();
    e->type = d.ensure_table(table).name;
    e->name = std::move(name);
    e->groups() = std::move(groups);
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
    db::complete_active_vports(d);
}

bool lacks_seqend(const Drawing& d, const db::Entity& e) {
    return dxf::lacks_seqend(e, [&](db::ObjId id) { return d.entity(id); });
}

void close_complex(Drawing& d, db::ObjId id) {
    const db::Entity* e = d.entity(id);
    auto end = std::make_unique<db::Entity>();
    end->type = "SEQEND";
    for (const auto& g : e->groups())
        if (g.code == 67 || g.code == 8) end->groups().push_back(g);
    end->owner = id;
    end->block = e->block;
    db::ObjId sid = d.add(std::move(end));
    d.edit_entity(id)->subs.push_back(sid);
}

// Applications of extended data and layers that entities name must be in their tables. With
// `changed`, only those of the entities it names (the tables' own are few and always looked at).
// The same walk finds the complex entities that lack their SEQEND, for `open`: one pass over the
// drawing, not two.
void named_entries(Drawing& d, const std::vector<db::ObjId>* changed, std::vector<db::ObjId>& open) {
    NamedEntries names;
    auto note_x = [&](const db::Xdata& x) {
        for (const auto& s : x) names.note_app(s.app);
    };
    auto note_entity = [&](db::ObjId id, auto& self) -> const db::Entity* {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased) return nullptr;
        names.note(*e);
        for (auto s : e->subs) self(s, self);
        return e;
    };
    auto note_main = [&](db::ObjId id) {
        if (const db::Entity* e = note_entity(id, note_entity); e != nullptr && lacks_seqend(d, *e)) open.push_back(id);
    };
    if (changed == nullptr) {
        for (auto id : d.entities()) note_main(id);
    } else {
        for (auto id : *changed)
            if (const db::Entity* e = d.entity(id)) note_main(e->owner != 0 ? e->owner : id);
    }
    for (const auto& t : d.tables()) {
        note_x(t.xdata);
        for (auto id : t.entries()) {
            const db::TableEntry* e = d.table_entry(id);
            if (e == nullptr) continue;
            if (e->erased) {
                // An erased definition names nothing; its complex entities are closed all the
                // same, for the definition brought back.
                if (e->block && changed == nullptr)
                    for (auto m : e->block->members())
                        if (const db::Entity* x = d.entity(m); x != nullptr && lacks_seqend(d, *x)) open.push_back(m);
                continue;
            }
            e->each_xdata_app([&](std::string_view app) { names.note_app(app); });
            if (e->block) {
                note_x(e->block->record_xdata);
                if (changed == nullptr)
                    for (auto m : e->block->members()) note_main(m);
            }
        }
    }
    std::set<std::string> apps;
    for (const auto& a : names.apps()) apps.insert(db::upper(a));
    for (const auto& a : apps)
        if (d.find_entry("APPID", a) == nullptr) add_entry(d, "APPID", a, {{70, std::int16_t{0}}});
    for (const auto& l : names.layers())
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

// The layout a block record names (its 340 group); 0 for none.
db::Handle record_layout(const db::TableEntry& b) {
    for (const auto& k : b.block->record_kept)
        for (const auto& t : k.tags)
            if (t.code == 340) return db::parse_handle(t.value).value_or(0);
    return 0;
}

// Every paper-space block has a layout: one that lacks it (a second paper space of an R12 file)
// gets a copy of the first paper space's, under a name and tab of its own, entered in the same
// layout dictionary.
void paper_layouts(Drawing& d, const db::TableEntry& paper) {
    const db::DbObject* first = d.objects.find(record_layout(paper));
    if (first == nullptr || first->kept() || first->type != "LAYOUT") return;
    const db::DbObject model = *first;  // the list grows below
    auto in_list = [&](db::Handle h) {
        return std::find_if(d.objects.list.begin(), d.objects.list.end(),
                            [h](const db::DbObject& o) { return o.handle == h && !o.kept(); });
    };
    if (auto dict = in_list(model.owner); dict == d.objects.list.end() || dict->type != "DICTIONARY") return;
    // Names taken by any dictionary's entry, and the highest tab of the layouts.
    std::set<std::string> names;
    int tabs = 0;
    for (const auto& o : d.objects.list) {
        for (const auto& sub : o.subclasses)
            for (const auto& g : sub.groups)
                if (const std::string* s = g.str(); g.code == 3 && s != nullptr) names.insert(db::upper(*s));
        tabs = std::max(tabs, db::layout_tab(o));
        std::string_view subclass;
        for (const auto& t : o.raw) {
            if (t.code == 100) subclass = t.value;
            if (t.code == 3) names.insert(db::upper(t.value));
            if (o.type == "LAYOUT" && subclass == "AcDbLayout" && t.code == 71)
                tabs = std::max(tabs, std::atoi(t.value.c_str()));
        }
    }
    for (auto id : d.table("BLOCK")->entries()) {
        const db::TableEntry* b = d.table_entry(id);
        if (b == nullptr || b->erased || !b->block || id == paper.id || record_layout(*b) != 0) continue;
        if (!db::same_name(b->name.substr(0, std::min<std::size_t>(b->name.size(), 12)), "*Paper_Space")) continue;
        db::Handle h = d.new_handle();
        std::string name;
        for (int n = 2; name.empty() || names.count(db::upper(name)) != 0; ++n) name = "Layout" + std::to_string(n);
        names.insert(db::upper(name));
        db::DbObject copy = model;
        copy.handle = h;
        db::Group* record = nullptr;  // the block record: the last 330 of the object
        for (auto& sub : copy.subclasses) {
            bool layout = sub.name == "AcDbLayout";
            // (not the first paper space's own viewport)
            if (layout) std::erase_if(sub.groups, [](const db::Group& g) { return g.code == 331; });
            for (auto& g : sub.groups) {
                if (g.code == 330) record = &g;
                if (layout && g.code == 1) g.value = name;
                if (layout && g.code == 71) g.value = static_cast<std::int16_t>(++tabs);
            }
        }
        if (record != nullptr) record->value = db::handle_text(b->handle);
        auto dict = in_list(model.owner);
        if (dict == d.objects.list.end()) return;
        for (auto& sub : dict->subclasses)
            if (sub.name == "AcDbDictionary") {
                sub.groups.emplace_back(3, name);
                sub.groups.emplace_back(350, db::Value(db::handle_text(h)));
            }
        d.objects.list.push_back(std::move(copy));
        set_layout(d, id, h);
    }
}

// The records changed since the drawing was last prepared; false when all must be looked at: it
// never was, the log no longer goes back so far, or a layer or application entry of then changed
// (an entity that did not change may name it; one made since, no such entity needs).
bool changed_since_prepared(const Drawing& d, std::vector<db::ObjId>& changed) {
    if (!d.prepared_at || !d.changes_since(*d.prepared_at, changed)) return false;
    for (auto id : changed) {
        const db::TableEntry* e = d.table_entry(id);
        if (e != nullptr && id < d.prepared_next_id &&
            (db::same_name(e->type, "LAYER") || db::same_name(e->type, "APPID")))
            return false;
    }
    return true;
}

}  // namespace

void prepare_for_write(Drawing& d) {
    // What a valid file needs is the file's, not a change of the user's: nothing is noted.
    db::Journal::Quiet quiet(d.journal());
    std::vector<db::ObjId> changes;
    const std::vector<db::ObjId>* changed = changed_since_prepared(d, changes) ? &changes : nullptr;
    for (auto name : db::kTableNames) d.ensure_table(name);
    standard_entries(d);
    std::vector<db::ObjId> open;  // complex entities without their end
    named_entries(d, changed, open);
    db::ObjId model = layout_block(d, "*Model_Space", false).id;
    db::ObjId paper = layout_block(d, "*Paper_Space", true).id;
    for (auto id : d.table("BLOCK")->entries()) {
        // Only a definition that lacks a part is edited: a drawing saved again is left as it is.
        const db::TableEntry* now = d.table_entry(id);
        if (now == nullptr || (now->block && now->block->block_handle != 0 && now->block->endblk_handle != 0 &&
                               now->block->record_handle == now->handle))
            continue;
        db::TableEntry* b = d.edit_entry(id);
        if (!b->block) b->block.emplace();
        if (b->block->block_handle == 0) b->block->block_handle = d.new_handle();
        if (b->block->endblk_handle == 0) b->block->endblk_handle = d.new_handle();
        b->block->record_handle = b->handle;
    }
    // (an entity listed twice, changed twice over, is closed once)
    for (auto id : open)
        if (const db::Entity* e = d.entity(id); e != nullptr && lacks_seqend(d, *e)) close_complex(d, id);
    if (d.objects.empty()) make_objects(d, model, paper);
    paper_layouts(d, *d.table_entry(paper));
    d.prepared_at = d.change_cursor();
    d.prepared_next_id = d.next_id();
}

}  // namespace planx::dxf
