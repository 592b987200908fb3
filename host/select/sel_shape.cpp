#include "host/select/sel_shape.h"

#include "host/db/db_kinds.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_tables.h"
#include "host/select/sel_kept.h"
#include "host/select/sel_shape_kept.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <variant>

namespace planx::select {

namespace {

using db::Entity;
using db::GroupList;
using db::ObjId;
using geom::Frame;

constexpr int kMaxDepth = 32;  // a block that inserts itself must not recurse for ever
constexpr double kRayLength = 1e7;

bool live(const Entity* e) { return e != nullptr && !e->erased && !e->dead(); }

const Mat4 kIdentity = Mat4::identity();

// Whether two points hold the same bits (a zero's sign counts).
inline bool same_bits(const Vec3& a, const Vec3& b) {
    return std::bit_cast<std::uint64_t>(a[0]) == std::bit_cast<std::uint64_t>(b[0]) &&
           std::bit_cast<std::uint64_t>(a[1]) == std::bit_cast<std::uint64_t>(b[1]) &&
           std::bit_cast<std::uint64_t>(a[2]) == std::bit_cast<std::uint64_t>(b[2]);
}

// sel_apply_point and geom_to_wcs of a point, the same operations in the same order, inlined
// (the commonest calls of a shape).
inline Vec3 apply_point(const Mat4& t, const Vec3& p) {
    Vec3 r;
    for (std::size_t i = 0; i < 3; ++i) r[i] = t.m[i][0] * p[0] + t.m[i][1] * p[1] + t.m[i][2] * p[2] + t.m[i][3];
    return r;
}

template <class T, std::size_t I = 0>
constexpr std::uint8_t kind_of() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, db::Value>, T>) return I;
    else return kind_of<T, I + 1>();
}

// A record's groups read in place, each code answered by its first group as find_group does: a
// record read from a file is not decoded for a shape. Its room is kept from record to record.
class Fields {
public:
    void read(const db::Record& r) {
        if (r.packed_state().groups) db::scan_group_refs(r.packed_groups(), refs_);
        else db::group_refs(r.groups(), refs_);
    }
    const db::GroupRef* find(int code) const {
        for (const auto& g : refs_)
            if (g.code == code) return &g;
        return nullptr;
    }
    const std::vector<db::GroupRef>& all() const { return refs_; }

private:
    std::vector<db::GroupRef> refs_;
};

// The values of groups, as db::group_point, group_real, group_int and group_str answer them, from
// a list or from fields read in place.
Vec3 point_of(const GroupList& g, int code, Vec3 dflt = {0, 0, 0}) { return db::group_point(g, code, dflt); }
double real_of(const GroupList& g, int code, double dflt = 0) { return db::group_real(g, code, dflt); }

Vec3 point_of(const Fields& g, int code, Vec3 dflt = {0, 0, 0}) {
    const db::GroupRef* r = g.find(code);
    return r != nullptr && r->kind == kind_of<db::Point3>() ? r->point : dflt;
}
double real_of(const Fields& g, int code, double dflt = 0) {
    const db::GroupRef* r = g.find(code);
    return r != nullptr && r->kind == kind_of<double>() ? r->point[0] : dflt;
}
int int_of(const Fields& g, int code, int dflt = 0) {
    const db::GroupRef* r = g.find(code);
    if (r == nullptr || (r->kind != kind_of<std::int16_t>() && r->kind != kind_of<std::int32_t>())) return dflt;
    return static_cast<int>(r->integer);
}
std::string_view text_of(const Fields& g, int code) {
    const db::GroupRef* r = g.find(code);
    return r != nullptr && r->kind == kind_of<std::string>() ? r->bytes : std::string_view();
}

// The entity system of an extrusion, the one asked last kept: most entities share one (a
// plan's all face up), and the frame of the same bits is the same frame.
Frame ecs_frame(const Vec3& extrusion) {
    thread_local Vec3 last{std::numeric_limits<double>::quiet_NaN(), 0, 0};  // (no extrusion has these bits)
    thread_local Frame frame;
    if (!same_bits(last, extrusion)) {
        if (!geom::geom_ecs_frame(extrusion, frame)) frame = Frame{};
        last = extrusion;
    }
    return frame;
}

template <class Groups>
Frame ecs_of(const Groups& g) {
    return ecs_frame(point_of(g, 210, {0, 0, 1}));
}

template <class Groups>
Mat4 insert_matrix(const Groups& g, const Vec3& base, int col, int row) {
    Frame f = ecs_of(g);
    double rot = real_of(g, 50);
    Mat4 scale = kIdentity;
    scale.m[0][0] = real_of(g, 41, 1);
    scale.m[1][1] = real_of(g, 42, 1);
    scale.m[2][2] = real_of(g, 43, 1);
    Mat4 turn = kIdentity;
    turn.m[0][0] = std::cos(rot);
    turn.m[0][1] = -std::sin(rot);
    turn.m[1][0] = std::sin(rot);
    turn.m[1][1] = std::cos(rot);
    Vec3 cell{col * real_of(g, 44), row * real_of(g, 45), 0};
    return Mat4::from_frame(f) * Mat4::translation(point_of(g, 10)) * turn * Mat4::translation(cell) * scale *
           Mat4::translation(geom::geom_scale(base, -1));
}

// A vertex of a polyline as the shape reads it.
struct Vertex {
    const Entity* e = nullptr;
    Vec3 p{};
    double bulge = 0;
    int flags = 0;
    int corners[4]{};  // 71..74 of a polyface face
};

