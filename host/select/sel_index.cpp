#include "host/select/sel_index.h"

#include "host/db/db_kinds.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/geom/geom_vec.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_ids.h"
#include "host/select/sel_shape.h"
#include "host/session/host_session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace planx::select {

namespace {

void grow_point(const geom::Vec2& q, geom::Rect& out, bool& any) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    if (!any) out = {q.x, q.y, q.x, q.y};
    out = {std::min(out.x0, q.x), std::min(out.y0, q.y), std::max(out.x1, q.x), std::max(out.y1, q.y)};
    any = true;
}

void grow_flat(const geom::Flat& f, geom::Rect& out, bool& any) {
    for (const auto& q : f.pts) grow_point(q, out, any);
}

// A point as sel_apply_point takes it through the identity, row by row in the same order (a -0
// comes out +0, an infinity NaN), without the matrix read.
Vec3 through_identity(const Vec3& p) {
    Vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = p[0] * (i == 0 ? 1.0 : 0.0) + p[1] * (i == 1 ? 1.0 : 0.0) + p[2] * (i == 2 ? 1.0 : 0.0) + 0.0;
    return r;
}

// A line's ends: the first 10 and 11 groups that hold points (else the origin), through the
// identity, as its shape's one segment has them.
void line_ends(const db::Entity& e, Vec3& a, Vec3& b) {
    Vec3 ends[2] = {{0, 0, 0}, {0, 0, 0}};
    if (e.packed_state().groups) {
        // Both ends in one walk of the packed groups, read in place (a line's commonest form).
        constexpr auto kPoint = static_cast<std::uint8_t>(db::Value(db::Point3{}).index());
        db::scan_first_of(e.packed_groups(), std::array{10, 11}, [&](std::size_t k, const db::GroupRef& g) {
            if (g.kind == kPoint) ends[k] = g.point;
        });
    } else {
        db::Group g;
        for (int k = 0; k < 2; ++k)
            if (e.find(10 + k, g))
                if (const auto* p = std::get_if<db::Point3>(&g.value)) ends[k] = *p;
    }
    a = through_identity(ends[0]);
    b = through_identity(ends[1]);
}

// A point's place in display terms, as geom_from_wcs works out the two that are wanted.
geom::Vec2 display_xy(const geom::Frame& f, const Vec3& p) {
    const Vec3 d = geom::geom_sub(p, f.origin);
    return {geom::geom_dot(d, f.x), geom::geom_dot(d, f.y)};
}

// The display box of an entity's pieces in a view that neither cuts nor looks through an eye,
// grown as the shape's pieces are made, in their order: each point flattened as flattening the
// piece flattens it, and no shape kept (a mesh's faces, sources and snap points are not wanted).
class DisplayGrowth final : public SelGrowth {
public:
    DisplayGrowth(const geom::ViewProjection& view, geom::Rect& out, bool& any) : view_(view), out_(out), any_(any) {}
    void segment(const Vec3& a, const Vec3& b) override {
        grow(a);
        grow(b);
    }
    void point(const Vec3& p) override { grow(p); }
    // (a flattened area closes on its first corner again, which grows nothing more)
    void area(const Vec3* corners, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) grow(corners[i]);
    }
    void arc(const geom::HitArc& a) override { grow_flat(geom::geom_view_flatten(geom::HitPiece{a}, view_), out_, any_); }
    const SelBounds* within() const override { return nullptr; }

private:
    void grow(const Vec3& p) {
        const Vec3 q = geom::geom_from_wcs(view_.display, p, false);
        grow_point({q[0], q[1]}, out_, any_);
    }
    const geom::ViewProjection& view_;
    geom::Rect& out_;
    bool& any_;
};

// sel_display_extents with the pieces' maker of the caller, made when first needed.
bool display_extents(const db::Drawing& d, const db::Entity& e, db::Kind kind, const geom::ViewProjection& view,
                     std::unique_ptr<SelPieces>& pieces, geom::Rect& out) {
    bool any = false;
    if (kind == db::Kind::Line && !view.clips()) {
        // Flattened as a segment is in a view that neither cuts nor looks through an eye: each end
        // in display terms, without a list of points made for the two.
        Vec3 a, b;
        line_ends(e, a, b);
        grow_point(display_xy(view.display, a), out, any);
        grow_point(display_xy(view.display, b), out, any);
        return any;
    }
    if (!view.clips()) {
        if (pieces == nullptr) pieces = std::make_unique<SelPieces>(d);
        DisplayGrowth growth(view, out, any);
        pieces->grow(e, growth);
        return any;
    }
    Shape s = sel_view_shape(d, e, view);
    for (const auto& p : s.pieces) grow_flat(geom::geom_view_flatten(p.piece, view), out, any);
    return any;
}

