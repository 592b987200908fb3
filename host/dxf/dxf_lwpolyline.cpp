#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_read_parts.h"

#include <optional>

namespace planx::dxf {

void lwpolyline_to_polyline(db::Entity& e, std::vector<std::unique_ptr<db::Entity>>& subs) {
    db::GroupList common, data;
    for (auto& g : e.groups) (is_common_code(g.code) && data.empty() ? common : data).push_back(std::move(g));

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
    for (const auto& g : data) {
        const double* r = std::get_if<double>(&g.value);
        switch (g.code) {
        case 10: {
            const auto& p = std::get<db::Point3>(g.value);
            vertices.push_back({p[0], p[1], {}, {}, 0});
            break;
        }
        case 38: if (r) elevation = *r; break;
        case 39: if (r) thickness = *r; break;
        case 43: if (r) width = *r; break;
        case 70: flags = db::group_int({g}, 70); break;
        case 210: extrusion = std::get<db::Point3>(g.value); break;
        case 40: if (r && !vertices.empty()) vertices.back().start = *r; break;
        case 41: if (r && !vertices.empty()) vertices.back().end = *r; break;
        case 42: if (r && !vertices.empty()) vertices.back().bulge = *r; break;
        default: break;  // vertex count and identifiers: implied by the vertices
        }
    }

    e.type = "POLYLINE";
    e.groups = common;
    e.groups.emplace_back(66, std::int16_t{1});
    e.groups.emplace_back(10, db::Point3{0, 0, elevation});
    if (thickness != 0) e.groups.emplace_back(39, thickness);
    e.groups.emplace_back(70, static_cast<std::int16_t>(flags & (1 | 128)));
    if (width && *width != 0) {
        e.groups.emplace_back(40, *width);
        e.groups.emplace_back(41, *width);
    }
    if (extrusion) e.groups.emplace_back(210, *extrusion);
    // Only what belongs to the entity as a whole carries over; the rest described the vertex array.
    std::erase_if(e.kept, [](const db::KeptTags& k) { return !k.subclass.empty() && k.subclass != "AcDbEntity"; });

    db::GroupList vertex_common;
    for (const auto& g : common)
        if (g.code == 67 || g.code == 8) vertex_common.push_back(g);
    for (const auto& v : vertices) {
        auto vx = std::make_unique<db::Entity>();
        vx->type = "VERTEX";
        vx->groups = common;
        vx->groups.emplace_back(10, db::Point3{v.x, v.y, elevation});
        if (v.start) vx->groups.emplace_back(40, *v.start);
        if (v.end) vx->groups.emplace_back(41, *v.end);
        if (v.bulge != 0) vx->groups.emplace_back(42, v.bulge);
        vx->groups.emplace_back(70, std::int16_t{0});
        subs.push_back(std::move(vx));
    }
    auto end = std::make_unique<db::Entity>();
    end->type = "SEQEND";
    end->groups = vertex_common;
    subs.push_back(std::move(end));
}

}  // namespace planx::dxf
