// How a view shows the world: a parallel projection along the view direction, or a pinhole one
// from the eye when perspective is on, with the clipping planes in front and behind the target.
// Picks, windows, slides and plots all project through it.
#pragma once

#include "host/db/db_viewport.h"
#include "host/geom/geom_hit_shape.h"

#include <vector>

namespace planx::geom {

struct ViewProjection {
    Frame display;             // origin at the target, Z toward the eye, X and Y as the screen's
    double eye = 0;            // perspective: the eye's distance from the target; 0 for a parallel view
    bool clip_front = false;   // what lies nearer the eye than `front` is cut away
    bool clip_back = false;    // what lies farther than `back` is cut away
    double front = 0, back = 0;  // depths along Z from the target

    bool perspective() const { return eye > 0; }
    // Whether anything is cut away at all.
    bool clips() const { return clip_front || clip_back || perspective(); }
};

// A parallel view of a display frame, without clipping.
ViewProjection geom_parallel_view(const Frame& display);

// The display system of a view: origin at the target, Z along the view direction (both WCS), X
// and Y by the arbitrary-axis rule of that direction, then turned by the twist, so that a twist
// of a turns the drawing a counter-clockwise on the screen.
Frame geom_display_frame(const Vec3& direction, const Vec3& target, double twist);

// How a viewport's view shows the world: perspective (view mode bit 1) with the eye at the
// direction's length from the target, clipping (bits 2 and 4; the front plane at the eye unless
// bit 16 is set).
ViewProjection geom_view_of(const db::ViewportView& v);

// The view height a lens gives in perspective at the eye's distance: a 36 x 24 frame seen
// upright, so that the height is the distance times 24 over the lens length.
double geom_lens_height(double distance, double lens);

// A point as the view shows it: x and y in display units (in perspective, measured at the
// target's depth), z its depth. Only meaningful for a point the view shows (geom_view_shows).
Vec3 geom_view_point(const ViewProjection& v, const Vec3& wcs);

// Whether a depth lies between the clipping planes (and before the eye).
bool geom_view_shows(const ViewProjection& v, double depth);
double geom_view_depth(const ViewProjection& v, const Vec3& wcs);

// The parts of a piece the view shows: the piece itself when nothing of it is cut away, else
// the segments (arcs as chords) that remain; nothing when it is wholly cut away.
void geom_view_clip(const ViewProjection& v, const HitPiece& piece, std::vector<HitPiece>& out);

// The piece seen in the view, as a chain in display units (geom_flatten of a parallel view).
Flat geom_view_flatten(const HitPiece& piece, const ViewProjection& v);

}  // namespace planx::geom
