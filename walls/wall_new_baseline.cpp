#include "walls/wall_new_baseline.h"

#include "core/names.h"
#include "core/rbuf.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_update_ask.h"
#include "walls/wall_add.h"

int new_baseline_maker::begin() {
    if (!wall_layers_resolve(wall_layer, baseline_layer)) return 0;
    wall_ucs_current(ucs);
    ads_point z;
    ucs_z_axis(z);
    group = baseline_group_get(baseline_layer, z);
    if (!group) return 0;
    wall_current_session->current = group;
    return 1;
}

int new_baseline_maker::make(const ads_point from, const ads_point to, double start_height, double end_height,
                             int64_t* made) {
    wall_baseline b;
    ads_point_set(from, b.line.r.start);
    ads_point_set(to, b.line.r.end);
    ent_set_text(b.line.r.h.layer, baseline_layer.c_str());
    b.kind = wall_kind_baseline;
    b.style = wall_current_style;
    b.start_height = start_height;
    b.end_height = end_height;
    b.layer = wall_layer;
    upcase(b.layer);
    b.ucs = ucs;
    ads_name e;
    if (!wall_baseline_write(b, ENT_MAKE, COORD_UCS) || ads_entlast(e) != RTNORM) return 0;
    ads_ssadd(e, group->set, group->set);
    if (collect[0] || collect[1]) ads_ssadd(e, collect, collect);
    std::string handle;
    if (ent_handle(e, handle)) handles.push_back(handle);
    if (made) ads_name_set(e, made);
    return 1;
}

wall_line* new_wall_join(const ads_name baseline, const ads_name group_set, ads_name update_set,
                         const int64_t* skip) {
    wall_line* w = wall_line_build(baseline, group_set);
    if (!w) return nullptr;
    for (wall_intersection& x : w->intersections) {
        if (x.kind != WALL_MEETS_WALL || (skip && ads_ssmemb(x.entity, skip) == RTNORM)) continue;
        ads_ssadd(x.entity, update_set, update_set);
        wall_line* other = wall_line_find(x.entity);
        if (!other) {
            if (!(x.line = wall_line_build(x.entity, group_set))) return nullptr;
            continue;
        }
        x.line = other;
        wall_intersection m;
        if (!wall_intersection_classify(*other, w->start, w->end, w->start_height, w->end_height, nullptr, &m.flags,
                                        &m.other_end))
            continue;
        ads_name_set(baseline, m.entity);
        m.line = w;
        ads_point_set(w->start, m.p1);
        ads_point_set(w->end, m.p2);
        wall_intersection_push(*other, m);
    }
    return w;
}

void new_walls_neighbours_update(const ads_name neighbours, const ads_name group_set) {
    long count = 0;
    if (!walls_update_ask(neighbours, &count)) {
        walls_update_suppressed(count);
        return;
    }
    wall_lines_clear();
    wall_session_progress(wall_current_session->current ? wall_current_session->current->layer : "");
    walls_regenerate(neighbours, group_set);
    wall_lines_clear();
}
