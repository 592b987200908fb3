// Parallel lines from a selection: the entities that cannot carry them left out, the rest joined
// per plane into polylines by the host's PEDIT and walked vertex by vertex.
#include "app/pick.h"
#include "core/hostcmd.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "drafting/prl_lines.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <array>
#include <string>
#include <vector>

namespace {

using ename_id = std::array<int64_t, 2>;

// 1 when the application's data of the chain has tag 12000 = kind.
bool tagged(resbuf* xdata, const char* app, const char* kind) {
    resbuf* section = xdata_find_app(xdata, app);
    std::string value;
    return section && xtag_get_string(section, 12000, value, 0) && value == kind;
}

bool same_exact(const ads_point a, const ads_point b) { return a[X] == b[X] && a[Y] == b[Y] && a[Z] == b[Z]; }

// The entity joined into an open polyline with the group's other entities (a LINE turned into
// one first). 1 with the polyline.
int join_into_polyline(const ads_name e, bool is_line, const ads_name group, ads_name pline) {
    rb_owner req(is_line ? ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, RTSTR, "_Yes", RTSTR, "_Join", RTPICKS, group,
                                         RTSTR, "", RTSTR, "_X", 0)
                         : ads_buildlist(RTSTR, "_.PEDIT", RTENAME, e, RTSTR, "_Join", RTPICKS, group, RTSTR, "",
                                         RTSTR, "_X", 0));
    if (host_cmd(req.get()) != RTNORM) {
        report_u_error(msg_code::command_failed, "_.PEDIT", 0);
        return 0;
    }
    // The host keeps the joined polyline under the picked name and puts it last in the drawing.
    if (is_line) return ads_entlast(pline) == RTNORM ? 1 : 0;
    ads_name_set(e, pline);
    return 1;
}

// Walks one polyline's vertices in the current UCS.
int walk_polyline(const ads_name pline, const prl_walker& w) {
    owned_rec<ent_polyline, ent_init_polyline> read;
    const ent_polyline& pl = read.r;
    int found = 0;
    if (!ent_read_polyline(pline, read.r, COORD_STORED, nullptr, &found) || !found) return 0;
    const bool closed = (pl.flags & 1) != 0;
    ads_point first_pt{}, last{};
    bool have_first = false;
    int segments = 0;
    ads_name cur;
    ads_name_set(pline, cur);
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) {
            report_u_error(msg_code::entnext_failed, nullptr, 0);
            return 0;
        }
        ads_name_set(next, cur);
        owned_rec<ent_vertex, ent_init_vertex> vertex;
        ent_vertex& v = vertex.r;
        int is_vertex = 0;
        if (!ent_read_vertex(cur, v, COORD_UCS, nullptr, &is_vertex, pl.extrusion)) return 0;
        if (!is_vertex) break;
        if (!have_first) {
            ads_point_set(v.point, first_pt);
            ads_point_set(v.point, last);
            have_first = true;
            continue;
        }
        if (same_exact(v.point, last)) continue;
        if (!w.segment(last, v.point, segments == 0)) return 0;
        ++segments;
        ads_point_set(v.point, last);
    }
    if (!closed || !have_first) return 1;
    // A last vertex repeating the first gives a closing segment of nothing: no joint there.
    if (same_exact(last, first_pt)) return 1;
    if (!w.segment(last, first_pt, segments == 0)) return 0;
    return w.close ? w.close() : 1;
}

// One plane's entities as polylines, then each walked and erased or exploded.
int walk_group(const ads_name group, int remove, const prl_walker& w) {
    int32_t n = 0;
    ss_length(group, &n);
    std::vector<ename_id> taken;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(group, i, e) != RTNORM || !ent_exists(e)) continue;
        ent_any any;
        if (!ent_read_any(e, any, COORD_STORED, nullptr)) return 0;
        ads_name pline;
        if (any.type == ET_POLYLINE) {
            if (any.store.polyline.flags & 1) ads_name_set(e, pline);
            else if (!join_into_polyline(e, false, group, pline)) return 0;
        } else if (any.type == ET_LINE) {
            if (!join_into_polyline(e, true, group, pline)) return 0;
        } else {
            continue;
        }
        taken.push_back({pline[0], pline[1]});
    }
    for (const ename_id& id : taken) {
        const ads_name pline = {id[0], id[1]};
        if (!ent_exists(pline)) continue;
        const int ok = walk_polyline(pline, w);
        if (w.done) w.done();
        if (!ok) return 0;
        if (remove) {
            ads_entdel(pline);
        } else if (ads_command(RTSTR, "_.EXPLODE", RTENAME, pline, RTNONE) != RTNORM) {
            report_u_error(msg_code::command_failed, "_.EXPLODE", 0);
            return 0;
        }
    }
    return 1;
}

}  // namespace

int prl_filter_selection(ads_name ss, int report) {
    ss_owner kept;
    if (!ss_new(kept.ss)) return 0;
    int32_t n = 0;
    ss_length(ss, &n);
    long dropped = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) return 0;
        ent_any any;
        if (!ent_read_any(e, any, COORD_STORED, "*")) return 0;
        bool drop = false;
        if (any.type == ET_POLYLINE) {
            drop = (any.store.polyline.flags & (8 | 16 | 64)) != 0;
        } else if (any.type == ET_LINE) {
            resbuf* x = ent_any_xdata(any);
            resbuf* own = xdata_find_app(x, "_NRV_PLANX");
            std::string kind;
            if (own && xtag_get_string(own, 12000, kind, 0)) drop = kind == "WALL";
            else drop = tagged(x, "_NRV_PLANX_BASELINE", "BASELINE");
        }
        if (drop) ++dropped;
        else ads_ssadd(e, kept.ss, kept.ss);
    }
    ss_free(ss);
    ads_name_set(kept.ss, ss);
    kept.release();
    if (report && dropped) ads_printf("%s", ("\n" + std::to_string(dropped) + " non-option polylines or Walls ignored.").c_str());
    return 1;
}

int prl_walk_selection(ads_name ss, int remove, const prl_walker& w) {
    if (!prl_filter_selection(ss, 1)) return 0;
    std::vector<ss_group> groups = ss_group_by_normal(ss);
    work_ucs_saved = 0;
    int ok = 1;
    for (auto g = groups.begin(); g != groups.end() && ok; ++g) {
        ucs_set_zaxis(g->normal, 1);
        ok = walk_group(g->ss, remove, w);
    }
    work_ucs_restore();
    return ok;
}