// How a shape is built: block contents from what is kept of their definitions or read anew, and
// whether members that cannot reach a rectangle of the display are left out.
struct Route {
    bool keep = true;
    const geom::Frame* display = nullptr;  // with `near`: leave out members clear of it
    geom::Rect near{};
    // Pieces alone: no sources, insertion points, nodes or faces.
    bool pieces_only = false;
    // With pieces_only: kept members whose pieces lie within these bounds are left out.
    const SelBounds* within = nullptr;
    // With display: a kept arc's runs of chords clear of `near` left out at once.
    bool chord_runs = true;
};

// Whether every point a kept member can be drawn with through `t` has each world coordinate
// within the bounds (ends included), by far more than rounding or a nearly uniform scale drawing
// its arcs as circles can move it; or, where every term of a coordinate is a zero, exactly so.
// The same of a box of block coordinates. Every step is monotone in the box's ends (products,
// sums and their rounding), so a box that passes answers for each box inside it.
bool box_within(const Vec3& lo, const Vec3& hi, const Mat4& t, const SelBounds& b) {
    for (std::size_t i = 0; i < 3; ++i) {
        double lower = t.m[i][3], upper = t.m[i][3], size = std::abs(t.m[i][3]);
        for (std::size_t j = 0; j < 3; ++j) {
            const double u = t.m[i][j] * lo[j], v = t.m[i][j] * hi[j];
            lower += std::min(u, v);
            upper += std::max(u, v);
            size += std::max(std::abs(u), std::abs(v));
        }
        // Finite terms of size zero are zeros each, and so is what they sum to.
        const double margin = 1e-6 * size;
        if (!std::isfinite(margin) || !std::isfinite(lower) || !std::isfinite(upper)) return false;
        if (!(b.lo[i] <= lower - margin && upper + margin <= b.hi[i])) return false;
    }
    return true;
}

bool member_within(const KeptMember& m, const Mat4& t, const SelBounds& b) {
    return m.boxed && box_within(m.lo, m.hi, t, b);
}

// Whether all that an insert of a whole definition draws through t lies within the bounds: its
// own members' box through t, each nested one's definition through the matrix its shape is drawn
// by (the same product of the same matrices), as member_within answers for each member.
bool whole_within(const KeptBlock& k, const Mat4& t, const SelBounds& b) {
    if (k.boxed > 0 && !box_within(k.lo, k.hi, t, b)) return false;
    for (const KeptMember& m : k.members)
        if (m.nested && !whole_within(*m.inner, t * m.matrix, b)) return false;
    return true;
}

class Builder {
public:
    Builder(const db::Drawing& d, Shape& out, const Route& route = {}) : d_(d), out_(out), route_(route) {}

    void entity(const Entity& e, const Mat4& t, std::vector<ObjId> chain, int depth);
    void set_within(const SelBounds* within) { route_.within = within; }
    // Where pieces go instead of the shape (null: the shape).
    void set_growth(SelGrowth* growth) { growth_ = growth; }
    // The groups of the entity the next entity() starts with, read now: that call reads them no more.
    const std::vector<db::GroupRef>& read_first(const Entity& e) { return read_ahead(e).all(); }
    void forget_first() { preread_ = nullptr; }
    void block_contents(std::string_view name, const Mat4& t, ObjId container, int depth);
    // The same of the definition found (null: none).
    void contents_of(const db::TableEntry* b, const Mat4& t, ObjId container, int depth);
    // A block member as it is drawn, in the block's coordinates.
    void record(const Entity& e, KeptMember& into);
    // A nested insert member's definition and matrix, when it is a plain insert of a whole one.
    void plain_nested(const Entity& e, KeptMember& m);

private:
    int source(ObjId picked) {
        if (route_.pieces_only) return 0;
        if (rec_ != nullptr) {
            rec_->sources.push_back(picked);
            return static_cast<int>(rec_->sources.size()) - 1;
        }
        out_.sources.push_back({picked, chain_, t_});
        return static_cast<int>(out_.sources.size()) - 1;
    }
    // Recording keeps the block's coordinates: the insert's matrix is applied when it is drawn.
    Vec3 P(const Vec3& p) const { return rec_ != nullptr ? p : apply_point(t_, p); }
    void seg(const Vec3& a, const Vec3& b, int src) {
        if (rec_ != nullptr) rec_->pieces.push_back({geom::HitSegment{a, b}, src});
        else put_seg(P(a), P(b), src);
    }
    void point(const Vec3& p, int src) {
        if (rec_ != nullptr) rec_->pieces.push_back({geom::HitPoint{p}, src});
        else put_point(P(p), src);
    }
    // Pieces in world coordinates: grown at once when measuring, else kept in the shape.
    void put_seg(const Vec3& a, const Vec3& b, int src) {
        ++drawn_;
        if (growth_ != nullptr) growth_->segment(a, b);
        else out_.pieces.push_back({geom::HitSegment{a, b}, src});
    }
    void put_point(const Vec3& p, int src) {
        ++drawn_;
        if (growth_ != nullptr) growth_->point(p);
        else out_.pieces.push_back({geom::HitPoint{p}, src});
    }
    void put_area(const Vec3* corners, std::size_t n, int src) {
        ++drawn_;
        if (growth_ != nullptr) return growth_->area(corners, n);
        geom::HitArea a;
        a.corners.assign(corners, corners + n);
        out_.pieces.push_back({std::move(a), src});
    }
    void put_arc(const geom::HitArc& a, int src) {
        ++drawn_;
        if (growth_ != nullptr) growth_->arc(a);
        else out_.pieces.push_back({a, src});
    }
    // Bounds that members within are left out by (null: none).
    const SelBounds* within() const { return growth_ != nullptr ? growth_->within() : route_.within; }
    // Whether pieces whose every point lies within lo..hi (before t_) can be left out: grown
    // pieces within what is grown already, which they could not move.
    bool drawn_within(const Vec3& lo, const Vec3& hi) {
        if (growth_ == nullptr || rec_ != nullptr) return false;
        const SelBounds* in = growth_->within();
        if (in == nullptr || !box_within(lo, hi, t_, *in)) return false;
        ++left_out_;
        return true;
    }
    void face(const std::vector<Vec3>& corners) {
        if (route_.pieces_only) return;
        std::vector<Vec3> w;
        for (const auto& c : corners) w.push_back(P(c));
        (rec_ != nullptr ? rec_->faces : out_.faces).push_back(std::move(w));
    }
    void area(const std::array<Vec3, 4>& corners, int src) {
        if (rec_ != nullptr) {
            geom::HitArea a;
            a.corners.assign(corners.begin(), corners.end());
            rec_->pieces.push_back({std::move(a), src});
            return;
        }
        std::array<Vec3, 4> w;
        for (std::size_t i = 0; i < 4; ++i) w[i] = P(corners[i]);
        put_area(w.data(), w.size(), src);
    }
    void node(const Vec3& p) {
        if (!route_.pieces_only) (rec_ != nullptr ? rec_->nodes : out_.nodes).push_back(P(p));
    }
    void insertion(const Vec3& p) {
        if (!route_.pieces_only) (rec_ != nullptr ? rec_->insertion_points : out_.insertion_points).push_back(P(p));
    }
    // The fields of a record being read; each record read at once (an insert and its attribute,
    // a dimension and its block's members) has its own, and their room is kept.
    // The groups of the record the next Reading opens, read now: that Reading reads them no more.
    const Fields& read_ahead(const db::Record& r) {
        if (open_ == fields_.size()) fields_.push_back(std::make_unique<Fields>());
        fields_[open_]->read(r);
        preread_ = &r;
        preread_at_ = open_;
        return *fields_[open_];
    }
    class Reading {
    public:
        Reading(Builder& b, const db::Record& r) : b_(b) {
            if (b.open_ == b.fields_.size()) b.fields_.push_back(std::make_unique<Fields>());
            f_ = b.fields_[b.open_++].get();
            if (b.preread_ == &r && b.preread_at_ == b.open_ - 1) {  // (read_ahead read them)
                b.preread_ = nullptr;
                return;
            }
            f_->read(r);
        }
        ~Reading() { --b_.open_; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        const Fields& operator*() const { return *f_; }

    private:
        Builder& b_;
        Fields* f_ = nullptr;
    };
    Vertex vertex(const Entity& v);
    // Whether what a polyline of these vertices draws lies within what is grown (its pieces then
    // left out).
    bool polyline_within(int flags, const Fields& g, const std::vector<Vertex>& verts);

