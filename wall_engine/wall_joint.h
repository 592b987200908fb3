// Joints of many walls: the ends of baselines that meet at one point, gathered once by the point
// when the group's index is read, not pair by pair. A wall ending there holds the joint in place
// of a record for every other wall at it; the records are made from the joint where a reader asks
// for them (wall_intersections), and the engine's own readers walk the joint in angle order.
#pragma once

#include "ads.h"

#include <memory>
#include <string>
#include <vector>

struct wall_line;
struct wall_style_node;

struct wall_joint_member {
    ads_name entity = {0, 0};
    // Its start and end, as the index read them, and its heights (both present).
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    double start_height = 0.0, end_height = 0.0;
    int entry = 0;    // its position in the index it was read from: the order of the records
    int end = 0;      // WALL_AT_START or WALL_AT_END: its end at the joint
    double angle = 0.0;  // the plan direction it leaves the joint in, in [-pi, pi]
    wall_line* line = nullptr;  // once found
};

// Joints of fewer ends than this are left to the records of each pair.
constexpr std::size_t wall_joint_min_ends = 5;

struct wall_joint {
    ads_point at = {0, 0, 0};                 // in plan: exactly each member's end
    std::vector<wall_joint_member> members;   // ascending by entry
    std::vector<int> by_angle;                // member positions, ascending by angle
    std::vector<int> by_entity;               // member positions, ascending by entity name
    // The members leave the joint at clearly different angles, none shorter than a few
    // tolerances, no two far ends together: every pair meets at the joint's point, at the ends
    // the joint says. Else only the records of each pair are trusted (they are made from it).
    bool plain = false;
    // Every member is level at z with both heights equal to height.
    bool level = false;
    double z = 0.0, height = 0.0;
    // Oldest first (by handle), made when first asked.
    std::vector<int> by_age;
    std::vector<int> angle_rank;              // each member's place in by_angle
    // Members whose wall_line has not been found yet, ascending by entry.
    std::vector<int> unfound;
    bool unfound_made = false;
    // The style every member found so far has (null before the first), and whether they differ.
    const wall_style_node* style = nullptr;
    bool style_seen = false, styles_differ = false;

    // Whether every member's wall_line is found (the ones not yet found are looked for again).
    bool all_found();
    // The member position of the baseline; -1 when it is not one.
    int member_of(const ads_name e) const;
    // The member's wall_line, from the session when not known yet (null when it has none).
    wall_line* line_of(wall_joint_member& m);
};

// Walls ending at one point, with the entry of each and which of its ends lies there; the joint's
// other facts are worked out from them.
std::shared_ptr<wall_joint> wall_joint_make(const ads_point at, std::vector<wall_joint_member> members);
// The members oldest first (lowest handle), read from the drawing once.
const std::vector<int>& wall_joint_by_age(wall_joint& j);

// How walls list the walls they meet: by joint (the default), or every pair for itself as
// before joints were gathered, for the tests to compare. Set while one lives.
enum class wall_listing { joints, pairs };
class wall_listing_route {
public:
    explicit wall_listing_route(wall_listing route);
    ~wall_listing_route();
    wall_listing_route(const wall_listing_route&) = delete;
    wall_listing_route& operator=(const wall_listing_route&) = delete;

private:
    wall_listing before_;
};
wall_listing wall_listing_current();
// Records made from joints for a reader that walks every record, since the program started.
long wall_joint_records_made();
void wall_joint_count_records(long n);
