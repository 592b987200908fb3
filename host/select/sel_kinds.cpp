#include "host/select/sel_kinds.h"

#include "host/db/db_packed_scan.h"
#include "host/select/sel_ids.h"
#include "host/session/host_session.h"

#include <algorithm>
#include <unordered_map>

namespace planx::select {

namespace {

// The ids noted under a layer: every entity of the kind on it, and perhaps some that left it
// since (dropped when the list is tidied).
struct Listed {
    std::vector<db::ObjId> ids;
    std::size_t tidied = 0;  // the size after the last tidying
    std::uint32_t number = 0;  // from 1, given when it is first noted in (0: not yet)
};

struct Kinds {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    // By kind, then by layer, and by the applications of the extended data, upper case.
    std::unordered_map<std::string, std::unordered_map<std::string, Listed>> lists, by_app;
    // By id: the number of the layer's and of the application's list it was noted in last (four
    // bytes an id rather than a pointer: a plan's ids run to hundreds of thousands).
    std::vector<std::uint32_t> noted, noted_app;
    std::uint32_t numbered = 0;
    std::vector<char> marks;  // by id, while a query gathers
    std::size_t builds = 0;
    // The lists last looked up, by the names as the entity holds them (before upper-casing): an
    // edit changes thousands of entities of a few kinds on a few layers. Cleared with the lists.
    struct Memo {
        std::string kind, layer, app;
        std::unordered_map<std::string, Listed>* by_layer = nullptr;
        std::unordered_map<std::string, Listed>* by_app = nullptr;
        Listed* on_layer = nullptr;
        Listed* with_app = nullptr;
    } memo;
};

// Room by id for every id the drawing has handed out, with a quarter more for what comes next:
// one zero-filled growth for a pass rather than one at each doubling.
void make_room(Kinds& k, const db::Drawing& d) {
    const std::size_t ids = d.next_id();
    if (k.noted.size() >= ids) return;
    k.noted.resize(ids + ids / 4, 0);
    k.noted_app.resize(k.noted.size(), 0);
}

bool main_entity(const db::Entity* e) { return e != nullptr && e->owner == 0 && e->block == 0; }

// What a scan may let through: an erased entity is noted again when it comes back (undone), as
// that changes it.
bool live(const db::Entity* e) { return main_entity(e) && !e->erased && !e->dead(); }

// Each layer the entity's groups name (a filter tests every group 8), or "0" when they name none.
template <class Each>
void each_layer(const db::Entity& e, Each each) {
    bool any = false;
    if (e.packed_state().groups) {
        // Read in place: no group is decoded (a mesh's long ones would be copied for nothing).
        constexpr auto kText = static_cast<std::uint8_t>(db::Value(std::string()).index());
        db::scan_code(e.packed_groups(), 8, [&](const db::GroupRef& g, std::size_t) {
            if (g.kind == kText) {
                any = true;
                each(g.bytes);
            }
            return true;
        });
    } else {
        for (const db::Group& g : e.groups()) {
            if (g.code != 8) continue;
            if (const std::string* s = g.str()) {
                any = true;
                each(*s);
            }
        }
    }
    if (!any) each(std::string_view("0"));
}

// Each application of the entity's extended data, in order, read in place when packed.
template <class Each>
void each_app(const db::Entity& e, Each each) {
    if (e.packed_state().xdata) return db::scan_xdata_apps(e.packed_xdata(), each);
    for (const auto& s : e.xdata()) each(std::string_view(s.app));
}

// Whether the entity carries extended data of the application.
bool carries(const db::Entity& e, const std::string& app) {
    bool found = false;
    if (e.has_xdata()) each_app(e, [&](std::string_view a) { found = found || db::upper(a) == app; });
    return found;
}

void note(Kinds& k, const db::Entity& e) {
    Kinds::Memo& m = k.memo;
    if (m.by_layer == nullptr || e.type != m.kind) {
        m = Kinds::Memo{};
        m.kind = e.type;
        m.by_layer = &k.lists[db::upper(e.type)];
    }
    if (e.id >= k.noted.size()) {
        k.noted.resize(std::max<std::size_t>(e.id + 1, 2 * k.noted.size()), 0);
        k.noted_app.resize(k.noted.size(), 0);
    }
    // Noted in this list last: it is there already (an entity changed again and again).
    auto put = [&](Listed& l, std::uint32_t& last) {
        if (l.number == 0) l.number = ++k.numbered;
        if (last == l.number) return;
        last = l.number;
        l.ids.push_back(e.id);
    };
    each_layer(e, [&](std::string_view layer) {
        if (m.on_layer == nullptr || layer != m.layer) {
            m.layer = layer;
            m.on_layer = &(*m.by_layer)[db::upper(layer)];
        }
        put(*m.on_layer, k.noted[e.id]);
    });
    if (!e.has_xdata()) return;
    if (m.by_app == nullptr) m.by_app = &k.by_app[db::upper(m.kind)];
    each_app(e, [&](std::string_view app) {
        if (m.with_app == nullptr || app != m.app) {
            m.app = app;
            m.with_app = &(*m.by_app)[db::upper(app)];
        }
        put(*m.with_app, k.noted_app[e.id]);
    });
}

void rebuild(Kinds& k, const db::Drawing& d) {
    ++k.builds;
    k.memo = Kinds::Memo{};
    k.lists.clear();
    k.by_app.clear();
    k.noted.clear();
    k.noted_app.clear();
    k.numbered = 0;
    make_room(k, d);
    for (db::ObjId id : d.entities())
        if (const db::Entity* e = d.entity(id); live(e)) note(k, *e);
    // Each noted once, as it is: nothing to tidy yet.
    for (auto* lists : {&k.lists, &k.by_app})
        for (auto& [kind, by_name] : *lists)
            for (auto& [name, l] : by_name) l.tidied = l.ids.size();
    k.drawing = d.tag;
    k.cursor = d.change_cursor();
}

// What changed since the last look is noted again (its kind and layers as they are now).
void catch_up(Kinds& k, const db::Drawing& d) {
    if (k.drawing == d.tag && k.cursor == d.change_cursor()) return;
    std::vector<db::ObjId> changed;
    if (k.drawing != d.tag || !d.changes_since(k.cursor, changed)) return rebuild(k, d);
    sel_ids_distinct_ascending(changed);
    make_room(k, d);
    for (db::ObjId id : changed)
        if (const db::Entity* e = d.entity(id); live(e)) note(k, *e);
    k.cursor = d.change_cursor();
}

// Drops the ids noted twice and those no longer of the kind with the layer or application (`on`),
// once a list has doubled.
template <class On>
void tidy(Listed& l, const db::Drawing& d, const std::string& kind, On on) {
    if (l.ids.size() <= 2 * l.tidied + 64) return;
    std::sort(l.ids.begin(), l.ids.end());
    l.ids.erase(std::unique(l.ids.begin(), l.ids.end()), l.ids.end());
    std::erase_if(l.ids, [&](db::ObjId id) {
        const db::Entity* e = d.entity(id);
        return !main_entity(e) || e->dead() || db::upper(e->type) != kind || !on(*e);
    });
    l.tidied = l.ids.size();
}

bool on_layer(const db::Entity& e, const std::string& layer) {
    bool on = false;
    each_layer(e, [&](std::string_view name) { on = on || db::upper(name) == layer; });
    return on;
}

Kinds& kinds() { return host::session().part<Kinds>(); }

}  // namespace

std::vector<db::ObjId> sel_kind_candidates(const db::Drawing& d, const std::string& kind, const std::string* layer,
                                           const std::string* app) {
    Kinds& k = kinds();
    catch_up(k, d);
    std::vector<db::ObjId> out;
    std::size_t marked = 0;
    auto mark = [&](const Listed& l) {
        for (db::ObjId id : l.ids) {
            if (id >= k.marks.size()) k.marks.resize(std::max<std::size_t>(id + 1, 2 * k.marks.size()), 0);
            marked += k.marks[id] == 0;
            k.marks[id] = 1;
        }
    };
    // The shortest way there: the layer's list, the application's, or every layer's of the kind.
    if (layer != nullptr) {
        auto of_kind = k.lists.find(kind);
        if (of_kind == k.lists.end()) return out;
        auto on = of_kind->second.find(*layer);
        if (on == of_kind->second.end()) return out;
        tidy(on->second, d, kind, [&](const db::Entity& e) { return on_layer(e, *layer); });
        mark(on->second);
    } else if (app != nullptr) {
        auto of_kind = k.by_app.find(kind);
        if (of_kind == k.by_app.end()) return out;
        auto with = of_kind->second.find(*app);
        if (with == of_kind->second.end()) return out;
        tidy(with->second, d, kind, [&](const db::Entity& e) { return carries(e, *app); });
        mark(with->second);
    } else {
        auto of_kind = k.lists.find(kind);
        if (of_kind == k.lists.end()) return out;
        for (auto& [name, l] : of_kind->second) {
            tidy(l, d, kind, [&](const db::Entity& e) { return on_layer(e, name); });
            mark(l);
        }
    }
    if (marked == 0) return out;
    // In the drawing's order: its list read through, the marks looked up (and cleared) by id.
    out.reserve(marked);
    for (db::ObjId id : d.entities())
        if (id < k.marks.size() && k.marks[id] != 0) {
            out.push_back(id);
            k.marks[id] = 0;
        }
    // Marks of ids no longer in the list.
    if (out.size() != marked) std::fill(k.marks.begin(), k.marks.end(), 0);
    return out;
}

bool sel_kinds_kept(const db::Drawing& d) { return kinds().drawing == d.tag; }

std::size_t sel_kinds_builds() { return kinds().builds; }

void sel_kinds_settle(const db::Drawing& d) {
    Kinds& k = kinds();
    if (k.drawing == d.tag) catch_up(k, d);
}

}  // namespace planx::select