    // An arc of the frame's plane; under a non-uniform block scale it is drawn as chords.
    void arc(const Frame& f, double r, double start, double end, bool full, int src);
    void kept_arc(const KeptArc& k, int src);
    // A kept member drawn through t_ in chain_.
    void replay(const KeptMember& m);
    const KeptBlock& kept(const db::TableEntry& def);

    void text_box(const Entity& e, int src);
    void polyline(const Entity& e, const Fields& g);
    void insert(const Entity& e, const Fields& g, int depth);

    const db::Drawing& d_;
    Shape& out_;
    Route route_;
    KeptMember* rec_ = nullptr;
    std::size_t left_out_ = 0;  // members with pieces that the route left out
    std::size_t drawn_ = 0;     // pieces put in world coordinates
    SelGrowth* growth_ = nullptr;
    Mat4 t_ = kIdentity;
    std::vector<ObjId> chain_;
    std::vector<std::unique_ptr<Fields>> fields_;
    std::size_t open_ = 0;  // fields in use
    const db::Record* preread_ = nullptr;  // whose groups fields_[preread_at_] hold (read_ahead)
    std::size_t preread_at_ = 0;
    std::vector<Vec3> points_;  // a spline's, leader's or multiline's
    std::vector<Vertex> verts_;
    std::vector<const Vertex*> picked_;
    std::vector<Vec3> area_;
};

inline Vec3 ecs_point(const Frame& f, const Vec3& p) {
    return geom::geom_add(geom::geom_add(geom::geom_add(geom::geom_scale(f.x, p[0]), geom::geom_scale(f.y, p[1])),
                                         geom::geom_scale(f.z, p[2])),
                          f.origin);
}

constexpr int kArcChords = 64;

geom::HitArc hit_arc(const Frame& plane, double r, double start, double end, bool full) {
    geom::HitArc a;
    a.plane = plane;
    a.radius = r;
    a.start = start;
    a.end = end;
    a.full = full;
    return a;
}

// The arc drawn through a matrix that scales by `scale` alike in every direction: still an arc.
geom::HitArc hit_arc_through(const Mat4& t, double scale, const Frame& f, double r, double start, double end,
                             bool full) {
    Frame plane;
    plane.origin = sel_apply_point(t, f.origin);
    plane.x = geom::geom_scale(sel_apply_vector(t, f.x), 1 / scale);
    plane.y = geom::geom_scale(sel_apply_vector(t, f.y), 1 / scale);
    plane.z = geom::geom_cross(plane.x, plane.y);
    return hit_arc(plane, r * scale, start, end, full);
}

void Builder::arc(const Frame& f, double r, double start, double end, bool full, int src) {
    const geom::HitArc a = hit_arc(f, r, start, end, full);
    if (rec_ != nullptr) {
        KeptArc k{f, r, start, end, full, {}};
        const double sweep = geom::geom_arc_sweep(a);
        for (int i = 0; i <= kArcChords; ++i) k.chords.push_back(geom::geom_arc_point(a, start + sweep * i / kArcChords));
        sel_kept_arc_runs(k);
        rec_->pieces.push_back({std::move(k), src});
        return;
    }
    double scale, det;
    if (sel_uniform(t_, scale, det)) return put_arc(hit_arc_through(t_, scale, f, r, start, end, full), src);
    double sweep = geom::geom_arc_sweep(a);
    constexpr int kN = kArcChords;
    for (int i = 0; i < kN; ++i)
        seg(geom::geom_arc_point(a, start + sweep * i / kN), geom::geom_arc_point(a, start + sweep * (i + 1) / kN),
            src);
}

// As arc() draws the kept arc through t_: the same numbers from the same inputs.
void Builder::kept_arc(const KeptArc& k, int src) {
    double scale, det;
    if (sel_uniform(t_, scale, det))
        return put_arc(hit_arc_through(t_, scale, k.plane, k.radius, k.start, k.end, k.full), src);
    // The chords between points first and last, each point through the matrix once (a chord's
    // end is the next one's start). On the way to a pick, chords that lie clear of its box are
    // left out.
    std::vector<Vec3> w;
    std::vector<geom::Vec2> shown;
    auto chords = [&](std::size_t first, std::size_t last) {
        w.clear();
        shown.clear();
        for (std::size_t i = first; i <= last; ++i) {
            w.push_back(P(k.chords[i]));
            if (route_.display != nullptr) {
                const Vec3 f = geom::geom_from_wcs(*route_.display, w.back(), false);
                shown.push_back({f[0], f[1]});
            }
        }
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            if (!shown.empty() && sel_points_clear_of({shown[i], shown[i + 1]}, route_.near)) {
                ++left_out_;
                continue;
            }
            put_seg(w[i], w[i + 1], src);
        }
    };
    if (k.chords.empty()) return;
    // On the way to a pick, a run of chords whose box lies clear of the pick's is left out whole.
    if (route_.display != nullptr && route_.chord_runs && !k.runs.empty()) {
        const KeptView view = sel_kept_view(t_, *route_.display, k.reach);
        for (const KeptArc::Run& run : k.runs) {
            if (sel_kept_box_clear(view, run.lo, run.hi, route_.near)) left_out_ += run.last - run.first;
            else chords(run.first, run.last);
        }
        return;
    }
    w.reserve(k.chords.size());
    if (route_.display != nullptr) shown.reserve(k.chords.size());
    chords(0, k.chords.size() - 1);
}

