/*
 * Works out and draws the dimension strings for a set of walls. Wall ends, meeting points and
 * opening points go into one list sorted by their position along the dimension direction; the list
 * is thinned, and one walk over it draws up to four parallel strings. The thinning and the drawing
 * both rely on that order. In a node, INT1 holds the kind, REAL the position, RB the wall angle if
 * there is one, INT2 of -1 marks a joint between walls in line, and INDEX of -1 marks an opening.
 */
#include "walls/wall_dim.h"

#include "core/defdb.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_line.h"
#include "walls/wall_group_baselines.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr int wall_dims_group_tag = 2041;

void polar_2d(const ads_point from, double angle, double distance, ads_point out) {
    out[0] = from[0] + distance * std::cos(angle);
    out[1] = from[1] + distance * std::sin(angle);
    out[2] = from[2];
}

double plan_angle(const ads_point from, const ads_point to) {
    return angle_normalize(std::atan2(to[1] - from[1], to[0] - from[0]));
}

// Also used for plain distances along the dimension direction, so one tolerance decides both equal
// angles and equal positions.
bool angles_equal(double a, double b) { return std::abs(a - b) <= settings().fuzzreal_tol; }

// The point's signed distance along the direction from the line through the UCS origin across it.
double dim_position(const ads_point p, double direction, double across) {
    // Drops the origin onto the line through the point across the direction; the length to that
    // foot is the position, and the side it falls on gives the sign. With direction 0 the point
    // (-3, 5) has its foot at (-3, 0), which lies at angle pi and not 0, so the result is -3.
    const ads_point origin = {0, 0, 0};
    ads_point along, foot;
    polar_2d(p, across, 1.0, along);
    perp_foot_2d(origin, p, along, foot);
    const double distance = std::hypot(foot[0], foot[1]);
    // With the foot on the origin there is no angle to compare.
    if (distance == 0.0) return 0.0;
    return angles_equal(plan_angle(origin, foot), angle_normalize(direction)) ? distance : -distance;
}

double node_angle(const nlist* n) { return n->RB ? n->RB->resval.rreal : 0.0; }

// The 3D distance from the point to its plan foot on the dimension line through location.
double distance_to_line(const ads_point p, const ads_point location, double direction) {
    ads_point along, foot;
    polar_2d(location, direction, 1.0, along);
    perp_foot_2d(p, location, along, foot);
    return std::sqrt((p[0] - foot[0]) * (p[0] - foot[0]) + (p[1] - foot[1]) * (p[1] - foot[1]) + p[2] * p[2]);
}

// The wall's ends, the walls it meets and its openings into the list. 0 when two meeting
// baselines have no meeting point.
int collect_wall(nlist** list, const wall_line& w, const wall_dim_options& options, double direction, double across) {
    const double alpha = plan_angle(w.start, w.end);
    for (const ads_real* end : {w.start, w.end}) {
        const double at = dim_position(end, direction, across);
        // An end that falls on an end already listed, with both walls in line, is a joint and not
        // a jog: the first node is marked and the second is not added. Walls from (0,0) to (5,0)
        // and from (5,0) to (9,0) leave 0, 5 (marked) and 9.
        if (nlist* same = dim_point_find(*list, DIM_POINT_END, at, alpha, end, 1)) same->INT2 = -1;
        else dim_point_add(list, DIM_POINT_END, at, end, &alpha);
    }
    for (const wall_intersection& x : w.intersections) {
        if (x.kind != WALL_MEETS_WALL) continue;
        ads_point meet;
        if (!lines_intersect(w.start, w.end, x.p1, x.p2, 0, meet)) return 0;
        // A meeting point carries the angle of the wall that is met, not of this one, so that
        // dim_points_clean can recognize it as lying on a joint of that wall.
        const double other = plan_angle(x.p1, x.p2);
        dim_point_add(list, DIM_POINT_MEETING, dim_position(meet, direction, across), meet, &other);
    }
    for (const wall_intersection& x : w.intersections) {
        if (x.kind == WALL_MEETS_WALL) continue;
        insert_rec marker;
        int found = 0;
        // An opening that cannot be read, or has no linked insert, is left out without stopping
        // the run, unlike a missing meeting point above.
        if (!ent_read_insert(x.entity, marker.r, COORD_UCS, wall_baseline_app, &found) || !found) continue;
        double frame = 0.0;
        if (!marker_frame_width(marker.r.xdata, &frame)) continue;
        if (options.opening_ref == WALL_DIM_CENTER) {
            dim_point_add(list, DIM_POINT_OPENING, dim_position(x.p1, direction, across), x.p1, nullptr);
            continue;
        }
        // A mirrored marker has a negative scale, hence the absolute value. With a scale of 36 and
        // a frame of 2 the two points lie 18 either side of the marker, or 20 when the frame is
        // included.
        double half = std::abs(marker.r.xscale) / 2;
        if (options.opening_ref == WALL_DIM_FRAME) half += frame;
        for (double side : {-half, half}) {
            ads_point p;
            polar_2d(marker.r.point, marker.r.rotation, side, p);
            dim_point_add(list, DIM_POINT_OPENING, dim_position(p, direction, across), p, nullptr);
        }
    }
    return 1;
}

