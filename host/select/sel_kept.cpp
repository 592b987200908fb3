#include "host/select/sel_kept.h"

#include "host/db/db_kept.h"
#include "host/db/db_kinds.h"
#include "host/geom/geom_curve_path.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <algorithm>
#include <string_view>

namespace planx::select {

namespace {

using db::RawTag;
using geom::Frame;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr double kDeg = std::numbers::pi / 180;
constexpr int kArcChords = 16;

// The kept tags of an entity in order, whatever parts they were kept in.
template <class Tag>
struct Tags {
    std::vector<Tag*> v;

    template <class E>
    explicit Tags(E& e) {
        for (auto& k : e.kept)
            for (auto& t : k.tags) v.push_back(&t);
    }
    std::size_t size() const { return v.size(); }
    int code(std::size_t i) const { return i < v.size() ? v[i]->code : -999; }
    double real(std::size_t i) const { return i < v.size() ? db::kept_real(*v[i]).value_or(0) : 0; }
    int integer(std::size_t i) const { return static_cast<int>(real(i)); }
    // A point's x at i, its y next and (for 3D) its z after that.
    bool has_point(std::size_t i, bool three) const {
        return code(i + 1) == code(i) + 10 && (!three || code(i + 2) == code(i) + 20);
    }
    Vec3 point(std::size_t i, bool three) const { return {real(i), real(i + 1), three ? real(i + 2) : 0}; }
    void set(std::size_t i, double x) const { v[i]->value = db::kept_real_text(x); }
    void set_point(std::size_t i, const Vec3& p, bool three) const {
        set(i, p[0]);
        set(i + 1, p[1]);
        if (three) set(i + 2, p[2]);
    }
    // The index after the subclass marker `name`, or kNone.
    std::size_t after_marker(std::string_view name) const {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i]->code == 100 && v[i]->value == name) return i + 1;
        return kNone;
    }
};

Frame ocs(const Vec3& normal) {
    Frame f;
    if (!geom::geom_ecs_frame(normal, f)) f = Frame{};
    return f;
}

