#include "host/select/sel_shape.h"

#include "host/db/db_kinds.h"
#include "host/db/db_tables.h"
#include "host/select/sel_kept.h"
#include "host/select/sel_shape_kept.h"

#include <cmath>
#include <numbers>

namespace planx::select {

namespace {

using db::Entity;
using db::GroupList;
using db::ObjId;
using geom::Frame;

constexpr int kMaxDepth = 32;  // a block that inserts itself must not recurse for ever
constexpr double kRayLength = 1e7;

bool live(const Entity* e) { return e != nullptr && !e->erased && !e->dead(); }

// How a shape is built: block contents from what is kept of their definitions or read anew, and
// whether members that cannot reach a rectangle of the display are left out.
struct Route {
    bool keep = true;
    const geom::Frame* display = nullptr;  // with `near`: leave out members clear of it
    geom::Rect near{};
};

class Builder {
public:
    Builder(const db::Drawing& d, Shape& out, const Route& route = {}) : d_(d), out_(out), route_(route) {}

    void entity(const Entity& e, const Mat4& t, std::vector<ObjId> chain, int depth);
    void block_contents(const std::string& name, const Mat4& t, ObjId container, int depth);
    // A block member as it is drawn, in the block's coordinates.
    void record(const Entity& e, KeptMember& into);

private:
    int source(ObjId picked) {
        if (rec_ != nullptr) {
            rec_->sources.push_back(picked);
            return static_cast<int>(rec_->sources.size()) - 1;
        }
        out_.sources.push_back({picked, chain_, t_});
        return static_cast<int>(out_.sources.size()) - 1;
    }
    // Recording keeps the block's coordinates: the insert's matrix is applied when it is drawn.
    Vec3 P(const Vec3& p) const { return rec_ != nullptr ? p : sel_apply_point(t_, p); }
    void seg(const Vec3& a, const Vec3& b, int src) {
        if (rec_ != nullptr) rec_->pieces.push_back({geom::HitSegment{a, b}, src});
        else out_.pieces.push_back({geom::HitSegment{P(a), P(b)}, src});
    }
    void point(const Vec3& p, int src) {
        if (rec_ != nullptr) rec_->pieces.push_back({geom::HitPoint{p}, src});
        else out_.pieces.push_back({geom::HitPoint{P(p)}, src});
    }
    void face(const std::vector<Vec3>& corners) {
        std::vector<Vec3> w;
        for (const auto& c : corners) w.push_back(P(c));
        (rec_ != nullptr ? rec_->faces : out_.faces).push_back(std::move(w));
    }
    void area(const std::vector<Vec3>& corners, int src) {
        geom::HitArea a;
        for (const auto& c : corners) a.corners.push_back(P(c));
        if (rec_ != nullptr) rec_->pieces.push_back({std::move(a), src});
        else out_.pieces.push_back({std::move(a), src});
    }
    void node(const Vec3& p) { (rec_ != nullptr ? rec_->nodes : out_.nodes).push_back(P(p)); }
    void insertion(const Vec3& p) {
        (rec_ != nullptr ? rec_->insertion_points : out_.insertion_points).push_back(P(p));
    }
    // An arc of the frame's plane; under a non-uniform block scale it is drawn as chords.
    void arc(const Frame& f, double r, double start, double end, bool full, int src);
    void kept_arc(const KeptArc& k, int src);
    // A kept member drawn through t_ in chain_.
    void replay(const KeptMember& m);
    const KeptBlock& kept(const db::TableEntry& def);

    void text_box(const Entity& e, int src);
    void polyline(const Entity& e);
    void insert(const Entity& e, int depth);

