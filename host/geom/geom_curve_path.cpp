/*
 * Builds, measures, cuts, chains and intersects paths, leaving the geometry of one piece to the
 * curve functions. A position on a path is a single number, the piece's index plus the parameter
 * within that piece: locate takes it apart, and the closest and intersect functions put it
 * together. Nothing is shared between calls, and a path passed in is left as it was. Merging,
 * splitting or converting renumbers the pieces, so parameters taken before do not fit the result.
 */
#include "host/geom/geom_curve_path.h"

#include "host/geom/geom_curve_detail.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace planx::geom {

using namespace curve_detail;

namespace {

// The piece and its own parameter at path parameter `s` (a closed path's taken round).
std::pair<std::size_t, double> locate(const CurvePath& path, double s) {
    // The path must have pieces: with n = 0 the division and the clamp's bounds both fail.
    double n = static_cast<double>(path.pieces.size());
    // With four pieces, s = -0.5 on a closed path becomes 3.5, piece 3 at 0.5. On an open path s =
    // 4 is held to piece 3 at 1, and values beyond the ends give a piece parameter outside 0 to 1.
    if (path.closed) s -= n * std::floor(s / n);
    double i = std::clamp(std::floor(s), 0.0, n - 1);
    return {static_cast<std::size_t>(i), s - i};
}

void append(CurvePath& to, const CurvePath& from) {
    to.pieces.insert(to.pieces.end(), from.pieces.begin(), from.pieces.end());
}

// The arc from a through m to b; a line when the three lie on one line.
Curve arc_through(Vec2 a, Vec2 m, Vec2 b, double tol) {
    Vec2 ab = sub(b, a), am = sub(m, a);
    double d = 2 * cross(am, ab);
    // d is twice the chord's length times m's distance from it, so a bow of up to tol / 2 counts
    // as straight. This also catches a equal to b and keeps a zero d out of the divisions below.
    if (std::fabs(d) <= tol * len(ab)) return curve_line(a, b);
    double am2 = dot(am, am), ab2 = dot(ab, ab);
    // For a = (0, 0), m = (1, -1), b = (2, 0), d is 4 and the centre (1, 0).
    Vec2 centre = add(a, Vec2{(ab.y * am2 - am.y * ab2) / d, (am.x * ab2 - ab.x * am2) / d});
    double start = angle_of(sub(a, centre)), end = angle_of(sub(b, centre));
    // Counter-clockwise when m lies to the right of a->b.
    double sweep = d > 0 ? norm_angle(end - start) : -norm_angle(start - end);
    return curve_arc(centre, dist(centre, a), start, sweep);
}

// An elliptical piece as arcs through its points at even steps of its parameter, each also
// through the point half way: as many as keep the quarter points within `tol`.
void ellipse_arcs(const Curve& c, double tol, std::vector<Curve>& out) {
    // One arc for each pi / 8 of sweep to begin with, so 8 for a half turn, and at least 4.
    int n = std::max(4, static_cast<int>(std::ceil(std::fabs(c.sweep) / (std::numbers::pi / 8))));
    std::vector<Curve> arcs;
    for (; n <= 1 << 14; n *= 2) {
        arcs.clear();
        double worst = 0;
        for (int i = 0; i < n; ++i) {
            double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n, h = t1 - t0;
            Curve a = arc_through(curve_point(c, t0), curve_point(c, t0 + h / 2), curve_point(c, t1), tol);
            // The arc already meets the ellipse at its ends and half way, so the gap is measured
            // between those points.
            for (double q : {t0 + h / 4, t0 + 3 * h / 4}) {
                Vec2 p = curve_point(c, q);
                worst = std::max(worst, dist(p, curve_point(a, curve_closest(a, p))));
            }
            arcs.push_back(a);
        }
        if (worst <= tol) break;
    }
    out.insert(out.end(), arcs.begin(), arcs.end());
}

// The joint must lie within tol of the line from a's start to b's end. The dot product refuses a
// line that doubles back: (0, 0) to (5, 0) to (3, 0) gives -10. That b starts where a ends is left
// to the caller.
bool same_line_on(const Curve& a, const Curve& b, double tol) {
    if (a.kind != CurveKind::Line || b.kind != CurveKind::Line) return false;
    Vec2 d = sub(b.b, a.a);
    double l = len(d);
    return l > tol && dot(sub(a.b, a.a), sub(b.b, b.a)) > 0 && std::fabs(cross(d, sub(a.b, a.a))) / l <= tol;
}

// Two half circles add up to a whole turn and so stay two pieces, which keeps each of them
// expressible as a bulge.
bool same_arc_on(const Curve& a, const Curve& b, double tol) {
    return a.kind == CurveKind::Arc && b.kind == CurveKind::Arc && dist(a.centre, b.centre) <= tol &&
           std::fabs(a.radius - b.radius) <= tol && (a.sweep > 0) == (b.sweep > 0) &&
           std::fabs(a.sweep + b.sweep) < kTwoPi * (1 - 1e-9);
}

// The piece running over a and then b, when they carry on one another.
std::optional<Curve> merged(const Curve& a, const Curve& b, double tol) {
    if (same_line_on(a, b, tol)) return curve_line(a.a, b.b);
    if (same_arc_on(a, b, tol)) return curve_arc(a.centre, a.radius, a.start, a.sweep + b.sweep);
    return std::nullopt;
}

}  // namespace

