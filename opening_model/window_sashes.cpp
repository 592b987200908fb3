/*
 * Draws the movable and fixed sashes of a window into the block that is open, one builder function
 * per window type. Each builder sets up a sash_parts, divides the opening into sashes, draws their
 * bands and then fills them with panes, and stops at the first failure. For shaped tops most
 * builders keep the lower sashes rectangular and give the outline to the topmost one.
 * window_sash_builder picks the function, or the plain symbol in simple 2D.
 */
#include "opening_model/window_sashes.h"

#include "core/settings.h"
#include "drawing/entmake.h"
#include "opening_model/divided_lites.h"
#include "opening_model/glass_pane.h"
#include "opening_model/opening_frame.h"
#include "opening_model/opening_shape.h"
#include "opening_model/sash_outline.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

// The parts of one window's sashes, drawn with the record's component nodes; a, b, c: the
// window's clear opening inside one sash width.
struct sash_parts {
    // Both are references, so a sash_parts may not outlive its builder's arguments. They must also
    // stay declared first, since the initialisers below read them and members are initialised in
    // declaration order.
    const window_block_values& rec;
    const window_dims& d;
    const bool in_3d = settings().draw_3d != 0;
    const int shape = rec.top_type;
    const double H = d.height, W = d.width, S = d.spring, sw = d.sash_width, dp = d.sash_depth;
    const double px, py, pz;
    double a = 0.0, b = 0.0, c = 0.0;

    sash_parts(const window_block_values& r, const window_dims& dims, const ads_point P)
        : rec(r), d(dims), px(P[0]), py(P[1]), pz(P[2]) {
        // For a rectangle 60 by 60 with sw 1.5, a and b are both 57. As a is measured from sw
        // above the bottom, a + sw is the height of the glass line at the top, and a - c is where
        // the inner spring begins.
        sash_inner_outline(shape, H, W, S, sw, &a, &b, &c);
    }

    // Height and width are outer sizes of the band; callers put the matching pane sw further in.
    // The outline is passed separately because one window can mix rectangular and shaped sashes.
    int sash(double x, double y, double e, double height, double width, int outline, double spring) const {
        const ads_point corner = {x, y, e};
        return opening_frame_by_shape(rec.part_sashes, height, width, sw, dp, corner, outline, spring, 0);
    }
    // The glass, and the lites when the style has them, this pane's switch (1, 2 or 3) is on and
    // the window is drawn in 3D.
    int pane(double x, double y, double e, double height, double width, int outline, double spring, int lites) const {
        const ads_point corner = {x, y, e};
        if (!glass_pane_by_shape(rec.part_glass, height, width, corner, outline, spring)) return 0;
        // Indexed by lites - 1, so callers may pass only 1, 2 or 3. In the stacked types 3 is the
        // lowest pane, and a shaped head above two others uses 1.
        const int toggles[] = {rec.divlite_toggle1, rec.divlite_toggle2, rec.divlite_toggle3};
        if (!rec.divided_lites || !in_3d || !toggles[lites - 1]) return 1;
        return divided_lites_by_shape(rec.part_muntins, height, width, d.lite_height, d.lite_width, d.muntin_width,
                                      d.muntin_depth, corner, outline, spring);
    }
};

// Reports success, so a window of this type still gets its block, holding just the frame.
int sashes_none(const window_block_values&, const window_dims&, const ads_point) { return 1; }

int symbol_only(const window_block_values&, const window_dims& d, const ads_point P) {
    return window_symbol_2d(d.frame_depth, d.width, P, d.symbol.c_str());
}

}  // namespace

int sashes_single_hung(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    // Two equal sashes overlap by one sash width, so 2 * hL - sw = H: with H 60 and sw 1.5, hL is
    // 30.75 and the upper sash runs from 29.25 to 60. Under a shaped top the lower sash is half of
    // sw + a - c, and the upper one takes all the remaining height.
    const double hL = s.shape == OPENING_RECTANGULAR ? (s.sw + s.H) / 2 : (s.sw + s.a - s.c) / 2;
    // The lower and upper sash are set half a depth to either side of pz, so that they can overlap
    // in height without sharing the same space.
    return s.sash(s.px, s.py, s.pz - s.dp / 2, hL, s.W, OPENING_RECTANGULAR, s.S) &&
           s.sash(s.px, s.py + hL - s.sw, s.pz + s.dp / 2, s.sw + s.H - hL, s.W, s.shape, s.S) &&
           s.pane(s.px + s.sw, s.py + s.sw, s.pz - s.dp / 2, hL - 2 * s.sw, s.b, OPENING_RECTANGULAR, s.c, 3) &&
           s.pane(s.px + s.sw, s.py + hL, s.pz + s.dp / 2, s.a + s.sw - hL, s.b, s.shape, s.c, 2);
}