// The list handed over, freed on every way out.
struct dim_list {
    nlist_ptr head;
};

}  // namespace

int marker_frame_width(resbuf* marker_xdata, double* width) {
    std::string handle;
    if (!xtag_get_handle(marker_xdata, OPEN_TAG_INSERT, handle, 0) || handle.empty() || handle == "0") return 0;
    ads_name insert;
    if (ads_handent(handle.c_str(), insert) != RTNORM) return 0;
    insert_rec rec;
    int found = 0;
    if (!ent_read_insert(insert, rec.r, COORD_UCS, xtag_default_app, &found)) return 0;
    *width = 0.0;
    if (!xtag_get_real(rec.r.xdata, OPEN_TAG_FRAME, width, 1)) *width = 0.0;
    return 1;
}

void dim_point_add(nlist** list, int kind, double position, const ads_point point, const double* angle) {
    resbuf* rb = nullptr;
    if (angle) {
        rb = ads_newrb(RTREAL);
        rb->resval.rreal = *angle;
    }
    nlist* n = nlist_new(nullptr, nullptr, nullptr, kind, 0, position, point, rb);
    // Openings carry no angle, and node_angle would read that as 0. The -1 keeps them out of the
    // joint comparison at the end of dim_points_clean.
    n->INDEX = kind == DIM_POINT_OPENING ? -1 : 0;
    nlist_insert(list, n, NLIST_REAL_UP);
}

nlist* dim_point_find(nlist* list, int kind, double position, double angle, const ads_point point,
                      int kind_matters) {
    const double tol = settings().fuzzpt_tol;
    // The same wall line may have been drawn from either end, so the opposite angle counts as
    // equal.
    const double turned = angle_normalize(angle + std::numbers::pi);
    for (nlist* n = list; n; n = n->NEXT) {
        if (kind_matters && n->INT1 != kind) continue;
        if (!angles_equal(n->REAL, position)) continue;
        const double a = node_angle(n);
        if (!angles_equal(a, angle) && !angles_equal(a, turned)) continue;
        if (std::abs(n->POINT[0] - point[0]) <= tol && std::abs(n->POINT[1] - point[1]) <= tol &&
            std::abs(n->POINT[2] - point[2]) <= tol)
            return n;
    }
    return nullptr;
}

// Thins the list in three passes whose order matters. Marked joints are taken out first, so that
// they cannot win over a real point at the same position. Then one point is kept for each
// position. Last, the remaining ends and meeting points that coincide with a joint of a wall in
// line are dropped. The joints are freed on return.
void dim_points_clean(nlist** list, const ads_point location, double direction) {
    dim_list joints;
    for (nlist* n = *list; n;) {
        nlist* next = n->NEXT;
        if (n->INT2 == -1) {
            nlist_unlink_node(list, n, nullptr, nullptr, 0);
            // The old links must be cleared before the node goes into the other list; the next
            // node was saved for the same reason.
            n->NEXT = n->PREV = nullptr;
            nlist_insert(slot_of(joints.head), n, NLIST_LAST);
        }
        n = next;
    }
    for (nlist* n = *list; n && n->NEXT;) {
        nlist* next = n->NEXT;
        if (!angles_equal(n->REAL, next->REAL)) {
            n = next;
            continue;
        }
        bool drop_next;
        // At one position the lower kind stays: an end before a meeting point, a meeting point
        // before an opening. Between two of a kind, the one nearer the dimension line stays, and
        // the earlier one on a tie.
        if (n->INT1 != next->INT1) drop_next = next->INT1 > n->INT1;
        else drop_next = distance_to_line(next->POINT, location, direction) >=
                         distance_to_line(n->POINT, location, direction);
        if (drop_next) {
            nlist_delete_node(list, next, nullptr, nullptr, 0);
        } else {
            nlist_delete_node(list, n, nullptr, nullptr, 0);
            // Moves on only when the current node is gone. If the next one was dropped, the
            // survivor is compared with its new neighbour, so runs of three or more equal
            // positions also shrink to one.
            n = next;
        }
    }
    for (nlist* n = *list; n;) {
        nlist* next = n->NEXT;
        if (n->INDEX != -1 && dim_point_find(joints.head.get(), 0, n->REAL, node_angle(n), n->POINT, 0))
            nlist_delete_node(list, n, nullptr, nullptr, 0);
        n = next;
    }
}