double norm_deg(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// A uniform transform seen from the entity systems before and after it.
struct Mapper {
    const Uniform& x;
    Frame before, after;
    double elevation = 0;

    Mapper(const Uniform& u, const Vec3& normal) : x(u), before(ocs(normal)) {
        Vec3 n;
        after = geom::geom_unit(sel_apply_vector(x.m, before.z), n) ? ocs(n) : before;
    }
    Vec3 world(const Vec3& p) const { return sel_apply_point(x.m, p); }
    Vec3 wvec(const Vec3& v) const { return sel_apply_vector(x.m, v); }
    Vec3 unit(const Vec3& v) const {
        Vec3 u;
        return geom::geom_unit(wvec(v), u) ? u : v;
    }
    // A point of the entity system at the elevation, and a direction of its plane.
    Vec3 ocs_point(const Vec3& p) const {
        Vec3 w = world(geom::geom_to_wcs(before, {p[0], p[1], elevation}, false));
        return geom::geom_from_wcs(after, w, false);
    }
    Vec3 ocs_vector(const Vec3& v) const {
        return geom::geom_from_wcs(after, wvec(geom::geom_to_wcs(before, {v[0], v[1], 0}, true)), true);
    }
    double ocs_angle_deg(double a) const {
        Vec3 d = ocs_vector({std::cos(a * kDeg), std::sin(a * kDeg), 0});
        return norm_deg(std::atan2(d[1], d[0]) / kDeg);
    }
};

// ---- HATCH -------------------------------------------------------------------------------

enum class Slot { Point2, Vector2, Length, AngleDeg, Bulge, ArcEdge, EllipseEdge, PatternBase, PatternOffset };

struct Item {
    Slot slot;
    std::size_t at;  // the first tag (ArcEdge, EllipseEdge: their 50; PatternBase: 43, PatternOffset: 45)
};

struct HatchEdge {
    int type = 0;  // 1 line, 2 arc, 3 ellipse, 4 spline
    std::size_t at = 0;  // its 10 (control points follow for a spline)
    std::vector<std::size_t> points;  // a spline's control points
};

struct HatchPath {
    bool polyline = false;
    std::vector<std::pair<std::size_t, std::size_t>> vertices;  // 10 and its 42 (kNone)
    bool closed = false;
    std::vector<HatchEdge> edges;
};

struct HatchModel {
    std::size_t elevation = kNone, normal = kNone;
    std::vector<Item> items;
    std::vector<HatchPath> paths;
};

template <class Tag>
std::optional<HatchModel> parse_hatch(const Tags<Tag>& t) {
    HatchModel h;
    // An MPOLYGON is a hatch of its own subclass, with its version first.
    std::size_t i = t.after_marker("AcDbHatch");
    bool mpolygon = i == kNone;
    if (mpolygon) i = t.after_marker("AcDbMPolygon");
    if (i == kNone) return std::nullopt;
    if (mpolygon && t.code(i) == 70) ++i;
    auto take_point2 = [&](int code, Slot slot) {
        if (t.code(i) != code || !t.has_point(i, false)) return false;
        h.items.push_back({slot, i});
        i += 2;
        return true;
    };
    if (t.code(i) == 10 && t.has_point(i, true)) {
        h.elevation = i;
        i += 3;
    }
    if (t.code(i) == 210 && t.has_point(i, true)) {
        h.normal = i;
        i += 3;
    }
    while (i < t.size() && t.code(i) != 91) ++i;
    if (i >= t.size()) return std::nullopt;
    int paths = t.integer(i++);
    for (int p = 0; p < paths; ++p) {
        if (t.code(i) != 92) return std::nullopt;
        HatchPath path;
        int flags = t.integer(i++);
        if (flags & 2) {
            path.polyline = true;
            // Whether it has bulges (72) and is closed (73), in either order.
            bool bulges = false, has_bulge_flag = false;
            for (int k = 0; k < 2; ++k) {
                if (t.code(i) == 72) {
                    bulges = t.integer(i++) != 0;
                    has_bulge_flag = true;
                } else if (t.code(i) == 73) {
                    path.closed = t.integer(i++) != 0;
                }
            }
            if (!has_bulge_flag || t.code(i) != 93) return std::nullopt;
            int n = t.integer(i++);
            for (int k = 0; k < n; ++k) {
                std::size_t at = i;
                if (!take_point2(10, Slot::Point2)) return std::nullopt;
                std::size_t b = kNone;
                if (bulges && t.code(i) == 42) {
                    b = i;
                    h.items.push_back({Slot::Bulge, i++});
                }
                path.vertices.push_back({at, b});
            }
        } else {
            if (t.code(i) != 93) return std::nullopt;
            int n = t.integer(i++);
            for (int k = 0; k < n; ++k) {
                if (t.code(i) != 72) return std::nullopt;
                HatchEdge edge;
                edge.type = t.integer(i++);
                edge.at = i;
                switch (edge.type) {
                case 1:
                    if (!take_point2(10, Slot::Point2) || !take_point2(11, Slot::Point2)) return std::nullopt;
                    break;
                case 2:
                case 3:
                    if (!take_point2(10, Slot::Point2)) return std::nullopt;
                    if (edge.type == 3 && !take_point2(11, Slot::Vector2)) return std::nullopt;
                    if (t.code(i) != 40) return std::nullopt;
                    if (edge.type == 2) h.items.push_back({Slot::Length, i});
                    ++i;
                    if (t.code(i) != 50 || t.code(i + 1) != 51 || t.code(i + 2) != 73) return std::nullopt;
                    h.items.push_back({edge.type == 2 ? Slot::ArcEdge : Slot::EllipseEdge, i});
                    i += 3;
                    break;
                case 4: {
                    for (int code : {94, 73, 74, 95, 96})
                        if (t.code(i++) != code) return std::nullopt;
                    bool fit_count = false;
                    for (;;) {
                        int c = t.code(i);
                        if (c == 40 || c == 42) {
                            ++i;
                        } else if (c == 10) {
                            edge.points.push_back(i);
                            if (!take_point2(10, Slot::Point2)) return std::nullopt;
                        } else if (c == 11) {
                            if (!take_point2(11, Slot::Point2)) return std::nullopt;
                        } else if (c == 12 || c == 13) {
                            if (!take_point2(c, Slot::Vector2)) return std::nullopt;
                        } else if (c == 97 && !fit_count) {
                            fit_count = true;
                            ++i;
                        } else {
                            break;
                        }
                    }
                    break;
                }
                default: return std::nullopt;
                }
                path.edges.push_back(std::move(edge));
            }
        }
        if (t.code(i) == 97) {
            int sources = t.integer(i++);
            for (int k = 0; k < sources && t.code(i) == 330; ++k) ++i;
        }
        h.paths.push_back(std::move(path));
    }
    // The pattern and the seed points.
    while (i < t.size()) {
        int c = t.code(i);
        if (c == 52 || c == 53) {
            h.items.push_back({Slot::AngleDeg, i++});
        } else if (c == 41 || c == 49) {
            h.items.push_back({Slot::Length, i++});
        } else if (c == 43 && t.code(i + 1) == 44) {
            h.items.push_back({Slot::PatternBase, i});
            i += 2;
        } else if (c == 45 && t.code(i + 1) == 46) {
            h.items.push_back({Slot::PatternOffset, i});
            i += 2;
        } else if (c == 11 && mpolygon && t.has_point(i, false)) {
            h.items.push_back({Slot::Vector2, i});  // the pattern's offset
            i += 2;
        } else if (c == 98) {
            int seeds = t.integer(i++);
            for (int k = 0; k < seeds; ++k)
                if (!take_point2(10, Slot::Point2)) return std::nullopt;
        } else {
            ++i;
        }
    }
    return h;
}

// An arc or ellipse edge's span as a counter-clockwise range (the file keeps a clockwise one as
// the complements of its angles, swapped).
struct Span {
    double start, end;
    bool ccw;
};

template <class Tag>
Span read_span(const Tags<Tag>& t, std::size_t at) {
    double a = t.real(at), b = t.real(at + 1);
    bool ccw = t.integer(at + 2) != 0;
    return ccw ? Span{a, b, true} : Span{360 - b, 360 - a, false};
}

void write_span(const Tags<RawTag>& t, std::size_t at, const Span& s) {
    t.set(at, s.ccw ? s.start : 360 - s.end);
    t.set(at + 1, s.ccw ? s.end : 360 - s.start);
    t.v[at + 2]->value = s.ccw ? "1" : "0";
}

bool full_turn(const Span& s) { return std::fabs(std::fabs(s.end - s.start) - 360) < 1e-9; }

void transform_hatch(const Tags<RawTag>& t, const HatchModel& h, const Uniform& x) {
    Vec3 normal = h.normal != kNone ? t.point(h.normal, true) : Vec3{0, 0, 1};
    Mapper m(x, normal);
    if (h.elevation != kNone) m.elevation = t.real(h.elevation + 2);
    for (const Item& it : h.items) {
        switch (it.slot) {
        case Slot::Point2: t.set_point(it.at, m.ocs_point(t.point(it.at, false)), false); break;
        case Slot::Vector2: t.set_point(it.at, m.ocs_vector(t.point(it.at, false)), false); break;
        case Slot::Length: t.set(it.at, t.real(it.at) * x.scale); break;
        case Slot::AngleDeg: t.set(it.at, m.ocs_angle_deg(t.real(it.at))); break;
        case Slot::Bulge:
            if (x.mirror) t.set(it.at, -t.real(it.at));
            break;
        case Slot::PatternBase: {
            Vec3 p = m.ocs_point({t.real(it.at), t.real(it.at + 1), 0});
            t.set(it.at, p[0]);
            t.set(it.at + 1, p[1]);
            break;
        }
        case Slot::PatternOffset: {
            Vec3 v = m.ocs_vector({t.real(it.at), t.real(it.at + 1), 0});
            t.set(it.at, v[0]);
            t.set(it.at + 1, v[1]);
            break;
        }
        case Slot::ArcEdge:
        case Slot::EllipseEdge: {
            // An arc's angles turn with the plane; an ellipse's parameters are its own and only a
            // mirror runs them the other way. A mirror also reverses the way the edge is run.
            Span s = read_span(t, it.at);
            bool arc = it.slot == Slot::ArcEdge;
            double a = arc ? m.ocs_angle_deg(s.start) : s.start;
            double b = arc ? m.ocs_angle_deg(s.end) : s.end;
            Span out{a, b, s.ccw};
            if (full_turn(s)) {
                out = {a, a + 360, s.ccw != x.mirror};
            } else if (x.mirror) {
                out = arc ? Span{b, a, !s.ccw} : Span{norm_deg(-b), norm_deg(-a), !s.ccw};
            }
            write_span(t, it.at, out);
            break;
        }
        }
    }
    if (h.elevation != kNone) {
        Vec3 e = geom::geom_from_wcs(m.after, m.world(geom::geom_to_wcs(m.before, {0, 0, m.elevation}, false)), false);
        t.set_point(h.elevation, {0, 0, e[2]}, true);
    }
    if (h.normal != kNone) t.set_point(h.normal, m.after.z, true);
}

template <class Tag>
std::vector<std::vector<Vec3>> hatch_outline(const Tags<Tag>& t, const HatchModel& h) {
    Frame f = ocs(h.normal != kNone ? t.point(h.normal, true) : Vec3{0, 0, 1});
    double z = h.elevation != kNone ? t.real(h.elevation + 2) : 0;
    auto flat = [&](std::size_t at) {
        Vec3 p = t.point(at, false);
        return geom::Vec2{p[0], p[1]};
    };
    std::vector<std::vector<Vec3>> out;
    for (const HatchPath& p : h.paths) {
        std::vector<Vec3> chain;
        auto add = [&](const geom::Curve& c) {
            int n = c.kind == geom::CurveKind::Line ? 1 : kArcChords;
            for (int k = chain.empty() ? 0 : 1; k <= n; ++k) {
                geom::Vec2 q = geom::curve_point(c, static_cast<double>(k) / n);
                chain.push_back(geom::geom_to_wcs(f, {q.x, q.y, z}, false));
            }
        };
        if (p.polyline) {
            std::vector<geom::Vec2> pts;
            std::vector<double> bulges;
            for (const auto& [at, bulge] : p.vertices) {
                pts.push_back(flat(at));
                bulges.push_back(bulge != kNone ? t.real(bulge) : 0);
            }
            for (const geom::Curve& c : geom::curve_path_from_bulges(pts, bulges, p.closed).pieces) add(c);
            if (pts.size() == 1) chain.push_back(geom::geom_to_wcs(f, {pts[0].x, pts[0].y, z}, false));
        } else {
            for (const HatchEdge& e : p.edges) {
                if (e.type == 1) {
                    add(geom::curve_line(flat(e.at), flat(e.at + 2)));
                } else if (e.type == 2) {
                    Span s = read_span(t, e.at + 3);
                    add(geom::curve_arc_ccw(flat(e.at), t.real(e.at + 2), s.start * kDeg, s.end * kDeg));
                } else if (e.type == 3) {
                    Span s = read_span(t, e.at + 5);
                    add(geom::curve_ellipse(flat(e.at), flat(e.at + 2), t.real(e.at + 4), s.start * kDeg, s.end * kDeg));
                } else {
                    for (std::size_t q : e.points) {
                        geom::Vec2 v = flat(q);
                        chain.push_back(geom::geom_to_wcs(f, {v.x, v.y, z}, false));
                    }
                }
            }
        }
        if (!chain.empty()) out.push_back(std::move(chain));
    }
    return out;
}

// ---- IMAGE, WIPEOUT, MESH, MULTILEADER ----------------------------------------------------

// An image's corner (10), its pixel's U and V vectors (11, 12) and its size in pixels (13); a
// wipeout is an image of its own subclass.
template <class Tag>
std::size_t raster_start(const Tags<Tag>& t) {
    std::size_t i = t.after_marker("AcDbRasterImage");
    if (i == kNone) i = t.after_marker("AcDbWipeout");
    while (i != kNone && i < t.size() && t.code(i) != 10) ++i;
    if (i == kNone || i >= t.size() || !t.has_point(i, true) || t.code(i + 3) != 11 || !t.has_point(i + 3, true) ||
        t.code(i + 6) != 12 || !t.has_point(i + 6, true))
        return kNone;
    return i;
}

// A multileader's parts: its context, a leader and a leader line, each opened by a 30x group
// whose value ends in "{" and closed by one holding "}".
enum class MlPart { Main, Context, Leader, Line };

template <class Tag, class Each>
void each_mleader_tag(const Tags<Tag>& t, Each each) {
    std::vector<MlPart> stack{MlPart::Main};
    std::size_t i = t.after_marker("AcDbMLeader");
    if (i == kNone) return;
    for (; i < t.size(); ++i) {
        int c = t.code(i);
        const std::string& v = t.v[i]->value;
        if (c >= 300 && c <= 305) {
            if (!v.empty() && v.back() == '{') {
                stack.push_back(c == 300 ? MlPart::Context : c == 302 ? MlPart::Leader : MlPart::Line);
                continue;
            }
            if (v == "}" && stack.size() > 1) {
                stack.pop_back();
                continue;
            }
        }
        each(stack.back(), i);
    }
}

enum class Use { None, Point, Vector, Unit, Length };

Use mleader_use(MlPart part, int code) {
    switch (part) {
    case MlPart::Context:
        if (code == 10 || code == 12 || code == 15 || code == 110) return Use::Point;
        if (code == 11 || code == 13 || code == 14 || code == 111 || code == 112) return Use::Unit;
        if (code == 40 || code == 41 || code == 43 || code == 44 || code == 140 || code == 141 || code == 142 ||
            code == 143 || code == 145)
            return Use::Length;
        return Use::None;
    case MlPart::Leader:
        if (code == 10 || code == 12 || code == 13) return Use::Point;
        if (code == 11) return Use::Unit;
        return code == 40 ? Use::Length : Use::None;
    case MlPart::Line: return code == 10 || code == 11 || code == 12 ? Use::Point : Use::None;
    case MlPart::Main: return code == 41 || code == 42 ? Use::Length : Use::None;
    }
    return Use::None;
}

template <class Tag, class Each>
void each_mesh_vertex(const Tags<Tag>& t, Each each) {
    std::size_t i = t.after_marker("AcDbSubDMesh");
    if (i == kNone) return;
    for (; i < t.size(); ++i)
        if (t.code(i) == 10 && t.has_point(i, true)) {
            each(i);
            i += 2;
        }
}


// Applies the uses found: world points and directions, lengths.
void apply_uses(const Tags<RawTag>& t, const std::vector<std::pair<std::size_t, Use>>& found, const Uniform& x) {
    for (auto [i, u] : found) {
        Vec3 p = t.point(i, true);
        switch (u) {
        case Use::Point: t.set_point(i, sel_apply_point(x.m, p), true); break;
        case Use::Vector: t.set_point(i, sel_apply_vector(x.m, p), true); break;
        case Use::Unit: {
            Vec3 n;
            if (geom::geom_unit(sel_apply_vector(x.m, p), n)) t.set_point(i, n, true);
            break;
        }
        case Use::Length: t.set(i, t.real(i) * x.scale); break;
        case Use::None: break;
        }
    }
}

// A helix: its spline's control and fit points, end tangents and extrusion, and its own axis
// base and start points, axis, radius and turn height. The spline's 40s are knots, not lengths.
Use helix_use(std::string_view subclass, int code) {
    if (subclass == "AcDbSpline") {
        if (code == 10 || code == 11) return Use::Point;
        if (code == 12 || code == 13 || code == 210) return Use::Unit;
    } else if (subclass == "AcDbHelix") {
        if (code == 10 || code == 11) return Use::Point;
        if (code == 12) return Use::Vector;
        if (code == 40 || code == 42) return Use::Length;
    }
    return Use::None;
}

template <class Tag, class Each>
void each_helix_tag(const Tags<Tag>& t, Each each) {
    std::string_view subclass;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t.code(i) == 100) subclass = t.v[i]->value;
        else each(subclass, i);
    }
}

