// The edges and faces of one component of a wall. Each component is a band along the wall: its
// cline runs along the band's middle at its bottom, its two sides lie half its thickness to the
// left and right. What interrupts or ends a side (walls crossing it, openings, free ends) is
// collected as events on the left and right edge lists; each list is then walked station by
// station and the side drawn as lines (2D) or faces (3D), then the top and bottom faces (3D) or
// the pouche (2D).
#pragma once

#include "ads.h"
#include "wall_engine/edge_point.h"
#include "wall_engine/wall_line.h"

#include <array>
#include <string>
#include <vector>

// What the cuts of one wall's crossings work out again and again, kept with the values they were
// worked out from (compared bit for bit): the component's side lines, the other component's side
// lines (both sides of this one cut the same), and whether a direction runs along the wall.
struct cut_memo {
    struct side_line {
        ads_point es = {0, 0, 0}, ee = {0, 0, 0}, mid = {0, 0, 0};
        double cos_theta = 0.0, sin_theta = 0.0;
    } sides[2];  // right, left
    bool sides_used = false;
    double sides_key[8] = {};
    struct other_lines {
        bool used = false;
        double key[12] = {};
        ads_point lines[2][2] = {};
        bool in_line = false;
        double half = 0.0;  // the other component's
    } other;
    struct direction {
        bool used = false;
        double key[3] = {};
        bool along = false, against = false;
    } directions[4];
    int next_direction = 0;
};

// The state of the component being drawn. Its edge lists come from the lists the state before
// left and go back for the next, so that walls drawn one after another do not allocate them again.
struct cline_draw_state {
    ads_name baseline = {0, 0};
    std::string handle;
    int cuts = 0;        // crossings and openings so far; each cut's identifier
    double theta = 0.0;  // plan angle of the baseline, [0, 2 pi)
    double t = 0.0;      // half thickness
    cline line;          // a copy of the cline
    ads_point left_start = {0, 0, 0}, right_start = {0, 0, 0}, left_end = {0, 0, 0}, right_end = {0, 0, 0};
    edge_points left, right;
    // While batched, the walls' cuts gather here unsorted and go into left and right at once
    // (cline_cuts_merge): a joint of many walls puts as many events on a side, and sorting them
    // in one by one costs the square of their number.
    bool batch_cuts = false;
    edge_points cut_left, cut_right;
    edge_points merge_room;  // cline_cuts_merge's working room
    cut_memo memo;

    cline_draw_state();
    cline_draw_state(const cline_draw_state&) = delete;
    cline_draw_state& operator=(const cline_draw_state&) = delete;
    ~cline_draw_state();
};

enum { SIDE_RIGHT = 0, SIDE_LEFT = 1 };

// Where the other cline crosses this one in plan with their components overlapping in height:
// 1 with the span (low, high), else 0.
int wall_overlap_span(const cline& mine, const cline& other, const wall_line& w, const wall_line& o, double span[2]);
// The events of the other component's sides on one side of this component. Gives 1.
int cline_cut_by_wall(const cline& other, const cline& mine, cline_draw_state& st, int side, const double span[2],
                      int flags);
// The same for the left and the right side as asked, the other's lines worked out once.
void cline_cut_by_wall_sides(const cline& other, const cline& mine, cline_draw_state& st, bool left, bool right,
                             const double span[2], int flags);
// Tests set it to work out both crossings of every cut, as they compare with the cut that finds
// the one it uses from the directions.
extern bool cut_every_crossing;
// The cuts gathered while batched into the sides' lists, as inserting each in turn would place
// them (after equal ones, in the order they came).
void cline_cuts_merge(cline_draw_state& st);
// The walls that continue in line with this one at its start [0] and end [1].
using end_neighbours = std::array<std::vector<const wall_line*>, 2>;
// Whether the two baselines run in one direction or in opposite directions.
bool walls_in_line(const wall_line& w, const wall_line& o);
// End lines (2D) or faces (3D) at the ends no wall meets, with their events. Where walls continue
// in line at an end, only the part of the end they do not cover is drawn, met or not, so that a
// change of width or offset gets its step. 1, or 0 when one cannot be made.
int cline_end_caps(cline_draw_state& st, int start_met, int end_met, const wall_line& w, const cline& c,
                   const end_neighbours& in_line);
// Draws one side from its edge list. 1 or 0.
int cline_edges_walk(cline_draw_state& st, const wall_line& w, const cline& c, int side);
// The top (1) or bottom (0) faces of a 3D component. 1 or 0.
int cline_faces_top_bottom(cline_draw_state& st, const wall_line& w, const cline& c, int top);
// The 2D pouche of the component: a SOLID or a hatch per piece between the bottom breaks. 1 or 0.
int cline_pouche_hatch(cline_draw_state& st, const wall_line& w, const cline& c, int top);

// The component's bottom above the baseline and its height at a fraction of the way along the
// wall.
double comp_bottom_offset(const wall_line& w, const wall_comp& k, double f);
double comp_height(const wall_line& w, const wall_comp& k, double f);