int sashes_double_hung(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    // For a shaped top, q makes two equal rectangular sashes that together reach a - c: with sw
    // 1.5 and a - c 28.5, q is 15 and they span 0 to 15 and 13.5 to 28.5. The head starts at 28.5
    // and takes the rest.
    const double q = s.shape == OPENING_RECTANGULAR ? (s.sw + s.H) / 2 : (s.sw + s.a - s.c) / 2;
    const double x = q - 2 * s.sw;
    const bool head = s.shape != OPENING_RECTANGULAR && s.in_3d;
    const double front = s.pz - s.dp / 2, back = s.pz + s.dp / 2;
    if (!s.sash(s.px, s.py, front, q, s.W, OPENING_RECTANGULAR, s.S) ||
        !s.sash(s.px, s.py + q - s.sw, back, q, s.W, OPENING_RECTANGULAR, s.S) ||
        (head && !s.sash(s.px, s.py + 2 * q - s.sw, back, s.sw + s.H - 2 * q, s.W, s.shape, s.S)))
        return 0;
    return s.pane(s.px + s.sw, s.py + s.sw, front, x, s.b, OPENING_RECTANGULAR, s.c, 3) &&
           s.pane(s.px + s.sw, s.py + q, back, x, s.b, OPENING_RECTANGULAR, s.c, 2) &&
           (!head || s.pane(s.px + s.sw, s.py + 2 * q, back, s.a - 3 * s.sw - 2 * x, s.b, s.shape, s.c, 1));
}

int sashes_awning(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    const bool shaped = s.shape != OPENING_RECTANGULAR;
    // The two sashes meet edge to edge in one plane, without overlap. At H 60 a rectangular window
    // has two of 30, each with 27 of glass; a shaped one has its joint at a - c.
    const double hL = shaped ? s.a - s.c : s.H / 2;
    if (!s.sash(s.px, s.py, s.pz, hL, s.W, OPENING_RECTANGULAR, s.S)) return 0;
    if (s.in_3d && !s.sash(s.px, s.py + hL, s.pz, shaped ? s.H - hL : hL, s.W, s.shape, s.S)) return 0;
    if (!s.pane(s.px + s.sw, s.py + s.sw, s.pz, hL - 2 * s.sw, s.b, OPENING_RECTANGULAR, s.c, 3)) return 0;
    return !s.in_3d ||
           s.pane(s.px + s.sw, s.py + hL + s.sw, s.pz, shaped ? s.a - hL : hL - 2 * s.sw, s.b, s.shape, s.c, 1);
}

int sashes_transom(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    // Also edge to edge, but a shaped window is split at half of a - c. With a - c 28.5 and H 60
    // the lower sash is 14.25 high and the shaped upper one 45.75.
    const double hL = s.shape == OPENING_RECTANGULAR ? s.H / 2 : (s.a - s.c) / 2;
    return s.sash(s.px, s.py, s.pz, hL, s.W, OPENING_RECTANGULAR, s.S) &&
           s.sash(s.px, s.py + hL, s.pz, s.H - hL, s.W, s.shape, s.S) &&
           s.pane(s.px + s.sw, s.py + s.sw, s.pz, hL - 2 * s.sw, s.b, OPENING_RECTANGULAR, s.c, 3) &&
           s.pane(s.px + s.sw, s.py + hL + s.sw, s.pz, s.a - hL, s.b, s.shape, s.c, 2);
}

int sashes_glider(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    // The leaves overlap sideways by one sash width: W 60 and sw 1.5 give wL 30.75, and the second
    // leaf starts at 29.25. Under a shaped top they end at a - c, where the head begins.
    const double hL = s.shape == OPENING_RECTANGULAR ? s.H : s.a - s.c, wL = (s.sw + s.W) / 2;
    const bool head = s.shape != OPENING_RECTANGULAR && s.in_3d;
    const double front = s.pz - s.dp / 2, back = s.pz + s.dp / 2;
    if (!s.sash(s.px, s.py, front, hL, wL, OPENING_RECTANGULAR, s.S) ||
        !s.sash(s.px + wL - s.sw, s.py, back, hL, wL, OPENING_RECTANGULAR, s.S) ||
        (head && !s.sash(s.px, s.py + hL, back, s.H - hL, s.W, s.shape, s.S)))
        return 0;
    // The same as wL - 2 * sw: with b 57 and sw 1.5 it is 27.75.
    const double leaf = (s.b - s.sw) / 2;
    return s.pane(s.px + s.sw, s.py + s.sw, front, hL - 2 * s.sw, leaf, OPENING_RECTANGULAR, s.c, 2) &&
           s.pane(s.px + wL, s.py + s.sw, back, hL - 2 * s.sw, leaf, OPENING_RECTANGULAR, s.c, 2) &&
           (!head || s.pane(s.px + s.sw, s.py + hL + s.sw, back, s.a - hL, s.b, s.shape, s.c, 1));
}

