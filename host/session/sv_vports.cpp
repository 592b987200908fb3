// ads_vports: the active viewports, the current one first, each as its number and the lower-left
// and upper-right corners. Tiled viewports (model space) are the *ACTIVE entries of the VPORT table
// with corners as fractions of the screen; in paper space they are the VIEWPORT entities with
// corners in paper-space units.
#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/session/host_state.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <vector>

namespace {

struct Port {
    int id;
    planx::db::Point3 lower, upper;
};

std::vector<Port> tiled(const planx::db::Drawing& d, int current) {
    std::vector<Port> ports;
    const planx::db::Table* t = d.table("VPORT");
    if (t == nullptr) return ports;
    int next = 2;
    for (planx::db::ObjId id : t->entries()) {
        const planx::db::TableEntry* e = d.table_entry(id);
        if (e == nullptr || e->erased || e->dead() || !planx::db::same_name(e->name, "*ACTIVE")) continue;
        int number = planx::db::group_int(e->groups(), 69, next);
        next = std::max(next, number) + 1;
        ports.push_back({number, planx::db::group_point(e->groups(), 10, {0, 0, 0}),
                         planx::db::group_point(e->groups(), 11, {1, 1, 0})});
    }
    // The first entry is the current viewport when the drawing numbers none.
    if (!ports.empty() && std::none_of(ports.begin(), ports.end(), [&](const Port& p) { return p.id == current; }))
        ports.front().id = current;
    return ports;
}

std::vector<Port> paper(const planx::db::Drawing& d) {
    std::vector<Port> ports;
    for (planx::db::ObjId id : planx::host::layout_viewports()) {
        const planx::db::Entity* e = d.entity(id);
        if (planx::db::group_int(e->groups(), 68, 1) <= 0) continue;  // off or not active
        planx::db::Point3 c = planx::db::group_point(e->groups(), 10);
        double w = planx::db::group_real(e->groups(), 40) / 2, h = planx::db::group_real(e->groups(), 41) / 2;
        ports.push_back({planx::db::group_int(e->groups(), 69, 1), {c[0] - w, c[1] - h, 0}, {c[0] + w, c[1] + h, 0}});
    }
    return ports;
}

}  // namespace

extern "C" int ads_vports(struct resbuf** vlist) {
    if (vlist == nullptr) {
        planx::host::set_errno(72);
        return RTERROR;
    }
    *vlist = nullptr;
    const planx::db::Drawing& d = planx::host::drawing();
    int current = planx::host::sv_get_int("cvport");
    std::vector<Port> ports = planx::host::sv_get_int("tilemode") == 1 ? tiled(d, current) : paper(d);
    std::stable_partition(ports.begin(), ports.end(), [&](const Port& p) { return p.id == current; });
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const Port& p : ports) {
        resbuf* id = ads_newrb(RTSHORT);
        resbuf* lo = ads_newrb(RTPOINT);
        resbuf* hi = ads_newrb(RTPOINT);
        if (id == nullptr || lo == nullptr || hi == nullptr) {
            ads_relrb(id);
            ads_relrb(lo);
            ads_relrb(hi);
            ads_relrb(head);
            planx::host::set_errno(71);
            return RTERROR;
        }
        id->resval.rint = static_cast<short>(p.id);
        for (int i = 0; i < 3; ++i) {
            lo->resval.rpoint[i] = p.lower[static_cast<std::size_t>(i)];
            hi->resval.rpoint[i] = p.upper[static_cast<std::size_t>(i)];
        }
        id->rbnext = lo;
        lo->rbnext = hi;
        *tail = id;
        tail = &hi->rbnext;
    }
    *vlist = head;
    return RTNORM;
}