// An underlay (a PDF, DWF or DGN sheet), placed like an insert: its world point (10), scales
// (41 to 43), rotation in degrees in its entity system (50) and extrusion (210), with its clip
// boundary (11, in the sheet's units before scaling).
struct UnderlayModel {
    std::size_t point = kNone, angle = kNone, normal = kNone;
    std::size_t scales[3] = {kNone, kNone, kNone};
    std::vector<std::size_t> clip;
};

template <class Tag>
std::optional<UnderlayModel> parse_underlay(const Tags<Tag>& t) {
    std::size_t i = t.after_marker("AcDbUnderlayReference");
    if (i == kNone) return std::nullopt;
    UnderlayModel u;
    for (; i < t.size() && t.code(i) != 100; ++i) {
        int c = t.code(i);
        if ((c == 10 || c == 210) && t.has_point(i, true)) {
            (c == 10 ? u.point : u.normal) = i;
            i += 2;
        } else if (c == 11 && t.has_point(i, false)) {
            u.clip.push_back(i++);
        } else if (c >= 41 && c <= 43) {
            u.scales[c - 41] = i;
        } else if (c == 50) {
            u.angle = i;
        }
    }
    if (u.point == kNone) return std::nullopt;
    return u;
}

template <class Tag>
double real_or(const Tags<Tag>& t, std::size_t i, double dflt) {
    return i != kNone ? t.real(i) : dflt;
}

