#include "host/select/sel_index.h"

#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"
#include "host/session/host_session.h"

#include <algorithm>
#include <cmath>

namespace planx::select {

namespace {

struct Index {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    geom::ViewProjection view;
    SelGrid grid;
};

bool same(const geom::Vec3& a, const geom::Vec3& b) { return a == b; }

bool same_frame(const geom::Frame& a, const geom::Frame& b) {
    return same(a.origin, b.origin) && same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

bool same_view(const geom::ViewProjection& a, const geom::ViewProjection& b) {
    return same_frame(a.display, b.display) && a.eye == b.eye && a.clip_front == b.clip_front &&
           a.clip_back == b.clip_back && a.front == b.front && a.back == b.back;
}

bool main_entity(const db::Entity* e) { return e != nullptr && e->owner == 0 && e->block == 0; }

void file(SelGrid& grid, const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view) {
    geom::Rect box;
    if (!e.erased && !e.dead() && sel_display_extents(d, e, view, box)) grid.insert(e.id, box);
    else grid.erase(e.id);
}

void rebuild(Index& x, const db::Drawing& d, const geom::ViewProjection& view) {
    std::vector<SelGrid::Item> items;
    items.reserve(d.entities().size());
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        geom::Rect box;
        if (main_entity(e) && !e->erased && !e->dead() && sel_display_extents(d, *e, view, box)) items.push_back({id, box});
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
        if (main_entity(e)) file(x.grid, d, *e, x.view);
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

const SelGrid& sel_index(const db::Drawing& d, const geom::ViewProjection& view) {
    Index& x = host::session().part<Index>();
    if (x.drawing != d.tag || !same_view(x.view, view) || !catch_up(x, d)) rebuild(x, d, view);
    return x.grid;
}

}  // namespace planx::select
