#include "host/select/sel_extents.h"

#include "host/db/db_records.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_index.h"
#include "host/select/sel_kept.h"
#include "host/select/sel_shape.h"
#include "host/session/sv_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <numbers>
#include <vector>

namespace planx::select {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double norm_angle(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

struct Kept {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    bool any = false;
    db::Point3 lo{}, hi{};
};

// Whether an entity's layer is frozen. A drawing's entities mostly come layer by layer: the
// answer for the layer asked last stands while no table entry changes.
class FrozenLayers {
public:
    explicit FrozenLayers(const db::Drawing& d) : d_(d) {}

    bool operator()(const db::Entity& e) {
        if (e.foreign) return named(db::entity_layer(e));
        return named(e.find_text(8).value_or("0"));
    }

    // Whether the layer of this name is frozen.
    bool named(std::string_view name) {
        if (!known_ || changes_ != d_.table_changes() || name != last_) {
            last_.assign(name);
            known_ = true;
            changes_ = d_.table_changes();
            const db::TableEntry* l = d_.find_entry("LAYER", last_);
            frozen_ = l != nullptr && (db::group_int(l->groups(), 70) & 1);
        }
        return frozen_;
    }

private:
    const db::Drawing& d_;
    std::string last_;
    std::uint64_t changes_ = 0;
    bool known_ = false, frozen_ = false;
};

// Arcs are the one costly piece: their flattened chain has up to 129 chord points and the
// turning points, each a sine and cosine and two changes of frame. Only the points that can be
// the extreme ones are worked out exactly: every other chord point lies, by an estimate far
// outside the rounding of the exact ones, inside the extremes. Leaving out a point that is not
// an extreme changes neither a minimum nor a maximum (nor which of two zeros is kept), so the
// extents are the flattened chain's to the bit.
class ArcExtents {
public:
    ArcExtents(const geom::HitArc& a, const geom::Frame& top, const geom::Frame& side) : a_(a), top_(top), side_(side) {
        sweep_ = geom::geom_arc_sweep(a);
        n_ = std::max(4, static_cast<int>(std::ceil(sweep_ / kTwoPi * geom::kFlatChordsPerTurn)));
        // The axes seen: top x, top y, side x (each a * cos t + b * sin t about the centre).
        for (int k = 0; k < 3; ++k) {
            const geom::Frame& f = k < 2 ? top_ : side_;
            geom::Vec3 ux = geom::geom_from_wcs(f, a.plane.x, true), uy = geom::geom_from_wcs(f, a.plane.y, true);
            int c = k < 2 ? k : 0;
            ca_[k] = a.radius * ux[static_cast<std::size_t>(c)];
            cb_[k] = a.radius * uy[static_cast<std::size_t>(c)];
        }
        double size = a.radius + std::max({std::fabs(a.plane.origin[0]), std::fabs(a.plane.origin[1]),
                                           std::fabs(a.plane.origin[2])});
        // Rounding of a point is some 1e-16 of the coordinates' size (a few more for angles far
        // from zero); a margin a million times that is still well below a chord's sag.
        slack_ = 1e-10 * size * (1 + std::fabs(a.start) + sweep_);
        level_ = level(a, side);
    }

    // The angles of the flattened chain seen in `f`, in its order, each with whether it must be
    // worked out: the chain's own angles as geom_flatten makes them.
    template <class Grow>
    void run(const geom::Frame& f, bool is_top, Grow grow) {
        auto exact = [&](double t) {
            geom::Vec3 d = geom::geom_from_wcs(f, geom::geom_arc_point(a_, t), false);
            grow({d[0], d[1]});
        };
        // A level arc seen from the side: every point's height is its first point's, or a zero
        // like it, and after the first none moves a minimum or a maximum.
        if (!is_top && level_) return exact(a_.start + sweep_ * 0 / n_);
        turns_ = 0;
        geom::Vec3 ux = geom::geom_from_wcs(f, a_.plane.x, true), uy = geom::geom_from_wcs(f, a_.plane.y, true);
        for (double k = 0; k < 2; ++k) {
            double base[2] = {std::atan2(uy[0], ux[0]), std::atan2(uy[1], ux[1])};
            for (double b : base) {
                double t = norm_angle(b + k * std::numbers::pi - a_.start);
                if (t < sweep_) turning_[turns_++] = a_.start + t;
            }
        }
        std::sort(turning_.begin(), turning_.begin() + turns_);
        for (std::size_t i = 0; i < turns_; ++i) {
            turn_cos_[i] = std::cos(turning_[i]);
            turn_sin_[i] = std::sin(turning_[i]);
        }
        // The extremes each axis can reach: at the ends and the turning points.
        int k0 = is_top ? 0 : 2, k1 = is_top ? 2 : 3;
        const double c0 = std::cos(a_.start), s0 = std::sin(a_.start);
        const double c1 = std::cos(a_.start + sweep_), s1 = std::sin(a_.start + sweep_);
        for (int k = k0; k < k1; ++k) {
            const double v0 = ca_[k] * c0 + cb_[k] * s0, v1 = ca_[k] * c1 + cb_[k] * s1;
            lo_[k] = std::min(v0, v1);
            hi_[k] = std::max(v0, v1);
            for (std::size_t i = 0; i < turns_; ++i) {
                double v = ca_[k] * turn_cos_[i] + cb_[k] * turn_sin_[i];
                lo_[k] = std::min(lo_[k], v);
                hi_[k] = std::max(hi_[k], v);
            }
        }
        // Chord angles step by step, the turning points merged in as std::sort would place them.
        double step = sweep_ / n_, cs = std::cos(step), sn = std::sin(step);
        double c = c0, s = s0;
        std::size_t next = 0;
        bool all = !std::isfinite(slack_);
        for (int i = 0; i <= n_; ++i) {
            double t = a_.start + sweep_ * i / n_;
            while (next < turns_ && turning_[next] < t) exact(turning_[next++]);
            bool needed = i == 0 || i == n_ || all;
            for (int k = k0; k < k1 && !needed; ++k) {
                double v = ca_[k] * c + cb_[k] * s;
                needed = v > hi_[k] - slack_ || v < lo_[k] + slack_;
            }
            if (needed) exact(t);
            double c2 = c * cs - s * sn;
            s = s * cs + c * sn;
            c = c2;
        }
        while (next < turns_) exact(turning_[next++]);
    }

private:
    // Whether the arc lies level in a side view looking along y from the origin, its points all
    // finite: its x and y axes have no height, so each point's height is the centre's (or, at a
    // centre of height zero, a zero of either sign).
    static bool level(const geom::HitArc& a, const geom::Frame& side) {
        const geom::Frame& p = a.plane;
        const bool plain_side = side.origin == geom::Vec3{0, 0, 0} && !std::signbit(side.origin[0]) &&
                                !std::signbit(side.origin[1]) && !std::signbit(side.origin[2]) &&
                                side.x == geom::Vec3{0, 0, 1};
        if (!plain_side || p.x[2] != 0 || p.y[2] != 0) return false;
        double axes = 0, centre = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            axes = std::max({axes, std::fabs(p.x[i]), std::fabs(p.y[i]), std::fabs(p.z[i])});
            centre = std::max(centre, std::fabs(p.origin[i]));
        }
        // Far below the largest number: no sum of a point's coordinates overflows.
        const double bound = centre + 4 * std::fabs(a.radius) * axes;
        return std::isfinite(a.start) && std::isfinite(a.end) && std::isfinite(bound) && bound < 1e300;
    }

    const geom::HitArc& a_;
    const geom::Frame &top_, &side_;
    double sweep_ = 0, slack_ = 0;
    bool level_ = false;
    int n_ = 4;
    double ca_[3]{}, cb_[3]{}, lo_[3]{}, hi_[3]{};
    std::array<double, 4> turning_{}, turn_cos_{}, turn_sin_{};  // at most two a coordinate
    std::size_t turns_ = 0;
};

struct Grower {
    Kept& k;
    void operator()(std::size_t axis, double v) const {
        if (!std::isfinite(v)) return;
        k.lo[axis] = std::min(k.lo[axis], v);
        k.hi[axis] = std::max(k.hi[axis], v);
        k.any = true;
    }
};

// Looking along Z gives x and y (arcs with their turning points), looking along Y gives z.
struct Views {
    geom::Frame top, side;
    Views() {
        side.x = {0, 0, 1};
        side.y = {1, 0, 0};
        side.z = {0, 1, 0};
    }
};

// geom_from_wcs of a point, the same operations in the same order, inlined (the commonest call
// of the measure).
inline geom::Vec3 from_wcs(const geom::Frame& f, const geom::Vec3& p) {
    const geom::Vec3 d{p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]};
    return {d[0] * f.x[0] + d[1] * f.x[1] + d[2] * f.x[2], d[0] * f.y[0] + d[1] * f.y[1] + d[2] * f.y[2],
            d[0] * f.z[0] + d[1] * f.z[1] + d[2] * f.z[2]};
}
inline double from_wcs_x(const geom::Frame& f, const geom::Vec3& p) {
    const geom::Vec3 d{p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]};
    return d[0] * f.x[0] + d[1] * f.x[1] + d[2] * f.x[2];
}