void Builder::replay(const KeptMember& m) {
    // Room for the member's pieces at once, growing as the vector would; an arc's chords make
    // their own room, for those drawn only (a pick leaves most of them out).
    const std::size_t need = out_.pieces.size() + m.pieces.size();
    if (growth_ == nullptr && need > out_.pieces.capacity())
        out_.pieces.reserve(std::max(need, 2 * out_.pieces.capacity()));
    const int first = static_cast<int>(out_.sources.size());
    if (!route_.pieces_only)
        for (ObjId s : m.sources) out_.sources.push_back({s, chain_, t_});
    for (const auto& p : m.pieces) {
        const int src = first + p.source;
        if (const auto* s = std::get_if<geom::HitSegment>(&p.piece)) {
            put_seg(P(s->a), P(s->b), src);
        } else if (const auto* q = std::get_if<geom::HitPoint>(&p.piece)) {
            put_point(P(q->p), src);
        } else if (const auto* ar = std::get_if<geom::HitArea>(&p.piece)) {
            area_.clear();
            for (const auto& c : ar->corners) area_.push_back(P(c));
            put_area(area_.data(), area_.size(), src);
        } else {
            kept_arc(std::get<KeptArc>(p.piece), src);
        }
    }
    if (route_.pieces_only) return;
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
    Reading reading(*this, e);
    const Fields& g = *reading;
    Frame f = ecs_of(g);
    double h = real_of(g, 40);
    double wf = real_of(g, 41, 1.0);
    double w = static_cast<double>(text_of(g, 1).size()) * h * wf;
    int hj = int_of(g, 72), vj = int_of(g, 73);
    if (e.row().kind == db::Kind::Attrib || e.row().kind == db::Kind::Attdef) vj = int_of(g, 74);
    Vec3 p10 = point_of(g, 10), p11 = point_of(g, 11);
    double rot = real_of(g, 50);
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
    if (growth_ != nullptr && rec_ == nullptr) {
        // Each corner lies within the origin give or take the box's reach along both axes, turned
        // any way (its insertion point is no piece).
        const double reach = std::fabs(x0) + std::fabs(w) + std::fabs(y0) + std::fabs(h);
        Vec3 lo, hi;
        for (std::size_t k = 0; k < 3; ++k) {
            const double at = f.x[k] * origin[0] + f.y[k] * origin[1] + f.z[k] * origin[2] + f.origin[k];
            const double r = (std::fabs(f.x[k]) + std::fabs(f.y[k])) * reach;
            const double margin = 1e-9 * (std::fabs(f.x[k] * origin[0]) + std::fabs(f.y[k] * origin[1]) +
                                           std::fabs(f.z[k] * origin[2]) + std::fabs(f.origin[k]) + r);
            lo[k] = at - r - margin;
            hi[k] = at + r + margin;
        }
        if (drawn_within(lo, hi)) return;
    }
    int gen = int_of(g, 71);
    double sx = (gen & 2) ? -1 : 1, sy = (gen & 4) ? -1 : 1;
    double c = std::cos(rot), s = std::sin(rot);
    std::array<Vec3, 4> corners;
    std::size_t i = 0;
    for (auto [lx, ly] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}) {
        lx *= sx;
        ly *= sy;
        corners[i++] = ecs_point(f, {origin[0] + lx * c - ly * s, origin[1] + lx * s + ly * c, origin[2]});
    }
    area(corners, src);
    insertion(ecs_point(f, justified ? p11 : p10));
}

