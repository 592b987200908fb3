#include "openings/sweep/sweep_mesh.h"

#include "core/report.h"
#include "drawing/dwgstate.h"
#include "drawing/geom2d.h"

#include <utility>

// How far the construction lines reach: the projection lines and the open path's last cut.
constexpr double construction_length = 2.0;

int sweep_project_section(const nlist* section, const ads_point prev, const ads_point cur, const ads_point o0,
                          const ads_point o1, const ads_point o2, nlist** out) {
    *out = nullptr;
    if (!section) return 0;
    nlist_ptr built;
    sweep_list_writer w(built);
    w.header(section->INT2, section->POINT);
    for (const nlist* s = section->NEXT; s; s = s->NEXT) {
        ads_point q, p;
        polar_along_line(s->POINT, prev, cur, construction_length, q);
        if (!sweep_line_plane_intersect(s->POINT, q, o0, o1, o2, p)) {
            show_alert("Could not find intersection with plane.");
            return 0;
        }
        w.point(p, 0.0, 0, s->INT2);
    }
    *out = built.release();
    return 1;
}

int sweep_band_faces(const nlist* old_section, int hide_start, const nlist* new_section, int hide_end) {
    if (!old_section || !new_section) return 0;
    const int mask = (hide_start ? MESH_EDGE_12 : 0) | (hide_end ? MESH_EDGE_34 : 0);
    const nlist* a = old_section->NEXT;
    const nlist* b = new_section->NEXT;
    for (; a && a->NEXT && b && b->NEXT; a = a->NEXT, b = b->NEXT)
        if (!mesh_add_face(a->POINT, a->NEXT->POINT, b->NEXT->POINT, b->POINT, mask)) return 0;
    // a and b stopped on the last point present in both sections.
    if ((old_section->INT2 & sweep_closed) && a && b)
        return mesh_add_face(a->POINT, old_section->NEXT->POINT, new_section->NEXT->POINT, b->POINT, mask);
    return 1;
}

namespace {

// One cut of the sweep at cur: the section projected onto the mitre plane, the band of faces to it
// when asked, and the projection made the current section. 0 with the section unchanged.
int sweep_step(const ads_point prev, const ads_point cur, const ads_point next, nlist_ptr& section, int faces,
               int hide_start, int hide_end) {
    if (ads_usrbrk()) {
        ads_printf("%s", "\n*Cancel*");
        return 0;
    }
    ads_point o0, o1, o2;
    if (!mitre_plane(prev, cur, next, o0, o1, o2)) return 0;
    nlist_ptr projected;
    if (!sweep_project_section(section.get(), prev, cur, o0, o1, o2, slot_of(projected))) return 0;
    if (faces && !sweep_band_faces(section.get(), hide_start, projected.get(), hide_end)) return 0;
    section = std::move(projected);
    return 1;
}

// The sweep of a flattened profile along a flattened path; section is the moving cut.
int sweep_flat(const nlist* path, nlist_ptr& section) {
    const nlist* q0 = path ? path->NEXT : nullptr;
    if (!q0 || !q0->NEXT) {
        show_alert("The path of a sweep needs at least two points.");
        return 0;
    }
    const nlist* q1 = q0->NEXT;
    const nlist* q2 = q1->NEXT;
    const bool closed = (path->INT2 & sweep_closed) && q2;
    long counter = 0;
    auto step = [&](const nlist* prev, const nlist* cur, const ads_real* next, int faces, int hs, int he) {
        progress_count("Processing segment:", &counter);
        return sweep_step(prev->POINT, cur->POINT, next, section, faces, hs, he);
    };
    const nlist* prev = q0;
    const nlist* cur = q1;
    if (closed) {
        if (!step(q0, q1, q2->POINT, 0, 0, 0)) return 0;
        prev = q1;
        cur = q2;
    }
    for (; cur->NEXT; prev = cur, cur = cur->NEXT)
        if (!step(prev, cur, cur->NEXT->POINT, 1, prev->INT1, prev->INT2)) return 0;
    if (closed) {
        if (!step(prev, cur, q1->POINT, 1, prev->INT1, prev->INT2)) return 0;
        return step(cur, q1, q2->POINT, 1, q0->INT1, q0->INT2);
    }
    ads_point beyond;
    polar_along_line(cur->POINT, prev->POINT, cur->POINT, construction_length, beyond);
    return step(prev, cur, beyond, 1, prev->INT1, 0);
}

}  // namespace

int sweep_mesh(const nlist* profile, const nlist* path, int n, int b) {
    nlist_ptr flat_profile, flat_path;
    if (!sweep_list_flatten(profile, slot_of(flat_profile), n, b) ||
        !sweep_list_flatten(path, slot_of(flat_path), n, b))
        return 0;
    return flat_profile && sweep_flat(flat_path.get(), flat_profile);
}
