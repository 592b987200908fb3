#include "openings/sweep/casing_mesh.h"

#include "core/settings.h"
#include "drawing/ucs.h"
#include "openings/sweep/sweep_mesh.h"

#include <array>
#include <cmath>
#include <numbers>

int casing_section_list(const casing_profile& p, double length, const ads_point anchor, nlist** list,
                        int vertical) {
    // The approach line meets the back line only short of a right angle.
    const double a = p.approach_angle;
    if (!(std::fabs(a) < std::numbers::pi / 2) || std::cos(a) <= planx::settings().fuzzreal_tol) return 0;
    // The outline in profile coordinates: x across the face, y negative towards the wall.
    const double p4x = p.width - p.wd_offset;
    const double p4y = -p.dp_offset - p.bl_offset;
    const double t = (p4y + p.depth) / std::cos(a);
    std::array<std::array<double, 2>, 8> outline = {{{0, 0},
                                                     {p.width, 0},
                                                     {p.width, -p.dp_offset},
                                                     {p4x, -p.dp_offset},
                                                     {p4x, p4y},
                                                     {p4x - t * std::sin(a), -p.depth},
                                                     {0, -p.depth},
                                                     {0, 0}}};
    const std::size_t count = p.back_face ? 8 : 7;
    // Form A lies in the plane z = anchor z, form B across the wall at x = anchor x - length/2.
    const ads_point normal_a = {0, 0, 1}, normal_b = {-1, 0, 0};
    const ads_real* normal = vertical ? normal_b : normal_a;
    ads_point r, u, v = {0, 1, 0};
    ads_point_set(anchor, r);
    if (vertical) {
        r[X] -= length / 2;
        r[Z] -= p.frame_width - p.wd_offset;
        u[X] = u[Y] = 0;
        u[Z] = 1;
    } else {
        r[X] -= (2 * p.frame_width + length) / 2 - p.wd_offset;
        u[X] = 1;
        u[Y] = u[Z] = 0;
    }
    nlist_ptr built;
    sweep_list_writer w(built);
    w.header(p.back_face ? sweep_closed : 0, normal);
    for (std::size_t i = 0; i < count; ++i) {
        const double du = outline[i][0] - p.width, dv = outline[i][1] + p.dp_offset;
        ads_point world, ecs;
        for (int k = 0; k < 3; ++k) world[k] = r[k] + du * u[k] + dv * v[k];
        pt_wcs_to_ecs(world, ecs, normal);
        w.point(ecs, 0.0, 0, 1);
    }
    if (!sweep_list_to_ucs(built.get(), normal)) return 0;
    nlist_join(list, built.release());
    return 1;
}