// A block definition's contents as a box in its own coordinates: what every insert of it files
// under, through its own matrix, instead of drawing the contents again.
struct BlockBox {
    bool any = false;
    Vec3 lo{}, hi{};
};

// An entity's place in the grid as a catch-up works it out.
struct Filing {
    db::ObjId id = 0;
    geom::Rect box;
    bool filed = false;
};

struct Index {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    geom::ViewProjection view;
    SelGrid grid;
    // Block boxes by the block's name, upper case; dropped when the block or a block drawn in it
    // changes.
    std::unordered_map<std::string, BlockBox> blocks;
    // The entities filed under a box larger than what they show (inserts by their block's box),
    // flagged by id (ids are dense), and how many.
    std::vector<char> loose;
    std::size_t loose_count = 0;
    // What a block's change reaches: the main entities that draw a block by name (inserts and
    // dimensions, as filed last; a list may hold ids that name another block since), the blocks
    // drawn inside each block, by the inner block's name, and the name each definition had when
    // it was looked at (a renamed definition reaches the users of both names).
    std::unordered_map<db::ObjId, std::string> names;
    std::unordered_map<std::string, std::vector<db::ObjId>> users;
    std::unordered_map<std::string, std::unordered_set<std::string>> drawn_in;
    std::unordered_set<std::string> walked;
    std::unordered_map<db::ObjId, std::string> def_names;
    std::size_t builds = 0;  // times filed whole
    // What makes the pieces of what is filed, for one pass over the changes (it reads the drawing).
    std::unique_ptr<SelPieces> pieces;
    // A catch-up's entities and boxes, in rooms kept from one to the next.
    std::vector<const db::Entity*> found;
    std::vector<Filing> filings;
    // Boxes worked out as entities were made, while their records were still in the caches, for
    // the next catch-up: each with the main change log's end then (a look, so that any later
    // change of the entity is logged anew). One logged after its box was worked out is filed as
    // any other.
    struct Early {
        Filing f;
        std::uint64_t stamp = 0;
        bool usable = false;  // not logged since: set by take_early
    };
    std::vector<Early> early;  // in the order made, so by rising id
    std::unique_ptr<SelPieces> early_pieces;
    std::vector<db::ObjId> early_since;
    void drop_early() {
        early.clear();
        early_pieces.reset();
    }

    bool filed_loosely(db::ObjId id) const { return id < loose.size() && loose[id] != 0; }
    void set_loose(db::ObjId id, bool on) {
        if (filed_loosely(id) == on) return;
        if (id >= loose.size()) loose.resize(std::max<std::size_t>(id + 1, 2 * loose.size()), 0);
        loose[id] = on ? 1 : 0;
        loose_count += on ? 1 : std::size_t(-1);
    }
    // Drops the pieces' maker when a pass ends, however it ends.
    struct Pass {
        explicit Pass(Index& x) : x_(x) { x_.pieces.reset(); }
        ~Pass() { x_.pieces.reset(); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        Index& x_;
    };
    void clear() {
        drop_early();
        blocks.clear();
        loose.clear();
        loose_count = 0;
        names.clear();
        users.clear();
        drawn_in.clear();
        walked.clear();
        def_names.clear();
    }
};

void grow(BlockBox& b, const Vec3& p) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k])) return;
    if (!b.any) {
        b.lo = b.hi = p;
        b.any = true;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        b.lo[k] = std::min(b.lo[k], p[k]);
        b.hi[k] = std::max(b.hi[k], p[k]);
    }
}

// The ends of an arc and the points where it turns in x, y or z.
void grow_arc(BlockBox& b, const geom::HitArc& a) {
    const double sweep = geom::geom_arc_sweep(a);
    grow(b, geom::geom_arc_point(a, a.start));
    grow(b, geom::geom_arc_point(a, a.start + sweep));
    for (int k = 0; k < 3; ++k) {
        const double base = std::atan2(a.plane.y[k], a.plane.x[k]);
        for (double turn : {0.0, std::numbers::pi}) {
            double t = std::fmod(base + turn - a.start, 2 * std::numbers::pi);
            if (t < 0) t += 2 * std::numbers::pi;
            if (a.full || t <= sweep) grow(b, geom::geom_arc_point(a, a.start + t));
        }
    }
}

