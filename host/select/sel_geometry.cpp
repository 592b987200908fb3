/*
 * Turns a pick, a window, a polygon or a fence, given in UCS points, into the entities it finds.
 * The points are carried to the display plane, the index of the current view offers candidates by
 * their boxes, and those that are live, shown and accepted by the caller are drawn, cut by the
 * view, flattened and tested piece by piece. A crossing window spares the drawing where the index
 * alone can answer. Every test of being shown leans on one kept record of the current space, which
 * is worked out again when the drawing, its header or a session value changes.
 */
#include "host/select/sel_geometry.h"

#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/select/sel_index.h"
#include "host/select/sel_shape_kept.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace planx::select {

namespace {

// Stands in when screensize gives no positive height, so that pixels_to_units has something to
// divide by.
constexpr double kDefaultScreenHeight = 480;

double screen_height() {
    double h = host::sv_get_point("screensize")[1];
    return h > 0 ? h : kDefaultScreenHeight;
}

// With viewsize 240 on a screen 480 pixels high, 10 pixels come to 10 * 240 / 480 = 5 units.
double pixels_to_units(int pixels) {
    double height = screen_height();
    double viewsize = host::sv_get_real("viewsize");
    // Written as a negation so that a NaN falls back to 1 as well as zero or a negative.
    if (!(viewsize > 0)) viewsize = 1;
    return pixels * viewsize / height;
}

// What decides whether an entity shows in the current space: the space, and the layout viewport
// the model is seen through. Asked for every candidate of a selection; worked out again once the
// drawing, its header or a session value changed.
struct SpaceNow {
    bool paper = false;
    // Empty when no layout viewport is current; sel_layer_shown then asks only for the layer's own
    // state.
    std::optional<db::ViewportView> through;  // the current layout viewport's view
};

// The reference is to the one kept record: a later call that finds it stale overwrites what an
// earlier caller still holds.
const SpaceNow& space_now() {
    static struct {
        bool set = false;
        std::int64_t drawing = 0;
        std::uint64_t changes = 0, header = 0, generation = 0;
        SpaceNow now;
    } kept;
    const db::Drawing& d = host::drawing();
    // The flag keeps the first call from matching on zeros. All four stamps must agree, the
    // drawing's tag among them, since another drawing could stand at the same counts.
    if (kept.set && kept.drawing == d.tag && kept.changes == d.change_cursor() && kept.header == d.header_changes() &&
        kept.generation == host::sv_generation())
        return kept.now;
    SpaceNow now;
    now.paper = host::layout_in_paper_space();
    if (db::ObjId vp = host::layout_current()) now.through = host::layout_view(vp);
    kept = {true, d.tag, d.change_cursor(), d.header_changes(), host::sv_generation(), std::move(now)};
    return kept.now;
}

bool in_paper_space() { return space_now().paper; }

geom::Frame display() { return host::sv_display_frame(); }

using Visit = std::function<void(const db::Entity&, const Shape&, const std::vector<geom::Flat>&)>;

// Whether a live main entity passes `taken`, if given, and is selectable. The caller's test goes
// first: mostly a filter that the record's type or extended data answers, where being shown
// reads its layer and space (all of an insert's groups, to learn that it names no space).
bool taken_and_shown(const db::Drawing& d, const db::Entity* e, const Accept& taken) {
    // These come before the caller's test so that it is never handed a null or a dead entity, nor
    // one owned by another or lying in a block.
    if (e == nullptr || e->erased || e->dead() || e->owner != 0 || e->block != 0) return false;
    return (!taken || taken(*e)) && sel_selectable(d, *e);
}

// Each selectable entity of `ids` (that `taken` lets through, if given) with what the view shows
// of its pieces, flattened into the display plane.
void each_of(const db::Drawing& d, const std::vector<db::ObjId>& ids, const geom::ViewProjection& view,
             const Visit& fn, const Accept& taken = nullptr) {
    for (db::ObjId id : ids) {
        const db::Entity* e = d.entity(id);
        if (!taken_and_shown(d, e, taken)) continue;
        Shape s = sel_view_shape(d, *e, view);
        // flats[i] is always the flattened s.pieces[i], which sel_near relies on for its indexes.
        // A shape cut away entirely still reaches `fn`, with no flats, so each visitor must settle
        // what an empty list means.
        std::vector<geom::Flat> flats;
        flats.reserve(s.pieces.size());
        for (const auto& p : s.pieces) flats.push_back(geom::geom_view_flatten(p.piece, view));
        fn(*e, s, flats);
    }
}

// Each selectable entity among the index's candidates, which come in the drawing's order.
template <class Query>
void each_indexed(const db::Drawing& d, Query query, const Visit& fn) {
    // Taken once and used for both the query and the flattening, so that candidates and shapes
    // belong to the same view.
    geom::ViewProjection view = host::sv_view_projection();
    each_of(d, query(view), view, fn);
}

std::vector<geom::Vec2> to_display(const std::vector<Vec3>& ucs) {
    std::vector<geom::Vec2> out;
    for (const auto& p : ucs) out.push_back(sel_to_display(sel_ucs_to_wcs(p)));
    return out;
}

}  // namespace

