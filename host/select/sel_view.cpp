/*
 * Turns the entities of a drawing into coloured 2D line segments as a view projects them.
 * sel_view_lines gathers the selectable entities and sends them through lines_of, which flattens
 * their shapes or, with `hide`, tests their chains against the faces of everything shown. In paper
 * space it takes the same path again for each viewport that is on, with that viewport's own
 * projection, and the emit callback scales and clips the segments into paper units. All segments
 * end in one vector, the main view's first.
 */
#include "host/select/sel_view.h"

#include "host/db/db_records.h"
#include "host/geom/geom_hide.h"
#include "host/geom/geom_view.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_shape.h"
#include "host/session/sv_layout.h"

#include <cmath>
#include <cstdlib>

namespace planx::select {

namespace {

using Emit = std::function<void(geom::Vec2, geom::Vec2, int)>;

// What a view shows of some entities: every line, or with `hide` the parts no face hides
// (every shape is then needed at once, for its faces).
void lines_of(const db::Drawing& d, const std::vector<const db::Entity*>& shown, const geom::ViewProjection& view,
              bool hide, const Emit& emit) {
    if (!hide) {
        for (const db::Entity* e : shown) {
            int color = sel_shown_color(d, *e);
            for (const auto& piece : sel_view_shape(d, *e, view).pieces) {
                geom::Flat f = geom::geom_view_flatten(piece.piece, view);
                // Each point pairs with the one before it, so 4 points give 3 segments, and an
                // empty or single-point piece gives none.
                for (std::size_t i = 1; i < f.pts.size(); ++i) emit(f.pts[i - 1], f.pts[i], color);
            }
        }
        return;
    }
    std::vector<Shape> shapes;
    shapes.reserve(shown.size());
    std::vector<std::vector<geom::Vec3>> faces;
    for (const db::Entity* e : shown) {
        shapes.push_back(sel_view_shape(d, *e, view));
        faces.insert(faces.end(), shapes.back().faces.begin(), shapes.back().faces.end());
    }
    // The faces of all entities must be in before this is built, since an entity late in the list
    // can hide one that comes early.
    geom::HiddenLines hidden(view, faces);
    std::vector<std::pair<geom::Vec2, geom::Vec2>> parts;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        int color = sel_shown_color(d, *shown[k]);
        for (const auto& piece : shapes[k].pieces) {
            std::vector<geom::Vec3> chain = geom::geom_piece_chain(piece.piece);
            for (std::size_t i = 1; i < chain.size(); ++i) {
                parts.clear();
                hidden.visible(chain[i - 1], chain[i], parts);
                for (const auto& [a, b] : parts) emit(a, b, color);
            }
        }
    }
}

bool layer_shown(const db::Drawing& d, const std::string& layer, const db::ViewportView* port) {
    if (port != nullptr && db::viewport_freezes(*port, layer)) return false;
    const db::TableEntry* l = d.find_entry("LAYER", layer);
    // A layer with no table entry counts as shown. Otherwise bit 1 of group 70 means frozen and a
    // negative colour means switched off: 62 = -3 hides the layer, a missing 62 reads as 7 and
    // shows it.
    return l == nullptr || (!(db::group_int(l->groups(), 70) & 1) && db::group_int(l->groups(), 62, 7) >= 0);
}

// What one model viewport shows, in paper units.
void viewport_lines(const db::Drawing& d, db::ObjId port, bool hide, std::vector<ShownLine>& out) {
    const db::Entity& vp = *d.entity(port);
    const db::GroupList& g = vp.groups();
    db::Point3 c = db::group_point(g, 10);
    double w = db::group_real(g, 40), h = db::group_real(g, 41);
    const db::ViewportView& view = host::layout_view(port);
    // Written as a negated test so that NaN sizes leave here too; view.height is the divisor in
    // the next line.
    if (!(w > 0 && h > 0 && view.height > 0)) return;
    // Paper units per view unit: a viewport 5 high showing a view 10 high gives 0.5, so a point 4
    // right of the view's centre lands 2 right of the viewport's centre.
    double scale = h / view.height;
    geom::Rect edge{c[0] - w / 2, c[1] - h / 2, c[0] + w / 2, c[1] + h / 2};
    geom::ViewProjection proj = geom::geom_view_of(view);
    auto to_paper = [&](geom::Vec2 p) {
        return geom::Vec2{c[0] + (p.x - view.center_x) * scale, c[1] + (p.y - view.center_y) * scale};
    };
    std::vector<const db::Entity*> shown;
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || db::entity_in_paper_space(*e)) continue;
        if (layer_shown(d, db::entity_layer(*e), &view)) shown.push_back(e);
    }
    lines_of(d, shown, proj, hide, [&](geom::Vec2 a, geom::Vec2 b, int color) {
        a = to_paper(a);
        b = to_paper(b);
        if (sel_clip_to(a, b, edge)) out.push_back({a.x, a.y, b.x, b.y, color});
    });
}

}  // namespace

// Liang-Barsky.
bool sel_clip_to(geom::Vec2& a, geom::Vec2& b, const geom::Rect& r) {
    // t0 and t1 bound the part of a-b still inside. From (-5,5) to (15,5) in a 0..10 square, the
    // left edge raises t0 to 0.25 and the right edge lowers t1 to 0.75, leaving (0,5) to (10,5).
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    auto edge = [&](double p, double q) {
        // Parallel to this edge: there is no crossing to divide for, so the segment passes if it
        // lies inside or on the edge.
        if (p == 0) return q >= 0;
        double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
        return true;
    };
    if (!edge(-dx, a.x - r.x0) || !edge(dx, r.x1 - a.x) || !edge(-dy, a.y - r.y0) || !edge(dy, r.y1 - a.y))
        return false;
    // Both ends are worked out from the old a before either is overwritten. When the result is
    // false, a and b stay as they were.
    geom::Vec2 from{a.x + t0 * dx, a.y + t0 * dy}, to{a.x + t1 * dx, a.y + t1 * dy};
    a = from;
    b = to;
    return true;
}

int sel_shown_color(const db::Drawing& d, const db::Entity& e) {
    int color = db::group_int(e.groups(), 62, 256);
    if (color == 256) {
        const db::TableEntry* layer = d.find_entry("LAYER", db::entity_layer(e));
        // A layer that is off stores its colour negated, hence the abs.
        color = layer ? std::abs(db::group_int(layer->groups(), 62, 7)) : 7;
    }
    return color == 0 ? 7 : color;
}

std::vector<ShownLine> sel_view_lines(const db::Drawing& d, bool hide) {
    std::vector<ShownLine> out;
    geom::ViewProjection view = host::sv_view_projection();
    std::vector<const db::Entity*> shown;
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e != nullptr && sel_selectable(d, *e)) shown.push_back(e);
    }
    lines_of(d, shown, view, hide,
             [&](geom::Vec2 a, geom::Vec2 b, int color) { out.push_back({a.x, a.y, b.x, b.y, color}); });
    if (!host::layout_in_paper_space()) return out;
    for (db::ObjId port : host::layout_viewports()) {
        const db::Entity& vp = *d.entity(port);
        // Viewport number 1 is paper space itself, so it is passed over; a status of 0 or less is
        // off or not displayed.
        if (db::record_int(vp, 69, 0) > 1 && db::record_int(vp, 68, 0) > 0) viewport_lines(d, port, hide, out);
    }
    return out;
}

}  // namespace planx::select
