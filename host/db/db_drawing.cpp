#include "host/db/db_drawing.h"

#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <atomic>

namespace planx::db {

// Names compare and are handed out in capitals by the letters of the program's code page.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const fs::CodePage& cp = fs::ansi_code_page();
    return std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        return cp.upper(static_cast<unsigned char>(x)) == cp.upper(static_cast<unsigned char>(y));
    });
}

std::string upper(std::string_view s) { return fs::ansi_code_page().upper(s); }

namespace {
std::int64_t next_drawing_tag() {
    static std::atomic<std::int64_t> counter{0x5a10};
    return ++counter;
}
}  // namespace

bool layout_block_name(std::string_view name) {
    auto starts = [&](std::string_view p) { return name.size() >= p.size() && same_name(name.substr(0, p.size()), p); };
    return starts("*Model_Space") || starts("*Paper_Space");
}

Drawing::Drawing() : tag(next_drawing_tag()) {}

Record* Drawing::record(ObjId id) const {
    if (id == 0 || id > records_.size()) return nullptr;
    return records_[id - 1].get();
}

Entity* Drawing::entity(ObjId id) const {
    Record* r = record(id);
    return r != nullptr && r->kind == RecordKind::Entity ? static_cast<Entity*>(r) : nullptr;
}

TableEntry* Drawing::table_entry(ObjId id) const {
    Record* r = record(id);
    return r != nullptr && r->kind == RecordKind::TableEntry ? static_cast<TableEntry*>(r) : nullptr;
}

ObjId Drawing::by_handle(Handle h) const {
    auto it = by_handle_.find(h);
    return it == by_handle_.end() ? 0 : it->second;
}

ObjId Drawing::add(std::unique_ptr<Record> rec) {
    if (rec->handle == 0)
        rec->handle = new_handle();
    else
        note_handle(rec->handle);
    rec->id = records_.size() + 1;
    by_handle_[rec->handle] = rec->id;
    records_.push_back(std::move(rec));
    return records_.back()->id;
}

Handle Drawing::new_handle() { return handseed_++; }

void Drawing::note_handle(Handle h) {
    if (h >= handseed_) handseed_ = h + 1;
}

Table* Drawing::table(std::string_view name) {
    for (auto& t : tables)
        if (same_name(t.name, name)) return &t;
    return nullptr;
}

const Table* Drawing::table(std::string_view name) const {
    for (const auto& t : tables)
        if (same_name(t.name, name)) return &t;
    return nullptr;
}

Table& Drawing::ensure_table(std::string_view name) {
    if (Table* t = table(name)) return *t;
    Table t;
    t.name = upper(name);
    t.handle = new_handle();
    // Keep DXF order whatever order the tables are made in.
    auto rank = [](std::string_view n) {
        for (size_t i = 0; i < std::size(kTableNames); ++i)
            if (same_name(kTableNames[i], n)) return i;
        return std::size(kTableNames);
    };
    auto pos = std::find_if(tables.begin(), tables.end(), [&](const Table& o) { return rank(o.name) > rank(t.name); });
    return *tables.insert(pos, std::move(t));
}

TableEntry* Drawing::find_entry(std::string_view tname, std::string_view name) const {
    const Table* t = table(tname);
    if (t == nullptr) return nullptr;
    for (ObjId id : t->entries) {
        TableEntry* e = table_entry(id);
        if (e != nullptr && !e->erased && !e->dead && same_name(e->name, name)) return e;
    }
    return nullptr;
}

HeaderVar* Drawing::header_var(std::string_view name) {
    for (auto& v : header)
        if (same_name(v.name, name)) return &v;
    return nullptr;
}

const HeaderVar* Drawing::header_var(std::string_view name) const {
    for (const auto& v : header)
        if (same_name(v.name, name)) return &v;
    return nullptr;
}

namespace {

ObjId add_entry(Drawing& d, std::string_view tname, std::string name, GroupList groups) {
    Table& t = d.ensure_table(tname);
    auto e = std::make_unique<TableEntry>();
    e->type = t.name;
    e->name = std::move(name);
    e->groups = std::move(groups);
    ObjId id = d.add(std::move(e));
    t.entries.push_back(id);
    return id;
}

}  // namespace

std::unique_ptr<Drawing> Drawing::new_drawing() {
    auto d = std::make_unique<Drawing>();
    for (auto name : kTableNames) d->ensure_table(name);
    add_entry(*d, "VPORT", "*ACTIVE",
              {{70, std::int16_t{0}},
               {10, Point3{0, 0, 0}},
               {11, Point3{1, 1, 0}},
               {12, Point3{6.5, 4.5, 0}},
               {16, Point3{0, 0, 1}},
               {17, Point3{0, 0, 0}},
               {40, 9.0},
               {41, 1.4444444444},
               {42, 50.0}});
    add_entry(*d, "LTYPE", "BYBLOCK", {{70, std::int16_t{0}}, {3, std::string{}}, {72, std::int16_t{65}},
                                       {73, std::int16_t{0}}, {40, 0.0}});
    add_entry(*d, "LTYPE", "BYLAYER", {{70, std::int16_t{0}}, {3, std::string{}}, {72, std::int16_t{65}},
                                       {73, std::int16_t{0}}, {40, 0.0}});
    add_entry(*d, "LTYPE", "CONTINUOUS", {{70, std::int16_t{0}}, {3, std::string{"Solid line"}},
                                          {72, std::int16_t{65}}, {73, std::int16_t{0}}, {40, 0.0}});
    add_entry(*d, "LAYER", "0", {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}});
    add_entry(*d, "STYLE", "STANDARD", {{70, std::int16_t{0}}, {40, 0.0}, {41, 1.0}, {50, 0.0},
                                        {71, std::int16_t{0}}, {42, 0.2}, {3, std::string{"txt"}},
                                        {4, std::string{}}});
    add_entry(*d, "APPID", "ACAD", {{70, std::int16_t{0}}});
    add_entry(*d, "DIMSTYLE", "STANDARD", {{70, std::int16_t{0}}});
    return d;
}

}  // namespace planx::db
