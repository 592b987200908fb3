// Packed groups read as views at the writer's pace: the walk of packed_group_refs (db_packed.h)
// inlined, with one check of the room per group. It reads the same bytes to the same views.
#pragma once

#include "host/db/db_packed.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

namespace planx::db {

namespace packed_scan {

// A point whose z is 0 (not -0), packed as x and y: the kind after the last of Value's.
inline constexpr unsigned char kFlatPoint = std::variant_size_v<Value>;
// A real of an entity's or a table entry's groups that is 0 (not -0), packed as its kind alone:
// most of a made entity's reals are (thickness, widths, bulge). Extended data packs every real whole.
inline constexpr unsigned char kZeroReal = kFlatPoint + 1;
// A layer or linetype name of an entity's or a table entry's groups (codes 8 and 6), packed as
// the number of the process's one copy of that text: most records of a drawing name the same
// few (a mesh's every vertex its layer and linetype), each then in 4 bytes rather than a dozen.
inline constexpr unsigned char kNamedText = kZeroReal + 1;

// A real or a point of the same groups whose every number a float holds exactly (the sign of
// a 0 too), as most coordinates of a plan drawn to a grid are (76.5, 2.75): packed as floats, in
// half the bytes. Extended data keep their numbers whole.
inline constexpr unsigned char kFloatReal = kNamedText + 1;
inline constexpr unsigned char kFloatPoint = kNamedText + 2;
inline constexpr unsigned char kFloatFlatPoint = kNamedText + 3;  // z +0: x and y as floats

// Whether a float holds v exactly, and that float.
inline bool exact_float(double v, float& f) {
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;  // (no number, or too large)
    f = static_cast<float>(v);
    return std::bit_cast<std::uint64_t>(static_cast<double>(f)) == std::bit_cast<std::uint64_t>(v);
}
// The kind a real of a record's groups packs as: 0 (not -0) as its kind alone, as a float (then
// in f), or whole. Every route that packs record groups asks this, so equal groups give equal bytes.
inline unsigned char record_real_kind(double v, float& f) {
    if (std::bit_cast<std::uint64_t>(v) == 0) return kZeroReal;
    return exact_float(v, f) ? kFloatReal : kRealKind;
}
// The kind a point of a record's groups packs as: flat or not, as floats or whole.
inline unsigned char record_point_kind(const Point3& p) {
    const bool flat = std::bit_cast<std::uint64_t>(p[2]) == 0;
    float f;
    const bool floats = exact_float(p[0], f) && exact_float(p[1], f) && (flat || exact_float(p[2], f));
    if (floats) return flat ? kFloatFlatPoint : kFloatPoint;
    return flat ? kFlatPoint : static_cast<unsigned char>(Value(Point3{}).index());
}
// The bytes of a point's value packed as that kind.
inline std::size_t point_value_size(unsigned char kind) {
    return kind == kFloatFlatPoint ? 2 * sizeof(float)
         : kind == kFloatPoint     ? 3 * sizeof(float)
         : kind == kFlatPoint      ? 2 * sizeof(double)
                                   : 3 * sizeof(double);
}
// A point's numbers packed as that kind at `at` (room for point_value_size).
inline void put_point(std::byte* at, const Point3& p, unsigned char kind) {
    if (kind == kFloatFlatPoint || kind == kFloatPoint) {
        const float f[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        std::memcpy(at, f, point_value_size(kind));
    } else {
        std::memcpy(at, p.data(), point_value_size(kind));
    }
}

// The number a group of a record's groups of this code and text packs as (the text kept the
// first time), or -1 when it packs whole: another code, or the table of names is full. A text
// is answered the same every time, so that equal groups pack to equal bytes.
std::int32_t name_number(int code, std::string_view text);
// The names by number as views (db_packed.cpp keeps them; set as each is added), read inline:
// a walk over a mesh's vertices reads two a vertex.
struct NamedTexts {
    const std::string_view* at = nullptr;
    std::size_t count = 0;
};
inline NamedTexts named_texts;
[[noreturn, gnu::cold, gnu::noinline]] inline void unknown_name() {
    throw std::logic_error("packed name of an unknown number");
}
// The text of a number name_number gave (a view that lives as long as the process).
[[gnu::always_inline]] inline std::string_view named_text(std::size_t number) {
    if (number >= named_texts.count) unknown_name();
    return named_texts.at[number];
}

[[noreturn, gnu::cold, gnu::noinline]] inline void ends_early() {
    throw std::logic_error("packed record ends early");
}

template <class T>
[[gnu::always_inline]] inline T get(const std::byte* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A length as db_packed writes it (7-bit groups, low first) at `at`, moved past it.
[[gnu::always_inline]] inline std::size_t length(const std::byte*& at, const std::byte* end) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        if (at == end) ends_early();
        const auto c = std::to_integer<unsigned char>(*at++);
        n |= static_cast<std::size_t>(c & 0x7f) << shift;
        if ((c & 0x80) == 0) return n;
    }
}

// The group at `at` (before `end`) handed to `sink` by its kind; answers where the next starts.
// A sink has none(code), bytes(code, kind, bytes) for texts (1) and binary (8), real(code, v),
// point(code, p), integer(code, kind, v) for 4 to 6 and id(code, id).
template <class Sink>
[[gnu::always_inline]] inline const std::byte* decode(const std::byte* at, const std::byte* end, Sink&& sink) {
    if (end - at < 3) ends_early();
    const int code = get<std::int16_t>(at);
    const auto kind = std::to_integer<unsigned char>(at[2]);
    at += 3;
    auto need = [&](std::size_t n) {
        if (static_cast<std::size_t>(end - at) < n) ends_early();
    };
    switch (kind) {
    case 0: sink.none(code); return at;
    case 1:
    case 8: {
        const std::size_t n = length(at, end);
        need(n);
        sink.bytes(code, kind, std::string_view(reinterpret_cast<const char*>(at), n));
        return at + n;
    }
    case 2:
        need(8);
        sink.real(code, get<double>(at));
        return at + 8;
    case kZeroReal: sink.real(code, 0.0); return at;
    case kNamedText: sink.bytes(code, 1, named_text(length(at, end))); return at;
    case kFloatReal:
        need(4);
        sink.real(code, static_cast<double>(get<float>(at)));
        return at + 4;
    case kFloatPoint: {
        need(12);
        sink.point(code, std::array<double, 3>{get<float>(at), get<float>(at + 4), get<float>(at + 8)});
        return at + 12;
    }
    case kFloatFlatPoint: {
        need(8);
        sink.point(code, std::array<double, 3>{get<float>(at), get<float>(at + 4), 0.0});
        return at + 8;
    }
    case 3: {
        need(24);
        std::array<double, 3> p;
        std::memcpy(p.data(), at, 24);
        sink.point(code, p);
        return at + 24;
    }
    case kFlatPoint: {
        need(16);
        std::array<double, 3> p;
        std::memcpy(p.data(), at, 16);
        p[2] = 0.0;
        sink.point(code, p);
        return at + 16;
    }
    case 4:
        need(2);
        sink.integer(code, kind, get<std::int16_t>(at));
        return at + 2;
    case 5:
        need(4);
        sink.integer(code, kind, get<std::int32_t>(at));
        return at + 4;
    case 6:
        need(8);
        sink.integer(code, kind, get<std::int64_t>(at));
        return at + 8;
    case 7:
        need(sizeof(ObjId));
        sink.id(code, get<ObjId>(at));
        return at + sizeof(ObjId);
    default: throw std::logic_error("packed group of an unknown kind");
    }
}

// The group at `at` (before `end`) into g; answers where the next starts.
[[gnu::always_inline]] inline const std::byte* read(const std::byte* at, const std::byte* end, GroupRef& g) {
    struct IntoRef {
        GroupRef& g;
        void none(int code) {
            g.code = code;
            g.kind = 0;
        }
        void bytes(int code, unsigned char kind, std::string_view b) {
            g.code = code;
            g.kind = kind;
            g.bytes = b;
        }
        void real(int code, double v) {
            g.code = code;
            g.kind = 2;
            g.point[0] = v;
        }
        void point(int code, const std::array<double, 3>& p) {
            g.code = code;
            g.kind = 3;
            g.point = p;
        }
        void integer(int code, unsigned char kind, std::int64_t v) {
            g.code = code;
            g.kind = kind;
            g.integer = v;
        }
        void id(int code, ObjId v) {
            g.code = code;
            g.kind = 7;
            g.integer = static_cast<std::int64_t>(v);
        }
    };
    return decode(at, end, IntoRef{g});
}

}  // namespace packed_scan

// packed_group_refs' lists, read the quick way.
inline void scan_group_refs(Bytes packed, std::vector<GroupRef>& out) {
    out.clear();
    const std::byte* at = packed.data();
    const std::byte* const end = at + packed.size();
    while (at < end) at = packed_scan::read(at, end, out.emplace_back());
}

// The text of the first group with this code (as find_packed_group and packed_text find it):
// null when there is none or it holds no text.
inline std::optional<std::string_view> scan_text(Bytes packed, int code) {
    const std::byte* at = packed.data();
    const std::byte* const end = at + packed.size();
    GroupRef g;
    while (at < end) {
        at = packed_scan::read(at, end, g);
        if (g.code == code) return g.kind == 1 ? std::optional<std::string_view>(g.bytes) : std::nullopt;
    }
    return std::nullopt;
}

// Each group with this code in order, with where it starts in the packed bytes; each answers
// false to end the walk there.
template <class Each>
void scan_code(Bytes packed, int code, Each each) {
    const std::byte* at = packed.data();
    const std::byte* const end = at + packed.size();
    GroupRef g;
    while (at < end) {
        const auto start = static_cast<std::size_t>(at - packed.data());
        at = packed_scan::read(at, end, g);
        if (g.code == code && !each(g, start)) return;
    }
}

// The first group of each of the codes, in one walk that stops once every code is seen:
// each(k, group) for codes[k], in the order the groups stand.
template <std::size_t N, class Each>
void scan_first_of(Bytes packed, const std::array<int, N>& codes, Each each) {
    const std::byte* at = packed.data();
    const std::byte* const end = at + packed.size();
    std::array<bool, N> seen{};
    std::size_t left = N;
    GroupRef g;
    while (at < end && left > 0) {
        at = packed_scan::read(at, end, g);
        for (std::size_t k = 0; k < N; ++k)
            if (g.code == codes[k] && !seen[k]) {
                seen[k] = true;
                --left;
                each(k, g);
                break;
            }
    }
}

// Each application's section of packed extended data in order: its name and its packed groups,
// both views into the store (a reader may skip a section without reading its groups).
template <class Each>
void scan_xdata_sections(Bytes packed, Each each) {
    const std::byte* at = packed.data();
    const std::byte* const end = at + packed.size();
    if (at == end) return;
    for (std::size_t k = packed_scan::length(at, end); k > 0; --k) {
        const std::size_t name = packed_scan::length(at, end);
        if (static_cast<std::size_t>(end - at) < name) packed_scan::ends_early();
        std::string_view app(reinterpret_cast<const char*>(at), name);
        at += name;
        const std::size_t n = packed_scan::length(at, end);
        if (static_cast<std::size_t>(end - at) < n) packed_scan::ends_early();
        each(app, Bytes(at, n));
        at += n;
    }
}

// The applications of packed extended data in order (as each_packed_app gives them).
template <class Each>
void scan_xdata_apps(Bytes packed, Each each) {
    scan_xdata_sections(packed, [&](std::string_view app, Bytes) { each(app); });
}

// packed_xdata_refs' lists, read the quick way.
inline void scan_xdata_refs(Bytes packed, std::vector<RunRef>& apps, std::vector<GroupRef>& groups) {
    apps.clear();
    groups.clear();
    scan_xdata_sections(packed, [&](std::string_view name, Bytes own) {
        RunRef& app = apps.emplace_back();
        app.name = name;
        app.first = groups.size();
        const std::byte* at = own.data();
        const std::byte* const own_end = at + own.size();
        while (at < own_end) at = packed_scan::read(at, own_end, groups.emplace_back());
        app.count = groups.size() - app.first;
    });
}

}  // namespace planx::db
