#include "host/dxf/dxf.h"
#include "host/dxf/dxf_write_parts.h"

#include "host/dxf/dxf_value.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace planx::dxf {

namespace {

using db::Drawing;

db::TableEntry& add_entry(Drawing& d, std::string_view table, std::string name, db::GroupList groups,
                          bool front = false) {
    db::Table& t = d.ensure_table(table);
    auto e = std::make_unique<db::TableEntry>();
    e->type = t.name;
    e->name = std::move(name);
    e->groups = std::move(groups);
    db::TableEntry* raw = e.get();
    db::ObjId id = d.add(std::move(e));
    t.entries.insert(front ? t.entries.begin() : t.entries.end(), id);
    return *raw;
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
    for (auto id : d.entities) note_entity(id, note_entity);
    for (const auto& t : d.tables) {
        note_x(t.xdata);
        for (auto id : t.entries) {
            const db::TableEntry* e = d.table_entry(id);
            if (e == nullptr || e->erased) continue;
            note_x(e->xdata);
            if (e->block) {
                note_x(e->block->record_xdata);
                for (auto m : e->block->members) note_entity(m, note_entity);
            }
        }
    }
    for (const auto& a : apps)
        if (d.find_entry("APPID", a) == nullptr) add_entry(d, "APPID", a, {{70, std::int16_t{0}}});
    for (const auto& l : layers)
        if (d.find_entry("LAYER", l) == nullptr)
            add_entry(d, "LAYER", l, {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}});
}

db::TableEntry& layout_block(Drawing& d, const char* name, bool paper) {
    if (db::TableEntry* e = d.find_entry("BLOCK", name)) return *e;
    db::TableEntry& e = add_entry(d, "BLOCK", name, {{70, std::int16_t{0}}, {10, db::Point3{0, 0, 0}}}, !paper);
    if (paper) {
        // After *Model_Space, which comes first.
        auto& ids = d.table("BLOCK")->entries;
        ids.erase(std::find(ids.begin(), ids.end(), e.id));
        auto at = ids.begin();
        if (at != ids.end() && d.table_entry(*at) != nullptr && db::same_name(d.table_entry(*at)->name, "*Model_Space"))
            ++at;
        ids.insert(at, e.id);
    }
    e.block = std::make_unique<db::BlockParts>();
    if (paper) {
        e.block->block_kept.push_back({"AcDbEntity", {{67, "1"}}});
        e.block->endblk_kept.push_back({"AcDbEntity", {{67, "1"}}});
    }
    return e;
}

// A POLYLINE, or an INSERT with attributes, ends in a live SEQEND.
void close_complex(Drawing& d, db::ObjId id) {
    db::Entity* e = d.entity(id);
    // (one kept as read carries its parts in its own tags)
    if (e == nullptr || e->erased || e->foreign || (e->type != "POLYLINE" && e->type != "INSERT")) return;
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
    d.entity(id)->subs.push_back(sid);
}

std::string hex(db::Handle h) {
    std::string s;
    append_handle(s, h);
    return s;
}

// The layout a block record names (its 340 group); 0 for none.
db::Handle record_layout(const db::TableEntry& b) {
    for (const auto& k : b.block->record_kept)
        for (const auto& t : k.tags)
            if (t.code == 340) return std::strtoull(t.value.c_str(), nullptr, 16);
    return 0;
}

// The tags of the object with this handle: [begin, end) in the objects section; begin == end
// when there is none.
std::pair<std::size_t, std::size_t> object_span(const db::RawTags& objects, db::Handle h) {
    std::string want = hex(h);
    for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
        if (objects[i].code != 0 || objects[i + 1].code != 5 || !db::same_name(objects[i + 1].value, want)) continue;
        std::size_t end = i + 1;
        while (end < objects.size() && objects[end].code != 0) ++end;
        return {i, end};
    }
    return {0, 0};
}

