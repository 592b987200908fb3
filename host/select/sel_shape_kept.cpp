#include "host/select/sel_shape_kept.h"

#include "host/session/host_session.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace planx::select {

namespace {

struct Kept {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    std::unordered_map<db::ObjId, KeptBlock> blocks;  // by the definition's table entry
};

// Whether a change of this record can change what a block's insert draws: a definition (its base,
// name, members), a member or a member's sub-entity; a record gone may have been any of them.
bool reaches_blocks(const db::Drawing& d, db::ObjId id) {
    const db::Record* r = d.record(id);
    if (r == nullptr) return true;
    if (r->kind == db::RecordKind::TableEntry) return static_cast<const db::TableEntry*>(r)->block.has_value();
    if (r->kind != db::RecordKind::Entity) return false;
    const auto* e = static_cast<const db::Entity*>(r);
    if (e->block != 0) return true;
    if (e->owner == 0) return false;
    const db::Entity* owner = d.entity(e->owner);
    return owner == nullptr || owner->block != 0;
}

// Brings what is kept up to the drawing's changes: all of it goes when one reaches a block.
Kept& kept_for(const db::Drawing& d) {
    Kept& k = host::session().part<Kept>();
    if (k.drawing != d.tag) {
        k.blocks.clear();
        k.drawing = d.tag;
        k.cursor = d.change_cursor();
        return k;
    }
    if (k.cursor == d.change_cursor()) return k;
    std::vector<db::ObjId> changed;
    bool stays = d.changes_since(k.cursor, changed);
    for (std::size_t i = 0; stays && i < changed.size(); ++i)
        if (reaches_blocks(d, changed[i])) stays = false;
    if (!stays) k.blocks.clear();
    k.cursor = d.change_cursor();
    return k;
}

}  // namespace

const KeptBlock& sel_kept_block(const db::Drawing& d, const db::TableEntry& def,
                                const std::function<KeptBlock()>& make) {
    Kept& k = kept_for(d);
    auto found = k.blocks.find(def.id);
    if (found == k.blocks.end()) found = k.blocks.emplace(def.id, make()).first;
    return found->second;
}

KeptView sel_kept_view(const Mat4& t, const geom::Frame& display, const Vec3& reach) {
    KeptView v;
    const Vec3* axes[2] = {&display.x, &display.y};
    for (int k = 0; k < 2; ++k) {
        const Vec3& u = *axes[k];
        double bound = 0;
        for (int j = 0; j < 4; ++j) v.a[k][j] = 0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) v.a[k][j] += u[i] * t.m[i][j];
            v.a[k][3] += u[i] * (t.m[i][3] - display.origin[i]);
            double row = std::abs(t.m[i][3]) + std::abs(display.origin[i]);
            for (int j = 0; j < 3; ++j) row += std::abs(t.m[i][j]) * reach[j];
            bound += std::abs(u[i]) * row;
        }
        v.size = std::max(v.size, bound);
    }
    v.size += 1;
    v.finite = std::isfinite(v.size);
    for (const auto& row : v.a)
        for (double x : row) v.finite = v.finite && std::isfinite(x);
    return v;
}

bool sel_kept_box_clear(const KeptView& v, const Vec3& lo, const Vec3& hi, const geom::Rect& r) {
    if (!v.finite) return false;
    // The box's image: its centre's place and how far its corners reach from it, in x and y.
    double c[2], h[2];
    for (int k = 0; k < 2; ++k) {
        c[k] = v.a[k][3];
        h[k] = 0;
        for (int j = 0; j < 3; ++j) {
            c[k] += v.a[k][j] * (lo[j] + hi[j]) / 2;
            h[k] += std::abs(v.a[k][j]) * (hi[j] - lo[j]) / 2;
        }
    }
    // What rounding moves a point by, on this way or one by one, lies far within the first
    // margin; the points' own test asks for the second beyond it.
    const double reach = 1 + std::max({std::abs(c[0]) + h[0], std::abs(c[1]) + h[1], std::abs(r.x0), std::abs(r.y0),
                                       std::abs(r.x1), std::abs(r.y1)});
    const double margin = 2e-9 * v.size + 2e-9 * reach;
    if (!std::isfinite(margin) || !std::isfinite(c[0] + c[1] + h[0] + h[1])) return false;
    return c[0] + h[0] + margin < r.x0 || c[0] - h[0] - margin > r.x1 || c[1] + h[1] + margin < r.y0 ||
           c[1] - h[1] - margin > r.y1;
}

void sel_kept_arc_runs(KeptArc& a) {
    constexpr std::size_t kRun = 8;  // chords in a run
    a.runs.clear();
    if (a.chords.size() < 2) return;
    for (std::size_t first = 0; first + 1 < a.chords.size(); first += kRun) {
        KeptArc::Run run;
        run.first = first;
        run.last = std::min(first + kRun, a.chords.size() - 1);
        run.lo = run.hi = a.chords[first];
        for (std::size_t i = first; i <= run.last; ++i)
            for (int k = 0; k < 3; ++k) {
                run.lo[k] = std::min(run.lo[k], a.chords[i][k]);
                run.hi[k] = std::max(run.hi[k], a.chords[i][k]);
            }
        a.runs.push_back(run);
    }
    a.reach = {0, 0, 0};
    for (const auto& c : a.chords)
        for (int k = 0; k < 3; ++k) a.reach[k] = std::max(a.reach[k], std::abs(c[k]));
}

bool sel_kept_box_misses(const KeptMember& m, const Mat4& t, const geom::Frame& display, const geom::Rect& r) {
    if (!m.boxed) return false;
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo[2] = {inf, inf}, hi[2] = {-inf, -inf};
    // A bound of the magnitudes summed on the way to display coordinates: what rounding is
    // relative to.
    double size = 1;
    for (int k = 0; k < 3; ++k) size += std::abs(display.origin[k]);
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{(i & 1) ? m.hi[0] : m.lo[0], (i & 2) ? m.hi[1] : m.lo[1], (i & 4) ? m.hi[2] : m.lo[2]};
        double terms = 0;
        for (int row = 0; row < 3; ++row)
            terms += std::abs(t.m[row][0] * c[0]) + std::abs(t.m[row][1] * c[1]) + std::abs(t.m[row][2] * c[2]) +
                     std::abs(t.m[row][3]);
        size = std::max(size, terms);
        const Vec3 p = geom::geom_from_wcs(display, sel_apply_point(t, c), false);
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    const double margin = 1e-9 * size;
    if (!std::isfinite(margin) || !std::isfinite(lo[0] + lo[1] + hi[0] + hi[1])) return false;
    // The transform is affine: the box's image holds every point of the member's pieces.
    return hi[0] + margin < r.x0 || lo[0] - margin > r.x1 || hi[1] + margin < r.y0 || lo[1] - margin > r.y1;
}

namespace {

template <class Points>
bool clear_of(const Points& pts, const geom::Rect& r) {
    if (std::empty(pts)) return false;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const geom::Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const double size = 1 + std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1), std::abs(r.x0),
                                      std::abs(r.y0), std::abs(r.x1), std::abs(r.y1)});
    const double margin = 1e-9 * size;
    if (!std::isfinite(margin)) return false;
    return x1 + margin < r.x0 || x0 - margin > r.x1 || y1 + margin < r.y0 || y0 - margin > r.y1;
}

}  // namespace

bool sel_points_clear_of(std::initializer_list<geom::Vec2> pts, const geom::Rect& r) { return clear_of(pts, r); }
bool sel_flat_clear_of(const geom::Flat& f, const geom::Rect& r) { return clear_of(f.pts, r); }

}  // namespace planx::select