CurvePath curve_path_arcs(const CurvePath& path, double tol) {
    CurvePath out;
    out.closed = path.closed;
    for (const auto& c : path.pieces) {
        // Tested before curve_closed, so that a whole ellipse becomes arcs too instead of two
        // elliptical halves.
        if (c.kind == CurveKind::Ellipse) {
            ellipse_arcs(c, tol, out.pieces);
        } else if (curve_closed(c)) {
            out.pieces.push_back(curve_sub(c, 0, 0.5));
            out.pieces.push_back(curve_sub(c, 0.5, 1));
        } else {
            out.pieces.push_back(c);
        }
    }
    return out;
}

CurvePath curve_path_merge(const CurvePath& path, double tol) {
    CurvePath out;
    out.closed = path.closed;
    for (const auto& c : path.pieces) {
        // The comparison is with the last piece of the result, not of the input, so a longer run
        // folds into one piece step by step.
        if (!out.pieces.empty())
            if (auto m = merged(out.pieces.back(), c, tol)) {
                out.pieces.back() = *m;
                continue;
            }
        out.pieces.push_back(c);
    }
    // Folding the last piece into the first moves the path's start back: a square begun midway
    // along a side goes from five lines to four and then starts at a corner. The size test keeps a
    // lone piece from merging with itself.
    while (out.closed && out.pieces.size() > 1)
        if (auto m = merged(out.pieces.back(), out.pieces.front(), tol)) {
            out.pieces.front() = *m;
            out.pieces.pop_back();
        } else {
            break;
        }
    return out;
}

CurvePath curve_path_from_bulges(const std::vector<Vec2>& pts, const std::vector<double>& bulges, bool closed) {
    CurvePath path;
    std::size_t n = pts.size();
    // The closed flag is set only at the end, so fewer than two points give an empty open path
    // even when a closed one is asked for.
    if (n < 2) return path;
    auto bulge = [&](std::size_t i) { return i < bulges.size() ? bulges[i] : 0.0; };
    for (std::size_t i = 0; i + 1 < n; ++i) path.pieces.push_back(curve_from_bulge(pts[i], pts[i + 1], bulge(i)));
    // The last vertex's bulge is used only here; an open path ignores it.
    if (closed) path.pieces.push_back(curve_from_bulge(pts[n - 1], pts[0], bulge(n - 1)));
    path.closed = closed;
    return path;
}

bool curve_path_to_bulges(const CurvePath& path, std::vector<Vec2>& pts, std::vector<double>& bulges) {
    // Filled apart from the outputs, so that pts and bulges keep their contents when the answer is
    // false.
    std::vector<Vec2> p;
    std::vector<double> b;
    for (const auto& c : path.pieces) {
        auto bulge = curve_bulge(c);
        if (!bulge) return false;
        p.push_back(curve_start(c));
        b.push_back(*bulge);
    }
    if (!path.closed && !path.pieces.empty()) {
        p.push_back(curve_end(path.pieces.back()));
        b.push_back(0);
    }
    pts = std::move(p);
    bulges = std::move(b);
    return true;
}

