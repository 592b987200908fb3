// LWPOLYLINE: read as the 2D POLYLINE with VERTEX and SEQEND sub-entities the program knows, and
// written back as LWPOLYLINE while it still is one.
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_read_parts.h"
#include "host/dxf/dxf_write_parts.h"

#include <algorithm>
#include <optional>

namespace planx::dxf {

namespace {

constexpr std::string_view kLightweight = "AcDbPolyline";

bool live(const db::Entity* e) { return e != nullptr && !e->erased; }

// What the groups of a vertex array say, in whichever form the groups come.
struct VertexArray {
    struct Vertex {
        double x = 0, y = 0;
        std::optional<double> start, end;
        double bulge = 0;
    };
    std::vector<Vertex> vertices;
    double elevation = 0, thickness = 0;
    std::optional<double> width;
    int flags = 0;
    std::optional<db::Point3> extrusion;

    void clear() {
        vertices.clear();
        elevation = thickness = 0;
        width.reset();
        flags = 0;
        extrusion.reset();
    }
    // `real` is set when the group holds a real; `point` is read for 10 and 210, `integer` for 70.
    void take(int code, const double* real, const db::Point3& point, int integer) {
        switch (code) {
        case 10: vertices.push_back({point[0], point[1], {}, {}, 0}); break;
        case 38: if (real) elevation = *real; break;
        case 39: if (real) thickness = *real; break;
        case 43: if (real) width = *real; break;
        case 70: flags = integer; break;
        case 210: extrusion = point; break;
        case 40: if (real && !vertices.empty()) vertices.back().start = *real; break;
        case 41: if (real && !vertices.empty()) vertices.back().end = *real; break;
        case 42: if (real && !vertices.empty()) vertices.back().bulge = *real; break;
        default: break;  // vertex count and identifiers: implied by the vertices
        }
    }
};

}  // namespace

void lwpolyline_to_polyline(db::Entity& e, std::vector<db::Owned<db::Entity>>& subs, db::Drawing* into) {
    // Scratch lists kept from polyline to polyline: a drawing of many allocates them once.
    thread_local db::GroupList common, data;
    common.clear();
    data.clear();
    for (auto& g : e.groups()) (is_common_code(g.code) && data.empty() ? common : data).push_back(std::move(g));

    thread_local VertexArray va;
    va.clear();
    for (const auto& g : data) {
        const bool point = g.code == 10 || g.code == 210;
        va.take(g.code, std::get_if<double>(&g.value), point ? std::get<db::Point3>(g.value) : db::Point3{},
                g.code == 70 ? db::group_int({g}, 70) : 0);
    }
    const auto& [vertices, elevation, thickness, width, flags, extrusion] = va;

    e.type = "POLYLINE";
    e.groups() = common;
    e.groups().emplace_back(66, std::int16_t{1});
    e.groups().emplace_back(10, db::Point3{0, 0, elevation});
    if (thickness != 0) e.groups().emplace_back(39, thickness);
    e.groups().emplace_back(70, static_cast<std::int16_t>(flags & (1 | 128)));
    if (width && *width != 0) {
        e.groups().emplace_back(40, *width);
        e.groups().emplace_back(41, *width);
    }
    if (extrusion) e.groups().emplace_back(210, *extrusion);
    // Only what belongs to the entity as a whole carries over; the rest described the vertex array.
    // An empty run under the lightweight subclass says where the polyline came from.
    std::erase_if(e.kept(), [](const db::KeptTags& k) { return !k.subclass.empty() && k.subclass != "AcDbEntity"; });
    e.kept().push_back({std::string(kLightweight), {}});

    // Each part is made in the drawing's room and packed at once, so that one set of lists serves
    // every part (Drawing::pack hands its lists on to the next record).
    auto part = [&](const char* type) {
        auto p = into != nullptr ? into->make<db::Entity>() : db::owned(std::make_unique<db::Entity>());
        p->type = type;
        return p;
    };
    auto done = [&](db::Owned<db::Entity> p) {
        if (into != nullptr) into->pack(*p);
        subs.push_back(std::move(p));
    };
    for (const auto& v : vertices) {
        auto vx = part("VERTEX");
        db::GroupList& g = vx->groups();
        g = common;
        g.emplace_back(10, db::Point3{v.x, v.y, elevation});
        if (v.start) g.emplace_back(40, *v.start);
        if (v.end) g.emplace_back(41, *v.end);
        if (v.bulge != 0) g.emplace_back(42, v.bulge);
        g.emplace_back(70, std::int16_t{0});
        done(std::move(vx));
    }
    auto end = part("SEQEND");
    for (const auto& g : common)
        if (g.code == 67 || g.code == 8) end->groups().push_back(g);
    done(std::move(end));
}

void lwpolyline_packed(db::Entity& e, db::PackBuilder& b, std::size_t data_run, std::vector<db::Owned<db::Entity>>& subs,
                       db::Drawing& into) {
    // The same records as lwpolyline_to_polyline makes, packed from the builder's runs: the common
    // groups are the runs before `data_run`, the vertex array is that run.
    thread_local VertexArray va;
    va.clear();
    const db::Bytes data = b.run_bytes(data_run);
    db::GroupRef g;
    for (std::size_t at = 0; at < data.size();) {
        at = db::read_packed_ref(data, at, g);
        const bool integer = g.kind == db::kInt16Kind || g.kind == db::kInt32Kind;
        va.take(g.code, g.kind == db::kRealKind ? &g.point[0] : nullptr, g.point,
                integer ? static_cast<int>(g.integer) : 0);
    }
    const auto& [vertices, elevation, thickness, width, flags, extrusion] = va;

    static const db::RecordType kPolyline("POLYLINE"), kVertex("VERTEX"), kSeqend("SEQEND");
    e.type = kPolyline;
    b.clear_run(data_run);
    b.int16(data_run, 66, 1);
    b.point(data_run, 10, db::Point3{0, 0, elevation});
    if (thickness != 0) b.real(data_run, 39, thickness);
    b.int16(data_run, 70, static_cast<std::int16_t>(flags & (1 | 128)));
    if (width && *width != 0) {
        b.real(data_run, 40, *width);
        b.real(data_run, 41, *width);
    }
    if (extrusion) b.point(data_run, 210, *extrusion);
    b.drop_kept_runs([](std::string_view sub) { return !sub.empty() && sub != "AcDbEntity"; });
    b.keep_run(kLightweight);

    thread_local db::PackBuilder part;
    auto common = [&] {
        part.clear();
        for (std::size_t run = 0; run < data_run; ++run) part.raw(0, b.run_bytes(run));
    };
    auto done = [&](const db::RecordType& type) {
        auto p = into.make<db::Entity>();
        p->type = type;
        into.pack(*p, part);
        subs.push_back(std::move(p));
    };
    for (const auto& v : vertices) {
        common();
        part.point(0, 10, db::Point3{v.x, v.y, elevation});
        if (v.start) part.real(0, 40, *v.start);
        if (v.end) part.real(0, 41, *v.end);
        if (v.bulge != 0) part.real(0, 42, v.bulge);
        part.int16(0, 70, 0);
        done(kVertex);
    }
    part.clear();
    for (std::size_t run = 0; run < data_run; ++run) {
        const db::Bytes groups = b.run_bytes(run);
        for (std::size_t at = 0; at < groups.size();) {
            const std::size_t next = db::read_packed_ref(groups, at, g);
            if (g.code == 67 || g.code == 8) part.raw(0, groups.subspan(at, next - at));
            at = next;
        }
    }
    done(kSeqend);
}

namespace {

bool only_codes(const std::vector<db::GroupRef>& groups, std::initializer_list<int> allowed) {
    return std::all_of(groups.begin(), groups.end(), [&](const db::GroupRef& g) {
        return is_common_code(g.code) || std::find(allowed.begin(), allowed.end(), g.code) != allowed.end();
    });
}

double ref_real(const std::vector<db::GroupRef>& groups, int code) {
    const db::GroupRef* g = find_ref(groups, code);
    return g != nullptr && g->kind == 2 ? g->point[0] : 0.0;
}

db::Point3 ref_point(const std::vector<db::GroupRef>& groups, int code) {
    const db::GroupRef* g = find_ref(groups, code);
    return g != nullptr && g->kind == 3 ? g->point : db::Point3{0, 0, 0};
}

}  // namespace

bool written_lightweight(const db::Drawing& d, const db::Entity& e) {
    if (!is_kind(e, "POLYLINE") || e.foreign) return false;
    // Read in place: the writer asks of every polyline, also of those read and not changed.
    thread_local RecordRefs refs, vertex;
    refs.fill_kept(e);
    if (std::none_of(refs.kept.begin(), refs.kept.end(), [](const db::RunRef& k) { return k.name == kLightweight; }))
        return false;
    refs.fill_groups(e);
    const auto& groups = refs.groups;
    // Still a plain 2D polyline: closed and linetype generation are the only flags it may carry,
    // and one width for the whole of it.
    if ((ref_int(groups, 70) & ~(1 | 128)) != 0 || !only_codes(groups, {66, 10, 39, 40, 41, 70, 210}))
        return false;
    if (ref_real(groups, 40) != ref_real(groups, 41)) return false;
    db::Point3 at = ref_point(groups, 10);
    if (at[0] != 0 || at[1] != 0) return false;
    for (auto id : e.subs) {
        const db::Entity* v = d.entity(id);
        if (!live(v) || is_kind(*v, "SEQEND")) continue;
        if (!is_kind(*v, "VERTEX") || v->foreign || v->has_xdata() || v->has_kept()) return false;
        vertex.fill_groups(*v);
        if (ref_int(vertex.groups, 70) != 0 || !only_codes(vertex.groups, {10, 40, 41, 42, 70})) return false;
        if (ref_point(vertex.groups, 10)[2] != at[2]) return false;
    }
    return true;
}

void write_lwpolyline_data(const db::Drawing& d, const db::Entity& e, Out& o) {
    thread_local RecordRefs refs, vertex;
    refs.fill_groups(e);
    refs.fill_kept(e);
    const auto& groups = refs.groups;
    thread_local std::vector<const db::Entity*> vertices;
    vertices.clear();
    for (auto id : e.subs)
        if (const db::Entity* v = d.entity(id); live(v) && is_kind(*v, "VERTEX")) vertices.push_back(v);
    o.raw(100, kLightweight);
    o.integer(90, static_cast<std::int64_t>(vertices.size()));
    o.integer(70, ref_int(groups, 70));
    if (double width = ref_real(groups, 40); find_ref(groups, 40) != nullptr && width != 0) o.real(43, width);
    double elevation = ref_point(groups, 10)[2];
    if (elevation != 0) o.real(38, elevation);
    if (const db::GroupRef* t = find_ref(groups, 39)) o.group(*t);
    for (const db::Entity* v : vertices) {
        vertex.fill_groups(*v);
        o.point(10, ref_point(vertex.groups, 10), true);
        for (int code : {40, 41})
            if (const db::GroupRef* g = find_ref(vertex.groups, code)) o.group(*g);
        if (double bulge = ref_real(vertex.groups, 42); bulge != 0) o.real(42, bulge);
    }
    if (const db::GroupRef* x = find_ref(groups, 210)) o.group(*x);
    kept_of(o, refs, kLightweight);
}

db::Handle written_handseed(const db::Drawing& d) {
    // Vertices of a lightweight polyline have handles only while the drawing is open; when they
    // are the newest, the next session may give them again, so that saving twice gives one file.
    // Walked down from the seed: only the newest handles can be given back. A polyline's vertices
    // come one after another, so the last polyline's answer is kept.
    db::ObjId last_owner = 0;
    bool last_answer = false;
    auto transient = [&](db::Handle h) {
        const db::Entity* v = d.entity(d.by_handle(h));
        if (v == nullptr || v->owner == 0) return false;
        if (v->owner == last_owner) return last_answer;
        const db::Entity* e = d.entity(v->owner);
        last_owner = v->owner;
        last_answer = live(e) && !e->dead() && e->owner == 0 && written_lightweight(d, *e);
        return last_answer;
    };
    db::Handle seed = d.handseed();
    while (seed > 1 && transient(seed - 1)) --seed;
    return seed;
}

}  // namespace planx::dxf
