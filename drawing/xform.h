// Moves, rotations and scalings of selection sets as 4x4 matrices handed to the host, made in a
// frame at a base point with the axes of the current UCS so they behave alike in any UCS; and the
// drags that place a set with live feedback, a rubber band and keywords.
#pragma once

#include "ads.h"
#include "core/owned.h"

// The drag in progress; set up by each drag at its start, read by the callbacks.
struct drag_state_t {
    ads_point base;          // current UCS
    ads_point base_wcs;
    ads_matrix to_local;     // WCS to the frame at the base
    ads_matrix from_local;   // the frame at the base to the WCS
    ads_matrix last;         // the last drag position or the accepted answer
    rb_ptr rubber_band;      // colour, base, cursor; null when none is shown
    int axis;                // rotation axis: 0 X, 1 Y, other Z
    int ortho_off;           // the move callback does not snap
    int mode;                // DRAG_MODE_SET or DRAG_MODE_INSERT
};
enum { DRAG_MODE_SET = 1, DRAG_MODE_INSERT = 10 };
extern drag_state_t drag_state;

// Keyword results of the drag prompts.
enum { DRAG_RESIZE = -2, DRAG_NONE = -3, DRAG_XFLIP = -4, DRAG_YFLIP = -5, DRAG_VPSCALE = -6 };

void matrix_identity(ads_matrix m);
// Columns: UCSXDIR, UCSYDIR, the UCS Z axis and the WCS origin o.
void matrix_ucs(ads_matrix m, const ads_point origin);
// The inverse of a rotation plus translation.
void matrix_invert_rigid(ads_matrix out, const ads_matrix in);
void vec_sub(const ads_point a, const ads_point b, ads_point out);
double vec_length(const ads_point v);
double pt_distance(const ads_point a, const ads_point b);
void matrix_translation(const ads_point v, ads_matrix m);
// Counter-clockwise about X (axis 0), Y (axis 1) or Z (any other).
void matrix_rotation(double angle, int axis, ads_matrix m);
void matrix_scale(double sx, double sy, double sz, ads_matrix m);
// out may be p.
void matrix_apply_point(const ads_matrix m, const ads_point p, ads_point out);
// out = second x first: first applied, then second. out may be either input.
void matrix_multiply(const ads_matrix first, const ads_matrix second, ads_matrix out);
int pt_rotate_z(double angle, ads_point p);
// With ORTHOMODE on, p moves onto the snap axis through base nearer to it (ties perpendicular).
void ortho_snap(const ads_point base, ads_point p);

// The frame at a UCS base point into drag_state (base, base_wcs, from_local, to_local).
void drag_frame_set(const ads_point base);
// from_local x m x to_local of drag_state.
void drag_frame_wrap(const ads_matrix m, ads_matrix out);

// 1 or 0; base points in the current UCS.
int nrv_scale(const ads_point base, double factor, const ads_name ss);
int ss_xform_to_wcs_origin(const ads_point base, const ads_name ss);

// Drag flags that drop or add keywords.
enum {
    DRAG_F_RESIZE = 0x08,
    DRAG_F_NO_BP_ROTATE = 0x10,
    DRAG_F_NO_BP_MOVE = 0x20,
    DRAG_F_NO_BP_SCALE = 0x40,
    DRAG_F_FLIPS = 0x100,
    DRAG_F_VPSCALE = 0x200,
};

// 1 placed, 0 cancelled, -3 RETURN, or a keyword result. base and point_out may be null.
int ss_drag_move(const ads_point base, const char* prompt_text, const ads_name ss, ads_point point_out, int flags);
int ss_drag_rotate(const ads_point base, const char* prompt_text, double default_angle, const ads_name ss,
                   ads_point base_out, int axis, int flags);
int ss_drag_scale(const ads_point base, const char* prompt_text, double default_factor, const ads_name ss,
                  ads_point base_out, int flags);

int drag_move_prompt(const char* prompt_text, const ads_name ss, ads_point point_out, int flags, int ortho_off);
int drag_rotate_prompt(const char* prompt_text, double default_angle, const ads_name ss, ads_point point_out,
                       int axis, int flags);
int drag_scale_prompt(const char* prompt_text, double default_factor, const ads_name ss, ads_point point_out,
                      int flags);
int drag_new_base(const ads_name ss);

int drag_move_cb(ads_point pt, ads_matrix mt);
int drag_rotate_cb(ads_point pt, ads_matrix mt);
int drag_scale_cb(ads_point pt, ads_matrix mt);
