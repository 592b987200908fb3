#include "host/geom/geom_curve_region.h"

#include "host/geom/geom_curve_detail.h"
#include "host/geom/geom_curve_loop.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace planx::geom {

using namespace curve_detail;

namespace {

// Pieces leaving a vertex in directions closer than this (radians) leave it together; how they
// bend tells their order round it.
constexpr double kSameDirection = 1e-7;

Rect widen(const Rect& r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }
bool holds(const Rect& r, Vec2 p) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }
bool within(const Rect& in, const Rect& out) {
    return in.x0 >= out.x0 && in.x1 <= out.x1 && in.y0 >= out.y0 && in.y1 <= out.y1;
}

bool finite(const Curve& c) {
    Rect r = curve_extents(c);
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Where each piece is cut by the others, in its own parameters: every pair whose boxes meet, found
// by a sweep along x.
std::vector<std::vector<double>> cuts_of(const std::vector<Curve>& pieces, double tol) {
    std::size_t n = pieces.size();
    std::vector<Rect> box(n);
    for (std::size_t i = 0; i < n; ++i) box[i] = widen(curve_extents(pieces[i]), tol);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return box[a].x0 < box[b].x0; });
    std::vector<std::vector<double>> cuts(n);
    std::vector<std::size_t> active;
    for (std::size_t i : order) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < active.size(); ++k) {
            std::size_t j = active[k];
            if (box[j].x1 < box[i].x0) continue;  // the sweep has passed it
            active[kept++] = j;
            if (box[j].y1 < box[i].y0 || box[i].y1 < box[j].y0) continue;
            CurveMeeting m = curve_intersect(pieces[j], pieces[i], false, tol);
            for (const auto& p : m.points) {
                cuts[j].push_back(p.t);
                cuts[i].push_back(p.u);
            }
            for (const auto& o : m.overlaps) {
                cuts[j].insert(cuts[j].end(), {o.t0, o.t1});
                cuts[i].insert(cuts[i].end(), {o.u0, o.u1});
            }
        }
        active.resize(kept);
        active.push_back(i);
    }
    return cuts;
}

// The vertices: points within the tolerance of one already there are that one.
class Vertices {
public:
    explicit Vertices(double tol) : tol_(tol) {}

    int at(Vec2 p) {
        std::int64_t kx = key(p.x), ky = key(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                auto found = cells_.find(cell(kx + dx, ky + dy));
                if (found == cells_.end()) continue;
                for (int i : found->second)
                    if (dist(pts_[static_cast<std::size_t>(i)], p) <= tol_) return i;
            }
        int i = static_cast<int>(pts_.size());
        pts_.push_back(p);
        cells_[cell(kx, ky)].push_back(i);
        return i;
    }
    std::size_t size() const { return pts_.size(); }

private:
    std::int64_t key(double v) const {
        return static_cast<std::int64_t>(std::floor(std::clamp(v / tol_, -4e18, 4e18)));
    }
    static std::uint64_t cell(std::int64_t x, std::int64_t y) {
        return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y);
    }

    double tol_;
    std::vector<Vec2> pts_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

struct Edge {
    Curve c;  // from v0 to v1
    int v0 = 0, v1 = 0;
    bool live = true;
};

// The planar map of the pieces: vertices where they end, meet or cross, and the parts between.
// Half h is edge h / 2, run forwards when h is even; h ^ 1 is its twin.
class Map {
public:
    Map(const std::vector<Curve>& pieces, double tol) : tol_(tol), vertices_(tol) {
        std::vector<Curve> kept;
        for (const auto& c : pieces)
            if (finite(c) && curve_length(c) > tol) kept.push_back(c);
        auto cuts = cuts_of(kept, tol);
        for (std::size_t i = 0; i < kept.size(); ++i)
            for (const Curve& part : curve_split(kept[i], cuts[i], tol)) {
                if (dist(curve_start(part), curve_end(part)) <= tol) {
                    // A loop by itself (a circle): two halves, so that no edge starts where it ends.
                    add_edge(curve_sub(part, 0, 0.5));
                    add_edge(curve_sub(part, 0.5, 1));
                } else {
                    add_edge(part);
                }
            }
        at_.resize(vertices_.size());
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            at_[static_cast<std::size_t>(edges_[e].v0)].push_back(static_cast<int>(e));
            at_[static_cast<std::size_t>(edges_[e].v1)].push_back(static_cast<int>(e));
        }
    }

    // Leaves only edges with a face of the map on each side that is not the face on the other.
    void keep_bounding() {
        for (;;) {
            prune_loose_ends();
            trace();
            bool cut = false;
            for (std::size_t e = 0; e < edges_.size(); ++e)
                if (edges_[e].live && face_[2 * e] == face_[2 * e + 1]) {
                    edges_[e].live = false;
                    cut = true;
                }
            if (!cut) return;
        }
    }

    struct Loop {
        CurvePath path;
        double area = 0;
        Rect box;
        int part = 0;  // the connected part of the map it belongs to
    };
    std::vector<Loop> loops() const {
        std::vector<int> part = parts();
        std::vector<Loop> out;
        for (const auto& halves : cycles_) {
            Loop l;
            l.path.closed = true;
            for (int h : halves) l.path.pieces.push_back(directed(h));
            l.area = curve_loop_area(l.path);
            l.box = widen(curve_path_extents(l.path), tol_);
            l.part = part[static_cast<std::size_t>(edges_[static_cast<std::size_t>(halves.front() / 2)].v0)];
            out.push_back(std::move(l));
        }
        return out;
    }