int dim_point_kinds(const nlist* list, int* bits) {
    *bits = 0;
    for (const nlist* n = list; n; n = n->NEXT) {
        if (n->INT1 == DIM_POINT_END) *bits |= DIM_STRING_ENDS;
        else if (n->INT1 == DIM_POINT_MEETING) *bits |= DIM_STRING_MEETING;
        else if (n->INT1 == DIM_POINT_OPENING) *bits |= DIM_STRING_OPENINGS;
    }
    return 1;
}

int dim_rotated(const ads_point first, const ads_point second, const ads_point line, double direction) {
    // The direction goes to the command in radians, so the caller must have set aunits to 3
    // beforehand. The closing empty string accepts the measured text.
    rb_owner request(ads_buildlist(RTSTR, "_.DIM1", RTSTR, "_Rotated", RTREAL, direction, RT3DPOINT, first,
                                   RT3DPOINT, second, RT3DPOINT, line, RTSTR, "", 0));
    if (host_cmd(request.get()) == RTNORM) return 1;
    // Undoes only aunits and the layer; the caller's fail takes back blipmode and osmode. Between
    // them each pushed setting is popped once, so a new one pushed in dim_strings_make needs a
    // place in either.
    var_pop("aunits");
    al_pop_current();
    report_u_error(msg_code::command_failed, "_.DIM1", 0);
    return 0;
}