    const db::Drawing& d_;
    Shape& out_;
    Route route_;
    KeptMember* rec_ = nullptr;
    std::size_t left_out_ = 0;  // members with pieces that the route left out
    Mat4 t_ = Mat4::identity();
    std::vector<ObjId> chain_;
};

Vec3 ecs_point(const Frame& f, const Vec3& p) { return geom::geom_to_wcs(f, p, false); }

constexpr int kArcChords = 64;

void Builder::arc(const Frame& f, double r, double start, double end, bool full, int src) {
    if (rec_ != nullptr) {
        KeptArc k{f, r, start, end, full, {}};
        geom::HitArc a;
        a.plane = f;
        a.radius = r;
        a.start = start;
        a.end = end;
        a.full = full;
        const double sweep = geom::geom_arc_sweep(a);
        for (int i = 0; i <= kArcChords; ++i) k.chords.push_back(geom::geom_arc_point(a, start + sweep * i / kArcChords));
        rec_->pieces.push_back({std::move(k), src});
        return;
    }
    double scale, det;
    if (sel_uniform(t_, scale, det)) {
        geom::HitArc a;
        a.plane.origin = P(f.origin);
        a.plane.x = geom::geom_scale(sel_apply_vector(t_, f.x), 1 / scale);
        a.plane.y = geom::geom_scale(sel_apply_vector(t_, f.y), 1 / scale);
        a.plane.z = geom::geom_cross(a.plane.x, a.plane.y);
        a.radius = r * scale;
        a.start = start;
        a.end = end;
        a.full = full;
        out_.pieces.push_back({a, src});
        return;
    }
    geom::HitArc a;
    a.plane = f;
    a.radius = r;
    a.start = start;
    a.end = end;
    a.full = full;
    double sweep = geom::geom_arc_sweep(a);
    constexpr int kN = kArcChords;
    for (int i = 0; i < kN; ++i)
        seg(geom::geom_arc_point(a, start + sweep * i / kN), geom::geom_arc_point(a, start + sweep * (i + 1) / kN),
            src);
}

// As arc() draws the kept arc through t_: the same numbers from the same inputs.
void Builder::kept_arc(const KeptArc& k, int src) {
    double scale, det;
    if (sel_uniform(t_, scale, det)) {
        geom::HitArc a;
        a.plane.origin = P(k.plane.origin);
        a.plane.x = geom::geom_scale(sel_apply_vector(t_, k.plane.x), 1 / scale);
        a.plane.y = geom::geom_scale(sel_apply_vector(t_, k.plane.y), 1 / scale);
        a.plane.z = geom::geom_cross(a.plane.x, a.plane.y);
        a.radius = k.radius * scale;
        a.start = k.start;
        a.end = k.end;
        a.full = k.full;
        out_.pieces.push_back({a, src});
        return;
    }
    // Each chord point through the matrix once (a chord's end is the next one's start). On the
    // way to a pick, chords that lie clear of its box are left out.
    std::vector<Vec3> w;
    w.reserve(k.chords.size());
    for (const auto& c : k.chords) w.push_back(P(c));
    std::vector<geom::Vec2> shown;
    if (route_.display != nullptr) {
        shown.reserve(w.size());
        for (const auto& q : w) {
            const Vec3 f = geom::geom_from_wcs(*route_.display, q, false);
            shown.push_back({f[0], f[1]});
        }
    }
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (!shown.empty() && sel_points_clear_of({shown[i], shown[i + 1]}, route_.near)) {
            ++left_out_;
            continue;
        }
        out_.pieces.push_back({geom::HitSegment{w[i], w[i + 1]}, src});
    }
}

void Builder::replay(const KeptMember& m) {
    // Room for the member's pieces at once, growing as the vector would; an arc's chords make
    // their own room, for those drawn only (a pick leaves most of them out).
    const std::size_t need = out_.pieces.size() + m.pieces.size();
    if (need > out_.pieces.capacity()) out_.pieces.reserve(std::max(need, 2 * out_.pieces.capacity()));
    const int first = static_cast<int>(out_.sources.size());
    for (ObjId s : m.sources) out_.sources.push_back({s, chain_, t_});
    for (const auto& p : m.pieces) {
        const int src = first + p.source;
        if (const auto* s = std::get_if<geom::HitSegment>(&p.piece)) {
            out_.pieces.push_back({geom::HitSegment{P(s->a), P(s->b)}, src});
        } else if (const auto* q = std::get_if<geom::HitPoint>(&p.piece)) {
            out_.pieces.push_back({geom::HitPoint{P(q->p)}, src});
        } else if (const auto* ar = std::get_if<geom::HitArea>(&p.piece)) {
            geom::HitArea a;
            for (const auto& c : ar->corners) a.corners.push_back(P(c));
            out_.pieces.push_back({std::move(a), src});
        } else {
            kept_arc(std::get<KeptArc>(p.piece), src);
        }
    }
    for (const auto& f : m.faces) {
        std::vector<Vec3> w;
        for (const auto& c : f) w.push_back(P(c));
        out_.faces.push_back(std::move(w));
    }
    for (const auto& p : m.insertion_points) out_.insertion_points.push_back(P(p));
    for (const auto& p : m.nodes) out_.nodes.push_back(P(p));
}

// The box of every point the member's pieces can be drawn with: an arc within its circle's box,
// whatever the matrix (the chords are on it too, give or take rounding). None when a point is
// not finite.
void box_of(KeptMember& m) {
    bool any = false, finite = true;
    auto grow = [&](const Vec3& p) {
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(p[k])) finite = false;
        if (!any) m.lo = m.hi = p;
        any = true;
        for (int k = 0; k < 3; ++k) {
            m.lo[k] = std::min(m.lo[k], p[k]);
            m.hi[k] = std::max(m.hi[k], p[k]);
        }
    };
    for (const auto& p : m.pieces) {
        if (const auto* s = std::get_if<geom::HitSegment>(&p.piece)) {
            grow(s->a);
            grow(s->b);
        } else if (const auto* q = std::get_if<geom::HitPoint>(&p.piece)) {
            grow(q->p);
        } else if (const auto* ar = std::get_if<geom::HitArea>(&p.piece)) {
            for (const auto& c : ar->corners) grow(c);
        } else {
            const auto& a = std::get<KeptArc>(p.piece);
            for (const auto& c : a.chords) grow(c);
            Vec3 lo, hi;
            for (int k = 0; k < 3; ++k) {
                const double reach = std::abs(a.radius) * std::hypot(a.plane.x[k], a.plane.y[k]) * (1 + 1e-9);
                lo[k] = a.plane.origin[k] - reach;
                hi[k] = a.plane.origin[k] + reach;
            }
            grow(lo);
            grow(hi);
        }
    }
    m.boxed = any && finite;
    m.drawn = 0;
    for (const auto& p : m.pieces) {
        const auto* a = std::get_if<KeptArc>(&p.piece);
        m.drawn += a != nullptr ? a->chords.size() - 1 : 1;
    }
}

