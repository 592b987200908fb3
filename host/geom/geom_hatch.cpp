/*
 * Hatches a region bounded by curve loops, either with pattern lines or with solid trapezoids.
 * Both ways start from the same flat list of boundary pieces and a tolerance scaled to the region.
 * geom_hatch_lines first works out which lines of each family can cross the extents, then cuts
 * each at the boundary and lays dashes on the inside parts. geom_hatch_solid turns the boundary
 * into chords and sweeps upward through horizontal strips, pairing edges from left to right. Going
 * over kHatchMaxItems gives TooDense with an empty result.
 */
#include "host/geom/geom_hatch.h"

#include "host/geom/geom_curve_detail.h"
#include "host/geom/geom_curve_loop.h"

#include <algorithm>
#include <cmath>

namespace planx::geom {

using namespace curve_detail;

namespace {

// Every piece of the region's boundary, an open loop closed by its straight line.
std::vector<Curve> boundary_pieces(const std::vector<CurvePath>& loops) {
    std::vector<Curve> out;
    for (const auto& loop : loops) {
        out.insert(out.end(), loop.pieces.begin(), loop.pieces.end());
        if (loop.closed || loop.pieces.empty()) continue;
        Vec2 s = curve_start(loop.pieces.front()), e = curve_end(loop.pieces.back());
        // A gap within the tolerance gets no closing line, which would be a piece of almost no
        // length.
        if (dist(s, e) > kCurveTol) out.push_back(curve_line(e, s));
    }
    return out;
}

// The first loop with pieces replaces the default rectangle instead of growing it, so the
// default's own coordinates do not enter the extents.
Rect region_extents(const std::vector<CurvePath>& loops) {
    bool any = false;
    Rect r;
    for (const auto& loop : loops) {
        if (loop.pieces.empty()) continue;
        Rect e = curve_path_extents(loop);
        r = any ? grow(grow(r, {e.x0, e.y0}), {e.x1, e.y1}) : e;
        any = true;
    }
    return r;
}

// Lengths this short are taken as zero at the region's size.
double region_tol(const Rect& r) {
    // Distance from the origin counts as well as width and height, because coordinates lose
    // absolute precision as they grow: a region 10 wide lying at x = 1000000 gets the tolerance of
    // a size of a million.
    double size = std::fmax(std::fabs(r.x1 - r.x0), std::fabs(r.y1 - r.y0));
    size = std::fmax(
        size, std::fmax(std::fmax(std::fabs(r.x0), std::fabs(r.x1)), std::fmax(std::fabs(r.y0), std::fabs(r.y1))));
    return kCurveTol * std::fmax(1.0, size);
}

std::array<Vec2, 4> corners_of(const Rect& r) { return {Vec2{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}; }

// The range of (c - o) . dir over the corners of the extents.
void project(const Rect& r, Vec2 o, Vec2 dir, double& lo, double& hi) {
    // Distance along a direction is linear, so its extremes over a rectangle fall on corners and
    // four points are enough.
    lo = INFINITY;
    hi = -INFINITY;
    for (Vec2 c : corners_of(r)) {
        double d = dot(sub(c, o), dir);
        lo = std::fmin(lo, d);
        hi = std::fmax(hi, d);
    }
}

struct Span {
    double s0, s1;
};

// The parts of the line through `base` along `u` (as distances from `base`) inside the region.
std::vector<Span> inside_spans(Vec2 base, Vec2 u, double lo, double hi, const std::vector<Curve>& pieces,
                               const std::vector<CurvePath>& loops, double tol) {
    // Meetings come back as a fraction t of this line and are turned into distances from base:
    // with lo -1 and length 12, t = 0.5 is at 5.
    Curve line = curve_line(add(base, mul(u, lo)), add(base, mul(u, hi)));
    double length = hi - lo;
    std::vector<double> cuts;
    for (const auto& c : pieces) {
        CurveMeeting m = curve_intersect(line, c, false, tol);
        for (const auto& p : m.points) cuts.push_back(lo + p.t * length);
        // Both ends of a shared stretch become cuts, so the stretch is tested as a part of its own
        // and its middle falls on the boundary, not inside.
        for (const auto& o : m.overlaps) {
            cuts.push_back(lo + o.t0 * length);
            cuts.push_back(lo + o.t1 * length);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Two pieces sharing a vertex both report it; cuts within the tolerance of the last one kept
    // are merged, so no part is too short to test.
    std::vector<double> kept;
    for (double c : cuts)
        if (kept.empty() || c - kept.back() > tol) kept.push_back(c);
    // Which side each part lies on is asked of its middle, so that touching a vertex or running
    // along an edge needs no counting rule.
    std::vector<Span> spans;
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        double m = (kept[i] + kept[i + 1]) / 2;
        if (curve_point_in_loops(loops, add(base, mul(u, m)), tol) != LoopSide::Inside) continue;
        // Neighbouring inside parts are joined, so a line that merely touches a vertex keeps one
        // span and its dashes are not split there. Exact comparison works because both values are
        // copies of the same cut.
        if (!spans.empty() && spans.back().s1 == kept[i])
            spans.back().s1 = kept[i + 1];
        else
            spans.push_back({kept[i], kept[i + 1]});
    }
    return spans;
}

// Appends the dashes of one line's span; false once the hatch has too many.
bool add_dashes(const Span& sp, Vec2 base, Vec2 u, const std::vector<double>& dashes, double period, double tol,
                std::vector<HatchSegment>& out) {
    auto emit = [&](double a, double b) {
        if (out.size() >= kHatchMaxItems) return false;
        out.push_back({add(base, mul(u, a)), add(base, mul(u, b))});
        return true;
    };
    if (dashes.empty()) return emit(sp.s0, sp.s1);
    // Dashes are counted from base, not from where the span starts, so they stay in step on both
    // sides of an island. With period 0.5 and a span from 1.3, k starts at 2 and the first repeat
    // at 1.0. The period must be above zero, which the caller checks.
    for (double k = std::floor(sp.s0 / period); k * period <= sp.s1 + tol; ++k) {
        double pos = k * period;
        for (double d : dashes) {
            double len = std::fabs(d);
            // A dot has no length and would fail the minimum length test for dashes, so it is
            // judged by its position alone.
            if (d == 0) {
                if (pos >= sp.s0 - tol && pos <= sp.s1 + tol && !emit(pos, pos)) return false;
            } else if (d > 0) {
                double a = std::fmax(pos, sp.s0), b = std::fmin(pos + len, sp.s1);
                if (b - a > tol && !emit(a, b)) return false;
            }
            pos += len;
        }
    }
    return true;
}

}  // namespace

HatchLines geom_hatch_lines(const files::Pattern& pattern, const HatchPlacement& at,
                            const std::vector<CurvePath>& loops) {
    HatchLines out;
    // Written as a negated test so that a scale that is not a number is refused too.
    if (!(at.scale > 0) || !std::isfinite(at.scale) || !std::isfinite(at.angle) || !std::isfinite(at.origin.x) ||
        !std::isfinite(at.origin.y)) {
        out.status = HatchStatus::BadInput;
        return out;
    }
    std::vector<Curve> pieces = boundary_pieces(loops);
    if (pieces.empty()) return out;
    Rect ext = region_extents(loops);
    double tol = region_tol(ext);
    const double deg = std::numbers::pi / 180;
    double ca = std::cos(at.angle), sa = std::sin(at.angle);

    struct Family {
        Vec2 origin, u, v, offset;
        // Held as doubles, so a huge count can be compared with the limit before any conversion to
        // an integer.
        double n0, n1;  // the lines crossing the extents
        std::vector<double> dashes;
        double period = 0;
    };
    std::vector<Family> families;
    double lines = 0;
    for (const auto& pl : pattern.lines) {
        Family f;
        double a = pl.angle * deg + at.angle;
        f.u = {std::cos(a), std::sin(a)};
        f.v = perp(f.u);
        // The family's origin turns with the hatch angle alone, not with the family's own: (1, 0)
        // at scale 2 and a hatch angle of 90 degrees moves by (0, 2).
        f.origin = add(at.origin, {(pl.x * ca - pl.y * sa) * at.scale, (pl.x * sa + pl.y * ca) * at.scale});
        f.offset = mul(add(mul(f.u, pl.dx), mul(f.v, pl.dy)), at.scale);
        bool drawn = pl.dashes.empty();
        for (double d : pl.dashes) {
            f.dashes.push_back(d * at.scale);
            f.period += std::fabs(d * at.scale);
            drawn = drawn || d >= 0;
        }
        if (!drawn) continue;
        // A period of almost nothing would make add_dashes step nearly without end; a family of
        // dots alone, with period 0, ends here as well.
        if (!pl.dashes.empty() && !(f.period > tol)) {
            out.status = HatchStatus::TooDense;
            return out;
        }
        double across = pl.dy * at.scale;
        double w0, w1;
        project(ext, f.origin, f.v, w0, w1);
        // Without a step across, all lines of the family would coincide, so one is kept if it
        // passes through the extents.
        if (std::fabs(across) <= tol) {
            if (w0 > tol || w1 < -tol) continue;
            f.n0 = f.n1 = 0;
        } else {
            double a0 = w0 / across, a1 = w1 / across;
            f.n0 = std::ceil(std::fmin(a0, a1));
            f.n1 = std::floor(std::fmax(a0, a1));
            if (f.n1 < f.n0) continue;
        }
        // The total runs over all families and is checked before any clipping, so a dense pattern
        // is refused cheaply.
        lines += f.n1 - f.n0 + 1;
        if (!(lines <= static_cast<double>(kHatchMaxItems))) {
            out.status = HatchStatus::TooDense;
            return out;
        }
        families.push_back(std::move(f));
    }

    const double pad = 1;  // the lines run on past the extents, so that no crossing is at their ends
    for (const auto& f : families) {
        for (double n = f.n0; n <= f.n1; ++n) {
            // Moving base by the whole offset also shifts where the dashes start, which staggers
            // them from line to line when delta-x is not 0.
            Vec2 base = add(f.origin, mul(f.offset, n));
            double lo, hi;
            project(ext, base, f.u, lo, hi);
            for (const Span& sp : inside_spans(base, f.u, lo - pad, hi + pad, pieces, loops, tol)) {
                if (!add_dashes(sp, base, f.u, f.dashes, f.period, tol, out.segments)) {
                    out.segments.clear();
                    out.status = HatchStatus::TooDense;
                    return out;
                }
            }
        }
    }
    return out;
}

files::Pattern geom_hatch_user_pattern(double spacing, bool cross) {
    files::Pattern p;
    p.name = "_U";
    p.description = "User-defined";
    // The empty dash list makes add_dashes emit each span whole. A spacing of 0 leaves the family
    // its single line through the hatch origin.
    p.lines.push_back({0, 0, 0, 0, spacing, {}});
    if (cross) p.lines.push_back({90, 0, 0, 0, spacing, {}});
    return p;
}

namespace {

struct Edge {
    Vec2 a, b;  // a.y < b.y
    // Needs the ends at different heights; chord_edges drops the level edges that would divide by
    // zero.
    double x_at(double y) const { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); }
};

// The boundary as straight edges, curved pieces by chords; edges along the X axis are left out,
// since strips are bounded by them anyway.
std::vector<Edge> chord_edges(const std::vector<Curve>& pieces, double tol) {
    std::vector<Edge> out;
    auto add_edge = [&](Vec2 p, Vec2 q) {
        if (std::fabs(p.y - q.y) <= tol) return;
        if (p.y > q.y) std::swap(p, q);
        out.push_back({p, q});
    };
    for (const auto& c : pieces) {
        int steps = 1;
        // A quarter turn over 5 degrees gives 18 chords; the small subtraction keeps rounding from
        // making it 19.
        if (c.kind != CurveKind::Line)
            steps = std::max(1, static_cast<int>(std::ceil(std::fabs(c.sweep) / kHatchChordAngle - 1e-9)));
        Vec2 prev = curve_start(c);
        for (int i = 1; i <= steps; ++i) {
            // The last chord ends on the curve's exact end, so it joins the next piece without a
            // gap.
            Vec2 next = i == steps ? curve_end(c) : curve_point(c, static_cast<double>(i) / steps);
            add_edge(prev, next);
            prev = next;
        }
    }
    return out;
}

// The heights at which strips are cut: every vertex and every crossing of two edges.
std::vector<double> strip_cuts(const std::vector<Edge>& edges, double tol) {
    std::vector<double> ys;
    for (const auto& e : edges) {
        ys.push_back(e.a.y);
        ys.push_back(e.b.y);
    }
    std::vector<Edge> by_low = edges;
    std::sort(by_low.begin(), by_low.end(), [](const Edge& p, const Edge& q) { return p.a.y < q.a.y; });
    for (std::size_t i = 0; i < by_low.size(); ++i) {
        // Sorting by lower end lets this loop stop at the first edge that starts at or above the
        // top of edge i, since later ones start no lower.
        for (std::size_t j = i + 1; j < by_low.size() && by_low[j].a.y < by_low[i].b.y; ++j) {
            double y0 = by_low[j].a.y, y1 = std::fmin(by_low[i].b.y, by_low[j].b.y);
            double d0 = by_low[i].x_at(y0) - by_low[j].x_at(y0), d1 = by_low[i].x_at(y1) - by_low[j].x_at(y1);
            // d0 and d1 are the horizontal gaps between the edges at the bottom and top of their
            // shared height; opposite signs mean they cross. With 2 and -1 the crossing is two
            // thirds of the way up. Edges that merely meet within the tolerance add no cut.
            if ((d0 > tol && d1 < -tol) || (d0 < -tol && d1 > tol)) ys.push_back(y0 + (y1 - y0) * d0 / (d0 - d1));
        }
    }
    std::sort(ys.begin(), ys.end());
    std::vector<double> out;
    for (double y : ys)
        if (out.empty() || y - out.back() > tol) out.push_back(y);
    return out;
}

}  // namespace

HatchFill geom_hatch_solid(const std::vector<CurvePath>& loops) {
    HatchFill out;
    std::vector<Curve> pieces = boundary_pieces(loops);
    if (pieces.empty()) return out;
    double tol = region_tol(region_extents(loops));
    std::vector<Edge> edges = chord_edges(pieces, tol);
    // Checked before strip_cuts, whose comparison of pairs can grow with the square of the edge
    // count.
    if (edges.size() > kHatchMaxItems) {
        out.status = HatchStatus::TooDense;
        return out;
    }
    std::vector<double> ys = strip_cuts(edges, tol);
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.a.y < q.a.y; });
    // Points into edges, which must not be sorted or resized from here on.
    std::vector<const Edge*> across;
    std::size_t next = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        // Edges are chosen at the middle of the strip, away from its borders, where ends merged
        // within the tolerance could be judged either way.
        double y0 = ys[k], y1 = ys[k + 1], ym = (y0 + y1) / 2;
        while (next < edges.size() && edges[next].a.y < ym) across.push_back(&edges[next++]);
        std::erase_if(across, [&](const Edge* e) { return e->b.y < ym; });
        std::vector<const Edge*> row = across;
        // Crossings are cut heights too, so the order found at the middle holds through the strip.
        std::sort(row.begin(), row.end(), [&](const Edge* p, const Edge* q) { return p->x_at(ym) < q->x_at(ym); });
        // Each pair bounds a filled part. A square with a square island gives four edges: 0 and 1
        // are filled between, 1 and 2 enclose the island, 2 and 3 are filled again.
        for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
            if (out.solids.size() >= kHatchMaxItems) {
                out.solids.clear();
                out.status = HatchStatus::TooDense;
                return out;
            }
            const Edge& l = *row[i];
            const Edge& r = *row[i + 1];
            out.solids.push_back({{Vec2{l.x_at(y0), y0}, {r.x_at(y0), y0}, {l.x_at(y1), y1}, {r.x_at(y1), y1}}});
        }
    }
    return out;
}

}  // namespace planx::geom