void transform_underlay(const Tags<RawTag>& t, const UnderlayModel& u, const Uniform& x) {
    Mapper m(x, u.normal != kNone ? t.point(u.normal, true) : Vec3{0, 0, 1});
    t.set_point(u.point, m.world(t.point(u.point, true)), true);
    for (std::size_t s : u.scales)
        if (s != kNone) t.set(s, t.real(s) * x.scale);
    // Mirrored as an insert is: turned, then its Y scale flipped.
    if (u.angle != kNone) t.set(u.angle, m.ocs_angle_deg(t.real(u.angle)));
    if (x.mirror && u.scales[1] != kNone) t.set(u.scales[1], -t.real(u.scales[1]));
    if (u.normal != kNone) t.set_point(u.normal, m.after.z, true);
}

template <class Tag>
std::vector<std::vector<Vec3>> underlay_outline(const Tags<Tag>& t, const UnderlayModel& u) {
    Frame f = ocs(u.normal != kNone ? t.point(u.normal, true) : Vec3{0, 0, 1});
    Vec3 at = t.point(u.point, true);
    double sx = real_or(t, u.scales[0], 1), sy = real_or(t, u.scales[1], 1);
    double a = real_or(t, u.angle, 0) * kDeg;
    auto place = [&](Vec3 p) {
        double lx = p[0] * sx, ly = p[1] * sy;
        Vec3 d{lx * std::cos(a) - ly * std::sin(a), lx * std::sin(a) + ly * std::cos(a), 0};
        return geom::geom_add(at, geom::geom_to_wcs(f, d, true));
    };
    std::vector<std::vector<Vec3>> out{{at}};
    std::vector<Vec3> clip;
    for (std::size_t i : u.clip) clip.push_back(t.point(i, false));
    if (clip.size() == 2) clip = {clip[0], {clip[1][0], clip[0][1], 0}, clip[1], {clip[0][0], clip[1][1], 0}};
    if (clip.size() >= 3) {
        std::vector<Vec3> chain;
        for (const auto& p : clip) chain.push_back(place(p));
        chain.push_back(chain.front());
        out.push_back(std::move(chain));
    }
    return out;
}

}  // namespace

