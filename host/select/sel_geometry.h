// Geometric selection over the drawing: which entities a pick, a window, a polygon or a fence
// finds. Points come in the current UCS; the tests are made in the plane of the display.
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_view.h"
#include "host/select/sel_shape.h"

#include <functional>
#include <optional>
#include <vector>

namespace planx::select {

// Entities the user can select: live main entities of the current space on layers that are
// neither frozen nor off, kinds kept as read included (the host's commands take them; what is
// handed to the program leaves them out).
bool sel_selectable(const db::Drawing& d, const db::Entity& e);
// Whether the entity's layer is neither frozen nor off (a missing layer counts as shown).
bool sel_layer_shown(const db::Drawing& d, const db::Entity& e);

// The paper space's overall VIEWPORT (id 1): the paper view's window, never selected or drawn.
bool sel_overall_viewport(const db::Entity& e);

// The shape of a main entity as the view shows it: cut by the view's clipping planes (and, in
// perspective, at the eye).
Shape sel_view_shape(const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view);

// Half the side of the pick box (pickbox) and of the snap aperture (aperture), in drawing units:
// pixels times viewsize over the screen's height.
double sel_pickbox_half();
double sel_aperture_half();

// A point as the current view shows it (display coordinates; through the eye in perspective).
geom::Vec2 sel_to_display(const Vec3& wcs);
Vec3 sel_ucs_to_wcs(const Vec3& ucs);
Vec3 sel_wcs_to_ucs(const Vec3& wcs);

// The nearest selectable entity whose shape passes through the pick box around the point, and
// the piece that was nearest (for nested picks). Ties go to the newer entity.
struct PickHit {
    db::ObjId main = 0;
    PieceSource source;
};
// With `accept`, only entities it lets through are considered.
using Accept = std::function<bool(const db::Entity&)>;
std::optional<PickHit> sel_pick(const db::Drawing& d, const Vec3& ucs_point, double half_box,
                                const Accept& accept = nullptr);

// The selectable entities with pieces passing through the box around the point: their shapes,
// the indexes of those pieces and every piece flattened into the display plane.
struct NearShape {
    db::ObjId main = 0;
    Shape shape;
    std::vector<std::size_t> near;
    std::vector<geom::Flat> flats;
};
std::vector<NearShape> sel_near(const db::Drawing& d, const Vec3& ucs_point, double half_box);
geom::Frame sel_display();

// With `taken`, a candidate it refuses is left out, and not drawn: for a caller that keeps only
// what it lets through (a filter), as the drawing of a shape costs far more than the test.
enum class Area { Window, Crossing };
std::vector<db::ObjId> sel_window(const db::Drawing& d, const Vec3& ucs_a, const Vec3& ucs_b, Area how,
                                  const Accept& taken = nullptr);
std::vector<db::ObjId> sel_polygon(const db::Drawing& d, const std::vector<Vec3>& ucs_points, Area how);
std::vector<db::ObjId> sel_fence(const db::Drawing& d, const std::vector<Vec3>& ucs_points);

}  // namespace planx::select