// Whether two points hold the same bits (a zero's sign counts).
bool same_bits(const geom::Vec3& a, const geom::Vec3& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// `last`, when given, is the point a chain of segments ended with, grown already: a segment
// starting at it (the same bits) grows by its end alone, for a point taken again moves nothing.
void piece_extents(const geom::HitPiece& piece, const Views& v, const Grower& grow, geom::Vec3* last = nullptr,
                   bool* has_last = nullptr) {
    auto both = [&](const geom::Vec3& p) {
        geom::Vec3 t = from_wcs(v.top, p);
        grow(0, t[0]);
        grow(1, t[1]);
        grow(2, from_wcs_x(v.side, p));
    };
    if (const auto* s = std::get_if<geom::HitSegment>(&piece)) {
        if (last == nullptr || !*has_last || !same_bits(s->a, *last)) both(s->a);
        both(s->b);
        if (last != nullptr) {
            *last = s->b;
            *has_last = true;
        }
        return;
    }
    if (has_last != nullptr) *has_last = false;
    if (const auto* p = std::get_if<geom::HitPoint>(&piece)) {
        both(p->p);
    } else if (const auto* ar = std::get_if<geom::HitArea>(&piece)) {
        for (const auto& c : ar->corners) both(c);
    } else if (const auto* a = std::get_if<geom::HitArc>(&piece)) {
        ArcExtents arc(*a, v.top, v.side);
        arc.run(v.top, true, [&](const geom::Vec2& q) {
            grow(0, q.x);
            grow(1, q.y);
        });
        arc.run(v.side, false, [&](const geom::Vec2& q) { grow(2, q.x); });
    }
}

// Whether every point an arc is drawn with lies within the bounds in the measure's views (x and y
// from above, z from the side: each a world coordinate), by far more than rounding can move one:
// within its circle's box, which the centre and the axes bound in each coordinate. A value equal
// to a bound does not move it (min and max keep the first of equals); where the centre and the
// reach are zero, every value is a zero.
bool arc_within(const geom::HitArc& a, const SelBounds& b) {
    for (std::size_t k = 0; k < 3; ++k) {
        const double c = a.plane.origin[k];
        const double reach = std::fabs(a.radius) * (std::fabs(a.plane.x[k]) + std::fabs(a.plane.y[k]));
        const double margin = 1e-6 * (std::fabs(c) + reach);
        if (!std::isfinite(margin) || !std::isfinite(c) || !std::isfinite(a.plane.z[k])) return false;
        if (!(b.lo[k] <= c - reach - margin && c + reach + margin <= b.hi[k])) return false;
    }
    return true;
}

// A space's extents grown by each piece as a shape makes it, as piece_extents grows them.
class SpaceGrowth final : public SelGrowth {
public:
    SpaceGrowth(Kept& k, const Views& v) : k_(k), v_(v), grow_{k} {}

    void segment(const Vec3& a, const Vec3& b) override {
        // A point taken again moves nothing: a chain's shared point is grown once.
        if (!has_last_ || !same_bits(a, last_)) both(a);
        both(b);
        last_ = b;
        has_last_ = true;
    }
    void point(const Vec3& p) override {
        has_last_ = false;
        both(p);
    }
    void area(const Vec3* corners, std::size_t n) override {
        has_last_ = false;
        for (std::size_t i = 0; i < n; ++i) both(corners[i]);
    }
    void arc(const geom::HitArc& a) override {
        has_last_ = false;
        // An arc inside what is grown already moves nothing: its chord points are not worked out.
        if (const SelBounds* in = within(); in != nullptr && arc_within(a, *in)) return;
        ArcExtents extents(a, v_.top, v_.side);
        extents.run(v_.top, true, [&](const geom::Vec2& q) {
            grow_(0, q.x);
            grow_(1, q.y);
        });
        extents.run(v_.side, false, [&](const geom::Vec2& q) { grow_(2, q.x); });
    }
    const SelBounds* within() const override {
        if (!k_.any) return nullptr;
        bounds_.lo = k_.lo;
        bounds_.hi = k_.hi;
        return &bounds_;
    }

private:
    void both(const Vec3& p) {
        const geom::Vec3 t = from_wcs(v_.top, p);
        grow_(0, t[0]);
        grow_(1, t[1]);
        grow_(2, from_wcs_x(v_.side, p));
    }

    Kept& k_;
    const Views& v_;
    Grower grow_;
    Vec3 last_{};
    bool has_last_ = false;
    mutable SelBounds bounds_;
};

// The records a shape reads that are the entity's own: read once, they go back to their packed
// form after, so that measuring a drawing read from a file decodes nothing for good.
class ReadOnce {
public:
    // `noted` is the caller's, kept from entity to entity for its room.
    ReadOnce(const db::Drawing& d, const db::Entity& e, std::vector<std::pair<const db::Record*, db::Record::PackedState>>& noted)
        : noted_(noted) {
        noted_.clear();
        note(&e);
        for (db::ObjId s : e.subs) note(d.record(s));
    }
    ~ReadOnce() {
        for (const auto& [r, was] : noted_) r->forget_decoded(was);
    }
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;

private:
    void note(const db::Record* r) {
        if (r != nullptr) noted_.emplace_back(r, r->packed_state());
    }
    std::vector<std::pair<const db::Record*, db::Record::PackedState>>& noted_;
};

// What the measure asks of an entity of the program's model before its shape: whether it lies in
// paper space (67 not 0), whether a 69 says 1 (the overall viewport, for a VIEWPORT) and its layer.
struct Tests {
    bool paper = false, viewport_69_is_1 = false;
    std::string_view layer = "0";
};

Tests tests_of(const std::vector<db::GroupRef>& groups) {
    Tests t;
    bool seen67 = false, seen69 = false, seen8 = false;
    auto int_kind = [](const db::GroupRef& g) { return g.kind == 4 || g.kind == 5; };  // 16 or 32 bits
    for (const db::GroupRef& g : groups) {
        if (g.code == 67 && !seen67) {
            seen67 = true;
            t.paper = int_kind(g) && g.integer != 0;
        } else if (g.code == 69 && !seen69) {
            seen69 = true;
            t.viewport_69_is_1 = int_kind(g) && g.integer == 1;
        } else if (g.code == 8 && !seen8) {
            seen8 = true;
            if (g.kind == 1) t.layer = g.bytes;  // (a string)
        }
        if (seen67 && seen69 && seen8) break;
    }
    return t;
}

// The same of an entity kept as read, from its packed tags read in place, as entity_layer and
// entity_in_paper_space answer them (db_kept's kept_common): the first tag of the code in the
// common part (the first run, up to its second marker); a 67 in paper space when it reads as 1.
Tests foreign_tests_of(db::Bytes kept) {
    const KeptRefs& refs = sel_packed_kept_refs(kept);
    const std::vector<db::RunRef>& runs = refs.runs;
    const std::vector<db::TagRef>& tags = refs.tags;
    Tests t;
    if (runs.empty()) return t;
    const std::size_t first = runs.front().first, count = runs.front().count;
    int markers = 0;
    bool seen67 = false, seen8 = false;
    for (std::size_t i = first; i < first + count; ++i) {
        const db::TagRef& tag = tags[i];
        if (tag.code == 100 && ++markers == 2) break;
        if (tag.code == 67 && !seen67) {
            seen67 = true;
            std::string_view v = tag.value;
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
            double x = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
            t.paper = ec == std::errc{} && p == v.data() + v.size() && x == 1;
        } else if (tag.code == 8 && !seen8) {
            seen8 = true;
            t.layer = tag.value;
        }
    }
    return t;
}

bool is_kind(const db::Entity& e, std::string_view kind) { return std::string_view(e.type) == kind; }

// Model space into k[0] and paper space into k[1], in one walk: a save asks for both. An entity's
// block members that lie within the extents taken so far are not drawn: they could not move them.
void measure(const db::Drawing& d, Kept (&k)[2]) {
    const double inf = std::numeric_limits<double>::infinity();
    for (Kept& space : k) {
        space.lo = {inf, inf, inf};
        space.hi = {-inf, -inf, -inf};
        space.any = false;
    }
    Views views;
    SpaceGrowth growth[2] = {{k[0], views}, {k[1], views}};
    std::vector<std::pair<const db::Record*, db::Record::PackedState>> noted;
    FrozenLayers frozen(d);
    SelPieces pieces(d);
    SelKeptReads reads;  // (an entity's kept tags read once for its tests and its outline)
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead()) continue;
        bool paper = false;
        if (e->foreign) {
            if (db::Bytes kept = e->packed_kept(); !kept.empty()) {
                Tests t = foreign_tests_of(kept);
                paper = t.paper;
                if (sel_overall_viewport(*e) || frozen.named(t.layer)) continue;
            } else {
                paper = db::entity_in_paper_space(*e);
                if (sel_overall_viewport(*e) || frozen(*e)) continue;
            }
        } else {
            // The space, the overall viewport and the layer from one read of the groups, which the
            // shape then uses: the first group of each code, as record_int and find_text answer.
            Tests t = tests_of(pieces.groups(*e));
            paper = t.paper;
            if ((t.viewport_69_is_1 && is_kind(*e, "VIEWPORT")) || frozen.named(t.layer)) continue;
        }
        ReadOnce once(d, *e, noted);
        pieces.grow(*e, growth[paper ? 1 : 0]);
    }
}

}  // namespace

