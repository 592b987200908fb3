#include "roofs/roof_polygon.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/geom2d.h"
#include "roofs/roof_faces.h"
#include "roofs/roof_geom.h"
#include "roofs/roof_mesh.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

roof_pt midpoint(const roof_pt& a, const roof_pt& b) {
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// The apex, the plan distance L from it to the first eave, and the first face code.
struct apex_of {
    roof_pt apex;
    double L;
    int code;
};

int find_apex(const roof_record& r, const std::vector<roof_pt>& V, apex_of& out) {
    const double eave = r.dim(DIM_EAVE), slope = r.rise(PITCH_RISE_1) / r.dim(DIM_RUN);
    const double base = r.heel_height - r.eave_drop;
    if (r.projected) {
        const auto& c = r.corners;
        out.L = roof_dist(c[0], c[1]) / 2 + eave;
        out.apex = roof_polar(c[0], roof_angle(c[0], c[1]), out.L - eave);
        out.apex[2] = c[0][2] + base + out.L * slope;
        out.code = 5;
        return 1;
    }
    if (V.size() < 3) {
        show_alert("At least 3 segments are needed\nto create a primary polygon roof.");
        return 0;
    }
    // The centre of the circle through the first three points: where two edge bisectors meet.
    const roof_pt m1 = midpoint(V[0], V[1]), m2 = midpoint(V[1], V[2]);
    const roof_pt b1 = roof_polar(m1, roof_angle(V[0], V[1]) + std::numbers::pi / 2, 4);
    const roof_pt b2 = roof_polar(m2, roof_angle(V[1], V[2]) + std::numbers::pi / 2, 4);
    roof_pt C;
    if (ads_inters(m1.data(), b1.data(), m2.data(), b2.data(), 0, C.data()) != RTNORM) {
        show_alert("Intersection failed.");
        return 0;
    }
    out.L = roof_plan_dist(C, m1) + eave;
    out.apex = roof_at_z(C, V[0][2] + base + out.L * slope);
    out.code = 1;
    return 1;
}

}  // namespace

int roof_polygon_planes(roof_record& r, const roof_nodes& n) {
    const std::vector<roof_pt>& V = r.base_points;
    apex_of a;
    if (!find_apex(r, V, a)) return 0;
    if (V.empty()) return 1;
    // The angle at each outline point between the point before it (the next one for the first)
    // and the apex: its sine sets how far along the apex line the eave and the inner wall lie.
    std::vector<double> sines(V.size());
    for (std::size_t i = 0; i < V.size(); ++i) {
        const roof_pt& other = i == 0 ? (V.size() > 1 ? V[1] : V[0]) : V[i - 1];
        double theta = 0;
        included_angle(V[i].data(), other.data(), a.apex.data(), &theta);
        sines[i] = std::sin(theta);
        // An apex on the line of an edge gives that edge no plane to rise on.
        if (std::fabs(sines[i]) <= settings().fuzzreal_tol) {
            show_alert("The apex of the polygon roof lies on the line of an outline edge.");
            return 0;
        }
    }
    const double eave = r.dim(DIM_EAVE), wall = r.dim(DIM_WALL), f = r.dim(DIM_FASCIA);
    const double slope = r.rise(PITCH_RISE_1) / r.dim(DIM_RUN);
    const double ze = V[0][2] + r.heel_height - r.eave_drop;
    auto eave_at = [&](std::size_t i) {
        return roof_at_z(roof_polar(V[i], roof_angle(a.apex, V[i]), std::fabs(eave / sines[i])), ze);
    };
    auto inner_at = [&](std::size_t i) {
        return roof_at_z(roof_polar(V[i], roof_angle(V[i], a.apex), std::fabs(wall / sines[i])), V[0][2]);
    };
    const roof_pt Ai = roof_at_z(a.apex, V[0][2] + (a.L - wall - eave) * slope);
    roof_pt E = eave_at(0), I = inner_at(0);
    int code = a.code;
    for (std::size_t i = 1; i < V.size(); ++i, ++code) {
        const roof_pt E2 = eave_at(i), I2 = inner_at(i);
        if (r.soffits) {
            const double zs = ze - f;
            if (!roof_face(r, 1, ROOF_SOFFIT, code, n.soffit, roof_at_z(E, zs), roof_at_z(E2, zs),
                           roof_at_z(V[i], zs), roof_at_z(V[i - 1], zs)))
                return 0;
        }
        if (r.interior && !roof_face(r, 0, ROOF_INTERIOR, code, n.interior, I, I2, Ai)) return 0;
        if (!roof_face(r, 0, ROOF_EXTERIOR, code, n.exterior, E, E2, a.apex)) return 0;
        if (!roof_face(r, 0, ROOF_FASCIA, code, n.fascia, E, E2, roof_at_z(E2, ze - f), roof_at_z(E, ze - f)))
            return 0;
        E = E2;
        I = I2;
    }
    return 1;
}
