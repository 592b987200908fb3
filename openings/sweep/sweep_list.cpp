/*
 * Builds the linked lists a sweep reads and replaces their arcs by chords. The first node is a
 * header with the flags in INT2 and the plane normal in POINT; each later node is a point with its
 * bulge in REAL and the edge-hiding flags in INT1 and INT2. Lists are written in the ECS of the
 * normal, brought to the UCS by sweep_list_to_ucs, and then flattened.
 */
#include "openings/sweep/sweep_mesh.h"

#include "core/settings.h"
#include "drawing/ucs.h"

#include <cmath>
#include <numbers>

// Walks to the end of a list that already has nodes, so appending continues it.
sweep_list_writer::sweep_list_writer(nlist** list) : head_(list), tail_(*list) {
    while (tail_ && tail_->NEXT) tail_ = tail_->NEXT;
}

sweep_list_writer::sweep_list_writer(nlist_ptr& list) : owner_(&list), tail_(list.get()) {
    while (tail_ && tail_->NEXT) tail_ = tail_->NEXT;
}

void sweep_list_writer::append(nlist* node) {
    if (!tail_) {
        if (owner_)
            owner_->reset(node);
        else
            *head_ = node;
    } else {
        tail_->NEXT = node;
        node->PREV = tail_;
    }
    tail_ = node;
}

void sweep_list_writer::header(int flags, const ads_point normal) {
    append(nlist_new(nullptr, nullptr, nullptr, 0, flags, 0.0, normal, nullptr));
}

void sweep_list_writer::point(const ads_point point, double bulge, int hide_start, int hide_end) {
    append(nlist_new(nullptr, nullptr, nullptr, hide_start, hide_end, bulge, point, nullptr));
}

int sweep_list_to_ucs(nlist* list, const ads_point normal) {
    if (!list) return 0;
    ads_point n;
    ads_point_set(normal, n);
    if (std::sqrt(n[X] * n[X] + n[Y] * n[Y] + n[Z] * n[Z]) == 0.0) return 0;
    ads_point_set(normal, list->POINT);
    // The points are converted in place, so a list must pass here once only; a second call would
    // transform them again.
    for (nlist* p = list->NEXT; p; p = p->NEXT) pt_ecs_to_ucs(p->POINT, p->POINT, normal);
    return 1;
}

namespace {

// The points of the arc from p to its next point, strictly between them, onto out.
void arc_points(const nlist* p, const ads_point normal, int n, int b, sweep_list_writer& out) {
    ent_arc arc{};
    if (!sweep_bulge_arc(p->REAL, p->POINT, p->NEXT->POINT, normal, arc)) return;
    const double theta = 4.0 * std::atan(p->REAL);
    // Whole steps of 2 pi / n, not lost to rounding when the arc is exactly a number of them.
    const double steps = std::fabs(theta / (2 * std::numbers::pi / n)) + planx::settings().fuzzreal_tol;
    const int d = static_cast<int>(steps);
    if (d < 2) return;
    const double step = theta / d;
    // The arc record runs counter-clockwise, so for a negative bulge p lies at its end angle, and
    // the negative step walks back from there.
    const double start = p->REAL >= 0 ? arc.start_angle : arc.end_angle;
    for (int i = 1; i < d; ++i) {
        ads_point e, u;
        ads_polar(arc.center, start + i * step, arc.radius, e);
        e[Z] = arc.center[Z];
        pt_ecs_to_ucs(e, u, normal);
        out.point(u, 0.0, b, b);
    }
}

}  // namespace

int sweep_list_flatten(const nlist* list, nlist** out, int n, int b) {
    if (n < 1) return 0;
    // A null list counts as success and leaves out untouched, so callers must check for a result
    // themselves.
    if (!list) return 1;
    sweep_list_writer w(out);
    w.header(list->INT2, list->POINT);
    const bool closed = (list->INT2 & sweep_closed) != 0;
    const double tol = planx::settings().fuzzreal_tol;
    bool first = true;
    for (const nlist* p = list->NEXT; p; p = p->NEXT, first = false) {
        // A bulge on a segment of no length has no arc: it stays a point.
        const bool arc = std::fabs(p->REAL) > tol && p->NEXT &&
                         ads_distance(p->POINT, p->NEXT->POINT) > planx::settings().fuzzpt_tol;
        if (!arc) {
            w.point(p->POINT, 0.0, p->INT1, p->INT2);
            continue;
        }
        // Joints along an arc take b as their hiding flag, but the starting edge of an open list
        // stays visible.
        w.point(p->POINT, 0.0, first && !closed ? 0 : b, b);
        arc_points(p, list->POINT, n, b, w);
    }
    return 1;
}