void Builder::text_box(const Entity& e, int src) {
    const GroupList& g = e.groups();
    Frame f = sel_ecs(g);
    double h = db::group_real(g, 40);
    double wf = db::group_real(g, 41, 1.0);
    std::string text = db::group_str(g, 1);
    double w = static_cast<double>(text.size()) * h * wf;
    int hj = db::group_int(g, 72), vj = db::group_int(g, 73);
    if (e.row().kind == db::Kind::Attrib || e.row().kind == db::Kind::Attdef) vj = db::group_int(g, 74);
    Vec3 p10 = db::group_point(g, 10), p11 = db::group_point(g, 11);
    double rot = db::group_real(g, 50);
    bool justified = hj != 0 || vj != 0;
    Vec3 origin = justified && hj != 3 && hj != 5 ? p11 : p10;
    double x0 = 0;
    if (hj == 3 || hj == 5) {
        w = std::hypot(p11[0] - p10[0], p11[1] - p10[1]);
        rot = std::atan2(p11[1] - p10[1], p11[0] - p10[0]);
    } else if (hj == 1 || hj == 4) {
        x0 = -w / 2;
    } else if (hj == 2) {
        x0 = -w;
    }
    double y0 = 0;
    if (hj == 4 || vj == 2) y0 = -h / 2;
    else if (vj == 3) y0 = -h;
    int gen = db::group_int(g, 71);
    double sx = (gen & 2) ? -1 : 1, sy = (gen & 4) ? -1 : 1;
    double c = std::cos(rot), s = std::sin(rot);
    std::vector<Vec3> corners;
    for (auto [lx, ly] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}) {
        lx *= sx;
        ly *= sy;
        corners.push_back(ecs_point(f, {origin[0] + lx * c - ly * s, origin[1] + lx * s + ly * c, origin[2]}));
    }
    area(corners, src);
    insertion(ecs_point(f, justified ? p11 : p10));
}