void Builder::entity(const Entity& e, const Mat4& t, std::vector<ObjId> chain, int depth) {
    t_ = t;
    chain_ = std::move(chain);
    Reading reading(*this, e);
    const Fields& g = *reading;
    switch (e.row().kind) {
    case db::Kind::Line: seg(point_of(g, 10), point_of(g, 11), source(e.id)); break;
    case db::Kind::Point:
        point(point_of(g, 10), source(e.id));
        node(point_of(g, 10));
        break;
    case db::Kind::Circle:
    case db::Kind::Arc: {
        Frame f = ecs_of(g);
        f.origin = ecs_point(f, point_of(g, 10));
        bool full = e.row().kind == db::Kind::Circle;
        arc(f, real_of(g, 40), full ? 0 : real_of(g, 50), full ? 0 : real_of(g, 51), full,
            source(e.id));
        break;
    }
    case db::Kind::Attdef:
        if (!chain_.empty()) break;  // a block's attribute definitions are not drawn by its inserts
        [[fallthrough]];
    case db::Kind::Text:
    case db::Kind::Attrib: text_box(e, source(e.id)); break;
    case db::Kind::Mtext: {
        Frame f = ecs_of(g);
        double h = real_of(g, 40);
        double w = real_of(g, 41);
        if (!(w > 0)) w = static_cast<double>(text_of(g, 1).size()) * h;
        Vec3 o = point_of(g, 10);
        Vec3 xd = point_of(g, 11, {1, 0, 0});
        Vec3 xu;
        if (!geom::geom_unit(xd, xu)) xu = f.x;
        Vec3 yu = geom::geom_cross(f.z, xu);
        int at = int_of(g, 71, 1);
        // Attachment 1..9: top, middle, bottom rows of left, centre, right.
        double x0 = -w * ((at - 1) % 3) / 2.0;
        double y0 = (at <= 3) ? -h : (at <= 6 ? -h / 2 : 0);
        std::array<Vec3, 4> corners;
        std::size_t i = 0;
        for (auto [lx, ly] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}})
            corners[i++] = geom::geom_add(o, geom::geom_add(geom::geom_scale(xu, lx), geom::geom_scale(yu, ly)));
        area(corners, source(e.id));
        insertion(o);
        break;
    }
    case db::Kind::Shape: {
        Vec3 p = ecs_point(ecs_of(g), point_of(g, 10));
        point(p, source(e.id));
        insertion(p);
        break;
    }
    case db::Kind::Solid:
    case db::Kind::Trace: {
        Frame f = ecs_of(g);
        Vec3 c[4];
        for (int i = 0; i < 4; ++i) c[i] = ecs_point(f, point_of(g, 10 + i));
        int src = source(e.id);
        seg(c[0], c[1], src);
        seg(c[1], c[3], src);
        seg(c[3], c[2], src);
        seg(c[2], c[0], src);
        break;
    }
    case db::Kind::Face: {
        int flags = int_of(g, 70);
        int src = source(e.id);
        for (int i = 0; i < 4; ++i)
            if (!(flags & (1 << i))) seg(point_of(g, 10 + i), point_of(g, 10 + (i + 1) % 4), src);
        face({point_of(g, 10), point_of(g, 11), point_of(g, 12), point_of(g, 13)});
        break;
    }
    case db::Kind::Polyline: polyline(e, g); break;
    case db::Kind::Insert: insert(e, g, depth); break;
    case db::Kind::Dimension: {
        Frame f = ecs_of(g);
        Mat4 saved = t_;
        std::vector<ObjId> outer = chain_;
        std::size_t before = drawn_, left_before = left_out_;
        block_contents(text_of(g, 2), saved * Mat4::from_frame(f), e.id, depth);
        t_ = saved;
        chain_ = outer;
        if (drawn_ == before && left_out_ == left_before) {  // no block drawn yet: its defining points stand in
            int src = source(e.id);
            seg(point_of(g, 13), point_of(g, 14), src);
            point(point_of(g, 10), src);
        }
        break;
    }
    case db::Kind::Ellipse: {
        Vec3 c = point_of(g, 10), major = point_of(g, 11);
        Vec3 n;
        if (!geom::geom_unit(point_of(g, 210, {0, 0, 1}), n)) n = {0, 0, 1};
        Vec3 minor = geom::geom_scale(geom::geom_cross(n, major), real_of(g, 40, 1));
        double s = real_of(g, 41), en = real_of(g, 42, 2 * std::numbers::pi);
        if (en <= s) en += 2 * std::numbers::pi;
        int src = source(e.id);
        // Its points lie within the centre give or take both axes in each coordinate.
        Vec3 lo, hi;
        for (std::size_t k = 0; k < 3; ++k) {
            const double reach = (std::fabs(major[k]) + std::fabs(minor[k])) * (1 + 1e-9) + 1e-9 * std::fabs(c[k]);
            lo[k] = c[k] - reach;
            hi[k] = c[k] + reach;
        }
        if (drawn_within(lo, hi)) break;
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
        if (kind == db::Kind::Spline && g.find(11) != nullptr) code = 11;
        std::vector<Vec3>& pts = points_;
        pts.clear();
        for (const auto& gr : g.all())
            if (gr.code == code && gr.kind == kind_of<db::Point3>()) pts.push_back(gr.point);
        int src = source(e.id);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) seg(pts[i], pts[i + 1], src);
        if (pts.size() == 1) point(pts[0], src);
        break;
    }
    case db::Kind::Ray:
    case db::Kind::Xline: {
        Vec3 p = point_of(g, 10), dir;
        if (!geom::geom_unit(point_of(g, 11), dir)) dir = {1, 0, 0};
        Vec3 from = e.row().kind == db::Kind::Xline ? geom::geom_sub(p, geom::geom_scale(dir, kRayLength)) : p;
        seg(from, geom::geom_add(p, geom::geom_scale(dir, kRayLength)), source(e.id));
        break;
    }
    case db::Kind::Viewport: {
        Vec3 c = point_of(g, 10);
        double w = real_of(g, 40) / 2, h = real_of(g, 41) / 2;
        int src = source(e.id);
        Vec3 q[4] = {{c[0] - w, c[1] - h, c[2]}, {c[0] + w, c[1] - h, c[2]}, {c[0] + w, c[1] + h, c[2]},
                     {c[0] - w, c[1] + h, c[2]}};
        for (int i = 0; i < 4; ++i) seg(q[i], q[(i + 1) % 4], src);
        break;
    }
    case db::Kind::Tolerance: point(point_of(g, 10), source(e.id)); break;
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

