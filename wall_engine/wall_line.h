// The engine's picture of one wall while its group is regenerated: the wall_line (the baseline
// with its style resolved into component lines, clines) and what meets it (wall_intersections:
// other baselines and opening markers of its group). All points are in the current UCS, which the
// caller has made parallel to the group's normal; plan means x and y with z ignored.
#pragma once

#include "ads.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_joint.h"
#include "wall_engine/wall_styles.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <memory_resource>
#include <string>

// The line along the middle of one component, at the component's bottom elevation.
struct cline {
    ads_point start = {0, 0, 0};  // x and y move in end matching, z stays
    ads_point end = {0, 0, 0};
    int start_fixed = 0, end_fixed = 0;
    int start_butt = 0, end_butt = 0;
    const wall_comp* comp = nullptr;
};

struct wall_line;

// Kinds of what meets a wall.
enum { WALL_MEETS_WALL = 200, WALL_MEETS_OPENING = 201 };
// Meeting flags and end values: where the meeting point lies on a wall, and which side the other
// wall takes.
enum {
    WALL_AT_LEFT = 1,    // the other wall lies on the left (counter-clockwise side)
    WALL_AT_RIGHT = 2,
    WALL_AT_START = 4,
    WALL_AT_MIDDLE = 8,
    WALL_AT_END = 16,
};

struct wall_intersection {
    ads_name entity = {0, 0};
    wall_line* line = nullptr;  // of the other baseline (kind 200), once built
    ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};  // the other's start and end, or twice the marker's point
    int entry = -1;  // the index position it was listed from (-1 when added by hand)
    // Small values kept in a byte each: a plan's update holds every wall's records at once, and
    // a record with its list links fits 96 bytes.
    std::uint8_t kind = WALL_MEETS_WALL;
    std::uint8_t flags = 0;
    // Which end of the other wall meets this one: WALL_AT_START, WALL_AT_END, or WALL_AT_MIDDLE.
    std::uint8_t other_end = WALL_AT_MIDDLE;
};

// Where the wall_intersections of every wall_line are kept: many small records made with each
// regeneration and freed with it, so they come from pools of one size, not one by one.
std::pmr::memory_resource* wall_intersection_pool();

// What meets a wall: records of their own, newest first, and the joints at its start and end
// (wall_joint.h), whose members' records are made, in their place in that order, the first time
// a reader walks the list (or adds to it, or takes from it). The engine's own readers walk the
// joints without (wall_meets.h).
class wall_intersections {
public:
    using list_type = std::pmr::list<wall_intersection>;
    using iterator = list_type::iterator;
    using const_iterator = list_type::const_iterator;

    explicit wall_intersections(std::pmr::memory_resource* pool) : list_(pool) {}
    wall_intersections(wall_intersections&&) = default;
    wall_intersections& operator=(wall_intersections&&) = default;

    iterator begin() { return records().begin(); }
    iterator end() { return records().end(); }
    const_iterator begin() const { return records().begin(); }
    const_iterator end() const { return records().end(); }
    wall_intersection& emplace_front() { return records().emplace_front(); }
    iterator erase(iterator at) { return list_.erase(at); }

    // The records of their own alone, the joints' members not made.
    list_type& own() const { return list_; }
    // The joint at the wall's start (0) or end (1), null when none.
    wall_joint* joint(int end) const { return joints_[end].get(); }
    bool has_joints() const { return joints_[0] || joints_[1]; }
    void attach(const wall_line* owner, std::shared_ptr<wall_joint> start, std::shared_ptr<wall_joint> end) {
        owner_ = owner;
        joints_[0] = std::move(start);
        joints_[1] = std::move(end);
    }
    // The joints' records made and put in their places; the joints are let go.
    list_type& records() const;

private:
    mutable list_type list_;
    mutable std::shared_ptr<wall_joint> joints_[2];
    const wall_line* owner_ = nullptr;
};

struct wall_line {
    const wall_style_node* style = nullptr;
    ads_name baseline = {0, 0};
    std::string layer;   // 13007
    std::string handle;  // the baseline's
    ads_point start = {0, 0, 0}, end = {0, 0, 0};
    double start_height = 0.0, end_height = 0.0;
    std::list<cline> clines;                      // ascending by priority
    wall_intersections intersections{wall_intersection_pool()};  // newest first
    // The baseline does not name itself (13000) yet: written with the handles of its drawing, or
    // by wall_lines_regenerated when it is not drawn.
    bool names_itself_later = false;
    // Read while regenerating with no 13001 list: nothing of an earlier drawing to erase.
    bool lists_nothing = false;
};

