/*
 * Gathers the footprint a roof is built on and leaves it in the record. A new roof gets its
 * corners from pick_corners, or for the polygon types from pick_outline, which also fills
 * base_points; projected types then pick one plane, and a projected ridge a second. Modify and
 * Update start from the corners already in the record. Whatever the route, roof_span_derive runs
 * last, when corners and planes are in place.
 */
#include "roofs/roof_outline.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/ucs.h"
#include "roofs/roof_derive.h"
#include "roofs/roof_geom.h"
#include "roofs/roof_plane.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

// System variables set while the corners are picked, each put back however the picks end.
class pushed_vars {
public:
    pushed_vars() = default;
    // A copy would pop the same variables a second time.
    pushed_vars(const pushed_vars&) = delete;
    pushed_vars& operator=(const pushed_vars&) = delete;
    ~pushed_vars() {
        // Popped newest first, so osmode, which pick_corners pushes twice, ends at the value it
        // had before the first push.
        for (auto it = names_.rbegin(); it != names_.rend(); ++it) var_pop(it->c_str());
    }
    void push(const char* name, int value) {
        var_push_int(name, value);
        names_.emplace_back(name);
    }

private:
    std::vector<std::string> names_;
};

// The polyline's vertices in the current UCS, each raised by its thickness. A 2D polyline's
// vertices stand at its elevation in its own plane.
int polyline_vertices(const ads_name pline, ent_polyline& p, std::vector<roof_pt>& out) {
    int found = 0;
    if (!ent_read_polyline(pline, p, COORD_STORED, nullptr, &found) || !found) return 0;
    // With none of these bits set it is a 2D polyline; 3D polylines and meshes take the world
    // coordinate branch below.
    const bool flat = (p.flags & (8 | 16 | 64)) == 0;
    ads_name cur;
    ads_name_set(pline, cur);
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) break;
        ads_name_set(next, cur);
        ent_vertex v;
        if (!ent_read_vertex(cur, v, COORD_STORED, nullptr, &found, nullptr) || !found) break;
        roof_pt u;
        if (flat) {
            v.point[2] = p.point[2];
            pt_ecs_to_ucs(v.point, u.data(), p.extrusion);
        } else {
            pt_wcs_to_ucs(v.point, u.data());
        }
        // Thickness is added after the conversion, along the UCS z: a vertex that converts to z 10
        // on a polyline 96 thick comes out at 106.
        u[2] += p.thickness;
        out.push_back(u);
    }
    return 1;
}

struct prompts {
    const char *first, *second, *third;
};

// The type decides which wall the first two picks run along: the eave for sheds, the gable wall
// for gables.
prompts corner_prompts(int type) {
    switch (type) {
    case ROOF_SHED:
    case ROOF_PROJ_SHED:
        return {"\nSelect first point of eave wall: ", "\nSecond point at other end of eave wall: ",
                "\nThird point at other end of gable wall: "};
    case ROOF_GABLE:
    case ROOF_GABLE_HIP:
    case ROOF_PROJ_GABLE:
        return {"\nSelect first point of gable wall: ", "\nSecond point at other end of gable wall: ",
                "\nThird point at opposite end of roof: "};
    default:
        return {"\nSelect exterior wall near corner: ", "\nSecond point at other end of wall: ",
                "\nThird point at opposite end of roof: "};
    }
}

// The outline polyline of a polygon roof; 1, 0 or -1 as roof_get_outline.
// The distance of p from the line through a and b (a and b apart).
double off_line(const roof_pt& a, const roof_pt& b, const roof_pt& p) {
    // Cross product over base length, in plan only: a (0,0), b (4,0), p (1,3) gives 12 / 4 = 3. A
    // zero length would divide by zero, so both callers test the distance first.
    const double vx = b[0] - a[0], vy = b[1] - a[1];
    return std::fabs((p[0] - a[0]) * vy - (p[1] - a[1]) * vx) / std::hypot(vx, vy);
}