void Builder::entity(const Entity& e, const Mat4& t, std::vector<ObjId> chain, int depth) {
    t_ = t;
    chain_ = std::move(chain);
    const GroupList& g = e.groups();
    switch (e.row().kind) {
    case db::Kind::Line: seg(db::group_point(g, 10), db::group_point(g, 11), source(e.id)); break;
    case db::Kind::Point:
        point(db::group_point(g, 10), source(e.id));
        node(db::group_point(g, 10));
        break;
    case db::Kind::Circle:
    case db::Kind::Arc: {
        Frame f = sel_ecs(g);
        f.origin = ecs_point(f, db::group_point(g, 10));
        bool full = e.row().kind == db::Kind::Circle;
        arc(f, db::group_real(g, 40), full ? 0 : db::group_real(g, 50), full ? 0 : db::group_real(g, 51), full,
            source(e.id));
        break;
    }
    case db::Kind::Attdef:
        if (!chain_.empty()) break;  // a block's attribute definitions are not drawn by its inserts
        [[fallthrough]];
    case db::Kind::Text:
    case db::Kind::Attrib: text_box(e, source(e.id)); break;
    case db::Kind::Mtext: {
        Frame f = sel_ecs(g);
        double h = db::group_real(g, 40);
        double w = db::group_real(g, 41);
        if (!(w > 0)) w = static_cast<double>(db::group_str(g, 1).size()) * h;
        Vec3 o = db::group_point(g, 10);
        Vec3 xd = db::group_point(g, 11, {1, 0, 0});
        Vec3 xu;
        if (!geom::geom_unit(xd, xu)) xu = f.x;
        Vec3 yu = geom::geom_cross(f.z, xu);
        int at = db::group_int(g, 71, 1);
        // Attachment 1..9: top, middle, bottom rows of left, centre, right.
        double x0 = -w * ((at - 1) % 3) / 2.0;
        double y0 = (at <= 3) ? -h : (at <= 6 ? -h / 2 : 0);
        std::vector<Vec3> corners;
        for (auto [lx, ly] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}})
            corners.push_back(geom::geom_add(o, geom::geom_add(geom::geom_scale(xu, lx), geom::geom_scale(yu, ly))));
        area(corners, source(e.id));
        insertion(o);
        break;
    }
    case db::Kind::Shape: {
        Vec3 p = ecs_point(sel_ecs(g), db::group_point(g, 10));
        point(p, source(e.id));
        insertion(p);
        break;
    }
    case db::Kind::Solid:
    case db::Kind::Trace: {
        Frame f = sel_ecs(g);
        Vec3 c[4];
        for (int i = 0; i < 4; ++i) c[i] = ecs_point(f, db::group_point(g, 10 + i));
        int src = source(e.id);
        seg(c[0], c[1], src);
        seg(c[1], c[3], src);
        seg(c[3], c[2], src);
        seg(c[2], c[0], src);
        break;
    }
    case db::Kind::Face: {
        int flags = db::group_int(g, 70);
        int src = source(e.id);
        for (int i = 0; i < 4; ++i)
            if (!(flags & (1 << i))) seg(db::group_point(g, 10 + i), db::group_point(g, 10 + (i + 1) % 4), src);
        face({db::group_point(g, 10), db::group_point(g, 11), db::group_point(g, 12), db::group_point(g, 13)});
        break;
    }
    case db::Kind::Polyline: polyline(e); break;
    case db::Kind::Insert: insert(e, depth); break;
    case db::Kind::Dimension: {
        Frame f = sel_ecs(g);
        Mat4 saved = t_;
        std::vector<ObjId> outer = chain_;
        std::size_t before = out_.pieces.size(), left_before = left_out_;
        block_contents(db::group_str(g, 2), saved * Mat4::from_frame(f), e.id, depth);
        t_ = saved;
        chain_ = outer;
        if (out_.pieces.size() == before && left_out_ == left_before) {  // no block drawn yet: its defining points stand in
            int src = source(e.id);
            seg(db::group_point(g, 13), db::group_point(g, 14), src);
            point(db::group_point(g, 10), src);
        }
        break;
    }
    case db::Kind::Ellipse: {
        Vec3 c = db::group_point(g, 10), major = db::group_point(g, 11);
        Vec3 n;
        if (!geom::geom_unit(db::group_point(g, 210, {0, 0, 1}), n)) n = {0, 0, 1};
        Vec3 minor = geom::geom_scale(geom::geom_cross(n, major), db::group_real(g, 40, 1));
        double s = db::group_real(g, 41), en = db::group_real(g, 42, 2 * std::numbers::pi);
        if (en <= s) en += 2 * std::numbers::pi;
        int src = source(e.id);
        constexpr int kN = 64;
        auto at = [&](double t) {
            return geom::geom_add(c, geom::geom_add(geom::geom_scale(major, std::cos(t)),
                                                    geom::geom_scale(minor, std::sin(t))));
        };
        for (int i = 0; i < kN; ++i) seg(at(s + (en - s) * i / kN), at(s + (en - s) * (i + 1) / kN), src);
        break;
    }
    case db::Kind::Spline:
    case db::Kind::Leader:
    case db::Kind::Mline: {
        // A spline through its fit points when it has them, else its control points; a
        // multiline along its vertices (11), a leader along its own (10).
        db::Kind kind = e.row().kind;
        int code = kind == db::Kind::Mline ? 11 : 10;
        if (kind == db::Kind::Spline && db::find_group(g, 11) != nullptr) code = 11;
        std::vector<Vec3> pts;
        for (const auto& gr : g)
            if (gr.code == code)
                if (const auto* p = std::get_if<db::Point3>(&gr.value)) pts.push_back(*p);
        int src = source(e.id);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) seg(pts[i], pts[i + 1], src);
        if (pts.size() == 1) point(pts[0], src);
        break;
    }
    case db::Kind::Ray:
    case db::Kind::Xline: {
        Vec3 p = db::group_point(g, 10), dir;
        if (!geom::geom_unit(db::group_point(g, 11), dir)) dir = {1, 0, 0};
        Vec3 from = e.row().kind == db::Kind::Xline ? geom::geom_sub(p, geom::geom_scale(dir, kRayLength)) : p;
        seg(from, geom::geom_add(p, geom::geom_scale(dir, kRayLength)), source(e.id));
        break;
    }
    case db::Kind::Viewport: {
        Vec3 c = db::group_point(g, 10);
        double w = db::group_real(g, 40) / 2, h = db::group_real(g, 41) / 2;
        int src = source(e.id);
        Vec3 q[4] = {{c[0] - w, c[1] - h, c[2]}, {c[0] + w, c[1] - h, c[2]}, {c[0] + w, c[1] + h, c[2]},
                     {c[0] - w, c[1] + h, c[2]}};
        for (int i = 0; i < 4; ++i) seg(q[i], q[(i + 1) % 4], src);
        break;
    }
    case db::Kind::Tolerance: point(db::group_point(g, 10), source(e.id)); break;
    case db::Kind::Hatch:
    case db::Kind::Image:
    case db::Kind::Mesh:
    case db::Kind::Mleader:
    case db::Kind::Underlay:
    case db::Kind::Helix: {
        int src = source(e.id);
        for (const auto& chain : sel_kept_outline(e)) {
            if (chain.size() == 1) point(chain[0], src);
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) seg(chain[i], chain[i + 1], src);
        }
        break;
    }
    // Drawn with their owner, or nothing to draw: solids of a modeller, kinds kept only as read.
    case db::Kind::Vertex:
    case db::Kind::Seqend:
    case db::Kind::Acis:
    case db::Kind::Other: break;
    }
}