BlockBox block_box(const db::Drawing& d, const std::string& name) {
    BlockBox b;
    for (const ShapePiece& p : sel_block_shape(d, name).pieces) {
        if (const auto* s = std::get_if<geom::HitSegment>(&p.piece)) {
            grow(b, s->a);
            grow(b, s->b);
        } else if (const auto* q = std::get_if<geom::HitPoint>(&p.piece)) {
            grow(b, q->p);
        } else if (const auto* ar = std::get_if<geom::HitArea>(&p.piece)) {
            for (const auto& c : ar->corners) grow(b, c);
        } else if (const auto* a = std::get_if<geom::HitArc>(&p.piece)) {
            grow_arc(b, *a);
        }
    }
    return b;
}

// The box an insert is filed under: its definition's box through the insert's matrix, a little
// wider than what it draws (the index only picks candidates, which are then looked at as they
// are). Inserts with attributes, arrays of inserts and clipped views are drawn as they are.
bool filed_extents(Index& x, const db::Drawing& d, const db::Entity& e, db::Kind kind, const geom::ViewProjection& view,
                   geom::Rect& out, bool& loosely) {
    loosely = false;
    if (kind != db::Kind::Insert || !e.subs.empty() || view.clips()) return display_extents(d, e, kind, view, x.pieces, out);
    // Read without decoding the insert for good (a block's box may file inserts inside it).
    db::GroupList unpacked;
    const db::GroupList& g = e.groups_view(unpacked);
    if (db::group_int(g, 70, 1) > 1 || db::group_int(g, 71, 1) > 1) return display_extents(d, e, kind, view, x.pieces, out);
    const std::string& name = db::group_str(g, 2);
    const db::TableEntry* def = d.find_entry("BLOCK", name);
    if (def == nullptr || !def->block) return false;
    std::string key = db::upper(name);
    auto found = x.blocks.find(key);
    if (found == x.blocks.end()) found = x.blocks.emplace(std::move(key), block_box(d, def->name)).first;
    const BlockBox& b = found->second;
    if (!b.any) return false;
    const Mat4 m = sel_insert_matrix(g, db::group_point(def->groups(), 10));
    bool any = false;
    double size = 0;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{(i & 1) ? b.hi[0] : b.lo[0], (i & 2) ? b.hi[1] : b.lo[1], (i & 4) ? b.hi[2] : b.lo[2]};
        // (a point flattens to its place in the view, the same numbers without the piece's room)
        const Vec3 v = geom::geom_view_point(view, sel_apply_point(m, c));
        const geom::Vec2 q{v[0], v[1]};
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return display_extents(d, e, kind, view, x.pieces, out);
        if (!any) out = {q.x, q.y, q.x, q.y};
        out = {std::min(out.x0, q.x), std::min(out.y0, q.y), std::max(out.x1, q.x), std::max(out.y1, q.y)};
        size = std::max({size, std::abs(q.x), std::abs(q.y)});
        any = true;
    }
    if (!any) return false;
    // Rounding apart from the contents drawn through the insert's matrix.
    const double margin = 1e-9 * (1 + size);
    out = {out.x0 - margin, out.y0 - margin, out.x1 + margin, out.y1 + margin};
    loosely = true;
    return true;
}

bool same(const geom::Vec3& a, const geom::Vec3& b) { return a == b; }

