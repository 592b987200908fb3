#include "host/select/sel_drawn.h"

#include "host/db/db_records.h"
#include "host/select/sel_geometry.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

namespace planx::select {

namespace {

struct DrawnMark {
    const db::Drawing* drawing = nullptr;
    db::ObjId from = 0;
};

DrawnMark& mark() { return host::session().part<DrawnMark>(); }

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v == 0.0 ? 0.0 : v);
    return text;
}

// Points of the shape a person would aim at: the middle of each segment and arc, each point, the
// middle of each area, from the middle piece of the shape outwards (the middle of an arc drawn as
// segments, not its end where another may start); the segments' ends last.
std::vector<Vec3> aim_points(const Shape& s) {
    std::vector<std::size_t> order(s.pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const double middle = (static_cast<double>(order.size()) - 1) / 2;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(static_cast<double>(a) - middle) < std::fabs(static_cast<double>(b) - middle);
    });
    std::vector<Vec3> out, ends;
    for (std::size_t i : order) {
        const geom::HitPiece& p = s.pieces[i].piece;
        if (const auto* seg = std::get_if<geom::HitSegment>(&p)) {
            out.push_back(geom::geom_scale(geom::geom_add(seg->a, seg->b), 0.5));
            ends.push_back(seg->a);
            ends.push_back(seg->b);
        } else if (const auto* arc = std::get_if<geom::HitArc>(&p)) {
            out.push_back(geom::geom_arc_point(*arc, arc->start + geom::geom_arc_sweep(*arc) / 2));
        } else if (const auto* pt = std::get_if<geom::HitPoint>(&p)) {
            out.push_back(pt->p);
        } else if (const auto* area = std::get_if<geom::HitArea>(&p)) {
            if (area->corners.empty()) continue;
            Vec3 sum{0, 0, 0};
            for (const Vec3& c : area->corners) sum = geom::geom_add(sum, c);
            out.push_back(geom::geom_scale(sum, 1.0 / static_cast<double>(area->corners.size())));
        }
    }
    out.insert(out.end(), ends.begin(), ends.end());
    return out;
}

// An aim point (UCS) whose pick finds the entity: one near no other entity first, else one where
// the pick finds it among others (a tie goes to the newer entity).
std::optional<Vec3> picking_point(const db::Drawing& d, const db::Entity& e) {
    const double half = sel_pickbox_half();
    std::optional<Vec3> shared;
    for (const Vec3& w : aim_points(sel_entity_shape(d, e))) {
        const Vec3 ucs = sel_wcs_to_ucs(w);
        auto hit = sel_pick(d, ucs, half, [](const db::Entity& x) { return !x.foreign; });
        if (!hit || hit->main != e.id) continue;
        if (sel_near(d, ucs, half).size() == 1) return ucs;
        if (!shared) shared = ucs;
    }
    return shared;
}

}  // namespace

void sel_note_input() {
    const db::Drawing& d = host::drawing();
    mark() = {&d, d.next_id()};
}

std::vector<std::string> sel_drawn_listing() {
    std::vector<std::string> out;
    const db::Drawing& d = host::drawing();
    const DrawnMark m = mark();
    if (m.drawing != &d) return out;
    for (db::ObjId id : d.entities()) {
        if (id < m.from) continue;
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->foreign || !sel_selectable(d, *e)) continue;
        std::string line = "  " + e->type;
        if (e->type == "INSERT") line += " \"" + db::group_str(e->groups(), 2) + "\"";
        line += " on layer \"" + db::entity_layer(*e) + "\": ";
        if (std::optional<Vec3> p = picking_point(d, *e))
            line += number((*p)[0]) + "," + number((*p)[1]) + ((*p)[2] != 0.0 ? "," + number((*p)[2]) : "");
        else
            line += "(handent \"" + db::handle_text(e->handle) + "\")";
        out.push_back(line);
    }
    return out;
}

}  // namespace planx::select