bool sel_kept_modelled(const db::Entity& e) {
    Tags<const RawTag> t(e);
    switch (e.spec().kind) {
    case db::Kind::Hatch: return parse_hatch(t).has_value();
    case db::Kind::Image: return raster_start(t) != kNone;
    case db::Kind::Mesh: return t.after_marker("AcDbSubDMesh") != kNone;
    case db::Kind::Mleader: return t.after_marker("AcDbMLeader") != kNone;
    case db::Kind::Underlay: return parse_underlay(t).has_value();
    case db::Kind::Helix: return t.after_marker("AcDbSpline") != kNone && t.after_marker("AcDbHelix") != kNone;
    default: return false;
    }
}

void sel_kept_transform(db::Entity& e, const Uniform& x) {
    Tags<RawTag> t(e);
    switch (e.spec().kind) {
    case db::Kind::Hatch:
        if (auto h = parse_hatch(t)) transform_hatch(t, *h, x);
        return;
    case db::Kind::Image:
        if (std::size_t i = raster_start(t); i != kNone) {
            t.set_point(i, sel_apply_point(x.m, t.point(i, true)), true);
            t.set_point(i + 3, sel_apply_vector(x.m, t.point(i + 3, true)), true);
            t.set_point(i + 6, sel_apply_vector(x.m, t.point(i + 6, true)), true);
        }
        return;
    case db::Kind::Mesh:
        each_mesh_vertex(t, [&](std::size_t i) { t.set_point(i, sel_apply_point(x.m, t.point(i, true)), true); });
        return;
    case db::Kind::Mleader: {
        std::vector<std::pair<std::size_t, Use>> found;
        each_mleader_tag(t, [&](MlPart part, std::size_t i) {
            Use u = mleader_use(part, t.code(i));
            if (u == Use::None || ((u == Use::Point || u == Use::Unit) && !t.has_point(i, true))) return;
            found.push_back({i, u});
        });
        apply_uses(t, found, x);
        return;
    }
    case db::Kind::Underlay:
        if (auto u = parse_underlay(t)) transform_underlay(t, *u, x);
        return;
    case db::Kind::Helix: {
        std::vector<std::pair<std::size_t, Use>> found;
        std::size_t hand = kNone;
        each_helix_tag(t, [&](std::string_view subclass, std::size_t i) {
            if (subclass == "AcDbHelix" && t.code(i) == 290) hand = i;
            Use u = helix_use(subclass, t.code(i));
            if (u != Use::None && (u == Use::Length || t.has_point(i, true))) found.push_back({i, u});
        });
        apply_uses(t, found, x);
        // A mirrored helix turns the other way.
        if (x.mirror && hand != kNone) t.v[hand]->value = t.integer(hand) != 0 ? "0" : "1";
        return;
    }
    default: return;
    }
}