bool same_frame(const geom::Frame& a, const geom::Frame& b) {
    return same(a.origin, b.origin) && same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

bool same_view(const geom::ViewProjection& a, const geom::ViewProjection& b) {
    return same_frame(a.display, b.display) && a.eye == b.eye && a.clip_front == b.clip_front &&
           a.clip_back == b.clip_back && a.front == b.front && a.back == b.back;
}

bool main_entity(const db::Entity* e) { return e != nullptr && e->owner == 0 && e->block == 0; }

bool draws_block(db::Kind k) { return k == db::Kind::Insert || k == db::Kind::Dimension; }

// Notes which blocks are drawn inside the block of this name, and inside those, once per name.
void walk(Index& x, const db::Drawing& d, const std::string& top) {
    std::vector<std::string> todo{top};
    while (!todo.empty()) {
        std::string name = std::move(todo.back());
        todo.pop_back();
        if (!x.walked.insert(name).second) continue;
        const db::TableEntry* def = d.find_entry("BLOCK", name);
        if (def == nullptr || !def->block) continue;
        x.def_names[def->id] = name;
        for (db::ObjId m : def->block->members()) {
            const db::Entity* me = d.entity(m);
            if (me == nullptr || !draws_block(me->row().kind)) continue;
            std::string inner = db::upper(db::group_str(me->groups(), 2));
            x.drawn_in[inner].insert(name);
            todo.push_back(std::move(inner));
        }
    }
}

// Notes the block a main entity draws, so that a change of the block files it again.
void note_user(Index& x, const db::Drawing& d, const db::Entity& e, db::Kind kind) {
    if (!draws_block(kind)) return;
    // Read in place: an insert stays packed.
    std::string name = db::upper(e.find_text(2).value_or(std::string_view()));
    walk(x, d, name);
    auto [at, fresh] = x.names.try_emplace(e.id, name);
    if (!fresh && at->second == name) return;
    at->second = name;
    x.users[std::move(name)].push_back(e.id);
}

// What an entity is filed under now: its box, or nothing (erased, or it shows nothing).
Filing filing(Index& x, const db::Drawing& d, const db::Entity& e) {
    Filing f{e.id, {}, false};
    bool loosely = false;
    if (!e.erased && !e.dead()) {
        const db::Kind kind = e.row().kind;
        note_user(x, d, e, kind);
        f.filed = filed_extents(x, d, e, kind, x.view, f.box, loosely);
    }
    x.set_loose(e.id, loosely);
    return f;
}

void tell(SelGrid& grid, const Filing& f) {
    if (f.filed) grid.insert(f.id, f.box);
    else grid.erase(f.id);
}

void rebuild(Index& x, const db::Drawing& d, const geom::ViewProjection& view) {
    ++x.builds;
    x.clear();
    const Index::Pass pass(x);
    std::vector<SelGrid::Item> items;
    items.reserve(d.entities().size());
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        geom::Rect box;
        bool loosely = false;
        if (!main_entity(e) || e->erased || e->dead()) continue;
        const db::Kind kind = e->row().kind;
        note_user(x, d, *e, kind);
        if (filed_extents(x, d, *e, kind, view, box, loosely)) {
            items.push_back({id, box});
            if (loosely) x.set_loose(id, true);
        }
    }
    x.grid.build(items);
    x.drawing = d.tag;
    x.view = view;
    x.cursor = d.main_change_cursor();
}

// The kinds whose box is worked out when one is made: polylines, whose box depends on the entity
// alone (its groups and its subs), not on blocks, tables or settings, and is read from records
// of their own (a line's box is read from two points, as cheaply at the end).
bool filed_when_made(db::Kind k) { return k == db::Kind::Polyline; }

Index::Early* find_early(Index& x, db::ObjId id) {
    // (most changes logged in a command that made some are of older entities: no search)
    if (x.early.empty() || id < x.early.front().f.id || id > x.early.back().f.id) return nullptr;
    auto at = std::lower_bound(x.early.begin(), x.early.end(), id,
                               [](const Index::Early& w, db::ObjId v) { return w.f.id < v; });
    return at != x.early.end() && at->f.id == id ? &*at : nullptr;
}

// Marks the early boxes that still hold: of entities not logged since their box was worked out
// (none when the log no longer reaches back to the first).
void take_early(Index& x, const db::Drawing& d) {
    if (x.early.empty()) return;
    x.early_since.clear();
    const std::uint64_t first = x.early.front().stamp;
    if (!d.main_changes_since(first, x.early_since)) return;
    for (Index::Early& w : x.early) w.usable = true;
    for (std::size_t i = 0; i < x.early_since.size(); ++i)
        if (Index::Early* w = find_early(x, x.early_since[i]); w != nullptr && w->stamp <= first + i) w->usable = false;
}