void Builder::polyline(const Entity& e) {
    const GroupList& g = e.groups();
    int flags = db::group_int(g, 70);
    std::vector<const Entity*> verts;
    for (ObjId s : e.subs) {
        const Entity* v = d_.entity(s);
        if (live(v) && v->row().kind == db::Kind::Vertex) verts.push_back(v);
    }
    auto vpt = [](const Entity* v) { return db::group_point(v->groups(), 10); };
    if (flags & 64) {  // polyface mesh: faces name their corners by number; a negative one hides the edge
        std::vector<const Entity*> corners;
        for (const Entity* v : verts)
            if ((db::group_int(v->groups(), 70) & 192) == 192) corners.push_back(v);
        for (const Entity* f : verts) {
            int vf = db::group_int(f->groups(), 70);
            if ((vf & 128) == 0 || (vf & 64) != 0) continue;
            std::vector<int> idx;
            for (int c = 71; c <= 74; ++c) {
                int i = db::group_int(f->groups(), c);
                if (i != 0) idx.push_back(i);
            }
            int src = source(f->id);
            std::vector<Vec3> shape;
            for (int i : idx)
                if (std::size_t k = static_cast<std::size_t>(std::abs(i)); k >= 1 && k <= corners.size())
                    shape.push_back(vpt(corners[k - 1]));
            if (shape.size() >= 3) face(shape);
            for (std::size_t i = 0; i < idx.size(); ++i) {
                int a = idx[i], b = idx[(i + 1) % idx.size()];
                if (a < 0) continue;
                std::size_t ia = static_cast<std::size_t>(std::abs(a)), ib = static_cast<std::size_t>(std::abs(b));
                if (ia == 0 || ib == 0 || ia > corners.size() || ib > corners.size()) continue;
                if (idx.size() == 1) break;
                seg(vpt(corners[ia - 1]), vpt(corners[ib - 1]), src);
            }
        }
        return;
    }
    std::vector<const Entity*> shown;
    for (const Entity* v : verts)
        if ((db::group_int(v->groups(), 70) & 16) == 0) shown.push_back(v);
    if (flags & 16) {  // polygon mesh of M x N vertices
        int m = db::group_int(g, 71), n = db::group_int(g, 72);
        if (m <= 0 || n <= 0 || static_cast<std::size_t>(m) * static_cast<std::size_t>(n) > shown.size()) return;
        auto at = [&](int i, int j) { return shown[static_cast<std::size_t>(i * n + j)]; };
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                int src = source(at(i, j)->id);
                if (j + 1 < n || (flags & 32)) seg(vpt(at(i, j)), vpt(at(i, (j + 1) % n)), src);
                if (i + 1 < m || (flags & 1)) seg(vpt(at(i, j)), vpt(at((i + 1) % m, j)), src);
                if ((j + 1 < n || (flags & 32)) && (i + 1 < m || (flags & 1)))
                    face({vpt(at(i, j)), vpt(at(i, (j + 1) % n)), vpt(at((i + 1) % m, (j + 1) % n)), vpt(at((i + 1) % m, j))});
            }
        return;
    }
    bool closed = (flags & 1) != 0;
    std::size_t count = shown.size();
    if (count == 1) point(vpt(shown[0]), source(shown[0]->id));
    if (flags & 8) {  // 3D polyline: world coordinates, straight segments
        for (std::size_t i = 0; i + 1 < count + (closed ? 1 : 0) && count > 1; ++i)
            seg(vpt(shown[i]), vpt(shown[(i + 1) % count]), source(shown[i]->id));
        return;
    }
    Frame f = sel_ecs(g);
    double elevation = db::group_point(g, 10)[2];
    for (std::size_t i = 0; count > 1 && i + 1 < count + (closed ? 1 : 0); ++i) {
        const Entity* v = shown[i];
        Vec3 a = vpt(v), b = vpt(shown[(i + 1) % count]);
        a[2] = b[2] = elevation;
        double bulge = db::group_real(v->groups(), 42);
        int src = source(v->id);
        if (bulge == 0 || (a[0] == b[0] && a[1] == b[1])) {
            seg(ecs_point(f, a), ecs_point(f, b), src);
            continue;
        }
        // The arc through a and b whose included angle is 4 atan(bulge), counter-clockwise when
        // positive: its centre lies off the chord's middle, to the left for a counter-clockwise arc.
        double theta = 4 * std::atan(bulge);
        double chord = std::hypot(b[0] - a[0], b[1] - a[1]);
        double r = std::fabs(chord / 2 / std::sin(theta / 2));
        double off = chord / 2 / std::tan(theta / 2);
        double ux = (b[0] - a[0]) / chord, uy = (b[1] - a[1]) / chord;
        double cx = (a[0] + b[0]) / 2 - uy * off, cy = (a[1] + b[1]) / 2 + ux * off;
        double sa = std::atan2(a[1] - cy, a[0] - cx), ea = std::atan2(b[1] - cy, b[0] - cx);
        Frame af = f;
        af.origin = ecs_point(f, {cx, cy, elevation});
        if (bulge > 0) arc(af, r, sa, ea, false, src);
        else arc(af, r, ea, sa, false, src);
    }
}