Vertex Builder::vertex(const Entity& v) {
    Vertex out;
    out.e = &v;
    // In one pass: the first group of each code, as point_of, real_of and int_of take it.
    enum : unsigned { kPoint = 1, kBulge = 2, kFlags = 4 };  // then 8 << c: corner c
    unsigned seen = 0;
    auto take = [&](const db::GroupRef& g) {
        const unsigned bit = g.code == 10 ? kPoint : g.code == 42 ? kBulge : g.code == 70 ? kFlags
                             : g.code >= 71 && g.code <= 74 ? 8u << (g.code - 71) : 0u;
        if (bit == 0 || (seen & bit) != 0) return;
        seen |= bit;
        if (bit == kPoint) {
            if (g.kind == kind_of<db::Point3>()) out.p = g.point;
        } else if (bit == kBulge) {
            if (g.kind == kind_of<double>()) out.bulge = g.point[0];
        } else if (g.kind == kind_of<std::int16_t>() || g.kind == kind_of<std::int32_t>()) {
            (bit == kFlags ? out.flags : out.corners[g.code - 71]) = static_cast<int>(g.integer);
        }
    };
    if (v.packed_state().groups) {
        // Read in place group by group, no list made (a polyline's commonest record).
        const db::Bytes packed = v.packed_groups();
        const std::byte* at = packed.data();
        const std::byte* const end = at + packed.size();
        db::GroupRef g;
        while (at < end) {
            at = db::packed_scan::read(at, end, g);
            take(g);
            // Done once the point, bulge and flags are known and, for a face record (flags 128
            // without 64), its corners: nothing else of a vertex is drawn.
            constexpr unsigned kDrawn = kPoint | kBulge | kFlags;
            if ((seen & kDrawn) == kDrawn && (seen == (kDrawn | (15u << 3)) || (out.flags & 192) != 128)) break;
        }
        return out;
    }
    Reading reading(*this, v);
    for (const auto& g : (*reading).all()) take(g);
    return out;
}

bool Builder::polyline_within(int flags, const Fields& g, const std::vector<Vertex>& verts) {
    // Meshes and 3D polylines draw their vertices' points; a 2D one of two or more shown vertices
    // draws them at its elevation in its entity system, straight while no bulge is set.
    const bool world = (flags & (8 | 16 | 64)) != 0;
    if (!world) {
        std::size_t shown = 0;
        for (const Vertex& v : verts) {
            if (v.bulge != 0) return false;
            if ((v.flags & 16) == 0) ++shown;
        }
        if (shown < 2) return false;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const Vertex& v : verts)
        for (std::size_t k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v.p[k]);  // (a coordinate that is not a number grows nothing)
            hi[k] = std::max(hi[k], v.p[k]);
        }
    if (world) return drawn_within(lo, hi);
    // The x and y ranges at the elevation through the frame, by rows, widened far past rounding.
    const Frame f = ecs_of(g);
    const double elevation = point_of(g, 10)[2];
    Vec3 wlo, whi;
    for (std::size_t k = 0; k < 3; ++k) {
        const double ux = f.x[k] * lo[0], vx = f.x[k] * hi[0], uy = f.y[k] * lo[1], vy = f.y[k] * hi[1];
        const double z = f.z[k] * elevation;
        const double size = std::max(std::fabs(ux), std::fabs(vx)) + std::max(std::fabs(uy), std::fabs(vy)) +
                            std::fabs(z) + std::fabs(f.origin[k]);
        const double margin = 1e-9 * size;
        wlo[k] = std::min(ux, vx) + std::min(uy, vy) + z + f.origin[k] - margin;
        whi[k] = std::max(ux, vx) + std::max(uy, vy) + z + f.origin[k] + margin;
    }
    return drawn_within(wlo, whi);
}