private:
    void add_edge(const Curve& c) {
        if (curve_length(c) <= tol_) return;
        int a = vertices_.at(curve_start(c)), b = vertices_.at(curve_end(c));
        if (a == b) return;
        std::uint64_t key = static_cast<std::uint64_t>(std::min(a, b)) << 32 | static_cast<std::uint32_t>(std::max(a, b));
        Vec2 mid = curve_point(c, 0.5);
        auto& same_ends = between_[key];
        // A part that two pieces share is taken once.
        for (int k : same_ends)
            if (dist(curve_point(edges_[static_cast<std::size_t>(k)].c, 0.5), mid) <= 2 * tol_) return;
        same_ends.push_back(static_cast<int>(edges_.size()));
        edges_.push_back({c, a, b, true});
    }

    Curve directed(int h) const {
        const Curve& c = edges_[static_cast<std::size_t>(h / 2)].c;
        return h % 2 == 0 ? c : curve_reverse(c);
    }
    int origin(int h) const {
        const Edge& e = edges_[static_cast<std::size_t>(h / 2)];
        return h % 2 == 0 ? e.v0 : e.v1;
    }

    void prune_loose_ends() {
        std::vector<int> degree(vertices_.size(), 0);
        for (const Edge& e : edges_)
            if (e.live) ++degree[static_cast<std::size_t>(e.v0)], ++degree[static_cast<std::size_t>(e.v1)];
        std::vector<int> loose;
        for (std::size_t v = 0; v < degree.size(); ++v)
            if (degree[v] == 1) loose.push_back(static_cast<int>(v));
        while (!loose.empty()) {
            int v = loose.back();
            loose.pop_back();
            for (int k : at_[static_cast<std::size_t>(v)]) {
                Edge& e = edges_[static_cast<std::size_t>(k)];
                if (!e.live) continue;
                e.live = false;
                for (int w : {e.v0, e.v1})
                    if (--degree[static_cast<std::size_t>(w)] == 1) loose.push_back(w);
                break;
            }
        }
    }

    // The curvature where a piece starts, positive turning left.
    static double bend(const Curve& c) {
        double side = c.sweep > 0 ? 1 : -1;
        switch (c.kind) {
        case CurveKind::Line: return 0;
        case CurveKind::Arc: return side / c.radius;
        case CurveKind::Ellipse: {
            Vec2 d = add(mul(c.major, -std::sin(c.start)), mul(ellipse_minor(c), std::cos(c.start)));
            double l = len(d);
            return l > 0 ? side * cross(c.major, ellipse_minor(c)) / (l * l * l) : 0;
        }
        }
        return 0;
    }

    // The faces: each cycle keeps its face on the left, turning as far right as it can at each
    // vertex, so that bounded faces run counter-clockwise and the outline of each part clockwise.
    void trace() {
        struct Leaving {
            int half;
            double angle, bend;
        };
        std::vector<std::vector<int>> ring(vertices_.size());
        std::vector<std::size_t> pos(2 * edges_.size(), 0);
        for (std::size_t v = 0; v < vertices_.size(); ++v) {
            std::vector<Leaving> out;
            for (int k : at_[v]) {
                const Edge& e = edges_[static_cast<std::size_t>(k)];
                if (!e.live) continue;
                for (int h : {2 * k, 2 * k + 1}) {
                    if (origin(h) != static_cast<int>(v)) continue;
                    Curve c = directed(h);
                    Vec2 t = curve_tangent(c, 0);
                    out.push_back({h, angle_of(t), bend(c)});
                }
            }
            std::sort(out.begin(), out.end(), [](const Leaving& a, const Leaving& b) { return a.angle < b.angle; });
            for (std::size_t i = 0; i < out.size();) {
                std::size_t j = i + 1;
                while (j < out.size() && out[j].angle - out[j - 1].angle <= kSameDirection) ++j;
                std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(j),
                                 [](const Leaving& a, const Leaving& b) { return a.bend < b.bend; });
                i = j;
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                ring[v].push_back(out[i].half);
                pos[static_cast<std::size_t>(out[i].half)] = i;
            }
        }
        face_.assign(2 * edges_.size(), -1);
        cycles_.clear();
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            if (!edges_[e].live) continue;
            for (int start : {static_cast<int>(2 * e), static_cast<int>(2 * e + 1)}) {
                if (face_[static_cast<std::size_t>(start)] >= 0) continue;
                int id = static_cast<int>(cycles_.size());
                std::vector<int> halves;
                int h = start;
                do {
                    face_[static_cast<std::size_t>(h)] = id;
                    halves.push_back(h);
                    int twin = h ^ 1;
                    const auto& r = ring[static_cast<std::size_t>(origin(twin))];
                    h = r[(pos[static_cast<std::size_t>(twin)] + r.size() - 1) % r.size()];
                } while (h != start);
                cycles_.push_back(std::move(halves));
            }
        }
    }

    // The connected part of each vertex, by the live edges.
    std::vector<int> parts() const {
        std::vector<int> up(vertices_.size());
        std::iota(up.begin(), up.end(), 0);
        auto root = [&](int v) {
            while (up[static_cast<std::size_t>(v)] != v) v = up[static_cast<std::size_t>(v)] = up[static_cast<std::size_t>(up[static_cast<std::size_t>(v)])];
            return v;
        };
        for (const Edge& e : edges_)
            if (e.live) up[static_cast<std::size_t>(root(e.v0))] = root(e.v1);
        for (std::size_t v = 0; v < up.size(); ++v) up[v] = root(static_cast<int>(v));
        return up;
    }

    double tol_;
    Vertices vertices_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> at_;  // the edges at each vertex
    std::unordered_map<std::uint64_t, std::vector<int>> between_;
    std::vector<int> face_;             // the cycle of each half
    std::vector<std::vector<int>> cycles_;
};

}  // namespace