void Builder::record(const Entity& e, KeptMember& into) {
    rec_ = &into;
    chain_ = {0};  // inside a block (its attribute definitions are not drawn)
    entity(e, Mat4::identity(), chain_, 1);
    rec_ = nullptr;
    box_of(into);
}

const KeptBlock& Builder::kept(const db::TableEntry& def) {
    return sel_kept_block(d_, def, [&] {
        KeptBlock k;
        for (ObjId id : def.block->members()) {
            const Entity* me = d_.entity(id);
            if (!live(me) || me->foreign) continue;
            KeptMember m;
            m.id = id;
            const db::Kind kind = me->row().kind;
            if (kind == db::Kind::Insert || kind == db::Kind::Dimension) {
                m.nested = true;
            } else {
                Shape unused;
                Builder(d_, unused).record(*me, m);
            }
            k.members.push_back(std::move(m));
        }
        return k;
    });
}

void Builder::block_contents(const std::string& name, const Mat4& t, ObjId container, int depth) {
    if (depth >= kMaxDepth) return;
    const db::TableEntry* b = d_.find_entry("BLOCK", name);
    if (b == nullptr || !b->block) return;
    std::vector<ObjId> chain = chain_;
    chain.insert(chain.begin(), container);
    if (route_.keep && rec_ == nullptr) {
        for (const KeptMember& m : kept(*b).members) {
            if (m.nested) {
                entity(*d_.entity(m.id), t, chain, depth + 1);
                continue;
            }
            if (route_.display != nullptr && sel_kept_box_misses(m, t, *route_.display, route_.near)) {
                ++left_out_;
                continue;
            }
            t_ = t;
            chain_ = chain;
            replay(m);
        }
        return;
    }
    for (ObjId m : b->block->members()) {
        const Entity* me = d_.entity(m);
        if (!live(me) || me->foreign) continue;
        entity(*me, t, chain, depth + 1);
    }
}

