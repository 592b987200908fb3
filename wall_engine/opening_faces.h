// The faces that fill a 3D wall component around the shaped head of an opening, on both faces of
// the component, with the soffit across its thickness, clipped to the component's own band.
// Arguments: the component's cline, the corner p above the starting jamb at the upper limit of
// the region to fill, the direction theta along which u runs, the opening's overall width w and
// height h, the jamb points a and b on the component's lower edge with the component's heights
// ha and hb there, the top ztop of the opening and its spring r. Each gives 1, or 0 at the first
// face that cannot be made or two clip lines that do not meet.
#pragma once

#include "ads.h"
#include "wall_engine/wall_line.h"

struct opening_head {
    const cline* line = nullptr;
    ads_point p = {0, 0, 0};
    double theta = 0.0;
    int shape = 1;
    double w = 0.0, h = 0.0;
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    double ha = 0.0, hb = 0.0;
    double ztop = 0.0, r = 0.0;
};

// By the shape: the routine of the shape, nothing (1) for a rectangular or unknown one.
int opening_faces_by_shape(const opening_head& o);

int opening_faces_gothic(const opening_head& o);
int opening_faces_half_round(const opening_head& o);
int opening_faces_radius(const opening_head& o);
int opening_faces_half_ellipse(const opening_head& o);
int opening_faces_quarter_round(const opening_head& o);
int opening_faces_trapezoid(const opening_head& o);
int opening_faces_pentagon(const opening_head& o);
// Round and Ellipse use the height h (not the spring); Hexagon and Octagon, by the shape, cut
// the corners of the box (the corner and both jambs on F1 here).
int opening_faces_round(const opening_head& o);
int opening_faces_ellipse(const opening_head& o);
int opening_faces_polygon(const opening_head& o);
