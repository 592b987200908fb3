// Edge events of a component's side (edge_point): where a side begins, ends or is interrupted,
// kept on sorted lists that the edge walk reads station by station.
#pragma once

#include "ads.h"

#include <algorithm>
#include <vector>

struct edge_point {
    double dist = 0.0;           // signed distance along the wall from the side's middle
    ads_point point = {0, 0, 0};  // on the side; z the bottom of the interruption
    int ends = 0;                // 0 an interruption begins here, 1 it ends here
    int no_sill = 0;             // 0 the component continues below it; 32 an opening without sill, 1 a crossing
    int id = 0;                  // pairs the two events of one interruption (end caps: 0)
    double height = 0.0;         // of the interruption
};

using edge_points = std::vector<edge_point>;

// Inline: the cuts and the edge walk call these for every event.
inline edge_point edge_point_new(double dist, const ads_point point, int ends, int no_sill, int id, double height) {
    edge_point e;
    e.dist = dist;
    ads_point_set(point, e.point);
    e.ends = ends;
    e.no_sill = no_sill;
    e.id = id;
    e.height = height;
    return e;
}
void edge_point_append(edge_points& list, const edge_point& e);
// Ascending by z; a new record goes before equal ones.
inline void edge_point_insert_z(edge_points& list, const edge_point& e) {
    auto at = std::lower_bound(list.begin(), list.end(), e,
                               [](const edge_point& a, const edge_point& b) { return a.point[2] < b.point[2]; });
    list.insert(at, e);
}
// Ascending by distance, then z; a new record goes after equal ones.
inline void edge_point_insert_sorted(edge_points& list, const edge_point& e) {
    auto at = std::upper_bound(list.begin(), list.end(), e, [](const edge_point& a, const edge_point& b) {
        return a.dist < b.dist || (a.dist == b.dist && a.point[2] < b.point[2]);
    });
    list.insert(at, e);
}
// Removes the first record of the same identifier; 0 when none.
inline int edge_point_remove(edge_points& list, const edge_point& e) {
    auto at = std::find_if(list.begin(), list.end(), [&](const edge_point& x) { return x.id == e.id; });
    if (at == list.end()) return 0;
    list.erase(at);
    return 1;
}
