// The vertex builders of a frame band in 3D, one per opening shape: each makes the VERTEX
// entities of the band's centreline after its POLYLINE header (opening_frame.h).
#pragma once

#include "drawing/ent.h"
#include "opening_model/opening_geom.h"

// One band under construction: its vertex template (header, widths and elevation set), the
// polyline's extrusion, the outer outline and the names the builders use.
struct frame_band {
    ent_vertex tmpl;
    ads_point extrusion;
    double x0, y0;    // outer lower-left corner
    double oh, ow;    // outer height and width
    double fw;        // band width
    double os;        // outer spring
    bool open;        // no bottom member
    double c, xl, xr, yb, yt, xm, ys;

    frame_band(const ent_vertex& vertex, const ads_point extrusion, double x0, double y0, double oh, double ow,
               double fw, double os, bool open);
    // Where the jambs end at the bottom: the outer edge of an open band, else the sill's centreline.
    double foot() const { return open ? y0 : yb; }
    // One VERTEX; 0 when it cannot be made (a size that gives no finite point is refused with
    // an alert).
    int vertex(pt2 p, double bulge = 0.0);
    int vertex(double x, double y, double bulge = 0.0) { return vertex(pt2{x, y}, bulge); }
};

using frame_builder = int (*)(frame_band&);
// The builder of a shape; null for Hexagon (10) and codes without an outline.
frame_builder frame_builder_of(int shape);
