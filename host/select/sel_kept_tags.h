// What the rules of the kinds kept as read share: their kept tags read and rewritten in place,
// and a uniform transform seen from their entity systems. Inside select/sel_kept only.
#pragma once

#include "host/db/db_drawing.h"
#include "host/db/db_kept.h"
#include "host/db/db_packed.h"
#include "host/select/sel_kept.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace planx::select::kept {

using db::RawTag;
using geom::Frame;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr double kDeg = std::numbers::pi / 180;

// A kept tag's number, from a tag read in place or decoded.
inline std::optional<double> tag_real(const db::TagRef& t) { return db::kept_real(t.value); }
inline std::optional<double> tag_real(const db::RawTag& t) { return db::kept_real(t); }

// The kept tags of an entity in order, whatever parts they were kept in.
template <class Tag>
struct Tags {
    std::vector<Tag*> v;

    template <class E>
    explicit Tags(E& e) {
        for (auto& k : e.kept())
            for (auto& t : k.tags) v.push_back(&t);
    }
    // The same read in place from their packed form (db::packed_kept_refs), for reading only.
    explicit Tags(const std::vector<db::TagRef>& tags) {
        v.reserve(tags.size());
        for (const auto& t : tags) v.push_back(&t);
    }
    std::size_t size() const { return v.size(); }
    int code(std::size_t i) const { return i < v.size() ? v[i]->code : -999; }
    double real(std::size_t i) const { return i < v.size() ? tag_real(*v[i]).value_or(0) : 0; }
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

inline Frame ocs(const Vec3& normal) {
    Frame f;
    if (!geom::geom_ecs_frame(normal, f)) f = Frame{};
    return f;
}

inline double norm_deg(double a) {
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

}  // namespace planx::select::kept