// Two corners within the point tolerance, or the third on the line of the first two, span no roof.
bool corners_degenerate(const roof_pt& a, const roof_pt& b, const roof_pt& c) {
    const double tol = settings().fuzzpt_tol;
    // The third point on top of the first needs no test here, as it lies on the line and off_line
    // gives 0.
    if (std::hypot(a[0] - b[0], a[1] - b[1]) <= tol || std::hypot(c[0] - b[0], c[1] - b[1]) <= tol) return true;
    return off_line(a, b, c) <= tol;
}

// An open outline whose ends coincide has no eave direction; a polygon roof over vertices on one
// line has no area (a projected roof may stand on one straight wall).
bool outline_degenerate(const std::vector<roof_pt>& points, const roof_pt& first, const roof_pt& last, bool closed,
                        bool area) {
    const double tol = settings().fuzzpt_tol;
    if (!closed && std::hypot(first[0] - last[0], first[1] - last[1]) <= tol) return true;
    // Fewer than three vertices are said to be too few where the faces are made.
    if (!area || points.size() < 3) return false;
    // The vertex farthest from the first gives the line to test against, so a repeated first
    // vertex does no harm. For (0,0), (0,0), (10,0), (10,5) the line runs to (10,5) and (10,0)
    // lies about 4.5 off it, so the outline has area.
    const roof_pt* far = &points.front();
    double reach = 0.0;
    for (const roof_pt& p : points) {
        const double d = std::hypot(p[0] - points.front()[0], p[1] - points.front()[1]);
        if (d > reach) {
            reach = d;
            far = &p;
        }
    }
    if (reach <= tol) return true;
    for (const roof_pt& p : points)
        if (off_line(points.front(), *far, p) > tol) return false;
    return true;
}

// Meshes, 3D polylines and degenerate outlines are asked for again in this loop, unlike in
// pick_corners, which returns -1 for its caller to ask again.
int pick_outline(roof_record& r) {
    for (;;) {
        ads_name e;
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect polyline defining exterior wall: ", e, at, "POLYLINE", nullptr, 1, &none) ||
            none)
            return 0;
        ent_polyline p;
        std::vector<roof_pt> points;
        if (!polyline_vertices(e, p, points)) return 0;
        if (p.flags & (8 | 16 | 64)) {
            show_alert("3D Polylines and Polygon or Polyface meshes cannot be used.");
            continue;
        }
        const bool closed = (p.flags & 1) != 0;
        if (closed && r.projected) {
            show_alert("The polyline for a projected polygon roof must be open.");
            return 0;
        }
        int count = 0;
        if (!roof_polyline_ends(e, r.corners[0], r.corners[1], &count)) return 0;
        if (outline_degenerate(points, r.corners[0], r.corners[1], closed, !r.projected)) {
            show_alert("The polyline's ends must be different points, and its vertices\nmust not all lie on one line.");
            continue;
        }
        // A quarter turn left of the line from first to last vertex, by the eave depth: ends (0,0)
        // and (10,0) with eave 2 give corners[3] (0,2) and corners[2] (10,2).
        const double a = roof_angle(r.corners[0], r.corners[1]) + std::numbers::pi / 2;
        const double eave = r.dim(DIM_EAVE);
        r.corners[3] = roof_polar(r.corners[0], a, eave);
        r.corners[2] = roof_polar(r.corners[1], a, eave);
        r.base_points = std::move(points);
        // The first vertex is repeated so that the closing side is a segment like the others: four
        // vertices give five base points.
        if (closed) r.base_points.push_back(r.corners[0]);
        return 1;
    }
}

