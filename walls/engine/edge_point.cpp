/*
 * Builds edge points and keeps them in lists, either in the order added, by elevation, or by
 * distance and then elevation. The sorted inserts use binary search, so a list must keep to one
 * order throughout.
 */
#include "walls/engine/edge_point.h"

#include <algorithm>

edge_point edge_point_new(double dist, const ads_point point, int ends, int no_sill, int id, double height) {
    edge_point e;
    e.dist = dist;
    ads_point_set(point, e.point);
    e.ends = ends;
    e.no_sill = no_sill;
    e.id = id;
    e.height = height;
    return e;
}

void edge_point_append(edge_points& list, const edge_point& e) { list.push_back(e); }

// Among equal elevations the new point goes before those already there.
void edge_point_insert_z(edge_points& list, const edge_point& e) {
    auto at = std::lower_bound(list.begin(), list.end(), e,
                               [](const edge_point& a, const edge_point& b) { return a.point[2] < b.point[2]; });
    list.insert(at, e);
}

// A full tie goes after the points already there. Into distances 5, 5, 9 with elevations 0, 80, 0,
// a point at 5 and 40 goes second. Distances are compared exactly, so elevation counts only when
// they are identical.
void edge_point_insert_sorted(edge_points& list, const edge_point& e) {
    auto at = std::upper_bound(list.begin(), list.end(), e, [](const edge_point& a, const edge_point& b) {
        return a.dist < b.dist || (a.dist == b.dist && a.point[2] < b.point[2]);
    });
    list.insert(at, e);
}

// Matches by id alone and removes the first match only; needs no order.
int edge_point_remove(edge_points& list, const edge_point& e) {
    auto at = std::find_if(list.begin(), list.end(), [&](const edge_point& x) { return x.id == e.id; });
    if (at == list.end()) return 0;
    list.erase(at);
    return 1;
}
