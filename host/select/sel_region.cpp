#include "host/select/sel_region.h"

#include "host/db/db_kinds.h"
#include "host/select/sel_curves.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_index.h"
#include "host/session/sv_frames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace planx::select {

namespace {

using geom::Curve;
using geom::CurveRegion;
using geom::Rect;
using geom::Vec2;

// A boundary set this small is searched whole.
constexpr std::size_t kFewEntities = 64;
// The first window reaches this much past the nearest entities found along the axes.
constexpr double kReachMargin = 0.05;
// Windows a search may try before it takes the whole drawing.
constexpr int kMaxWindows = 64;

bool meets(const Rect& a, const Rect& b) { return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0; }
bool within(const Rect& in, const Rect& out) {
    return in.x0 >= out.x0 && in.x1 <= out.x1 && in.y0 >= out.y0 && in.y1 <= out.y1;
}
Rect widen(const Rect& r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }
Rect join(const Rect& a, const Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Kinds that can bring curves.
bool has_curves(const db::Entity& e) {
    switch (e.row().kind) {
    case db::Kind::Line:
    case db::Kind::Arc:
    case db::Kind::Circle:
    case db::Kind::Ellipse:
    case db::Kind::Polyline:
    case db::Kind::Insert: return true;
    default: return false;
    }
}

class Search {
public:
    Search(const db::Drawing& d, const geom::Vec3& ucs_point, const std::vector<db::ObjId>* among)
        : d_(d), ucs_(host::sv_ucs_frame()), view_(sel_display()), level_(ucs_point[2]), p_{ucs_point[0], ucs_point[1]} {
        if (among) {
            among_ = among;
            // Ids number the drawing's records from 1, so a flag for each is cheap to fill.
            db::ObjId most = 0;
            for (db::ObjId id : *among)
                if (d.entity(id) != nullptr) most = std::max(most, id);
            member_.assign(static_cast<std::size_t>(most) + 1, false);
            for (db::ObjId id : *among)
                if (id <= most) member_[static_cast<std::size_t>(id)] = true;
        }
    }

    CurveRegion run() {
        bool plan = std::abs(std::abs(geom::geom_dot(view_.z, ucs_.z)) - 1) <= 1e-12;
        if (!plan || (among_ && among_->size() <= kFewEntities)) return whole();
        const SelGrid& grid = sel_index(d_, view_);
        std::optional<Rect> all = grid.bounds();
        if (!all) return whole();
        Vec2 pv = to_view(p_);
        std::optional<Rect> w = first_window(grid, *all, pv);
        if (!w) return {};  // nothing round the point in some direction
        for (int tries = 0; tries < kMaxWindows; ++tries) {
            if (within(*all, *w)) break;
            std::vector<Curve> pieces = gather(grid.meeting(*w), ucs_box(*w));
            double tol = tolerance(pieces);
            CurveRegion r = geom::curve_region_at(pieces, p_, tol);
            if (r.status == geom::RegionStatus::OnEdge) return r;
            Rect next;
            if (r.status == geom::RegionStatus::Found) {
                Rect found = view_box(geom::curve_path_extents(r.outer));
                if (within(found, widen(*w, -tol))) return r;
                // The region of the whole drawing lies inside this one's outline.
                double size = std::max(found.x1 - found.x0, found.y1 - found.y0);
                next = join(*w, widen(found, kReachMargin * size + 16 * tol));
            } else {
                next = {pv.x - 2 * (pv.x - w->x0), pv.y - 2 * (pv.y - w->y0), pv.x + 2 * (w->x1 - pv.x),
                        pv.y + 2 * (w->y1 - pv.y)};
            }
            w = next;
        }
        return whole();
    }

private:
    // Every entity that may bound, all at once.
    CurveRegion whole() {
        std::vector<Curve> pieces = gather(among_ ? *among_ : d_.entities(), std::nullopt);
        return geom::curve_region_at(pieces, p_, tolerance(pieces));
    }

    bool eligible(const db::Entity& e) const {
        if (!among_) return sel_selectable(d_, e);
        return !e.erased && !e.dead() && e.owner == 0 && e.block == 0 && e.id < member_.size() &&
               member_[static_cast<std::size_t>(e.id)];
    }

    // The curves of the entities, those that meet the window (UCS) when there is one.
    std::vector<Curve> gather(const std::vector<db::ObjId>& ids, const std::optional<Rect>& window) const {
        std::vector<Curve> out, one;
        for (db::ObjId id : ids) {
            const db::Entity* e = d_.entity(id);
            if (e == nullptr || !has_curves(*e) || !eligible(*e)) continue;
            one.clear();
            sel_plane_curves(d_, *e, ucs_, one);
            for (const Curve& c : one)
                if (!window || meets(geom::curve_extents(c), *window)) out.push_back(c);
        }
        return out;
    }

    // Points closer than this are one: a millionth of a unit, or less finely far from the origin.
    double tolerance(const std::vector<Curve>& pieces) const {
        double m = std::max(std::abs(p_.x), std::abs(p_.y));
        for (const Curve& c : pieces) {
            Rect r = geom::curve_extents(c);
            m = std::max({m, std::abs(r.x0), std::abs(r.y0), std::abs(r.x1), std::abs(r.y1)});
        }
        return std::max(1e-6, 1e-10 * m);
    }

    // The window of the display plane (seen along the UCS's Z axis) reaching a little past the
    // nearest entity box along each axis from the point; none when some axis meets none, for then
    // no loop can go round the point.
    std::optional<Rect> first_window(const SelGrid& grid, const Rect& all, Vec2 pv) const {
        double span = std::max({all.x1 - all.x0, all.y1 - all.y0, 1e-6});
        double step = 2 * span / std::sqrt(static_cast<double>(grid.size()) + 1);
        const Vec2 dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        double reach[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 dir = dirs[k];
            // How far the point is from the edge of everything that way.
            double out = dir.x > 0 ? all.x1 - pv.x : dir.x < 0 ? pv.x - all.x0 : dir.y > 0 ? all.y1 - pv.y : pv.y - all.y0;
            double best = std::numeric_limits<double>::infinity();
            for (double length = step;; length *= 4) {
                bool last = length > out;
                if (last) length = std::max(out, 0.0) + step;
                Vec2 end{pv.x + dir.x * length, pv.y + dir.y * length};
                for (db::ObjId id : grid.crossing_fence({pv, end})) {
                    const db::Entity* e = d_.entity(id);
                    if (e == nullptr || !has_curves(*e) || !eligible(*e)) continue;
                    const Rect* held = grid.box(id);
                    if (held == nullptr) continue;
                    const Rect& b = *held;
                    double at = dir.x > 0 ? b.x0 - pv.x : dir.x < 0 ? pv.x - b.x1 : dir.y > 0 ? b.y0 - pv.y : pv.y - b.y1;
                    best = std::min(best, std::max(at, 0.0));
                }
                if (std::isfinite(best) || last) break;
            }
            if (!std::isfinite(best)) return std::nullopt;
            reach[k] = best;
        }
        double most = *std::max_element(reach, reach + 4);
        auto side = [&](double r) { return most > 0 ? (1 + kReachMargin) * std::max(r, most / 4) : step; };
        return Rect{pv.x - side(reach[1]), pv.y - side(reach[3]), pv.x + side(reach[0]), pv.y + side(reach[2])};
    }

    Vec2 to_view(Vec2 u) const {
        geom::Vec3 v = geom::geom_from_wcs(view_, geom::geom_to_wcs(ucs_, {u.x, u.y, level_}, false), false);
        return {v[0], v[1]};
    }
    Vec2 to_ucs(Vec2 v) const {
        geom::Vec3 u = geom::geom_from_wcs(ucs_, geom::geom_to_wcs(view_, {v.x, v.y, 0}, false), false);
        return {u[0], u[1]};
    }
    // The boxes round a rectangle's corners carried into the other plane.
    template <class Map>
    static Rect carried(const Rect& r, Map map) {
        Vec2 c[4] = {map(Vec2{r.x0, r.y0}), map(Vec2{r.x1, r.y0}), map(Vec2{r.x1, r.y1}), map(Vec2{r.x0, r.y1})};
        Rect out{c[0].x, c[0].y, c[0].x, c[0].y};
        for (Vec2 q : c) out = join(out, {q.x, q.y, q.x, q.y});
        return out;
    }
    Rect ucs_box(const Rect& view) const {
        return carried(view, [&](Vec2 v) { return to_ucs(v); });
    }
    Rect view_box(const Rect& ucs) const {
        return carried(ucs, [&](Vec2 u) { return to_view(u); });
    }

    const db::Drawing& d_;
    geom::Frame ucs_, view_;
    double level_;
    Vec2 p_;
    const std::vector<db::ObjId>* among_ = nullptr;
    std::vector<bool> member_;
};

}  // namespace

CurveRegion sel_region_at(const db::Drawing& d, const geom::Vec3& ucs_point, const std::vector<db::ObjId>* among) {
    return Search(d, ucs_point, among).run();
}

}  // namespace planx::select