double curve_path_length(const CurvePath& path) {
    double total = 0;
    for (const auto& c : path.pieces) total += curve_length(c);
    return total;
}

Vec2 curve_path_point(const CurvePath& path, double s) {
    if (path.pieces.empty()) return {};
    auto [i, t] = locate(path, s);
    return curve_point(path.pieces[i], t);
}

Vec2 curve_path_start(const CurvePath& path) {
    return path.pieces.empty() ? Vec2{} : curve_start(path.pieces.front());
}

Vec2 curve_path_end(const CurvePath& path) {
    if (path.pieces.empty()) return {};
    return path.closed ? curve_start(path.pieces.front()) : curve_end(path.pieces.back());
}

Rect curve_path_extents(const CurvePath& path) {
    if (path.pieces.empty()) return {};
    // Starting from a piece's box, not from a zero one, keeps the origin from being counted in.
    Rect r = curve_extents(path.pieces.front());
    for (const auto& c : path.pieces) {
        Rect e = curve_extents(c);
        r = grow(grow(r, {e.x0, e.y0}), {e.x1, e.y1});
    }
    return r;
}

double curve_path_closest(const CurvePath& path, Vec2 p) {
    double best = std::numeric_limits<double>::infinity(), at = 0;
    for (std::size_t i = 0; i < path.pieces.size(); ++i) {
        double t = curve_closest(path.pieces[i], p);
        double d = dist(curve_point(path.pieces[i], t), p);
        // On a tie the earlier piece wins, so a closed path's start vertex comes out as 0 rather
        // than n.
        if (d < best) best = d, at = static_cast<double>(i) + t;
    }
    return at;
}

std::vector<CurvePath> curve_path_split(const CurvePath& path, std::vector<double> params, double tol) {
    std::size_t n = path.pieces.size();
    if (n == 0) return {path};
    // Cuts at vertices (n is the open path's end) and inside each piece.
    std::vector<bool> at_vertex(n + 1, false);
    std::vector<std::vector<double>> inner(n);
    for (double s : params) {
        // locate could not turn NaN or infinity into an index.
        if (!std::isfinite(s)) continue;
        if (!path.closed && (s <= 0 || s >= static_cast<double>(n))) continue;
        auto [i, t] = locate(path, s);
        double scale = param_scale(path.pieces[i]);
        // The tolerance as a step of the piece's parameter: tol 0.01 at scale 10 gives 0.001, so t
        // = 0.0005 falls on the vertex. A scale of zero sends the cut to the piece's start vertex.
        double pt = scale > 0 ? tol / scale : 1;
        if (t <= pt) at_vertex[i] = true;
        else if (t >= 1 - pt) at_vertex[i + 1] = true;
        else inner[i].push_back(t);
    }
    if (path.closed) at_vertex[0] = at_vertex[0] || at_vertex[n];
    bool any = std::find(at_vertex.begin(), at_vertex.begin() + static_cast<std::ptrdiff_t>(n), true) !=
                   at_vertex.begin() + static_cast<std::ptrdiff_t>(n) ||
               std::any_of(inner.begin(), inner.end(), [](const auto& v) { return !v.empty(); });
    // The walk below yields open paths, so an uncut closed path must leave here to stay closed.
    if (path.closed && !any) return {path};
    // Walked as an open path from vertex 0.
    std::vector<CurvePath> out;
    CurvePath cur;
    for (std::size_t i = 0; i < n; ++i) {
        // At i = 0 nothing is gathered yet, so a cut at vertex 0 has its effect only in the join
        // after the walk.
        if (at_vertex[i] && !cur.pieces.empty()) {
            out.push_back(std::move(cur));
            cur = {};
        }
        std::vector<double> cuts = inner[i];
        if (curve_closed(path.pieces[i])) cuts.push_back(0);  // a whole circle in a path opens at its start
        auto parts = curve_split(path.pieces[i], cuts, tol);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            // The first part carries on the path being gathered; a later one begins at a cut.
            if (k > 0) {
                out.push_back(std::move(cur));
                cur = {};
            }
            cur.pieces.push_back(parts[k]);
        }
    }
    out.push_back(std::move(cur));
    // A closed path not cut at vertex 0: its last part runs on into its first.
    if (path.closed && !at_vertex[0] && out.size() > 1) {
        append(out.back(), out.front());
        out.erase(out.begin());
    }
    return out;
}

