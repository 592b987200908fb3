/*
 * Moves and outlines entities whose geometry stays in raw group tags: images and wipeouts, meshes,
 * multileaders, underlays and helices, with hatches handed on to functions of their own. For each
 * kind a parser or walker finds the positions of the tags that matter, and both the transform,
 * which rewrites values in place, and the outline, which reads world points, go through it. Those
 * positions hold only while no tag is inserted, so missing underlay groups are added before the
 * tags are indexed. Separately, a per-thread record keeps the last packed references read, for as
 * long as a read scope is open.
 */
#include "host/select/sel_kept.h"

#include "host/db/db_kinds.h"
#include "host/select/sel_kept_hatch.h"
#include "host/select/sel_kept_tags.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace planx::select {

namespace {

using namespace kept;

// ---- IMAGE, WIPEOUT, MESH, MULTILEADER, underlays, HELIX -----------------------------------

// An image's corner (10), its pixel's U and V vectors (11, 12) and its size in pixels (13); a
// wipeout is an image of its own subclass.
template <class Tag>
std::size_t raster_start(const Tags<Tag>& t) {
    // The result is the position of the corner's 10 group. Callers reach the rest by fixed steps
    // from it, since a 3D point takes three groups: U at +3, V at +6, the pixel counts at +9 and
    // +10.
    std::size_t i = t.after_marker("AcDbRasterImage");
    if (i == kNone) i = t.after_marker("AcDbWipeout");
    while (i != kNone && i < t.size() && t.code(i) != 10) ++i;
    // The three points must follow one another without a gap, or the fixed steps would land on
    // other groups; such an entity counts as not modelled.
    if (i == kNone || i >= t.size() || !t.has_point(i, true) || t.code(i + 3) != 11 || !t.has_point(i + 3, true) ||
        t.code(i + 6) != 12 || !t.has_point(i + 6, true))
        return kNone;
    return i;
}

// A multileader's parts: its context, a leader and a leader line, each opened by a 30x group
// whose value ends in "{" and closed by one holding "}".
enum class MlPart { Main, Context, Leader, Line };

// Walks the groups after the marker and hands on each position with the innermost part open there.
// The braces themselves are not handed on.
template <class Tag, class Each>
void each_mleader_tag(const Tags<Tag>& t, Each each) {
    // Main stays at the bottom of the stack. A stray "}" finds a size of 1 and is passed on like
    // an ordinary group, so back() always has an element to give.
    std::vector<MlPart> stack{MlPart::Main};
    std::size_t i = t.after_marker("AcDbMLeader");
    if (i == kNone) return;
    for (; i < t.size(); ++i) {
        int c = t.code(i);
        const std::string& v = t.v[i]->value;
        if (c >= 300 && c <= 305) {
            if (!v.empty() && v.back() == '{') {
                // For example 300, 302, 304, each ending in "{", stack up Context, Leader, Line;
                // the next "}" returns to Leader, and the groups after it are read as the leader's
                // again.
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

// How a value answers to a transform: a Point moves with the whole matrix, a Vector turns and
// scales but does not shift, a Unit turns and is brought back to length 1, and a Length is
// multiplied by the scale.
enum class Use { None, Point, Vector, Unit, Length };

// The part has to be known because codes are reused: 11 is a direction in the context and in a
// leader but a point in a line, and 40 is a length in the first two but is left alone in a line or
// at the top level.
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

// Hands on the positions of the mesh's vertices in file order, which is the order the face list's
// indices count in.
template <class Tag, class Each>
void each_mesh_vertex(const Tags<Tag>& t, Each each) {
    std::size_t i = t.after_marker("AcDbSubDMesh");
    if (i == kNone) return;
    for (; i < t.size(); ++i)
        if (t.code(i) == 10 && t.has_point(i, true)) {
            each(i);
            // Steps over the point's Y and Z groups; the loop's own step then passes the X group.
            i += 2;
        }
}


// Applies the uses found: world points and directions, lengths.
void apply_uses(const Tags<RawTag>& t, const std::vector<std::pair<std::size_t, Use>>& found, const Uniform& x) {
    // The uses were gathered in a walk that had already ended, so changing values here cannot
    // disturb how the tags are told apart.
    for (auto [i, u] : found) {
        Vec3 p = t.point(i, true);
        switch (u) {
        case Use::Point: t.set_point(i, sel_apply_point(x.m, p), true); break;
        case Use::Vector: t.set_point(i, sel_apply_vector(x.m, p), true); break;
        case Use::Unit: {
            Vec3 n;
            // Without the renormalising a scale of 3 would leave a direction 3 long. Where no unit
            // vector can be made, the old direction stays.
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
        // Code 12 is a unit direction in the spline's part but keeps its length here, so it scales
        // with the helix.
        if (code == 12) return Use::Vector;
        if (code == 40 || code == 42) return Use::Length;
    }
    return Use::None;
}

// Hands on each group with the name of the subclass it stands under, empty before the first 100
// group. The name is a view into the marker's own value, so a callback must not change the
// markers.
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
    // Positions in the tag list, not values; kNone marks a group that is absent.
    std::size_t point = kNone, angle = kNone, normal = kNone;
    std::size_t scales[3] = {kNone, kNone, kNone};
    std::vector<std::size_t> clip;
};

// Reads up to the next subclass marker, so that equal codes of a later subclass are not taken for
// the underlay's. The point is required, the other groups are optional.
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
            // A clip corner is a 2D point of two groups; this passes the X group and the loop
            // passes the Y.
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

// An underlay written without its scales or rotation (they are then 1 and 0) gets them, in their
// place after its point, so that a transform has them to change.
void complete_underlay(db::Entity& e) {
    for (auto& k : e.kept()) {
        auto& tags = k.tags;
        auto is_marker = [](const RawTag& t) { return t.code == 100 && t.value == "AcDbUnderlayReference"; };
        auto marker = std::find_if(tags.begin(), tags.end(), is_marker);
        if (marker == tags.end()) continue;
        std::ptrdiff_t from = marker - tags.begin() + 1;
        // With 10, 20, 30, 41, 50 after the marker, 41 is found and `at` moves behind it, 42 and
        // 43 go in there one after the other, and 50 is then found in its place: 10, 20, 30, 41,
        // 42, 43, 50.
        std::ptrdiff_t at = from;  // after the point, then after each group placed
        const std::pair<int, const char*> wanted[] = {{41, "1.0"}, {42, "1.0"}, {43, "1.0"}, {50, "0.0"}};
        for (const auto& group : wanted) {
            const int code = group.first;  // a plain variable: lambdas cannot capture a binding everywhere
            const char* value = group.second;
            // Searched anew for every group, because an insertion moves the end of the subclass
            // and invalidates the iterators.
            std::ptrdiff_t end = from;
            while (end < static_cast<std::ptrdiff_t>(tags.size()) && tags[static_cast<std::size_t>(end)].code != 100) ++end;
            auto first = tags.begin() + from, last = tags.begin() + end;
            auto found = std::find_if(first, last, [&](const RawTag& t) { return t.code == code; });
            if (found == last) {
                auto point = std::find_if(first, last, [](const RawTag& t) { return t.code == 30; });
                // The place after the point matters only until a first group has been found or
                // placed; from then on `at` follows the previous group.
                if (at == from && point != last) at = point - tags.begin() + 1;
                tags.insert(tags.begin() + at, RawTag{code, value});
                found = tags.begin() + at;
            }
            at = found - tags.begin() + 1;
        }
        return;
    }
}

// The defaults passed for a missing scale or rotation match what complete_underlay writes, so an
// outline is the same before and after the groups are added.
template <class Tag>
double real_or(const Tags<Tag>& t, std::size_t i, double dflt) {
    return i != kNone ? t.real(i) : dflt;
}

// The clip boundary is not touched: it is in sheet units, so the changed scales, rotation and
// point carry it along.
void transform_underlay(const Tags<RawTag>& t, const UnderlayModel& u, const Uniform& x) {
    // A missing extrusion stands for the world Z axis.
    Mapper m(x, u.normal != kNone ? t.point(u.normal, true) : Vec3{0, 0, 1});
    t.set_point(u.point, m.world(t.point(u.point, true)), true);
    for (std::size_t s : u.scales)
        if (s != kNone) t.set(s, t.real(s) * x.scale);
    // Mirrored as an insert is: turned, then its Y scale flipped.
    if (u.angle != kNone) t.set(u.angle, m.ocs_angle_deg(t.real(u.angle)));
    // Comes after the scaling, on the value already written: a Y scale of 2 under a mirrored
    // transform of scale 3 becomes 6, then -6.
    if (x.mirror && u.scales[1] != kNone) t.set(u.scales[1], -t.real(u.scales[1]));
    if (u.normal != kNone) t.set_point(u.normal, m.after.z, true);
}

// Gives the insertion point as a chain of its own, then the clip boundary as a closed chain when
// there is one. With fewer than two clip corners the point is all there is.
template <class Tag>
std::vector<std::vector<Vec3>> underlay_outline(const Tags<Tag>& t, const UnderlayModel& u) {
    Frame f = ocs(u.normal != kNone ? t.point(u.normal, true) : Vec3{0, 0, 1});
    Vec3 at = t.point(u.point, true);
    double sx = real_or(t, u.scales[0], 1), sy = real_or(t, u.scales[1], 1);
    double a = real_or(t, u.angle, 0) * kDeg;
    // Scales, turns, then goes from the entity system to world. With both scales 2 and a rotation
    // of 90 degrees, (1, 0) becomes the offset (0, 2). The point is added last because it is
    // already in world coordinates.
    auto place = [&](Vec3 p) {
        double lx = p[0] * sx, ly = p[1] * sy;
        Vec3 d{lx * std::cos(a) - ly * std::sin(a), lx * std::sin(a) + ly * std::cos(a), 0};
        return geom::geom_add(at, geom::geom_to_wcs(f, d, true));
    };
    std::vector<std::vector<Vec3>> out{{at}};
    std::vector<Vec3> clip;
    for (std::size_t i : u.clip) clip.push_back(t.point(i, false));
    // Two corners stand for a rectangle: (0, 0) and (4, 3) become (0, 0), (4, 0), (4, 3), (0, 3).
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

// Tells whether the tags hold what the transform and outline below start from. Without it
// sel_kept_transform leaves the entity's geometry as it was and reports nothing, so this is the
// way to find out.
bool sel_kept_modelled(const db::Entity& e) {
    Tags<const RawTag> t(e);
    switch (e.row().kind) {
    case db::Kind::Hatch: return hatch_modelled(e);
    case db::Kind::Image: return raster_start(t) != kNone;
    case db::Kind::Mesh: return t.after_marker("AcDbSubDMesh") != kNone;
    case db::Kind::Mleader: return t.after_marker("AcDbMLeader") != kNone;
    case db::Kind::Underlay: return parse_underlay(t).has_value();
    case db::Kind::Helix: return t.after_marker("AcDbSpline") != kNone && t.after_marker("AcDbHelix") != kNone;
    default: return false;
    }
}

void sel_kept_transform(db::Entity& e, const Uniform& x) {
    // Must come before `t` is built and the underlay parsed, as the insertions shift the positions
    // of later tags.
    if (e.row().kind == db::Kind::Underlay && sel_kept_modelled(e)) complete_underlay(e);
    Tags<RawTag> t(e);
    switch (e.row().kind) {
    case db::Kind::Hatch: hatch_transform(e, x); return;
    case db::Kind::Image:
        if (std::size_t i = raster_start(t); i != kNone) {
            t.set_point(i, sel_apply_point(x.m, t.point(i, true)), true);
            // U and V are the sides of one pixel, so they take the matrix without its shift. The
            // scale goes into them, and the size in pixels stays as it is.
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
            // A length is a single group, so the check for a complete point applies to points and
            // directions alone.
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
            // The turn flag has no Use of its own, so its position is remembered here and the flag
            // is flipped after the walk.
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

namespace {

// The last packed references read on this thread, and how many SelKeptReads scopes are open on it.
struct KeptReads {
    int open = 0;
    const std::byte* data = nullptr;  // the bytes `refs` were read from while open
    std::size_t size = 0;
    KeptRefs refs;
};

KeptReads& kept_reads() {
    thread_local KeptReads k;
    return k;
}

}  // namespace

// The result refers to the thread's one record, so it holds until the next call on this thread
// that reads anew; copy what is needed longer.
const KeptRefs& sel_packed_kept_refs(db::Bytes packed) {
    KeptReads& k = kept_reads();
    // The bytes are recognised by address and size, not by content. While a scope is open they
    // must therefore not be changed in place, nor freed so that others could take their address.
    if (k.open > 0 && k.data != nullptr && k.data == packed.data() && k.size == packed.size()) return k.refs;
    db::packed_kept_refs(packed, k.refs.runs, k.refs.tags);
    // Outside a scope the address is not kept, so the next call reads again even for the same
    // bytes.
    k.data = k.open > 0 ? packed.data() : nullptr;
    k.size = packed.size();
    return k.refs;
}

// Scopes may nest, since they are counted. The count belongs to the thread, so a scope must end on
// the thread it began on.
SelKeptReads::SelKeptReads() { ++kept_reads().open; }

SelKeptReads::~SelKeptReads() {
    KeptReads& k = kept_reads();
    // Only the outermost scope's end forgets the address; the bytes may change once no scope is
    // open.
    if (--k.open == 0) k.data = nullptr;
}

// Returns chains of world points: closed shapes repeat their first point at the end, and a lone
// point is a chain of one. The result is empty when the kind has no case here or its tags are not
// found.
std::vector<std::vector<Vec3>> sel_kept_outline(const db::Entity& e) {
    // (a hatch reads its tags itself, in place while they are packed)
    if (e.row().kind == db::Kind::Hatch) return hatch_outline(e);
    Tags<const RawTag> t(e);
    std::vector<std::vector<Vec3>> out;
    switch (e.row().kind) {
    case db::Kind::Hatch: break;
    case db::Kind::Image:
        if (std::size_t i = raster_start(t); i != kNone) {
            Vec3 o = t.point(i, true);
            // From one pixel's side to the whole image's: a U of (0.01, 0, 0) and 640 pixels give
            // a side 6.4 long. Without a size group the side of a single pixel is used.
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
            // The list's length counts the corner counts as well as the corners. A length of 8
            // with 3, 0, 1, 2, 3, 0, 2, 3 gives two triangles, each closed to four points. A
            // negative length is taken as an empty list.
            std::size_t end = i + 1 + static_cast<std::size_t>(std::max(0, t.integer(i)));
            for (std::size_t k = i + 1; k < end && k < t.size() && t.code(k) == 90;) {
                int n = t.integer(k++);
                std::vector<Vec3> face;
                for (int c = 0; c < n && k < t.size(); ++c, ++k) {
                    int at = t.integer(k);
                    // An index outside the vertices read is passed over, and the face is drawn
                    // from its other corners.
                    if (at >= 0 && static_cast<std::size_t>(at) < vertices.size()) face.push_back(vertices[static_cast<std::size_t>(at)]);
                }
                if (!face.empty()) face.push_back(face.front());
                out.push_back(std::move(face));
            }
        }
        // A mesh without faces still shows where it is, with each vertex as a chain of its own.
        if (out.empty())
            for (const auto& p : vertices) out.push_back({p});
        break;
    }
    case db::Kind::Mleader: {
        std::vector<Vec3> line;
        // Held back until the walk is over, so that the landing point ends the chain even when its
        // group comes before the line's points.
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
        // A 10 group under AcDbHelix is the axis base and not on the curve, hence the check of the
        // subclass. A spline with positive weights lies within the hull of its control points, so
        // the chain encloses the curve's extents without evaluating it.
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