void Builder::insert(const Entity& e, int depth) {
    const GroupList& g = e.groups();
    Mat4 outer = t_;
    std::vector<ObjId> chain = chain_;
    Frame f = sel_ecs(g);
    Vec3 ins = db::group_point(g, 10);
    std::string name = db::group_str(g, 2);
    const db::TableEntry* b = d_.find_entry("BLOCK", name);
    Vec3 base = b ? db::group_point(b->groups(), 10) : Vec3{0, 0, 0};
    int cols = std::max(1, db::group_int(g, 70, 1)), rows = std::max(1, db::group_int(g, 71, 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            chain_ = chain;
            block_contents(name, outer * sel_insert_matrix(g, base, c, r), e.id, depth);
        }
    t_ = outer;
    chain_ = chain;
    insertion(ecs_point(f, ins));
    // Attributes are kept in the insert's own coordinates, beside it rather than inside it.
    for (ObjId s : e.subs) {
        const Entity* a = d_.entity(s);
        if (!live(a) || a->row().kind != db::Kind::Attrib) continue;
        if (db::group_int(a->groups(), 70) & 1) continue;  // invisible attribute
        entity(*a, outer, chain, depth);
    }
}

}  // namespace

Frame sel_ecs(const GroupList& groups) {
    Frame f;
    if (!geom::geom_ecs_frame(db::group_point(groups, 210, {0, 0, 1}), f)) f = Frame{};
    return f;
}

Mat4 sel_insert_matrix(const GroupList& g, const Vec3& base, int col, int row) {
    Frame f = sel_ecs(g);
    double rot = db::group_real(g, 50);
    Mat4 scale = Mat4::identity();
    scale.m[0][0] = db::group_real(g, 41, 1);
    scale.m[1][1] = db::group_real(g, 42, 1);
    scale.m[2][2] = db::group_real(g, 43, 1);
    Mat4 turn = Mat4::identity();
    turn.m[0][0] = std::cos(rot);
    turn.m[0][1] = -std::sin(rot);
    turn.m[1][0] = std::sin(rot);
    turn.m[1][1] = std::cos(rot);
    Vec3 cell{col * db::group_real(g, 44), row * db::group_real(g, 45), 0};
    return Mat4::from_frame(f) * Mat4::translation(db::group_point(g, 10)) * turn * Mat4::translation(cell) * scale *
           Mat4::translation(geom::geom_scale(base, -1));
}

Shape sel_entity_shape(const db::Drawing& d, const db::Entity& e) {
    Shape s;
    Builder b(d, s);
    b.entity(e, Mat4::identity(), {}, 0);
    return s;
}

Shape sel_entity_shape_anew(const db::Drawing& d, const db::Entity& e) {
    Shape s;
    Route r;
    r.keep = false;
    Builder b(d, s, r);
    b.entity(e, Mat4::identity(), {}, 0);
    return s;
}

Shape sel_entity_shape_near(const db::Drawing& d, const db::Entity& e, const geom::Frame& display,
                            const geom::Rect& near) {
    Shape s;
    Route r;
    r.display = &display;
    r.near = near;
    Builder b(d, s, r);
    b.entity(e, Mat4::identity(), {}, 0);
    return s;
}

Shape sel_block_shape(const db::Drawing& d, const std::string& name) {
    Shape s;
    Builder b(d, s);
    b.block_contents(name, Mat4::identity(), 0, 0);
    return s;
}

}  // namespace planx::select