// Three wall corners and the fourth completing the parallelogram; 1, 0 or -1.
int pick_corners(roof_record& r) {
    const prompts text = corner_prompts(r.type);
    auto& c = r.corners;
    pushed_vars vars;
    int pickbox = 3;
    getvar_int("pickbox", &pickbox);
    {
        // aperture is put back at the end of this block, after the first pick, while osmode sits
        // in vars and holds for the second pick too.
        pushed_vars aperture;
        aperture.push("aperture", pickbox);
        vars.push("osmode", 1);
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, text.first, c[0].data(), nullptr, &none, nullptr) || none) return 0;
    }
    if (!prompt_point(RSG_NONULL, nullptr, c[0].data(), text.second, c[1].data(), nullptr, nullptr, nullptr)) return 0;
    vars.push("osmode", 129);
    if (!prompt_point(RSG_NONULL, nullptr, c[1].data(), text.third, c[2].data(), nullptr, nullptr, nullptr)) return 0;
    // The footprint is made level at the first corner's height before anything is measured.
    c[1][2] = c[2][2] = c[0][2];
    if (corners_degenerate(c[0], c[1], c[2])) {
        show_alert("The roof corners must be three different points\nthat do not lie on one line.");
        return -1;
    }
    // A hip roof keeps its shorter side between c[0] and c[1]. Picks (0,0), (30,0), (30,20) become
    // (30,20), (30,0), (0,0), with sides 20 and 30.
    if (r.type == ROOF_HIP && roof_dist(c[1], c[2]) < roof_dist(c[0], c[1])) std::swap(c[0], c[2]);
    // With 30 between the first two corners, a third side of 14 is refused and 15 passes.
    if (r.type == ROOF_GABLE_HIP && roof_dist(c[1], c[2]) < roof_dist(c[0], c[1]) / 2) {
        show_alert("The gable side of the roof must be shorter\nthan the eave side of the roof.");
        return -1;
    }
    // The step from c[1] to c[2] repeated from c[0]: (0,0), (30,0), (30,20) give (0,20).
    c[3] = roof_polar(c[0], roof_angle(c[1], c[2]), roof_dist(c[1], c[2]));
    return 1;
}

}  // namespace

int roof_get_outline(roof_record& r, int update) {
    if (r.mode == ROOF_ADD) {
        r.parent_handle.clear();
        r.ridge_parent_handle.clear();
        r.parent_face = r.ridge_parent_face = 0;
        r.base_points.clear();
        int got = r.type == ROOF_POLYGON || r.type == ROOF_PROJ_POLYGON ? pick_outline(r) : pick_corners(r);
        if (got != 1) return got;
    }
    if (r.mode == ROOF_ADD || (r.mode == ROOF_MODIFY && r.reproject && !update)) {
        if (r.projected) {
            // roof_pick_plane leaves handle and face code alone when the plane is no roof face, so
            // the old parent must be cleared first or it would stay linked. A cancelled pick
            // therefore leaves them cleared.
            if (r.reproject) {
                r.parent_handle.clear();
                r.parent_face = 0;
            }
            if (!roof_pick_plane("\nSelect Roof, Wall, or 3D Face to project onto: ", r.parent_handle, r.parent_face,
                                 r.parent_plane, ROOF_EXTERIOR))
                return 0;
        }
        if (r.type == ROOF_PROJ_RIDGE) {
            if (r.reproject) {
                r.ridge_parent_handle.clear();
                r.ridge_parent_face = 0;
            }
            if (!roof_pick_plane("\nSelect other Roof, Wall, or 3D Face to project onto: ", r.ridge_parent_handle,
                                 r.ridge_parent_face, r.ridge_plane, ROOF_EXTERIOR))
                return 0;
        }
    }
    roof_span_derive(r);
    return 1;
}

int roof_polyline_ends(const ads_name pline, roof_pt& first, roof_pt& last, int* count) {
    ent_polyline p;
    std::vector<roof_pt> points;
    // An empty polyline is refused before front and back are taken. On a closed one last is the
    // final stored vertex, not the first again.
    if (!polyline_vertices(pline, p, points) || points.empty()) return 0;
    first = points.front();
    last = points.back();
    *count = static_cast<int>(points.size());
    return 1;
}