// Every paper-space block has a layout: one that lacks it (a second paper space of an R12 file)
// gets a copy of the first paper space's, under a name and tab of its own, entered in the same
// layout dictionary.
void paper_layouts(Drawing& d, const db::TableEntry& paper) {
    auto [first, first_end] = object_span(d.objects, record_layout(paper));
    if (first == first_end) return;
    const db::RawTags model(d.objects.begin() + static_cast<std::ptrdiff_t>(first),
                            d.objects.begin() + static_cast<std::ptrdiff_t>(first_end));
    db::Handle dictionary = 0;  // the owner: the last 330 before the first subclass marker
    for (const auto& t : model) {
        if (t.code == 100) break;
        if (t.code == 330) dictionary = std::strtoull(t.value.c_str(), nullptr, 16);
    }
    // Names taken by any dictionary's entry, and the highest tab of the layouts.
    std::set<std::string> names;
    int tabs = 0;
    std::string_view type, subclass;
    for (const auto& t : d.objects) {
        if (t.code == 0) {
            type = t.value;
            subclass = {};
        }
        if (t.code == 100) subclass = t.value;
        if (t.code == 3) names.insert(db::upper(t.value));
        if (type == "LAYOUT" && subclass == "AcDbLayout" && t.code == 71) tabs = std::max(tabs, std::atoi(t.value.c_str()));
    }
    for (auto id : d.table("BLOCK")->entries) {
        db::TableEntry* b = d.table_entry(id);
        if (b == nullptr || b->erased || !b->block || b == &paper || record_layout(*b) != 0) continue;
        if (!db::same_name(b->name.substr(0, std::min<std::size_t>(b->name.size(), 12)), "*Paper_Space")) continue;
        db::Handle h = d.new_handle();
        std::string name;
        for (int n = 2; name.empty() || names.count(db::upper(name)) != 0; ++n) name = "Layout" + std::to_string(n);
        names.insert(db::upper(name));
        db::RawTags copy;
        bool in_layout = false;
        for (const auto& t : model) {
            if (t.code == 100) in_layout = t.value == "AcDbLayout";
            if (in_layout && t.code == 331) continue;  // the first paper space's own viewport
            copy.push_back(t);
            if (t.code == 5 && copy.size() == 2) copy.back().value = hex(h);
            if (in_layout && t.code == 1) copy.back().value = name;
            if (in_layout && t.code == 71) copy.back().value = std::to_string(++tabs);
        }
        for (auto it = copy.rbegin(); it != copy.rend(); ++it)
            if (it->code == 330) {
                it->value = hex(b->handle);
                break;
            }
        auto [dict, dict_end] = object_span(d.objects, dictionary);
        if (dict == dict_end) return;
        d.objects.insert(d.objects.begin() + static_cast<std::ptrdiff_t>(dict_end), {{3, name}, {350, hex(h)}});
        d.objects.insert(d.objects.end(), copy.begin(), copy.end());
        for (auto& k : b->block->record_kept)
            std::erase_if(k.tags, [](const db::RawTag& t) { return t.code == 340; });
        b->block->record_kept.push_back({"AcDbBlockTableRecord", {{340, hex(h)}}});
    }
}

}  // namespace

void prepare_for_write(Drawing& d) {
    for (auto name : db::kTableNames) d.ensure_table(name);
    standard_entries(d);
    named_entries(d);
    db::TableEntry& model = layout_block(d, "*Model_Space", false);
    db::TableEntry& paper = layout_block(d, "*Paper_Space", true);
    for (auto id : d.table("BLOCK")->entries) {
        db::TableEntry* b = d.table_entry(id);
        if (b == nullptr) continue;
        if (!b->block) b->block = std::make_unique<db::BlockParts>();
        if (b->block->block_handle == 0) b->block->block_handle = d.new_handle();
        if (b->block->endblk_handle == 0) b->block->endblk_handle = d.new_handle();
        b->block->record_handle = b->handle;
    }
    for (auto id : d.entities) close_complex(d, id);
    for (auto id : d.table("BLOCK")->entries)
        if (const db::TableEntry* b = d.table_entry(id); b != nullptr && b->block)
            for (auto m : b->block->members) close_complex(d, m);
    if (d.objects.empty()) make_objects(d, model, paper);
    paper_layouts(d, paper);
}

}  // namespace planx::dxf