CurvePath curve_path_reverse(const CurvePath& path) {
    CurvePath out;
    out.closed = path.closed;
    for (auto it = path.pieces.rbegin(); it != path.pieces.rend(); ++it) out.pieces.push_back(curve_reverse(*it));
    return out;
}

CurvePath curve_join(const CurvePath& base, const std::vector<CurvePath>& others, double tol,
                     std::vector<std::size_t>& used) {
    used.clear();
    CurvePath chain = base;
    if (chain.closed || chain.pieces.empty()) return chain;
    std::vector<bool> taken(others.size(), false);
    // A path that fitted nowhere may fit once the chain has grown, hence the repeated passes. A
    // further pass needs a path taken in the one before, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < others.size(); ++i) {
            const CurvePath& o = others[i];
            if (taken[i] || o.closed || o.pieces.empty()) continue;
            // Measured afresh for each candidate, since the one before may have moved an end. The
            // length test below lets a base no longer than tol still grow, though its ends are
            // that close from the outset.
            Vec2 cs = curve_path_start(chain), ce = curve_path_end(chain);
            // A chain whose ends have met is a ring: nothing more hangs on it.
            if (dist(cs, ce) <= tol && curve_path_length(chain) > tol) return chain;
            Vec2 os = curve_path_start(o), oe = curve_path_end(o);
            // The chain's end is tried before its start. Pieces are joined unaltered, so a gap of
            // up to tol stays at the joint.
            if (dist(ce, os) <= tol) {
                append(chain, o);
            } else if (dist(ce, oe) <= tol) {
                append(chain, curve_path_reverse(o));
            } else if (dist(cs, oe) <= tol) {
                CurvePath front = o;
                append(front, chain);
                chain.pieces = std::move(front.pieces);
            } else if (dist(cs, os) <= tol) {
                CurvePath front = curve_path_reverse(o);
                append(front, chain);
                chain.pieces = std::move(front.pieces);
            } else {
                continue;
            }
            taken[i] = true;
            used.push_back(i);
            grew = true;
        }
    }
    return chain;
}

CurveMeeting curve_path_intersect(const CurvePath& a, const CurvePath& b, double tol) {
    CurveMeeting m;
    double na = static_cast<double>(a.pieces.size()), nb = static_cast<double>(b.pieces.size());
    // A closed path's parameter n is its 0.
    auto wrap = [](double s, double n, bool closed) { return closed && s >= n ? s - n : s; };
    // The smallest scale in a gives the widest parameter tolerance: tol 0.001 with scales 10 and 2
    // gives 0.0005.
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < a.pieces.size(); ++i) {
        double scale = param_scale(a.pieces[i]);
        if (scale > 0) smallest = std::min(smallest, scale);
        for (std::size_t j = 0; j < b.pieces.size(); ++j) {
            CurveMeeting one = curve_intersect(a.pieces[i], b.pieces[j], false, tol);
            double di = static_cast<double>(i), dj = static_cast<double>(j);
            for (const auto& p : one.points)
                m.points.push_back({p.p, wrap(di + p.t, na, a.closed), wrap(dj + p.u, nb, b.closed)});
            // Overlaps are not wrapped, because a range running up to n would then end at 0,
            // before its start.
            for (const auto& o : one.overlaps) m.overlaps.push_back({di + o.t0, di + o.t1, dj + o.u0, dj + o.u1});
        }
    }
    tidy_meeting(m, std::isfinite(smallest) ? tol / smallest : 0, tol);
    return m;
}

}  // namespace planx::geom
