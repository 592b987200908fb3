// Baseline groups: the baselines and opening markers of one baseline layer and one normal. Walls
// meet only within a group; each group is regenerated in a UCS whose Z axis is its normal.
#pragma once

#include "ads.h"

#include <list>
#include <string>

struct baseline_group {
    std::string layer;             // the baseline layer
    ads_point normal = {0, 0, 1};  // the extrusion (210) its entities share
    ads_name set = {0, 0};         // its baselines and markers; freed with the group

    baseline_group() = default;
    baseline_group(const baseline_group&) = delete;
    baseline_group& operator=(const baseline_group&) = delete;
    ~baseline_group();
    long count() const;
};

// Newest group first.
using baseline_groups = std::list<baseline_group>;

// Every baseline and marker of the drawing into the session's groups. 0 when the selection fails;
// none_found 1 when the drawing has no walls.
int baselines_scan(int* none_found);
// baselines_scan as a wall command opens, with its notices, but the groups read only when first
// needed (scan_due): an edit may gather its groups around the walls it touches instead.
int baselines_scan_begin(int* none_found);
// The session's groups, read from the whole drawing first when that is due.
baseline_groups& baseline_groups_whole();
// While one lives, a whole read takes the key of each entity of these groups (their baselines,
// just read, unchanged since) from its group instead of reading the entity again.
class baseline_keys_known {
public:
    explicit baseline_keys_known(const baseline_groups& groups);
    ~baseline_keys_known();
    baseline_keys_known(const baseline_keys_known&) = delete;
    baseline_keys_known& operator=(const baseline_keys_known&) = delete;

private:
    const baseline_groups* before_;
};
// The groups gathered for an edit let go: the whole drawing is read again when next needed.
void baseline_groups_local_end();
// At a wall command's end: the whole drawing read if nothing read the groups, so that the
// command makes the selection sets it made when it read them at its start.
void baseline_groups_settle();
// The entity's layer and normal; 0 for an entity that belongs to no group. A marker whose opening
// insert is gone is stale: it is erased with a notice (0).
// With widest, the largest x scale (41, 1 when absent) of an INSERT read is kept there too.
int baseline_group_key(const ads_name entity, std::string& layer, ads_point normal, double* widest = nullptr);
// 1 when the marker's opening insert (its data's OPEN_TAG_INSERT) still exists.
int baseline_marker_alive(resbuf* xdata);
// Adds every entity of the set that has a key to the group of its layer (exact) and normal in the
// list (a new group at the head); with widest, as baseline_group_key, over every entity of the set.
void baseline_groups_add(const ads_name set, baseline_groups& groups, double* widest = nullptr);
// The session's group of the layer (case-insensitive) and normal, else a new empty one at the head
// of the session's list; null after the alert when no selection set can be had.
baseline_group* baseline_group_get(const std::string& layer, const ads_point normal);
// Groups on locked layers leave the list with a notice; count the entities of the rest.
void baseline_groups_drop_locked(baseline_groups& groups, long* count);
// 1 when any group of the session holds an entity.
int walls_exist();
void baseline_groups_free(baseline_groups& groups);

// 1 when the two normals agree within fuzzpt_tol in each coordinate.
int normals_equal(const ads_point a, const ads_point b);
