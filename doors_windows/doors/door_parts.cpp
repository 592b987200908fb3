// The drawing primitives of the door block: frame and stop bands, leaves with their tops and
// glass, overhead sections, leaf hardware and swing arcs.
#include "core/dlg.h"
#include "core/report.h"
#include "core/settings.h"
#include "doors_windows/doors/door_block.h"
#include "drawing/entmake.h"
#include "opening_model/opening_frame.h"
#include "opening_model/opening_geom.h"
#include "opening_model/opening_shape.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// Only plan drawings are raised by the lift; in 3D the true height stands.
double lifted(double z, double lift) { return settings().draw_3d ? z : z + lift; }

// Sizes travel as scale factors: a leaf passes its width, thickness and height as sx, sy and sz.
// Without an extrusion the one from ent_init_insert stays. Callers pass on the result, where 0
// means the insert was not made.
int insert(const nlist* part, const std::string& block, double x, double y, double z, double sx, double sy, double sz,
           double rotation, const ads_point extrusion = nullptr, int coord_mode = COORD_WCS) {
    ent_insert ins;
    ent_init_insert(ins);
    opening_part_header(ins.h, part);
    ent_set_text(ins.block, block.c_str());
    ins.point[0] = x;
    ins.point[1] = y;
    ins.point[2] = z;
    ins.xscale = sx;
    ins.yscale = sy;
    ins.zscale = sz;
    ins.rotation = rotation;
    if (extrusion) ads_point_set(extrusion, ins.extrusion);
    return entmake_insert(ins, ENT_MAKE, coord_mode);
}

bool is_bracket(const std::string& block) {
    return strcasecmp(block.c_str(), door_bracket_3d) == 0 || strcasecmp(block.c_str(), door_bracket_2d) == 0;
}

// The rectangular part of a leaf below its shaped top; false when the top does not fit.
bool rectangular_height(const door_geom& g, double h, double w, int shape, double* h1) {
    // The width can come in negative, so the rise is taken from its magnitude.
    const double aw = std::fabs(w);
    double rise = 0.0;
    switch (shape) {
    case OPENING_QUARTER_ROUND:
    case OPENING_QUARTER_ROUND_MIRRORED: rise = aw; break;
    case OPENING_HALF_ROUND: rise = aw / 2; break;
    // The height of an equilateral triangle on the width: 36 wide gives a rise of about 31.18.
    case OPENING_GOTHIC: rise = std::sqrt(w * w - (w / 2) * (w / 2)); break;
    // Two leaves share one arch, so the triangle stands on twice the leaf width: a leaf of 36
    // rises about 62.35, the same as a single Gothic top 72 wide.
    case door_paired_gothic: rise = std::sqrt(4 * w * w - w * w); break;
    case OPENING_TRAPEZOID:
    case OPENING_PENTAGON:
    case OPENING_HALF_ELLIPSE:
    case OPENING_TRAPEZOID_MIRRORED: rise = g.S; break;
    // Any other shape, the rectangular one included, keeps its full height and always fits.
    default: *h1 = h; return true;
    }
    *h1 = h - rise;
    // Equality fails too, since it would leave no rectangular part. A half round leaf 36 wide and
    // 84 high rises 18 and leaves 66; at a height of 18 it is refused. h1 is written in both
    // cases.
    return h > rise;
}

}  // namespace

int door_frame_piece(const door_geom&, const nlist* part, double oh, double ow, double pw, double pd,
                     const ads_point corner, int shape, double lift, const std::string& block_2d, double os) {
    // In 3D the whole frame is built elsewhere, and lift and block_2d go unused; os matters only
    // on this path.
    if (settings().draw_3d) return opening_frame_by_shape(part, oh, ow, pw, pd, corner, shape, os, 1);
    // The two jambs; a door's frame is open at the floor and its head is not seen in plan. The
    // simple symbol's jambs have no width and are left out.
    if (!(pw > 0.0)) return 1;
    // The corner holds height in its second coordinate and depth in its third, so plan y comes
    // from the depth with its sign turned, and z from the height.
    const double y = pd / 2 - corner[2], z = corner[1] + lift;
    return insert(part, block_2d, corner[0], y, z, pw, pd, 1, 0) &&
           insert(part, block_2d, corner[0] + ow - pw, y, z, pw, pd, 1, 0);
}

