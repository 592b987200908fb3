#include "host/select/sel_extents.h"

#include "host/db/db_records.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_index.h"
#include "host/select/sel_shape.h"
#include "host/session/sv_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace planx::select {

namespace {

struct Kept {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    bool any = false;
    db::Point3 lo{}, hi{};
};

bool frozen(const db::Drawing& d, const db::Entity& e) {
    const db::TableEntry* l = d.find_entry("LAYER", db::entity_layer(e));
    return l != nullptr && (db::group_int(l->groups(), 70) & 1);
}

void measure(const db::Drawing& d, bool paper, Kept& k) {
    // Looking along Z gives x and y (arcs with their turning points), looking along Y gives z.
    geom::Frame top;
    geom::Frame side;
    side.x = {0, 0, 1};
    side.y = {1, 0, 0};
    side.z = {0, 1, 0};
    const double inf = std::numeric_limits<double>::infinity();
    k.lo = {inf, inf, inf};
    k.hi = {-inf, -inf, -inf};
    k.any = false;
    auto grow = [&](std::size_t axis, double v) {
        if (!std::isfinite(v)) return;
        k.lo[axis] = std::min(k.lo[axis], v);
        k.hi[axis] = std::max(k.hi[axis], v);
        k.any = true;
    };
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || db::entity_in_paper_space(*e) != paper) continue;
        if (sel_overall_viewport(*e) || frozen(d, *e)) continue;
        for (const auto& p : sel_entity_shape(d, *e).pieces) {
            for (const auto& q : geom::geom_flatten(p.piece, top).pts) {
                grow(0, q.x);
                grow(1, q.y);
            }
            for (const auto& q : geom::geom_flatten(p.piece, side).pts) grow(2, q.x);
        }
    }
}

}  // namespace

bool sel_space_extents(const db::Drawing& d, bool paper, db::Point3& lo, db::Point3& hi) {
    static Kept kept[2];
    Kept& k = kept[paper ? 1 : 0];
    if (k.drawing != d.tag || k.cursor != d.change_cursor()) {
        measure(d, paper, k);
        k.drawing = d.tag;
        k.cursor = d.change_cursor();
    }
    if (!k.any) return false;
    lo = k.lo;
    hi = k.hi;
    // A space with only flat entities in x or y still has its z (0 for most drawings).
    for (std::size_t i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i])) lo[i] = hi[i] = 0;
    return true;
}

bool sel_view_extents(const db::Drawing& d, const geom::ViewProjection& view, geom::Rect& out) {
    bool paper = host::layout_in_paper_space(), any = false;
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || db::entity_in_paper_space(*e) != paper) continue;
        if (sel_overall_viewport(*e) || frozen(d, *e) || host::layout_frozen_here(db::entity_layer(*e))) continue;
        geom::Rect r;
        if (!sel_display_extents(d, *e, view, r)) continue;
        out = any ? geom::Rect{std::min(out.x0, r.x0), std::min(out.y0, r.y0), std::max(out.x1, r.x1),
                               std::max(out.y1, r.y1)}
                  : r;
        any = true;
    }
    return any;
}

}  // namespace planx::select