std::vector<std::vector<Vec3>> sel_kept_outline(const db::Entity& e) {
    Tags<const RawTag> t(e);
    std::vector<std::vector<Vec3>> out;
    switch (e.spec().kind) {
    case db::Kind::Hatch:
        if (auto h = parse_hatch(t)) out = hatch_outline(t, *h);
        break;
    case db::Kind::Image:
        if (std::size_t i = raster_start(t); i != kNone) {
            Vec3 o = t.point(i, true);
            Vec3 u = geom::geom_scale(t.point(i + 3, true), t.code(i + 9) == 13 ? t.real(i + 9) : 1);
            Vec3 v = geom::geom_scale(t.point(i + 6, true), t.code(i + 10) == 23 ? t.real(i + 10) : 1);
            Vec3 ou = geom::geom_add(o, u);
            out.push_back({o, ou, geom::geom_add(ou, v), geom::geom_add(o, v), o});
        }
        break;
    case db::Kind::Mesh: {
        std::vector<Vec3> vertices;
        each_mesh_vertex(t, [&](std::size_t i) { vertices.push_back(t.point(i, true)); });
        // Faces: 93 the length of the list, then per face its corner count and corners (90).
        std::size_t i = t.after_marker("AcDbSubDMesh");
        while (i != kNone && i < t.size() && t.code(i) != 93) ++i;
        if (i != kNone && i < t.size()) {
            std::size_t end = i + 1 + static_cast<std::size_t>(std::max(0, t.integer(i)));
            for (std::size_t k = i + 1; k < end && k < t.size() && t.code(k) == 90;) {
                int n = t.integer(k++);
                std::vector<Vec3> face;
                for (int c = 0; c < n && k < t.size(); ++c, ++k) {
                    int at = t.integer(k);
                    if (at >= 0 && static_cast<std::size_t>(at) < vertices.size()) face.push_back(vertices[static_cast<std::size_t>(at)]);
                }
                if (!face.empty()) face.push_back(face.front());
                out.push_back(std::move(face));
            }
        }
        if (out.empty())
            for (const auto& p : vertices) out.push_back({p});
        break;
    }
    case db::Kind::Mleader: {
        std::vector<Vec3> line;
        std::optional<Vec3> landing;
        each_mleader_tag(t, [&](MlPart part, std::size_t i) {
            if (t.code(i) != 10 || !t.has_point(i, true)) return;
            if (part == MlPart::Line) line.push_back(t.point(i, true));
            else if (part == MlPart::Leader) landing = t.point(i, true);
            else if (part == MlPart::Context) out.push_back({t.point(i, true)});
        });
        if (landing) line.push_back(*landing);
        if (!line.empty()) out.push_back(std::move(line));
        break;
    }
    case db::Kind::Underlay:
        if (auto u = parse_underlay(t)) out = underlay_outline(t, *u);
        break;
    case db::Kind::Helix: {
        // Along its spline's control points.
        std::vector<Vec3> chain;
        each_helix_tag(t, [&](std::string_view subclass, std::size_t i) {
            if (subclass == "AcDbSpline" && t.code(i) == 10 && t.has_point(i, true)) chain.push_back(t.point(i, true));
        });
        if (!chain.empty()) out.push_back(std::move(chain));
        break;
    }
    default: break;
    }
    return out;
}

}  // namespace planx::select
