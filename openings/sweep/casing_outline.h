// The outline of an opening as the casing meshes sweep along it, by opening shape: the path
// points (x across the opening from 0 to w, z up from the head at 0 to the bottom at -h), the
// bulges of its arcs, whether it is closed and where the cross-section starts.
#pragma once

#include <vector>

struct casing_outline_pt {
    double x = 0, z = 0;
    double bulge = 0;  // of the arc that starts here
};

struct casing_outline {
    std::vector<casing_outline_pt> points;
    int closed = 0;
    int vertical = 0;  // the cross-section stands across the wall at the middle of the bottom
    double z0 = 0;     // else it lies flat at this height
};

// The outline of a shape code (1 .. 12) for h, w, spring s, bottom (sill piece), orientation
// (hexagon: 1 upright) and n chords per half of a full ellipse. An empty outline for any other
// code.
casing_outline casing_outline_of(int shape, double h, double w, double s, int bottom, int orientation, int n);
