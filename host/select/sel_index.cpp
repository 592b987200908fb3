#include "host/select/sel_index.h"

#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"
#include "host/session/host_session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <iterator>
#include <unordered_map>

namespace planx::select {

namespace {

// A block definition's contents as a box in its own coordinates: what every insert of it files
// under, through its own matrix, instead of drawing the contents again.
struct BlockBox {
    bool any = false;
    Vec3 lo{}, hi{};
};

struct Index {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    geom::ViewProjection view;
    SelGrid grid;
    // By the definition's table entry; valid until a definition changes, which files all anew.
    std::unordered_map<db::ObjId, BlockBox> blocks;
    // The entities filed under a box larger than what they show (inserts by their block's box),
    // flagged by id (ids are dense), and how many.
    std::vector<char> loose;
    std::size_t loose_count = 0;

    bool filed_loosely(db::ObjId id) const { return id < loose.size() && loose[id] != 0; }
    void set_loose(db::ObjId id, bool on) {
        if (filed_loosely(id) == on) return;
        if (id >= loose.size()) loose.resize(std::max<std::size_t>(id + 1, 2 * loose.size()), 0);
        loose[id] = on ? 1 : 0;
        loose_count += on ? 1 : std::size_t(-1);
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
bool filed_extents(Index& x, const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view,
                   geom::Rect& out, bool& loosely) {
    loosely = false;
    if (e.row().kind != db::Kind::Insert || !e.subs.empty() || view.clips())
        return sel_display_extents(d, e, view, out);
    const db::GroupList& g = e.groups();
    if (db::group_int(g, 70, 1) > 1 || db::group_int(g, 71, 1) > 1) return sel_display_extents(d, e, view, out);
    const db::TableEntry* def = d.find_entry("BLOCK", db::group_str(g, 2));
    if (def == nullptr || !def->block) return false;
    auto found = x.blocks.find(def->id);
    if (found == x.blocks.end()) found = x.blocks.emplace(def->id, block_box(d, def->name)).first;
    const BlockBox& b = found->second;
    if (!b.any) return false;
    const Mat4 m = sel_insert_matrix(g, db::group_point(def->groups(), 10));
    bool any = false;
    double size = 0;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{(i & 1) ? b.hi[0] : b.lo[0], (i & 2) ? b.hi[1] : b.lo[1], (i & 4) ? b.hi[2] : b.lo[2]};
        const geom::Flat f = geom::geom_view_flatten(geom::HitPoint{sel_apply_point(m, c)}, view);
        for (const auto& q : f.pts) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return sel_display_extents(d, e, view, out);
            if (!any) out = {q.x, q.y, q.x, q.y};
            out = {std::min(out.x0, q.x), std::min(out.y0, q.y), std::max(out.x1, q.x), std::max(out.y1, q.y)};
            size = std::max({size, std::abs(q.x), std::abs(q.y)});
            any = true;
        }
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

void file(Index& x, const db::Drawing& d, const db::Entity& e) {
    geom::Rect box;
    bool loosely = false;
    if (!e.erased && !e.dead() && filed_extents(x, d, e, x.view, box, loosely)) x.grid.insert(e.id, box);
    else x.grid.erase(e.id);
    x.set_loose(e.id, loosely);
}

void rebuild(Index& x, const db::Drawing& d, const geom::ViewProjection& view) {
    x.blocks.clear();
    x.loose.clear();
    x.loose_count = 0;
    std::vector<SelGrid::Item> items;
    items.reserve(d.entities().size());
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        geom::Rect box;
        bool loosely = false;
        if (main_entity(e) && !e->erased && !e->dead() && filed_extents(x, d, *e, view, box, loosely)) {
            items.push_back({id, box});
            if (loosely) x.set_loose(id, true);
        }
    }
    x.grid.build(items);
    x.drawing = d.tag;
    x.view = view;
    x.cursor = d.change_cursor();
}

// Files again what changed since the last look; false when a change reaches further than its
// own entity (a block definition, which every insert of it draws), so that all is filed anew.
bool catch_up(Index& x, const db::Drawing& d) {
    std::vector<db::ObjId> changed;
    if (!d.changes_since(x.cursor, changed)) return false;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (db::ObjId id : changed) {
        const db::Record* r = d.record(id);
        if (r == nullptr) continue;
        if (r->kind == db::RecordKind::TableEntry) {
            if (static_cast<const db::TableEntry*>(r)->block) return false;
            continue;
        }
        const auto* e = static_cast<const db::Entity*>(r);
        if (e->block != 0) return false;
        if (e->owner != 0) e = d.entity(e->owner);
        if (main_entity(e)) file(x, d, *e);
    }
    x.cursor = d.change_cursor();
    return true;
}

}  // namespace

bool sel_display_extents(const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view, geom::Rect& out) {
    Shape s = sel_view_shape(d, e, view);
    bool any = false;
    for (const auto& p : s.pieces) {
        geom::Flat f = geom::geom_view_flatten(p.piece, view);
        for (const auto& q : f.pts) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
            if (!any) out = {q.x, q.y, q.x, q.y};
            out = {std::min(out.x0, q.x), std::min(out.y0, q.y), std::max(out.x1, q.x), std::max(out.y1, q.y)};
            any = true;
        }
    }
    return any;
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

std::vector<db::ObjId> sel_index_inside(const db::Drawing& d, const geom::ViewProjection& view, const geom::Rect& r) {
    const Index& x = current(d, view);
    return with_loose(x, x.grid.inside(r), x.loose_count == 0 ? std::vector<SelGrid::Id>{} : x.grid.meeting(r));
}

std::vector<db::ObjId> sel_index_inside_polygon(const db::Drawing& d, const geom::ViewProjection& view,
                                                const std::vector<geom::Vec2>& poly) {
    const Index& x = current(d, view);
    return with_loose(x, x.grid.inside_polygon(poly),
                      x.loose_count == 0 ? std::vector<SelGrid::Id>{} : x.grid.meeting_polygon(poly));
}

}  // namespace planx::select