void Builder::polyline(const Entity& e, const Fields& g) {
    int flags = int_of(g, 70);
    // Each vertex read once; the lists keep their room (a polyline holds no other entity).
    std::vector<Vertex>& verts = verts_;
    verts.clear();
    // The vertices a few steps on are asked for while this one is read: a mesh filed at a
    // command's end was made before much else, and its records have left the caches.
    const std::vector<ObjId>& subs = e.subs.ids();
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < subs.size() && i < kAhead; ++i) d_.prefetch(subs[i]);
    for (std::size_t i = 0; i < subs.size(); ++i) {
        if (i + kAhead < subs.size()) d_.prefetch(subs[i + kAhead]);
        const Entity* v = d_.entity(subs[i]);
        if (live(v) && v->row().kind == db::Kind::Vertex) verts.push_back(vertex(*v));
    }
    if (growth_ != nullptr && rec_ == nullptr && polyline_within(flags, g, verts)) return;
    if (flags & 64) {  // polyface mesh: faces name their corners by number; a negative one hides the edge
        std::vector<const Vertex*>& corners = picked_;
        corners.clear();
        for (const Vertex& v : verts)
            if ((v.flags & 192) == 192) corners.push_back(&v);
        for (const Vertex& f : verts) {
            int vf = f.flags;
            if ((vf & 128) == 0 || (vf & 64) != 0) continue;
            // The face's corner numbers (at most its four), none made on the heap: a mesh has
            // a face for every few vertices.
            std::array<int, 4> idx{};
            std::size_t n = 0;
            for (int i : f.corners)
                if (i != 0) idx[n++] = i;
            int src = source(f.e->id);
            if (!route_.pieces_only) {
                std::vector<Vec3> shape;
                shape.reserve(n);
                for (std::size_t j = 0; j < n; ++j)
                    if (std::size_t k = static_cast<std::size_t>(std::abs(idx[j])); k >= 1 && k <= corners.size())
                        shape.push_back(corners[k - 1]->p);
                if (shape.size() >= 3) face(shape);
            }
            for (std::size_t i = 0; i < n; ++i) {
                int a = idx[i], b = idx[(i + 1) % n];
                if (a < 0) continue;
                std::size_t ia = static_cast<std::size_t>(std::abs(a)), ib = static_cast<std::size_t>(std::abs(b));
                if (ia == 0 || ib == 0 || ia > corners.size() || ib > corners.size()) continue;
                if (n == 1) break;
                seg(corners[ia - 1]->p, corners[ib - 1]->p, src);
            }
        }
        return;
    }
    std::vector<const Vertex*>& shown = picked_;
    shown.clear();
    for (const Vertex& v : verts)
        if ((v.flags & 16) == 0) shown.push_back(&v);
    if (flags & 16) {  // polygon mesh of M x N vertices
        int m = int_of(g, 71), n = int_of(g, 72);
        if (m <= 0 || n <= 0 || static_cast<std::size_t>(m) * static_cast<std::size_t>(n) > shown.size()) return;
        auto at = [&](int i, int j) { return shown[static_cast<std::size_t>(i * n + j)]->p; };
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                int src = source(shown[static_cast<std::size_t>(i * n + j)]->e->id);
                if (j + 1 < n || (flags & 32)) seg(at(i, j), at(i, (j + 1) % n), src);
                if (i + 1 < m || (flags & 1)) seg(at(i, j), at((i + 1) % m, j), src);
                if ((j + 1 < n || (flags & 32)) && (i + 1 < m || (flags & 1)))
                    face({at(i, j), at(i, (j + 1) % n), at((i + 1) % m, (j + 1) % n), at((i + 1) % m, j)});
            }
        return;
    }
    bool closed = (flags & 1) != 0;
    std::size_t count = shown.size();
    if (count == 1) point(shown[0]->p, source(shown[0]->e->id));
    if (flags & 8) {  // 3D polyline: world coordinates, straight segments
        for (std::size_t i = 0; i + 1 < count + (closed ? 1 : 0) && count > 1; ++i)
            seg(shown[i]->p, shown[(i + 1) % count]->p, source(shown[i]->e->id));
        return;
    }
    Frame f = ecs_of(g);
    double elevation = point_of(g, 10)[2];
    // A straight segment's end is the next one's start: the same point worked out once, in the
    // entity's system and through the matrix (the same inputs give the same bits).
    std::size_t known = count;  // the vertex whose points `ecs` and `world` hold
    Vec3 ecs{}, world{};
    auto at = [&](std::size_t k, Vec3& w) {
        if (k != known) {
            Vec3 p = shown[k]->p;
            p[2] = elevation;
            ecs = ecs_point(f, p);
            if (rec_ == nullptr) world = P(ecs);
            known = k;
        }
        w = world;
        return ecs;
    };
    for (std::size_t i = 0; count > 1 && i + 1 < count + (closed ? 1 : 0); ++i) {
        const Vertex& v = *shown[i];
        Vec3 a = v.p, b = shown[(i + 1) % count]->p;
        a[2] = b[2] = elevation;
        double bulge = v.bulge;
        int src = source(v.e->id);
        if (bulge == 0 || (a[0] == b[0] && a[1] == b[1])) {
            Vec3 wa, wb;
            const Vec3 ea = at(i, wa), eb = at((i + 1) % count, wb);
            if (rec_ != nullptr) rec_->pieces.push_back({geom::HitSegment{ea, eb}, src});
            else put_seg(wa, wb, src);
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
    entity(e, kIdentity, chain_, 1);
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
                if (kind == db::Kind::Insert) plain_nested(*me, m);
            } else {
                Shape unused;
                Builder(d_, unused).record(*me, m);
            }
            k.members.push_back(std::move(m));
        }
        k.all_boxed = true;
        for (const KeptMember& m : k.members) {
            if (m.nested || m.pieces.empty()) continue;
            if (!m.boxed) {
                k.all_boxed = false;
                continue;
            }
            for (std::size_t i = 0; i < 3; ++i) {
                k.lo[i] = k.boxed == 0 ? m.lo[i] : std::min(k.lo[i], m.lo[i]);
                k.hi[i] = k.boxed == 0 ? m.hi[i] : std::max(k.hi[i], m.hi[i]);
            }
            ++k.boxed;
        }
        bool nested_whole = true, nested_any = false;
        for (const KeptMember& m : k.members) {
            if (!m.nested) continue;
            nested_whole = nested_whole && m.inner != nullptr;
            nested_any = true;
        }
        k.whole = k.all_boxed && nested_whole && (k.boxed > 0 || nested_any);
        return k;
    });
}

