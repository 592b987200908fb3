// What both ways of adding walls share: new baselines made on the current style's baseline layer
// in the current group, and the regeneration of the walls the new ones meet.
#pragma once

#include "ads.h"

#include <cstdint>
#include "opening_model/wall_ucs.h"
#include "wall_engine/baseline_group.h"

#include <string>
#include <vector>

// Exact equality, as the drawing compares picked points.
inline bool points_coincide(const ads_point a, const ads_point b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Whether the segment q1..q2 lies on the line of from..to (in the same plane of the UCS) and
// shares more than tol of its length: two such walls lose or cover each other's faces.
bool baselines_overlap(const ads_point from, const ads_point to, const ads_point q1, const ads_point q2, double tol);
// The message of a wall refused for lying along another.
void wall_overlap_refused();

struct new_baseline_maker {
    std::string wall_layer, baseline_layer;
    wall_ucs ucs;
    baseline_group* group = nullptr;
    ads_name collect = {0, 0};        // also receives each new baseline when set
    std::vector<std::string> handles;  // of the baselines made, oldest first

    // The layers and the current group (made the session's current one). 1/0.
    int begin();
    // A complete baseline from..to (UCS) with the tool's style and the heights given, in the group
    // set (and the collect set). 1 with its name, 0 when it cannot be made: also when it would lie
    // along a baseline of the group (in either direction, or overlapping it in part), where the
    // two walls would lose or cover each other's faces (refused with a message).
    int make(const ads_point from, const ads_point to, double start_height, double end_height,
             int64_t* made = nullptr);

private:
    // The baselines of the group as read once (UCS), and the ones made since.
    struct placed {
        ads_name entity;
        ads_point from, to;
    };
    std::vector<placed> placed_;
    bool scanned_ = false;
    int lies_along_another(const ads_point from, const ads_point to);
};

struct wall_line;

// The wall_line of a new or changed baseline, built, and the walls it meets told of it: each
// joins the update set (unless it is in skip, which may be null) and, when its wall_line exists
// already, gets an intersection for the baseline; else its wall_line is built. Null when a
// wall_line cannot be built.
wall_line* new_wall_join(const ads_name baseline, const ads_name group_set, ads_name update_set,
                         const int64_t* skip);

// The walls the new ones met, regenerated when wallauto agrees, else counted in the notice.
void new_walls_neighbours_update(const ads_name neighbours, const ads_name group_set);
