// A drawing's content in comparable form, keyed by handle (entities) and by table and name
// (table entries), for tests that compare a drawing before and after a save.
#pragma once

#include "host/db/db_drawing.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <variant>
#include <string>
#include <tuple>

namespace planx::test {

// The defaulted comparison covers every field, so a field added here takes part in each
// before-and-after comparison. The initializer in dump fills the fields by position and must
// follow their order.
struct EntityDump {
    std::string type;
    db::GroupList groups;
    db::Xdata xdata;
    db::Kept kept;
    bool foreign = false;
    std::vector<db::Handle> subs;
    // The vertices of a polyline read from an LWPOLYLINE, which have handles only while the drawing
    // is open: by content.
    std::vector<std::pair<std::string, db::GroupList>> parts;
    // The owner's handle, not its ObjId; 0 when the drawing has no entity for the owner.
    db::Handle owner = 0;
    std::string block;  // name of the definition it belongs to
    bool operator==(const EntityDump&) const = default;
};

// The entry's name is not held here, only in upper case in the map key, so a change of letter case
// alone does not count as a difference.
struct EntryDump {
    db::Handle handle = 0;
    db::GroupList groups;
    db::Xdata xdata;
    db::Kept kept;
    std::vector<db::Handle> members;
    bool operator==(const EntryDump&) const = default;
};

struct DrawingDump {
    std::map<db::Handle, EntityDump> entities;
    std::map<std::pair<std::string, std::string>, EntryDump> entries;
    std::vector<db::Handle> order;  // main entities in drawing order
};

inline DrawingDump dump(const db::Drawing& d) {
    DrawingDump out;
    // A generic lambda cannot name itself, so it is passed in as self to descend into the parts of
    // an entity. The block name goes down unchanged: a part belongs to the same definition as its
    // parent.
    auto add = [&](db::ObjId id, const std::string& block, auto& self) -> void {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased) return;
        EntityDump x{e->type, e->groups(), e->xdata(), e->kept(), e->foreign, {}, {}, 0, block};
        if (const db::Entity* o = d.entity(e->owner)) x.owner = o->handle;
        // The kept AcDbPolyline marker tells a polyline that was an LWPOLYLINE from an old-style
        // one. Its vertices go into parts and get no entry in entities, where their passing
        // handles would make equal drawings differ.
        bool lightweight = std::any_of(e->kept().begin(), e->kept().end(),
                                       [](const db::KeptTags& k) { return k.subclass == "AcDbPolyline"; });
        for (auto s : e->subs) {
            if (lightweight) {
                const db::Entity* v = d.entity(s);
                if (v != nullptr && !v->erased) x.parts.emplace_back(v->type, v->groups());
                continue;
            }
            x.subs.push_back(d.record(s)->handle);
            self(s, block, self);
        }
        out.entities[e->handle] = x;
    };
    for (auto id : d.entities()) {
        add(id, "", add);
        out.order.push_back(d.record(id)->handle);
    }
    for (const auto& t : d.tables())
        for (auto id : t.entries()) {
            const db::TableEntry* e = d.table_entry(id);
            if (e == nullptr || e->erased) continue;
            // The braces at the end leave members empty; only an entry with a block fills it.
            EntryDump x{e->handle, e->groups(), e->xdata(), e->kept(), {}};
            if (e->block) {
                for (auto m : e->block->members()) {
                    add(m, e->name, add);
                    x.members.push_back(d.record(m)->handle);
                }
                // Tags and extended data of the block's record follow those of the entry itself,
                // so one comparison covers both.
                x.kept.insert(x.kept.end(), e->block->record_kept.begin(), e->block->record_kept.end());
                x.xdata.insert(x.xdata.end(), e->block->record_xdata.begin(), e->block->record_xdata.end());
            }
            out.entries[{t.name, db::upper(e->name)}] = x;
        }
    return out;
}

}  // namespace planx::test

namespace planx::db {

// Readable test output for groups: (code value).
inline void PrintTo(const Group& g, std::ostream* os) {
    *os << "(" << g.code << " ";
    // Point3{1, 2, 0} under code 10 prints as (10 1,2,0). A 16-bit integer gets an s, so 7 stored
    // as int16_t shows as s7 and a mismatch of type alone can be seen. Binary data shows only its
    // size, so two unequal values of one length print alike.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) *os << '"' << v << '"';
            else if constexpr (std::is_same_v<T, Point3>) *os << v[0] << "," << v[1] << "," << v[2];
            else if constexpr (std::is_same_v<T, EntRef>) *os << "ent " << v.id;
            else if constexpr (std::is_same_v<T, Binary>) *os << "binary " << v.size();
            else if constexpr (std::is_same_v<T, std::monostate>) *os << "none";
            else if constexpr (std::is_same_v<T, std::int16_t>) *os << "s" << v;
            else *os << v;
        },
        g.value);
    *os << ")";
}

// Square brackets set a tag kept as raw text apart from a parsed group, which prints in round
// ones.
inline void PrintTo(const RawTag& t, std::ostream* os) { *os << "[" << t.code << " " << t.value << "]"; }
inline void PrintTo(const KeptTags& k, std::ostream* os) {
    *os << k.subclass << ":";
    for (const auto& t : k.tags) PrintTo(t, os);
}
inline void PrintTo(const XdataSection& x, std::ostream* os) {
    *os << x.app << ":";
    for (const auto& g : x.groups) PrintTo(g, os);
}

}  // namespace planx::db