int sashes_casement(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    const double half = s.W / 2;
    int left = s.shape, right = s.shape;
    double spring = s.S, left_height = s.H;
    // Each leaf is half the window, so a symmetric top is split into a mirrored pair of half
    // outlines. A trapezoid's slope is shared out instead: with H 60 and S 30 the left leaf rises
    // from 30 to 45 and the right one from 45 to 60.
    switch (s.shape) {
    case OPENING_GOTHIC:
    case OPENING_HALF_ROUND:
        left = OPENING_QUARTER_ROUND;
        right = OPENING_QUARTER_ROUND_MIRRORED;
        break;
    case OPENING_PENTAGON:
        left = OPENING_TRAPEZOID;
        right = OPENING_TRAPEZOID_MIRRORED;
        break;
    case OPENING_TRAPEZOID:
        spring = s.S / 2;
        left_height = s.H - s.S / 2;
        break;
    default: break;
    }
    if (!s.sash(s.px, s.py, s.pz, left_height, half, left, spring) ||
        !s.sash(s.px + half, s.py, s.pz, s.H, half, right, spring))
        return 0;
    // The a, b and c of sash_parts describe the whole window, so each leaf needs its own.
    // Trapezoid leaves differ in height and are worked out separately; otherwise the left leaf's
    // values serve for both.
    double la, lb, lc, ra, rb, rc;
    if (s.shape == OPENING_TRAPEZOID) {
        sash_inner_outline(OPENING_TRAPEZOID, s.H - s.S / 2, half, s.S / 2, s.sw, &la, &lb, &lc);
        sash_inner_outline(OPENING_TRAPEZOID, s.H, half, s.S / 2, s.sw, &ra, &rb, &rc);
    } else {
        sash_inner_outline(left, s.H, half, s.S, s.sw, &la, &lb, &lc);
        ra = la, rb = lb, rc = lc;
    }
    return s.pane(s.px + s.sw, s.py + s.sw, s.pz, la, lb, left, lc, 2) &&
           s.pane(s.px + half + s.sw, s.py + s.sw, s.pz, ra, rb, right, rc, 2);
}

int sashes_picture(const window_block_values& rec, const window_dims& d, const ads_point P) {
    const sash_parts s(rec, d, P);
    int outline = s.shape;
    // The same W > H test as in window_frame, so that sash and frame point the same way; the two
    // must be changed together.
    if (outline == OPENING_HEXAGON) outline = s.W > s.H ? OPENING_HEXAGON_WIDE : OPENING_HEXAGON_TALL;
    if (!s.sash(s.px, s.py, s.pz, s.H, s.W, outline, s.S)) return 0;
    // A sash width measured along the axis through a hexagon's point: 1.732 for sw 1.5. The pane
    // moves in by this on the pointed axis and by sw on the other.
    const double corner_in = s.sw / std::cos(std::numbers::pi / 6);
    const double x = s.px + (outline == OPENING_HEXAGON_WIDE ? corner_in : s.sw);
    const double y = s.py + (outline == OPENING_HEXAGON_TALL ? corner_in : s.sw);
    return s.pane(x, y, s.pz, s.a, s.b, outline, s.c, 2);
}

sash_builder window_sash_builder(int window_type) {
    // The same condition under which window_make_block fills in d.symbol, the block name that
    // symbol_only inserts.
    const bool symbol = !settings().draw_3d && settings().simple_2d;
    switch (window_type) {
    case WINDOW_OPENING: return sashes_none;
    case WINDOW_SINGLE_HUNG: return symbol ? symbol_only : sashes_single_hung;
    case WINDOW_DOUBLE_HUNG: return symbol ? symbol_only : sashes_double_hung;
    case WINDOW_AWNING: return symbol ? symbol_only : sashes_awning;
    case WINDOW_CASEMENT: return symbol ? symbol_only : sashes_casement;
    case WINDOW_GLIDER: return symbol ? symbol_only : sashes_glider;
    case WINDOW_PICTURE: return symbol ? symbol_only : sashes_picture;
    case WINDOW_TRANSOM: return symbol ? symbol_only : sashes_transom;
    default: return nullptr;
    }
}

// The y scale comes before the x scale: symbol_only passes the frame depth first, then the window
// width, which stretch the symbol to the window's size.
int window_symbol_2d(double yscale, double xscale, const ads_point point, const char* block) {
    ent_insert ins;
    ent_init_insert(ins);
    ent_set_text(ins.h.layer, "0");
    ent_set_text(ins.h.ltype, "BYBLOCK");
    ent_set_text(ins.h.material, "BYBLOCK");
    ins.h.color = 0;
    ent_set_text(ins.block, block);
    ads_point_set(point, ins.point);
    ins.xscale = xscale;
    ins.yscale = yscale;
    ins.zscale = 1.0;
    ins.rotation = 0.0;
    return entmake_insert(ins, ENT_MAKE, COORD_WCS);
}