// Draws the strings that bits asks for from a sorted, thinned list. Gives 1, or 0 with fewer than
// two points or when a dimension fails; dimensions already drawn then stay.
int dim_strings_make(const nlist* list, const ads_point location, double direction, int bits) {
    if (!list || !list->NEXT) {
        ads_alert("No dimensions to generate for this orientation.");
        return 0;
    }
    double increment = 0.0, scale = 1.0;
    getvar_real("dimdli", &increment);
    dwg_scale(&scale);
    increment *= scale;
    const double across = angle_normalize(direction + std::numbers::pi / 2);
    ads_point along, foot;
    polar_2d(location, direction, 1.0, along);
    perp_foot_2d(list->POINT, location, along, foot);
    // The strings step from the picked location back towards the walls. If the first point sees
    // the dimension line in the across direction, the step has to be negative.
    if (angles_equal(plan_angle(list->POINT, foot), across)) increment = -increment;
    ads_point lines[4];
    ads_point_set(location, lines[0]);
    for (int k = 1; k < 4; ++k) {
        // A line moves on only if the string before it is drawn, so omitted strings leave no gap.
        // With direction 0, walls at y = 0, the location at y = 100 and a spacing of 18, overall,
        // ends and meeting strings give lines at 100, 82, 64 and 46; without the overall string
        // the ends take 100.
        const bool step = bits & (1 << (k - 1));
        polar_2d(lines[k - 1], across, step ? increment : 0.0, lines[k]);
    }
    const ads_real* l2 = lines[1];
    const ads_real* l3 = lines[2];
    const ads_real* l4 = lines[3];

    // Radians for the direction, and no running object snap that could pull the given points
    // elsewhere.
    var_push_int("aunits", 3);
    var_push_int("blipmode", 0);
    var_push_int("osmode", 0);
    std::string group;
    al_group(wall_dims_group_tag, group);
    al_set_current("Wall Dimensions", group.c_str());

    // pj, pw and po are where the next dimension of the ends, meeting and openings strings starts.
    // hj, hw and ho tell whether that string has drawn anything since it last restarted.
    const ads_real* pj = list->POINT;
    const ads_real* pw = list->POINT;
    const ads_real* po = list->POINT;
    int hj = 0, hw = 0, ho = 0;
    const bool closing = bits & DIM_STRING_CLOSING;
    const bool ends = bits & DIM_STRING_ENDS, meeting = bits & DIM_STRING_MEETING, openings = bits & DIM_STRING_OPENINGS;
    auto dim = [&](const ads_real* from, const ads_real* to, const ads_real* line) {
        return dim_rotated(from, to, line, direction);
    };
    auto fail = [] {
        var_pop("blipmode");
        var_pop("osmode");
        return 0;
    };
    const nlist* last = list;
    while (last->NEXT) last = last->NEXT;
    // Each point draws in its own string, and finer strings restart there. With all strings on and
    // an end at 0, an opening at 4, a meeting point at 6 and an end at 10, the openings string
    // gets 0-4 and 4-6, the meeting string 0-6 and 6-10, and the overall string 0-10. Without
    // closing, 4-6 and 6-10 are left out.
    for (const nlist* n = list->NEXT; n != last; n = n->NEXT) {
        const ads_real* p = n->POINT;
        if (n->INT1 == DIM_POINT_END && ends) {
            if (!dim(pj, p, l2)) return fail();
            if (closing && hw && meeting && !dim(pw, p, l3)) return fail();
            if (closing && ho && openings && !dim(po, p, l4)) return fail();
            pj = pw = po = p;
            hj = 1;
            hw = ho = 0;
        } else if (n->INT1 == DIM_POINT_MEETING && meeting) {
            if (!dim(pw, p, l3)) return fail();
            if (closing && ho && openings && !dim(po, p, l4)) return fail();
            pw = po = p;
            hw = 1;
            ho = 0;
        } else if (n->INT1 == DIM_POINT_OPENING && openings) {
            if (!dim(po, p, l4)) return fail();
            po = p;
            ho = 1;
        }
    }
    // The last point closes the strings whatever its kind. A string that has drawn nothing since
    // its restart is skipped, since its closing dimension would only repeat a coarser span.
    const ads_real* p = last->POINT;
    if ((bits & DIM_STRING_OVERALL) && !dim(list->POINT, p, lines[0])) return fail();
    if (closing && hj && ends && !dim(pj, p, l2)) return fail();
    if (closing && hw && meeting && !dim(pw, p, l3)) return fail();
    if (closing && ho && openings && !dim(po, p, l4)) return fail();
    var_pop("aunits");
    var_pop("blipmode");
    var_pop("osmode");
    al_pop_current();
    return 1;
}

void walls_dimension(const wall_dim_options& options, const ads_name selected, const ads_name group_set) {
    double direction = 0.0;
    if (options.orientation == WALL_DIM_ALONG_Y) direction = std::numbers::pi / 2;
    else if (options.orientation == WALL_DIM_ROTATED) direction = options.rotation.value;
    const double across = angle_normalize(direction + std::numbers::pi / 2);
    ads_point location;
    int none = 0;
    if (!prompt_point(0, nullptr, nullptr, "\nLocation point of outside dimension: ", location, nullptr, &none,
                      nullptr) ||
        none)
        return;
    ads_printf("%s", "\nCalculating dimensions ...");
    dim_list points;
    for (const ename_id& id : group_baselines(selected)) {
        const ads_name b = {id[0], id[1]};
        wall_line* w = wall_line_get(b, group_set);
        // One wall that fails ends the run before anything is drawn, and the list is freed on
        // return.
        if (!w || !collect_wall(slot_of(points.head), *w, options, direction, across)) return;
    }
    dim_points_clean(slot_of(points.head), location, direction);
    int present = 0;
    dim_point_kinds(points.head.get(), &present);
    int bits = 0;
    if (options.overall) bits |= DIM_STRING_OVERALL;
    // A string has to be both wanted and present in the thinned list; otherwise its bit would use
    // up a line spacing for nothing.
    if (options.jogs) bits |= present & DIM_STRING_ENDS;
    if (options.walls) bits |= present & DIM_STRING_MEETING;
    if (options.openings) bits |= present & DIM_STRING_OPENINGS;
    if (options.closing) bits |= DIM_STRING_CLOSING;
    dim_strings_make(points.head.get(), location, direction, bits);
}