void sel_piece_extents(const geom::HitPiece& piece, db::Point3& lo, db::Point3& hi, bool& any) {
    Kept k{0, 0, any, lo, hi};
    piece_extents(piece, Views{}, Grower{k});
    lo = k.lo;
    hi = k.hi;
    any = k.any;
}

bool sel_space_extents(const db::Drawing& d, bool paper, db::Point3& lo, db::Point3& hi) {
    static Kept kept[2];
    Kept& k = kept[paper ? 1 : 0];
    if (k.drawing != d.tag || k.cursor != d.change_cursor()) {
        measure(d, kept);
        for (Kept& space : kept) {
            space.drawing = d.tag;
            space.cursor = d.change_cursor();
        }
    }
    if (!k.any) return false;
    lo = k.lo;
    hi = k.hi;
    // A space with only flat entities in x or y still has its z (0 for most drawings).
    for (std::size_t i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i])) lo[i] = hi[i] = 0;
    return true;
}

bool sel_view_extents(const db::Drawing& d, const geom::ViewProjection& view, geom::Rect& out) {
    bool paper = host::layout_in_paper_space(), any = false;
    FrozenLayers frozen(d);
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || db::entity_in_paper_space(*e) != paper) continue;
        if (sel_overall_viewport(*e) || frozen(*e) || host::layout_frozen_here(db::entity_layer(*e))) continue;
        geom::Rect r;
        if (!sel_display_extents(d, *e, view, r)) continue;
        out = any ? geom::Rect{std::min(out.x0, r.x0), std::min(out.y0, r.y0), std::max(out.x1, r.x1),
                               std::max(out.y1, r.y1)}
                  : r;
        any = true;
    }
    return any;
}

}  // namespace planx::select
