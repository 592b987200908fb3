/*
 * Wraps host commands and entity lookups for the drafting tools. Requests are result-buffer chains
 * that dr_send owns and submits, while new entities are found again as the drawing's last one.
 */
#include "drafting/dr_hostcmd.h"

#include "app/pick.h"
#include "core/hostcmd.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/defdb.h"
#include "drawing/al_current.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"

#include <numbers>

// The owner releases the chain on both outcomes. A null request is reported just like a refused
// command.
int dr_send(resbuf* request, const char* name) {
    rb_owner req(request);
    if (req && host_cmd(req.get()) == RTNORM) return 1;
    report_u_error(msg_code::command_failed, name, 0);
    return 0;
}

int dr_last(ads_name out) { return ads_entlast(out) == RTNORM ? 1 : 0; }

int dr_object_at(const ads_point pick, ads_point snapped, ads_name object) {
    // Starts as a null set because a failed snap skips the selection, yet ss_free below runs on
    // either path.
    ads_name ss = {0, 0};
    bool found = osnap_point(pick, "_NEA", snapped) &&
                 ss_get(nullptr, snapped, nullptr, nullptr, ss, 0, nullptr) &&
                 ads_ssname(ss, 0, object) == RTNORM;
    ss_free(ss);
    if (!found) ads_printf("%s", "\nNo object was found.");
    return found ? 1 : 0;
}

double dr_object_direction(const ads_name object, const ads_point p) {
    constexpr double quarter = std::numbers::pi / 2;
    ent_any any;
    if (ent_read_any(object, any, COORD_UCS, nullptr)) {
        // The angle from the centre to p is the radius direction; a quarter turn more gives the
        // tangent. At the rightmost point of a circle that is 0 + pi/2, straight up.
        const double a = any.type == ET_CIRCLE ? ads_angle(any.store.circle.center, p)
                         : any.type == ET_ARC  ? ads_angle(any.store.arc.center, p)
                                               : -1.0;
        const bool round = any.type == ET_CIRCLE || any.type == ET_ARC;
        ent_any_free(any);
        if (round) return a + quarter;
    }
    ads_point end;
    // Other kinds of object, and ones that could not be read, come here; without an end point to
    // snap to the direction is 0.
    if (!osnap_point(p, "_END", end)) return 0.0;
    return ads_angle(end, p);
}

int dr_circle(const ads_point centre, double radius, const ent_header* header, ads_name out) {
    owned_rec<ent_circle, ent_init_circle> c;
    if (header) ent_copy_header(c.r.h, *header, 0, 0);
    else ent_use_current_props(c.r.h, 1, 1, 1);
    ads_point_set(centre, c.r.center);
    c.r.radius = radius;
    return entmake_circle(c.r, ENT_MAKE, COORD_UCS) && dr_last(out);
}

int dr_trim(const ads_name edge, const std::vector<dr_pick>& objects) {
    // The empty string ends the choice of cutting edges. Each object then follows as an entity and
    // point in one list, the point telling TRIM which side to cut, and a last empty string ends
    // the command.
    resbuf* req = ads_buildlist(RTSTR, "_.TRIM", RTENAME, edge, RTSTR, "", 0);
    resbuf* tail = req;
    while (tail && tail->rbnext) tail = tail->rbnext;
    for (const dr_pick& o : objects) {
        tail->rbnext = ads_buildlist(RTLB, RTENAME, o.ent, RT3DPOINT, o.at, RTLE, 0);
        while (tail->rbnext) tail = tail->rbnext;
    }
    tail->rbnext = ads_buildlist(RTSTR, "", 0);
    return dr_send(req, "_.TRIM");
}

void dr_group_current(int group_tag, const char* description) {
    std::string group;
    al_group(group_tag, group);
    al_set_current(description, group.c_str());
}