void Builder::plain_nested(const Entity& e, KeptMember& m) {
    // One copy, no attributes of its own, a definition kept whole. A definition that inserts
    // itself is not whole: its makings end at the depth limit.
    thread_local int depth = 0;
    if (depth >= kMaxDepth) return;
    for (ObjId s : e.subs)
        if (const Entity* a = d_.entity(s); live(a) && a->row().kind == db::Kind::Attrib) return;
    Fields g;
    g.read(e);
    if (int_of(g, 70, 1) > 1 || int_of(g, 71, 1) > 1) return;
    const db::TableEntry* b = d_.find_entry("BLOCK", text_of(g, 2));
    if (b == nullptr || !b->block) return;
    ++depth;
    const KeptBlock& inner = kept(*b);
    --depth;
    if (!inner.whole) return;
    m.inner = &inner;
    // (insert() works out the same matrix for its one copy)
    m.matrix = insert_matrix(g, db::group_point(b->groups(), 10), 0, 0);
}

void Builder::block_contents(std::string_view name, const Mat4& t, ObjId container, int depth) {
    if (depth >= kMaxDepth) return;
    contents_of(d_.find_entry("BLOCK", name), t, container, depth);
}

void Builder::contents_of(const db::TableEntry* b, const Mat4& t, ObjId container, int depth) {
    if (depth >= kMaxDepth || b == nullptr || !b->block) return;
    std::vector<ObjId> chain = chain_;
    chain.insert(chain.begin(), container);
    if (route_.keep && rec_ == nullptr) {
        const KeptBlock& block = kept(*b);
        // The members' box within the bounds: each member's is (the bounds only grow meanwhile).
        bool all_within = false;
        if (const SelBounds* in = within(); in != nullptr && route_.display == nullptr) {
            if (block.whole && whole_within(block, t, *in)) {
                ++left_out_;
                return;
            }
            all_within = block.all_boxed && block.boxed > 0 && box_within(block.lo, block.hi, t, *in);
        }
        for (const KeptMember& m : block.members) {
            if (m.nested) {
                entity(*d_.entity(m.id), t, chain, depth + 1);
                continue;
            }
            if (all_within) {
                if (m.boxed) ++left_out_;
                continue;
            }
            if (route_.display != nullptr && sel_kept_box_misses(m, t, *route_.display, route_.near)) {
                ++left_out_;
                continue;
            }
            if (const SelBounds* in = within(); in != nullptr && member_within(m, t, *in)) {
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

void Builder::insert(const Entity& e, const Fields& g, int depth) {
    Mat4 outer = t_;
    std::vector<ObjId> chain = chain_;
    Frame f = ecs_of(g);
    Vec3 ins = point_of(g, 10);
    // (the definition looked up once for every copy)
    const db::TableEntry* b = d_.find_entry("BLOCK", text_of(g, 2));
    Vec3 base = b ? db::group_point(b->groups(), 10) : Vec3{0, 0, 0};
    int cols = std::max(1, int_of(g, 70, 1)), rows = std::max(1, int_of(g, 71, 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            chain_ = chain;
            contents_of(b, outer * insert_matrix(g, base, c, r), e.id, depth);
        }
    t_ = outer;
    chain_ = chain;
    insertion(ecs_point(f, ins));
    // Attributes are kept in the insert's own coordinates, beside it rather than inside it.
    for (ObjId s : e.subs) {
        const Entity* a = d_.entity(s);
        if (!live(a) || a->row().kind != db::Kind::Attrib) continue;
        if (int_of(read_ahead(*a), 70) & 1) {  // invisible attribute
            preread_ = nullptr;
            continue;
        }
        entity(*a, outer, chain, depth);
    }
}

}  // namespace

Frame sel_ecs(const GroupList& groups) { return ecs_of(groups); }

Mat4 sel_insert_matrix(const GroupList& g, const Vec3& base, int col, int row) {
    return insert_matrix(g, base, col, row);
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

namespace {

Shape shape_near(const db::Drawing& d, const db::Entity& e, const geom::Frame& display, const geom::Rect& near,
                 bool chord_runs) {
    Shape s;
    Route r;
    r.display = &display;
    r.near = near;
    r.chord_runs = chord_runs;
    Builder b(d, s, r);
    b.entity(e, Mat4::identity(), {}, 0);
    return s;
}

}  // namespace

Shape sel_entity_shape_near(const db::Drawing& d, const db::Entity& e, const geom::Frame& display,
                            const geom::Rect& near) {
    return shape_near(d, e, display, near, true);
}

Shape sel_entity_shape_near_chordwise(const db::Drawing& d, const db::Entity& e, const geom::Frame& display,
                                      const geom::Rect& near) {
    return shape_near(d, e, display, near, false);
}

struct SelPieces::Impl {
    Shape shape;
    Builder builder;
    Impl(const db::Drawing& d, const Route& r) : builder(d, shape, r) {}
};

SelPieces::SelPieces(const db::Drawing& d) {
    Route r;
    r.pieces_only = true;
    impl_ = std::make_unique<Impl>(d, r);
}

SelPieces::~SelPieces() = default;

const std::vector<db::GroupRef>& SelPieces::groups(const db::Entity& e) { return impl_->builder.read_first(e); }

const std::vector<ShapePiece>& SelPieces::of(const db::Entity& e, const SelBounds* within) {
    impl_->shape.pieces.clear();
    impl_->builder.set_within(within);
    impl_->builder.entity(e, kIdentity, {}, 0);
    impl_->builder.forget_first();
    return impl_->shape.pieces;
}

void SelPieces::grow(const db::Entity& e, SelGrowth& growth) {
    impl_->builder.set_within(nullptr);
    impl_->builder.set_growth(&growth);
    impl_->builder.entity(e, kIdentity, {}, 0);
    impl_->builder.set_growth(nullptr);
    impl_->builder.forget_first();
}

Shape sel_block_shape(const db::Drawing& d, const std::string& name) {
    Shape s;
    Builder b(d, s);
    b.block_contents(name, Mat4::identity(), 0, 0);
    return s;
}

}  // namespace planx::select
