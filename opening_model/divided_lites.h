// Divided lites: the muntins over one glass area of a window, a grid of bars dividing it into
// lites of about the size the window style asks for, each bar shortened to the area's outline;
// the arched tops (Half-round, Quarter-round, Gothic) carry radial, concentric or tracery bars
// above their spring line. Every bar is a 2D polyline of two vertices in the plane of the window
// (extrusion (0, -1, 0)), as thick as the muntin depth and as wide as the muntin width, centred
// on the glass.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"
#include "opening_model/opening_geom.h"

// The whole number nearest to x, halves rounded up (towards zero, plus 1 from .5 on); 0 for a
// value that is not finite or beyond an int's range.
int round_half_up(double x);
// Lites of that size across the extent: round_half_up(extent / size), never below 0; a size
// that is not positive gives one lite (no bar).
int lite_count(double extent, double size);

// The entity templates of one call's bars and the elevation of their points.
struct muntin_bars {
    ent_polyline pl;
    ent_vertex vertex;
    ent_seqend end;
    double z;
    // One bar from a to b, its bulge on the first vertex. 1 when made or when its ends are not
    // finite (no bar is made then); 0 when an entity cannot be made.
    int bar(pt2 a, pt2 b, double bulge = 0.0) const;
};

// muntins: the PROPS component of the bars (null: record defaults). A, B: height and width of
// the glass area; lite_h, lite_w the wanted lite size; muntin_w, muntin_d the bars' width and
// depth; P the area's lower-left corner (x, y, e: the glass plane's depth); S its spring. 1 when
// every bar was made; 0 after an alert for a shape without lites (Hexagon 10 and codes without an
// outline) or when an entity cannot be made.
int divided_lites_by_shape(const nlist* muntins, double A, double B, double lite_h, double lite_w, double muntin_w,
                           double muntin_d, const ads_point P, int shape, double S);

// The rectangular grid (closing: one more horizontal bar along the top), used below the spring
// line of the arched tops.
int lites_rect(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, bool closing);
// The arched tops; mirrored: the Quarter-round rising to the left (13).
int lites_half_round(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P);
int lites_quarter_round(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, double S,
                        bool mirrored);
int lites_gothic(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, double S);