// An entity's filing from its early box, as filing() would work it out now; none without one.
std::optional<Filing> early_filing(Index& x, const db::Entity& e) {
    if (x.early.empty() || e.erased || e.dead()) return std::nullopt;
    const Index::Early* w = find_early(x, e.id);
    if (w == nullptr || !w->usable) return std::nullopt;
    x.set_loose(e.id, false);
    return w->f;
}

// Files again what changed since the last look: the entities changed and, for a block changed
// (its definition, a member, a member's sub-entity), every entity that draws it, inside other
// blocks too. False when the log no longer reaches back to the last look: all is filed anew.
bool catch_up(Index& x, const db::Drawing& d) {
    if (x.cursor == d.main_change_cursor()) {
        x.drop_early();
        return true;
    }
    const std::vector<db::ObjId>* since = sel_ids_changed_since(d, x.cursor);
    if (since == nullptr) return false;
    const std::vector<db::ObjId>& changed = *since;
    std::vector<std::string> touched;
    auto touch = [&](const db::TableEntry& def) {
        touched.push_back(db::upper(def.name));
        if (auto seen = x.def_names.find(def.id); seen != x.def_names.end() && seen->second != touched.back())
            touched.push_back(seen->second);
    };
    std::vector<db::ObjId> refile;
    refile.reserve(changed.size());
    // While only main entities changed, refile is `changed` filtered: in order, once each, and
    // the entities looked up here serve the filing.
    bool in_order = true;
    std::vector<const db::Entity*>& found = x.found;
    found.clear();
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (i + kSelReadAhead < changed.size()) d.prefetch(changed[i + kSelReadAhead]);
        const db::ObjId id = changed[i];
        const db::Record* r = d.record(id);
        if (r == nullptr) continue;
        if (r->kind == db::RecordKind::TableEntry) {
            const auto* t = static_cast<const db::TableEntry*>(r);
            if (t->block) touch(*t);
            continue;
        }
        const auto* e = static_cast<const db::Entity*>(r);
        if (e->block != 0) {
            if (const db::TableEntry* def = d.table_entry(e->block)) touch(*def);
            continue;
        }
        if (e->owner != 0) {
            e = d.entity(e->owner);
            in_order = false;
        }
        if (main_entity(e)) {
            refile.push_back(e->id);
            found.push_back(e);
        }
    }
    // The blocks reached: those changed and those that draw them, drawn anew; every entity that
    // draws one is filed again.
    std::unordered_set<std::string> reached;
    while (!touched.empty()) {
        std::string name = std::move(touched.back());
        touched.pop_back();
        if (!reached.insert(name).second) continue;
        if (auto outer = x.drawn_in.find(name); outer != x.drawn_in.end())
            touched.insert(touched.end(), outer->second.begin(), outer->second.end());
    }
    for (const std::string& name : reached) {
        x.blocks.erase(name);
        x.walked.erase(name);
        auto users = x.users.find(name);
        if (users == x.users.end()) continue;
        std::vector<db::ObjId>& ids = users->second;
        // Those that name another block since are dropped from the list.
        std::erase_if(ids, [&](db::ObjId id) {
            auto named = x.names.find(id);
            return named == x.names.end() || named->second != name;
        });
        refile.insert(refile.end(), ids.begin(), ids.end());
        in_order = in_order && ids.empty();
    }
    if (!in_order) sel_ids_distinct_ascending(refile);
    const Index::Pass pass(x);
    // Newest first: what a command made last is the likeliest to be in the cache still, and
    // reading the oldest first would push it out before it is reached. Each box is worked out
    // first and the grid told after, so that what was made where an erased entity lay (a wall's
    // lines drawn anew) takes the erased one's place in the cells.
    std::vector<Filing>& filings = x.filings;
    filings.clear();
    std::size_t made = 0;
    if (!in_order) {
        found.clear();
        for (db::ObjId id : refile)
            if (const db::Entity* e = d.entity(id); main_entity(e)) found.push_back(e);
    }
    take_early(x, d);
    for (auto e = found.rbegin(); e != found.rend(); ++e) {
        const std::optional<Filing> early = early_filing(x, **e);
        filings.push_back(early ? *early : filing(x, d, **e));
        made += filings.back().filed && !x.grid.contains((*e)->id);
    }
    x.drop_early();
    found.clear();
    if (x.grid.may_refit(made)) {
        // The cells may be fitted again on the way: told in the same order as one by one.
        for (const Filing& f : filings) tell(x.grid, f);
    } else {
        std::vector<SelGrid::Item> fresh;
        std::vector<SelGrid::Id> gone;
        fresh.reserve(made);
        gone.reserve(filings.size() - made);
        for (const Filing& f : filings) {
            if (!f.filed) gone.push_back(f.id);
            else if (x.grid.contains(f.id)) x.grid.insert(f.id, f.box);
            else fresh.emplace_back(f.id, f.box);
        }
        x.grid.replace(fresh, gone);
    }
    filings.clear();
    x.cursor = d.main_change_cursor();
    return true;
}

}  // namespace