bool sel_selectable(const db::Drawing& d, const db::Entity& e) {
    // Asked again although taken_and_shown has done so, because this is also called directly from
    // elsewhere.
    if (e.erased || e.dead() || e.owner != 0 || e.block != 0) return false;
    if (db::entity_in_paper_space(e) != in_paper_space()) return false;
    if (sel_overall_viewport(e)) return false;  // the paper view's own window
    return sel_layer_shown(d, e);
}

bool sel_layer_shown(const db::Drawing& d, const db::Entity& e) {
    std::string layer = db::entity_layer(e);
    const SpaceNow& space = space_now();
    if (space.through && db::viewport_freezes(*space.through, layer)) return false;  // frozen in the current viewport
    const db::LayerState l = db::layer_state(d, layer);
    return !l.frozen && !l.off;
}

bool sel_overall_viewport(const db::Entity& e) { return e.type == "VIEWPORT" && db::record_int(e, 69, 0) == 1; }

Shape sel_view_shape(const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view) {
    Shape s = sel_entity_shape(d, e);
    if (!view.clips()) return s;
    std::vector<ShapePiece> kept;
    std::vector<geom::HitPiece> parts;
    for (auto& p : s.pieces) {
        // Emptied for each piece, as the loop below keeps whatever it holds.
        parts.clear();
        geom::geom_view_clip(view, p.piece, parts);
        // One piece may become several, or none. Each part keeps the number of its source, and
        // s.sources is left alone, so the numbers stay good: a piece of source 2 cut in two gives
        // two pieces of source 2.
        for (auto& part : parts) kept.push_back({std::move(part), p.source});
    }
    s.pieces = std::move(kept);
    return s;
}

double sel_pickbox_half() { return pixels_to_units(host::sv_get_int("pickbox")); }
double sel_aperture_half() { return pixels_to_units(host::sv_get_int("aperture")); }

geom::Vec2 sel_to_display(const Vec3& wcs) {
    Vec3 p = geom::geom_view_point(host::sv_view_projection(), wcs);
    return {p[0], p[1]};
}

Vec3 sel_ucs_to_wcs(const Vec3& ucs) { return host::sv_ucs_to_wcs(ucs, false); }
Vec3 sel_wcs_to_ucs(const Vec3& wcs) { return host::sv_wcs_to_ucs(wcs, false); }

std::optional<PickHit> sel_pick(const db::Drawing& d, const Vec3& ucs_point, double half_box,
                                const Accept& accept) {
    const geom::ViewProjection view = host::sv_view_projection();
    const Vec3 wcs = sel_ucs_to_wcs(ucs_point);
    const Vec3 shown = geom::geom_view_point(view, wcs);
    const geom::Vec2 at{shown[0], shown[1]};
    geom::Rect box{at.x - half_box, at.y - half_box, at.x + half_box, at.y + half_box};
    std::optional<PickHit> best;
    // Infinite, so that the first piece touching the box is taken at whatever distance.
    double best_dist = std::numeric_limits<double>::infinity();
    for (db::ObjId id : sel_index(d, view).meeting(box)) {
        const db::Entity* e = d.entity(id);
        if (!taken_and_shown(d, e, accept)) continue;
        // Only pieces through the box count: in a plain view, block members clear of it are not
        // drawn at all.
        const Shape s = view.clips() ? sel_view_shape(d, *e, view) : sel_entity_shape_near(d, *e, view.display, box);
        for (std::size_t i = 0; i < s.pieces.size(); ++i) {
            const geom::Flat flat = geom::geom_view_flatten(s.pieces[i].piece, view);
            // The distance is measured only for pieces that pass both tests, so a near miss
            // outside the box can't win.
            if (sel_flat_clear_of(flat, box) || !geom::geom_flat_touches_rect(flat, box)) continue;
            double dist = geom::geom_flat_distance(flat, at);
            // An equal distance goes on and replaces the best, which gives ties to the later
            // candidate: of 0.3, 0.2 and 0.2 the third is returned. With >= the older entity would
            // win.
            if (dist > best_dist) continue;
            best_dist = dist;
            PickHit h;
            h.main = e->id;
            h.source = s.sources[static_cast<std::size_t>(s.pieces[i].source)];
            best = h;
        }
    }
    return best;
}

std::vector<NearShape> sel_near(const db::Drawing& d, const Vec3& ucs_point, double half_box) {
    geom::Vec2 at = sel_to_display(sel_ucs_to_wcs(ucs_point));
    geom::Rect box{at.x - half_box, at.y - half_box, at.x + half_box, at.y + half_box};
    std::vector<NearShape> out;
    each_indexed(d, [&](const geom::ViewProjection& v) { return sel_index(d, v).meeting(box); }, [&](const db::Entity& e, const Shape& s, const std::vector<geom::Flat>& flats) {
        NearShape n;
        for (std::size_t i = 0; i < flats.size(); ++i)
            if (geom::geom_flat_touches_rect(flats[i], box)) n.near.push_back(i);
        // Leaves this entity only; the visits go on with the next.
        if (n.near.empty()) return;
        n.main = e.id;
        // Copied, since the shape and its flats last only for the visit.
        n.shape = s;
        n.flats = flats;
        out.push_back(std::move(n));
    });
    return out;
}