CurveRegion curve_region_at(const std::vector<Curve>& pieces, Vec2 p, double tol) {
    CurveRegion out;
    Map map(pieces, tol);
    map.keep_bounding();
    std::vector<Map::Loop> loops = map.loops();
    const Map::Loop* face = nullptr;
    for (const auto& l : loops) {
        if (!holds(l.box, p)) continue;
        LoopSide side = curve_point_in_loop(l.path, p, tol);
        if (side == LoopSide::On) {
            out.status = RegionStatus::OnEdge;
            return out;
        }
        if (side == LoopSide::Inside && l.area > 0 && (face == nullptr || l.area < face->area)) face = &l;
    }
    if (face == nullptr) return out;
    out.status = RegionStatus::Found;
    out.outer = curve_path_merge(face->path, tol);
    // The faces inside this one: a part standing free in the face is an island unless it stands
    // in one of them instead.
    std::vector<const Map::Loop*> inner;
    std::unordered_map<int, const Map::Loop*> outline;  // of each part: its loop of least area
    for (const auto& l : loops) {
        if (&l != face && l.area > 0 && l.area < face->area && within(l.box, face->box)) inner.push_back(&l);
        auto [it, fresh] = outline.try_emplace(l.part, &l);
        if (!fresh && l.area < it->second->area) it->second = &l;
    }
    std::vector<std::pair<int, const Map::Loop*>> parts(outline.begin(), outline.end());
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : parts) {
        // Named copies: clang before 16 cannot capture structured bindings in the lambda below.
        const int part = entry.first;
        const Map::Loop* l = entry.second;
        if (part == face->part || !(l->area < 0) || !within(l->box, face->box)) continue;
        Vec2 q = curve_path_start(l->path);
        if (curve_point_in_loop(face->path, q, tol) != LoopSide::Inside) continue;
        bool deeper = std::any_of(inner.begin(), inner.end(), [&](const Map::Loop* d) {
            return d->part != part && holds(d->box, q) && curve_point_in_loop(d->path, q, tol) == LoopSide::Inside;
        });
        if (!deeper) out.islands.push_back(curve_path_merge(l->path, tol));
    }
    return out;
}

}  // namespace planx::geom
