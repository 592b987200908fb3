// Drawing a wall once its ends are resolved: component by component, each cline becomes two side
// lines (2D) or a set of polyface faces (3D), cut where other walls cross it and where openings
// stand, capped at free ends, hatched in 2D when its component has a pouche; the handles made are
// stored in the baseline.
#pragma once

#include "ads.h"
#include "wall_engine/wall_edges.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_line.h"

// How the sides of a wall ending where many others end are cut while one lives: beside (the
// default) leaves out the walls whose cuts lie behind those of the walls beside it in angle,
// where that can be shown to change nothing drawn; all_pairs makes every cut, for the tests to
// compare.
class wall_cut_route {
public:
    explicit wall_cut_route(end_route route);
    ~wall_cut_route();
    wall_cut_route(const wall_cut_route&) = delete;
    wall_cut_route& operator=(const wall_cut_route&) = delete;
    // The cuts of walls left out since it was made.
    long left_out() const;

private:
    end_route before_;
    long left_out_before_;
};

// draw_the_wall with draw_3d on, else wall_draw_2d. 1, or 0 with nothing of the wall left.
int wall_draw(wall_line& w, const ads_name group_set);
int draw_the_wall(wall_line& w, const ads_name group_set);
int wall_draw_2d(wall_line& w, const ads_name group_set);
// The cuts of the components of the wall met through the intersection into the cline's sides,
// by rank: what ranks lower never cuts what ranks higher. start_joined and end_joined are set
// when that wall meets the cline's start or end. 1, or 0 when its wall_line cannot be had.
int component_cut_by_walls(const ads_name group_set, cline_draw_state& st, wall_line& w, wall_intersection& x,
                           const cline& c, int* start_joined, int* end_joined);