geom::Frame sel_display() { return display(); }

std::vector<db::ObjId> sel_window(const db::Drawing& d, const Vec3& ucs_a, const Vec3& ucs_b, Area how,
                                  const Accept& taken) {
    geom::Rect r = geom::geom_rect(sel_to_display(sel_ucs_to_wcs(ucs_a)), sel_to_display(sel_ucs_to_wcs(ucs_b)));
    const geom::ViewProjection view = host::sv_view_projection();
    std::vector<db::ObjId> out;
    if (how == Area::Window) {
        each_of(d, sel_index_inside(d, view, r), view, [&](const db::Entity& e, const Shape&, const std::vector<geom::Flat>& flats) {
            // Without this an entity showing nothing would pass the loop below, having no piece
            // that fails it.
            if (flats.empty()) return;
            for (const auto& f : flats)
                if (!geom::geom_flat_inside_rect(f, r)) return;
            out.push_back(e.id);
        }, taken);
        return out;
    }
    // A crossing takes what has a piece touching the rectangle. What is filed wholly inside it is
    // taken as it is; only the rest is drawn.
    SelCrossing c = sel_index_crossing(d, view, r);
    // Both lists are filled in the order of c.ids, which the merge at the end depends on.
    std::vector<db::ObjId> beyond, drawn;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
        if (!c.within[i]) {
            beyond.push_back(c.ids[i]);
            continue;
        }
        // The index has answered only where the entity lies; the caller's test and the layer and
        // space still have to be asked.
        if (taken_and_shown(d, d.entity(c.ids[i]), taken)) out.push_back(c.ids[i]);
    }
    if (beyond.empty()) return out;
    each_of(d, beyond, view, [&](const db::Entity& e, const Shape&, const std::vector<geom::Flat>& flats) {
        for (const auto& f : flats)
            if (geom::geom_flat_touches_rect(f, r)) {
                drawn.push_back(e.id);
                // One touching piece is enough, and stopping here keeps the id from being listed
                // twice.
                return;
            }
    }, taken);
    std::vector<db::ObjId> inside = std::move(out);
    out.clear();
    out.reserve(inside.size() + drawn.size());
    // Puts the ids back in rising order, as if all had been drawn. With candidates 3, 5, 8, 9 of
    // which 3 and 8 lie within, and 5 touching when drawn, {3, 8} and {5} give 3, 5, 8. No id is
    // in both lists, so none is doubled.
    std::merge(inside.begin(), inside.end(), drawn.begin(), drawn.end(), std::back_inserter(out));
    return out;
}

std::vector<db::ObjId> sel_polygon(const db::Drawing& d, const std::vector<Vec3>& ucs_points, Area how) {
    std::vector<geom::Vec2> poly = to_display(ucs_points);
    std::vector<db::ObjId> out;
    if (poly.size() < 3) return out;
    auto query = [&](const geom::ViewProjection& v) {
        // The index narrows by boxes and the visitor below decides by pieces, so the query must
        // suit `how`: one for inside would lose entities a crossing merely touches.
        return how == Area::Window ? sel_index_inside_polygon(d, v, poly) : sel_index(d, v).meeting_polygon(poly);
    };
    each_indexed(d, query, [&](const db::Entity& e, const Shape&, const std::vector<geom::Flat>& flats) {
        if (flats.empty()) return;
        // A window needs every piece inside, so one piece outside settles it. A crossing also
        // takes an entity with a single touching piece; `touches` stays false for a window.
        bool inside = true, touches = false;
        for (const auto& f : flats) {
            if (!geom::geom_flat_inside_polygon(f, poly)) inside = false;
            if (how == Area::Crossing && !touches && geom::geom_flat_touches_polygon(f, poly)) touches = true;
        }
        if (inside || touches) out.push_back(e.id);
    });
    return out;
}

std::vector<db::ObjId> sel_fence(const db::Drawing& d, const std::vector<Vec3>& ucs_points) {
    std::vector<geom::Vec2> chain = to_display(ucs_points);
    std::vector<db::ObjId> out;
    // A fence needs at least one segment; fewer than two points find nothing.
    if (chain.size() < 2) return out;
    auto query = [&](const geom::ViewProjection& v) { return sel_index(d, v).crossing_fence(chain); };
    each_indexed(d, query, [&](const db::Entity& e, const Shape&, const std::vector<geom::Flat>& flats) {
        for (const auto& f : flats)
            if (geom::geom_flat_crosses_chain(f, chain)) {
                out.push_back(e.id);
                return;
            }
    });
    return out;
}

}  // namespace planx::select