// List utilities of the engine's records.
// A cline goes after those of equal priority.
void cline_insert(std::list<cline>& clines, const cline& c);
void wall_intersection_push(wall_line& w, const wall_intersection& x);
// A new intersection at the head of the wall's list, to be filled in place.
wall_intersection& wall_intersection_push(wall_line& w);
// Removes the first intersection with that entity; 0 when none.
int wall_intersection_remove(wall_line& w, const ads_name entity);

// Every record of the wall's list in its order, those of its joints' members made on the way but
// not kept (a wall_line found for one is kept in its joint); f gives false to stop. 0 when stopped.
int wall_meetings_walk(const wall_line& w, const std::function<bool(wall_intersection&)>& f);
// Whether the member of a joint of the wall meets the wall, and how, as the wall's list would
// have it (flags and other-end value).
int wall_joint_member_meets(const wall_line& w, const wall_joint_member& m, int* flags, int* other_end);
// The same into the record's flags and other-end value.
int wall_joint_member_meets(const wall_line& w, const wall_joint_member& m, wall_intersection& x);

// The wall_line of every wall the wall's list meets, got (found or built) in the list's order as a
// walk of the list would; the members of its joints found already are not looked at again.
// 0 when one cannot be had.
int wall_meetings_lines_get(wall_line& w, const ads_name group_set);

// The wall_line of the baseline from the session, else built. Null after the builder's alert.
wall_line* wall_line_get(const ads_name baseline, const ads_name group_set);
// Reads the baseline (completing its data when it is a LINE taken up for the first time), finds
// what meets it, builds its clines and puts it at the head of the session's list.
wall_line* wall_line_build(const ads_name baseline, const ads_name group_set);
// The end of walls_regenerate: writes the own handle of every baseline of the session's
// wall_lines that was left to the drawing of its wall, and forgets what was read of the
// baselines (wall_session::regenerating). 0 when a write fails.
int wall_lines_regenerated();
// Reads the baseline LINE again and builds the clines anew; 0 when it is no longer a LINE.
int wall_line_refresh(wall_line& w);
// The clines of the wall's style at the wall's present start and end.
void wall_clines_build(wall_line& w);

// The wall's wall_intersections with the baselines and markers of the group set. Gives 1.
int line_inter(wall_line& w, const ads_name group_set);
// Whether another baseline A-B with heights ha and hb meets the wall, and how. 1 with the flags
// and the other-end value (and the meeting point when point is given), else 0.
int wall_intersection_classify(const wall_line& w, const ads_point a, const ads_point b, double ha, double hb,
                               ads_real* point, int* flags, int* other_end);
// Whether an opening marker at the point (its span the signed width along the rotation) stands on
// the wall's baseline.
int marker_on_wall(const wall_line& w, const ads_point at, double rotation, double width);
// The point's elevation against the baseline start-end: equal to both level ends passes, a level
// baseline at another height fails, otherwise the parameter from x (or y) and from z agree.
int point_in_z_range(const ads_point start, const ads_point end, const ads_point p);
// The same test with the parameter also in [0, 1].
int point_on_segment_3d(const ads_point start, const ads_point end, const ads_point p);

// Vertical extent of the component of a cline of the wall at a plan point. Inline: end matching
// asks it for both lines of every pair it tries.
inline void cline_extent_at(const wall_line& w, const cline& c, const ads_point p, double* bottom, double* top) {
    const double f = plan_fraction(c.start, c.end, p);
    *bottom = c.start[2] + f * (c.end[2] - c.start[2]);
    const wall_comp& k = *c.comp;
    double raise_start = k.height, raise_end = k.height;
    if (k.follows_top == 1) {
        raise_start = (k.from_top ? 0.0 : w.start_height) - k.elevation;
        raise_end = (k.from_top ? 0.0 : w.end_height) - k.elevation;
    }
    const double top_start = c.start[2] + raise_start, top_end = c.end[2] + raise_end;
    *top = top_start + f * (top_end - top_start);
}