bool sel_display_extents(const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view, geom::Rect& out) {
    std::unique_ptr<SelPieces> pieces;
    return display_extents(d, e, e.row().kind, view, pieces, out);
}

namespace {

Index& current(const db::Drawing& d, const geom::ViewProjection& view) {
    Index& x = host::session().part<Index>();
    if (x.drawing != d.tag || !same_view(x.view, view) || !catch_up(x, d)) rebuild(x, d, view);
    return x;
}

// What lies wholly inside, and what is filed loosely and meets: both sorted, merged in order.
std::vector<db::ObjId> with_loose(const Index& x, std::vector<SelGrid::Id> inside, const std::vector<SelGrid::Id>& meeting) {
    if (x.loose_count == 0) return inside;
    std::vector<db::ObjId> more;
    for (SelGrid::Id id : meeting)
        if (x.filed_loosely(id)) more.push_back(id);
    std::vector<db::ObjId> out;
    out.reserve(inside.size() + more.size());
    std::set_union(inside.begin(), inside.end(), more.begin(), more.end(), std::back_inserter(out));
    return out;
}

}  // namespace

const SelGrid& sel_index(const db::Drawing& d, const geom::ViewProjection& view) { return current(d, view).grid; }

std::size_t sel_index_builds() { return host::session().part<Index>().builds; }

void sel_index_note_made(const db::Drawing& d, db::ObjId id) {
    const db::Entity* e = d.entity(id);
    if (!main_entity(e) || e->erased || e->dead()) return;
    const db::Kind kind = e->row().kind;
    if (!filed_when_made(kind)) return;
    Index& x = host::session().part<Index>();
    // (a bound on what is held for one catch-up: a command that makes more files the rest then)
    constexpr std::size_t kEarlyMost = std::size_t{1} << 17;
    if (x.drawing != d.tag || x.early.size() >= kEarlyMost || (!x.early.empty() && x.early.back().f.id >= id)) return;
    Index::Early w;
    w.f.id = id;
    w.f.filed = display_extents(d, *e, kind, x.view, x.early_pieces, w.f.box);
    w.stamp = d.main_change_cursor();
    x.early.push_back(w);
}

void sel_index_settle(const db::Drawing& d) {
    Index& x = host::session().part<Index>();
    if (x.drawing == d.tag && !catch_up(x, d)) rebuild(x, d, x.view);
}

std::vector<db::ObjId> sel_index_inside(const db::Drawing& d, const geom::ViewProjection& view, const geom::Rect& r) {
    const Index& x = current(d, view);
    return with_loose(x, x.grid.inside(r), x.loose_count == 0 ? std::vector<SelGrid::Id>{} : x.grid.meeting(r));
}

SelCrossing sel_index_crossing(const db::Drawing& d, const geom::ViewProjection& view, const geom::Rect& r) {
    const Index& x = current(d, view);
    SelCrossing c;
    // Each box as the query found it: none is looked up again by id.
    const std::vector<SelGrid::Item> found = x.grid.meeting_boxes(r);
    c.ids.reserve(found.size());
    c.within.reserve(found.size());
    for (const auto& [id, b] : found) {
        c.ids.push_back(id);
        c.within.push_back(b.x0 >= r.x0 && b.x1 <= r.x1 && b.y0 >= r.y0 && b.y1 <= r.y1);
    }
    return c;
}

std::vector<db::ObjId> sel_index_inside_polygon(const db::Drawing& d, const geom::ViewProjection& view,
                                                const std::vector<geom::Vec2>& poly) {
    const Index& x = current(d, view);
    return with_loose(x, x.grid.inside_polygon(poly),
                      x.loose_count == 0 ? std::vector<SelGrid::Id>{} : x.grid.meeting_polygon(poly));
}

}  // namespace planx::select
