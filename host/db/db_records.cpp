#include "host/db/db_records.h"

#include "host/db/db_resbuf.h"
#include "host/db/db_undo.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace planx::db {

Record* live_record(const Drawing& d, ObjId id) {
    Record* r = d.record(id);
    if (r == nullptr || r->dead) return nullptr;
    if (r->kind == RecordKind::Entity && static_cast<Entity*>(r)->foreign) return nullptr;
    return r;
}

Record* resolve(const Drawing& d, const ads_name name) { return live_record(d, name_id(d, name)); }

std::string handle_text(Handle h) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, res.ptr);
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::optional<Handle> parse_handle(std::string_view text) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    Handle h = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), h, 16);
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || h == 0) return std::nullopt;
    return h;
}

std::vector<ObjId>* container_of(Drawing& d, const Entity& e) {
    if (e.owner != 0) {
        Entity* o = d.entity(e.owner);
        return o == nullptr ? nullptr : &o->subs;
    }
    if (e.block != 0) {
        TableEntry* b = d.table_entry(e.block);
        return b == nullptr || !b->block ? nullptr : &b->block->members;
    }
    return &d.entities;
}

std::string entity_layer(const Entity& e) { return group_str(e.groups, 8, "0"); }

namespace {

// Runs `fn` on the drawing when it is still the current one.
template <class Fn>
auto on_drawing(std::int64_t tag, Fn fn) {
    return [tag, fn = std::move(fn)]() mutable {
        Drawing& d = host::drawing();
        if (d.tag == tag) fn(d);
    };
}

struct Image {
    GroupList groups;
    Xdata xdata;
    bool erased = false;
    bool dead = false;
    Kept kept;
    std::string type;
    // Entity
    ObjId owner = 0, block = 0;
    std::vector<ObjId> subs;
    bool foreign = false;
    // Table entry
    std::string name;
    std::optional<BlockParts> parts;
};

void mark_dead(Drawing& d, ObjId id) {
    Record* r = d.record(id);
    if (r == nullptr) return;
    r->dead = true;
    if (auto* e = d.entity(id))
        for (ObjId s : e->subs) mark_dead(d, s);
    if (auto* t = d.table_entry(id); t != nullptr && t->block) {
        for (ObjId m : t->block->members) mark_dead(d, m);
        if (Entity* end = d.entity(d.by_handle(t->block->endblk_handle)); end != nullptr && end->type == "ENDBLK")
            end->dead = true;
    }
}

}  // namespace

void note_before_image(Drawing& d, const Record& r) {
    Image img;
    img.groups = r.groups;
    img.xdata = r.xdata;
    img.erased = r.erased;
    img.dead = r.dead;
    img.kept = r.kept;
    img.type = r.type;
    if (r.kind == RecordKind::Entity) {
        const auto& e = static_cast<const Entity&>(r);
        img.owner = e.owner;
        img.block = e.block;
        img.subs = e.subs;
        img.foreign = e.foreign;
    } else {
        const auto& t = static_cast<const TableEntry&>(r);
        img.name = t.name;
        if (t.block) img.parts = *t.block;
    }
    ObjId id = r.id;
    undo_note(on_drawing(d.tag, [id, img = std::move(img)](Drawing& dd) {
        Record* rec = dd.record(id);
        if (rec == nullptr) return;
        rec->groups = img.groups;
        rec->xdata = img.xdata;
        rec->erased = img.erased;
        rec->dead = img.dead;
        rec->kept = img.kept;
        rec->type = img.type;
        if (auto* e = dd.entity(id)) {
            e->owner = img.owner;
            e->block = img.block;
            e->subs = img.subs;
            e->foreign = img.foreign;
        } else if (auto* t = dd.table_entry(id)) {
            t->name = img.name;
            if (img.parts)
                t->block = std::make_unique<BlockParts>(*img.parts);
            else
                t->block.reset();
        }
    }));
}

void note_made(Drawing& d, ObjId id) {
    undo_note(on_drawing(d.tag, [id](Drawing& dd) {
        Record* r = dd.record(id);
        if (r == nullptr) return;
        if (auto* e = dd.entity(id)) {
            if (auto* list = container_of(dd, *e)) std::erase(*list, id);
        } else if (auto* t = dd.table_entry(id)) {
            if (Table* tab = dd.table(t->type)) std::erase(tab->entries, id);
        }
        mark_dead(dd, id);
    }));
}

void note_anonymous_counter(Drawing& d) {
    int old = d.next_anonymous;
    undo_note(on_drawing(d.tag, [old](Drawing& dd) { dd.next_anonymous = old; }));
}

UndoCall::UndoCall() { undo::begin_step(); }
UndoCall::~UndoCall() { undo::end_step(); }

}  // namespace planx::db