// Draws the leaf, then its glass, then the shaped top and the top's glass, stopping with 0 at the
// first insert that fails. Pieces already made are not removed here, so the caller has to deal
// with a partly drawn leaf.
int door_leaf(const door_geom& g, const nlist* door, const nlist* glass, const ads_point p, double h, double w,
              double t, double rotation, int shape, double lift) {
    double h1 = h;
    // Checked before anything is drawn and in plan as well, so a shape that does not fit is
    // refused the same way in both displays.
    if (!rectangular_height(g, h, w, shape, &h1)) {
        show_alert("The door width must be less than the\ndoor height for this shape type.");
        return 0;
    }
    // Plan needs one flat insert: the z scale is 1, and neither glass nor a top is drawn.
    if (!settings().draw_3d) return insert(door, g.leaf_block, p[0], p[1], p[2] + lift, w, t, 1, rotation);
    if (!insert(door, g.leaf_block, p[0], p[1], p[2], w, t, h1, rotation)) return 0;
    if (!g.glass_block.empty() && !insert(glass, g.glass_block, p[0], p[1], p[2], w, t, h1, rotation)) return 0;
    if (shape == OPENING_RECTANGULAR) return 1;
    // Round and Gothic tops scale with the width. The straight-sided tops use their rise, and the
    // half ellipse twice its rise, in step with the half round, whose scale w is twice its rise of
    // w/2. With h 84 and S 12, a pentagon gets 12 and a half ellipse 24.
    double h2 = std::fabs(w);
    if (shape == OPENING_TRAPEZOID || shape == OPENING_PENTAGON || shape == OPENING_TRAPEZOID_MIRRORED)
        h2 = h - h1;
    else if (shape == OPENING_HALF_ELLIPSE)
        h2 = 2 * (h - h1);
    // The top starts at minus the rise. With h 84 and h1 66 that is -18, which is where a leaf
    // based at p[2] = -84 ends after its 66.
    if (!insert(door, g.leaf_top_block, p[0], p[1], h1 - h, w, t, h2, rotation)) return 0;
    return g.glass_top_block.empty() || insert(glass, g.glass_top_block, p[0], p[1], h1 - h, w, t, h2, rotation);
}

int door_overhead_panel(const door_geom& g, const nlist* door, const nlist* glass, double v, double u, double width,
                        double q, double t, double tilt) {
    // The block's XY plane is the plane of the wall normal: its x runs along -Y, its y up.
    const ads_point across = {-1.0, 0.0, 0.0};
    // The points are already in the extrusion's own system, hence COORD_STORED. The extrusion
    // looks along -X, so the negative z scale stretches the panel towards +X. The added quarter
    // turn makes a tilt of 0 stand the panel's length q upright.
    if (!insert(door, g.leaf_block, -u, v, 0, q, t, -width, tilt + pi / 2, across, COORD_STORED)) return 0;
    return g.glass_block.empty() ||
           insert(glass, g.glass_block, -u, v, 0, q, t, -width, tilt + pi / 2, across, COORD_STORED);
}

int door_leaf_hardware(const door_geom& g, const nlist* part, const ads_point p, double a, double b, double c,
                       door_hardware_side push, door_hardware_side pull, double lift, int swap) {
    // The simple plan symbol has no hardware, which counts as success.
    if (!settings().draw_3d && settings().simple_2d) return 1;
    std::string push_block = g.push_block, pull_block = g.pull_block;
    // Blocks and settings must change places together, or a block would get the other side's
    // height and offset. Both are local copies, so the caller's values stay as they were.
    if (swap) {
        std::swap(push_block, pull_block);
        std::swap(push, pull);
    }
    // One inch in drawing units, used as the scale of the hardware blocks: 25.4 in a millimetre
    // drawing.
    double k = 1.0;
    unit_convert("in", unit_base().c_str(), 1.0, &k);
    const bool plan = !settings().draw_3d;
    const std::string& bar = plan ? door_bar_2d : door_bar_3d;
    const double ca = std::cos(a), sa = std::sin(a);
    if (pull.on) {
        const double z = plan ? p[2] + lift : p[2] + pull.height, f = pull.offset, r = a + pi / 2;
        // Measured back from the leaf's far end. With b 36 and f 3 the pull sits 33 from p; a
        // bracket also gets a bar 30 long and a second bracket 3 from p.
        const double qx = p[0] + (b - f) * ca, qy = p[1] + (b - f) * sa;
        if (!insert(part, pull_block, qx, qy, z, k, k, k, r)) return 0;
        // The bar's length is a drawing length already.
        if (is_bracket(pull_block) && (!insert(part, bar, qx, qy, z, k, b - 2 * f, k, r) ||
                                       !insert(part, pull_block, p[0] + f * ca, p[1] + f * sa, z, k, k, k, r)))
            return 0;
    }
    if (push.on) {
        const double z = plan ? p[2] + lift : p[2] + push.height, d = push.offset, r = a - pi / 2;
        // Same place along the leaf as a pull, then moved by c at right angles to it, onto the
        // opposite face.
        const double qx = p[0] + (b - d) * ca + c * std::cos(a - pi / 2);
        const double qy = p[1] + (b - d) * sa + c * std::sin(a - pi / 2);
        if (!insert(part, push_block, qx, qy, z, k, -k, k, r)) return 0;
        if (is_bracket(push_block) &&
            (!insert(part, bar, qx, qy, z, k, -(b - 2 * d), k, r) ||
             !insert(part, push_block, qx - (b - 2 * d) * ca, qy - (b - 2 * d) * sa, z, k, k, k, r)))
            return 0;
    }
    return 1;
}

int door_swing_arc(const nlist* part, const ads_point c, double radius, double start, double end, double lift) {
    ent_arc arc;
    ent_init_arc(arc);
    opening_part_header(arc.h, part);
    // Clears the material left by the part header, so the arc is made without one.
    arc.h.material[0] = '\0';
    arc.center[0] = c[0];
    arc.center[1] = c[1];
    arc.center[2] = lifted(c[2], lift);
    arc.radius = radius;
    arc.start_angle = start;
    arc.end_angle = end;
    return entmake_arc(arc, ENT_MAKE, COORD_WCS);
}
