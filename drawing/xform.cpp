// Matrices are built in a frame at the base point (UCS axes), wrapped as from_local x M x
// to_local, so a move, turn or scale means the same in every UCS.
#include "drawing/xform.h"

#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ucs.h"

#include <cmath>
#include <cstring>
#include <string>

using planx::settings;

// Shared by prompts and callbacks, since a callback receives just the point and the matrix.
// nrv_scale and ss_xform_to_wcs_origin overwrite the frame in it as well.
drag_state_t drag_state{};

namespace {

// A cursor on the base would give a factor of 0 and flatten the set.
constexpr double min_drag_scale = 0.0001;

void copy_matrix(const ads_matrix in, ads_matrix out) { std::memcpy(out, in, sizeof(ads_matrix)); }

// Draws the band once more, which erases it, and releases it.
void band_erase() {
    if (drag_state.rubber_band.get() == nullptr) return;
    ads_grvecs(drag_state.rubber_band.get(), nullptr);
    drag_state.rubber_band.reset();
}

// Replaces the stored list without erasing it on screen, so a visible band must go through
// band_erase first, as in band_follow.
void band_show(const ads_point to) {
    drag_state.rubber_band.reset(ads_buildlist(RTSHORT, 256, RT3DPOINT, drag_state.base, RT3DPOINT, to, 0));
    if (drag_state.rubber_band.get()) ads_grvecs(drag_state.rubber_band.get(), nullptr);
}

// The band follows the cursor while one is shown.
void band_follow(const ads_point to) {
    if (drag_state.rubber_band.get() == nullptr) return;
    band_erase();
    band_show(to);
}

void xform_reported(const ads_name ss, ads_matrix m) {
    if (ads_xformss(ss, m) != RTNORM) report_ads_errno();
}

// Overwrites last; earlier drag positions are not accumulated.
void wrap_into_last(const ads_matrix m) { drag_frame_wrap(m, drag_state.last); }

double clamp_scale(double d) { return d < min_drag_scale ? min_drag_scale : d; }

// The shared answer handling of the rotate and scale prompts for keyword answers: 1 to ask
// again, 0 to give up.
int keyword_again(const ads_name ss) {
    char kw[ADS_MAXANSWER + 1] = {0};
    if (ads_getinput(kw) != RTNORM) return 0;
    if (std::strcmp(kw, "BP") == 0) return drag_new_base(ss) == 0 ? 0 : 1;
    report_u_error(msg_code::unknown_keyword, kw, 0);
    return 1;
}

}  // namespace

void matrix_identity(ads_matrix m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

// The matrix takes coordinates along the UCS axes to the WCS: local (0, 0, 0) lands on origin,
// local (1, 0, 0) one unit from it along UCSXDIR. origin must already be in the WCS.
void matrix_ucs(ads_matrix m, const ads_point origin) {
    ads_point x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
    getvar_point("ucsxdir", x);
    getvar_point("ucsydir", y);
    ucs_z_axis(z);
    matrix_identity(m);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = x[i];
        m[i][1] = y[i];
        m[i][2] = z[i];
        m[i][3] = origin[i];
    }
}

// The rotation part is inverted by transposing it, which holds only for perpendicular unit axes,
// not for a matrix with scale in it. A quarter turn about Z with translation (5, 0, 0) gives an
// inverse with translation (0, 5, 0).
void matrix_invert_rigid(ads_matrix out, const ads_matrix in) {
    ads_matrix r;
    matrix_identity(r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = in[j][i];
    for (int i = 0; i < 3; ++i) r[i][3] = -(r[i][0] * in[0][3] + r[i][1] * in[1][3] + r[i][2] * in[2][3]);
    copy_matrix(r, out);
}

void vec_sub(const ads_point a, const ads_point b, ads_point out) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

double vec_length(const ads_point v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double pt_distance(const ads_point a, const ads_point b) {
    ads_point d;
    vec_sub(a, b, d);
    return vec_length(d);
}

void matrix_translation(const ads_point v, ads_matrix m) {
    matrix_identity(m);
    for (int i = 0; i < 3; ++i) m[i][3] = v[i];
}

// The angle is in radians. The axis picks the plane in cyclic order: X turns Y to Z, Y turns Z to
// X, Z turns X to Y. Swapping a and b would reverse the turn.
void matrix_rotation(double angle, int axis, ads_matrix m) {
    const double c = std::cos(angle), s = std::sin(angle);
    matrix_identity(m);
    int a = 0, b = 1;  // the plane turned
    if (axis == 0) a = 1, b = 2;
    else if (axis == 1) a = 2, b = 0;
    m[a][a] = c;
    m[a][b] = -s;
    m[b][a] = s;
    m[b][b] = c;
}

void matrix_scale(double sx, double sy, double sz, ads_matrix m) {
    matrix_identity(m);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}

void matrix_apply_point(const ads_matrix m, const ads_point p, ads_point out) {
    ads_point r;
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
    ads_point_set(r, out);
}

// Points are columns, so the matrix applied first stands on the right. The product is gathered in
// r because out may share storage with an input.
void matrix_multiply(const ads_matrix first, const ads_matrix second, ads_matrix out) {
    ads_matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += second[i][k] * first[k][j];
            r[i][j] = s;
        }
    copy_matrix(r, out);
}

int pt_rotate_z(double angle, ads_point p) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = p[0] * c - p[1] * s, y = p[0] * s + p[1] * c;
    p[0] = x;
    p[1] = y;
    return 1;
}

// Splits the way from base to p into a part along the snap angle and a part across it, and keeps
// the longer. With snap angle 0, base (0, 0) and p (1, 3), dx is 1 and dy is -3, so p becomes (0,
// 3): a negative distance at -90 degrees points up.
void ortho_snap(const ads_point base, ads_point p) {
    int ortho = 0;
    getvar_int("orthomode", &ortho);
    if (ortho == 0) return;
    double snapang = 0.0;
    getvar_real("snapang", &snapang);
    const double a = ads_angle(base, p), d = ads_distance(base, p);
    const double dx = d * std::cos(snapang - a), dy = d * std::sin(snapang - a);
    // Rounding of the two sines must not break a tie towards the snap axis.
    if (std::fabs(dy) < std::fabs(dx) - 1e-12 * d) ads_polar(base, snapang, dx, p);
    else ads_polar(base, snapang - 1.5707963267948966, dy, p);
}

// Each step feeds the next: the WCS base is the origin of from_local, and to_local is its inverse.
// The UCS is read here, so after a UCS change the frame must be set again.
void drag_frame_set(const ads_point base) {
    ads_point_set(base, drag_state.base);
    pt_ucs_to_wcs(base, drag_state.base_wcs);
    matrix_ucs(drag_state.from_local, drag_state.base_wcs);
    matrix_invert_rigid(drag_state.to_local, drag_state.from_local);
}

// Goes to the frame, applies m there and comes back, so the base stays fixed in a turn or scale.
// With a WCS base of (10, 0, 0) and a scale of 2, the point (12, 0, 0) becomes (2, 0, 0), then (4,
// 0, 0), then (14, 0, 0).
void drag_frame_wrap(const ads_matrix m, ads_matrix out) {
    ads_matrix r;
    matrix_multiply(drag_state.to_local, m, r);
    matrix_multiply(r, drag_state.from_local, out);
}

// The sign of the factor is dropped, so -2 enlarges twofold without mirroring. A factor of 0
// changes nothing and still returns 1.
int nrv_scale(const ads_point base, double factor, const ads_name ss) {
    if (factor == 0.0) {
        if (settings().spy) show_alert("SPY: nrv_scale() passed 0.0 scale factor!");
        return 1;
    }
    const double f = std::fabs(factor);
    drag_frame_set(base);
    ads_matrix s, m;
    matrix_scale(f, f, f, s);
    drag_frame_wrap(s, m);
    if (ads_xformss(ss, m) != RTNORM) {
        report_ads_errno();
        ads_printf("\nU_ERROR: Could not SCALE the selection set.");
        return 0;
    }
    return 1;
}

// to_local alone moves the base to the WCS origin and turns the UCS axes onto the WCS axes.
// drag_state keeps the frame, so from_local is the way back until another frame is set.
int ss_xform_to_wcs_origin(const ads_point base, const ads_name ss) {
    drag_frame_set(base);
    if (ads_xformss(ss, drag_state.to_local) != RTNORM) {
        report_ads_errno();
        ads_printf("\nU_ERROR: Could not XFORM to WCS Origin.");
        return 0;
    }
    return 1;
}

// Called by the host as the cursor moves. The shift is a difference of UCS points, which fits the
// frame because its axes are the UCS axes. The copy in last lets drag_new_base apply the position
// shown.
int drag_move_cb(ads_point pt, ads_matrix mt) {
    if (!drag_state.ortho_off) ortho_snap(drag_state.base, pt);
    band_follow(pt);
    ads_point d;
    vec_sub(pt, drag_state.base, d);
    ads_matrix t;
    matrix_translation(d, t);
    drag_frame_wrap(t, mt);
    copy_matrix(mt, drag_state.last);
    return RTNORM;
}

int drag_rotate_cb(ads_point pt, ads_matrix mt) {
    ortho_snap(drag_state.base, pt);
    band_follow(pt);
    ads_matrix r;
    // The angle is measured in the UCS XY plane from the X axis, even when the turn itself is
    // about X or Y.
    matrix_rotation(ads_angle(drag_state.base, pt), drag_state.axis, r);
    drag_frame_wrap(r, mt);
    copy_matrix(mt, drag_state.last);
    return RTNORM;
}

int drag_scale_cb(ads_point pt, ads_matrix mt) {
    ortho_snap(drag_state.base, pt);
    band_follow(pt);
    // The distance is the factor itself: a cursor 2.5 units from the base enlarges 2.5 times.
    const double d = clamp_scale(pt_distance(pt, drag_state.base));
    ads_matrix s;
    matrix_scale(d, d, d, s);
    drag_frame_wrap(s, mt);
    copy_matrix(mt, drag_state.last);
    return RTNORM;
}

// Moves the base of a running drag and rebuilds the frame round it. In insert mode the last
// position is applied to the set first, so the drag goes on from where it was shown. When the
// prompt returns 0 the old base stays in force.
int drag_new_base(const ads_name ss) {
    const bool had_band = drag_state.rubber_band.get() != nullptr;
    band_erase();
    if (drag_state.mode == DRAG_MODE_INSERT) {
        xform_reported(ss, drag_state.last);
        ss_redraw(ss, 3);
    }
    ads_point base;
    ads_point_set(drag_state.base, base);
    const int rc = prompt_point(0, nullptr, nullptr, "\nNew base point: ", base, nullptr, nullptr, nullptr);
    if (rc) ads_point_set(base, drag_state.base);
    if (drag_state.mode == DRAG_MODE_INSERT) ss_redraw(ss, 2);
    drag_frame_set(drag_state.base);
    if (had_band) band_show(drag_state.base);
    return rc;
}

// Runs the drag and reports how it ended, leaving the final placing to the caller: 1 for a point,
// DRAG_NONE for RETURN, a keyword code, or 0. BP and unknown keywords are dealt with here and ask
// again.
int drag_move_prompt(const char* prompt_text, const ads_name ss, ads_point point_out, int flags, int ortho_off) {
    drag_state.ortho_off = ortho_off;
    std::string kws, prefix;
    // Keyword list and visible prompt grow together: with DRAG_F_RESIZE alone the list ends as "BP
    // Resize" and the prompt starts with "BP/Resize/".
    if (!(flags & DRAG_F_NO_BP_MOVE)) kws += " BP", prefix += "BP/";
    if (flags & DRAG_F_FLIPS) kws += " XFlip YFlip", prefix += "XFlip/YFlip/";
    if (flags & DRAG_F_RESIZE) kws += " Resize", prefix += "Resize/";
    if (flags & DRAG_F_VPSCALE) kws += " Vpscale", prefix += "Vpscale/";
    if (!kws.empty()) kws.erase(0, 1);
    const std::string prompt =
        kws.empty() ? "\n" + std::string(prompt_text) + ": " : "\n" + prefix + "<" + prompt_text + ">: ";
    for (;;) {
        // The host forgets the keywords after one input call, so they are set again on each pass.
        ads_initget(0, kws.empty() ? nullptr : kws.c_str());
        const int rc = ads_draggen(ss, prompt.c_str(), 0, drag_move_cb, point_out);
        if (rc == RTNORM) return 1;
        if (rc == RTNONE) return DRAG_NONE;
        if (rc != RTKWORD) return 0;
        char kw[ADS_MAXANSWER + 1] = {0};
        if (ads_getinput(kw) != RTNORM) return 0;
        const std::string k = kw;
        if (k == "BP") {
            if (drag_new_base(ss) == 0) return 0;
        } else if (k == "XFlip") return DRAG_XFLIP;
        else if (k == "YFlip") return DRAG_YFLIP;
        else if (k == "Resize") return DRAG_RESIZE;
        else if (k == "Vpscale") return DRAG_VPSCALE;
        else report_u_error(msg_code::unknown_keyword, kw, 0);
    }
}

namespace {

// A drag that ends on a point or on a typed value: the point gives the value through from_point
// (which may adjust it first), a typed text through parse (refused with refusal); the value's
// matrix joins the drag's last one.
struct value_drag {
    int (*callback)(ads_point pt, ads_matrix mt);
    // May change p; point_out then receives the changed point.
    double (*from_point)(ads_point p);
    bool (*parse)(const char* text, double* value);
    const char* refusal;
    void (*matrix)(double value, ads_matrix m);
};

// Asks until a value is settled, then leaves its wrapped matrix in drag_state.last for the caller
// to apply and returns 1; 0 means given up. point_out is written only for a picked point.
int value_drag_prompt(const value_drag& how, const std::string& prompt, bool bp, double def, const ads_name ss,
                      ads_point point_out) {
    for (;;) {
        // 128 lets free text through as RTSTR, so that a typed number reaches parse.
        ads_initget(128, bp ? "BP" : nullptr);
        ads_point p = {0, 0, 0};
        const int rc = ads_draggen(ss, prompt.c_str(), 0, how.callback, p);
        // Set afresh on each pass, so a refused text leaves nothing behind; RETURN keeps this
        // default.
        double value = def;
        if (rc == RTNORM) {
            value = how.from_point(p);
            if (point_out) ads_point_set(p, point_out);
        } else if (rc == RTSTR) {
            char text[ADS_MAXANSWER + 1] = {0};
            if (ads_getinput(text) != RTNORM) return 0;
            if (!how.parse(text, &value)) {
                ads_printf("%s", how.refusal);
                continue;
            }
        } else if (rc == RTKWORD) {
            if (!keyword_again(ss)) return 0;
            continue;
        } else if (rc != RTNONE) {
            return 0;
        }
        ads_matrix m;
        how.matrix(value, m);
        wrap_into_last(m);
        return 1;
    }
}

}  // namespace

int drag_rotate_prompt(const char* prompt_text, double default_angle, const ads_name ss, ads_point point_out,
                       int axis, int flags) {
    // Set before the drag starts, as the callback and the matrix function read it.
    drag_state.axis = axis;
    const bool bp = !(flags & DRAG_F_NO_BP_ROTATE);
    char def[128] = {0};
    ads_angtos(default_angle, -1, -1, def);
    static const value_drag turn{
        drag_rotate_cb,
        [](ads_point p) {
            ortho_snap(drag_state.base, p);
            return ads_angle(drag_state.base, p);
        },
        [](const char* text, double* v) { return ads_angtof(text, -1, v) == RTNORM; },
        "\nRequires valid numeric angle, second point, or option keyword. ",
        [](double angle, ads_matrix m) { matrix_rotation(angle, drag_state.axis, m); },
    };
    return value_drag_prompt(turn, "\n" + std::string(bp ? "BP/" : "") + prompt_text + "<" + def + ">: ", bp,
                             default_angle, ss, point_out);
}

int drag_scale_prompt(const char* prompt_text, double default_factor, const ads_name ss, ads_point point_out,
                      int flags) {
    const bool bp = !(flags & DRAG_F_NO_BP_SCALE);
    char def[128] = {0};
    ads_rtos(default_factor, 2, -1, def);
    static const value_drag scale{
        drag_scale_cb,
        [](ads_point p) { return clamp_scale(pt_distance(p, drag_state.base)); },
        // A typed factor of zero or less would flatten or mirror the set: refused like junk.
        [](const char* text, double* f) { return ads_distof(text, -1, f) == RTNORM && *f > 0.0; },
        "\nRequires valid numeric distance, second point, or option keyword. ",
        [](double f, ads_matrix m) { matrix_scale(f, f, f, m); },
    };
    return value_drag_prompt(scale, "\n" + std::string(bp ? "BP/" : "") + prompt_text + "<" + def + ">: ", bp,
                             default_factor, ss, point_out);
}

int ss_drag_move(const ads_point base, const char* prompt_text, const ads_name ss, ads_point point_out, int flags) {
    int32_t n = 0;
    ss_length(ss, &n);
    // An empty set counts as placed, and point_out is not written.
    if (n == 0) {
        if (settings().spy || settings().verbose) ads_printf("\nNo entities in selection set to move ...");
        return 1;
    }
    ss_redraw(ss, 3);
    ads_point b = {0, 0, 0};
    if (base) ads_point_set(base, b);
    else if (!prompt_point(1, nullptr, nullptr, "\nBase point: ", b, nullptr, nullptr, nullptr)) {
        ss_redraw(ss, 1);
        return 0;
    }
    drag_frame_set(b);
    // Keeps drag_new_base from transforming the set: here the move is applied once, at the end.
    drag_state.mode = DRAG_MODE_SET;
    // Zero length at first, but needed, as band_follow redraws only a band that exists.
    band_show(drag_state.base);
    ads_point p;
    ads_point_set(b, p);
    const int rc = drag_move_prompt(prompt_text, ss, p, flags, 0);
    if (rc == 0) {
        band_erase();
        ss_redraw(ss, 1);
        return 0;
    }
    if (rc == DRAG_NONE) {
        band_erase();
        return DRAG_NONE;
    }
    if (rc == 1) {
        // The picked point is snapped and the matrix rebuilt from it, so the set lands exactly by
        // the returned point. The shift counts from drag_state.base, which BP may have changed
        // since b.
        ortho_snap(drag_state.base, p);
        ads_point d;
        vec_sub(p, drag_state.base, d);
        ads_matrix t;
        matrix_translation(d, t);
        wrap_into_last(t);
        xform_reported(ss, drag_state.last);
    }
    if (point_out) ads_point_set(p, point_out);
    band_erase();
    return rc;
}

namespace {

// The base of a rotate or scale drag: given, asked, or (RETURN) the one the drag state holds.
int drag_base(const ads_point base, ads_point out) {
    if (base) {
        ads_point_set(base, out);
        return 1;
    }
    ads_point_set(drag_state.base, out);
    int none = 0;
    if (!prompt_point(0, nullptr, nullptr, "\nBase point: ", out, nullptr, &none, nullptr)) return 0;
    if (none) ads_point_set(drag_state.base, out);
    return 1;
}

// The matrix settled by the prompt waits in last and reaches the set here only when rc is 1.
// base_out comes from base_wcs, not the caller's base, since BP may have moved it.
int finish_turn_or_scale(int rc, const ads_name ss, ads_point base_out) {
    if (rc == 0) {
        band_erase();
        ss_redraw(ss, 1);
        return 0;
    }
    if (rc == 1) xform_reported(ss, drag_state.last);
    if (base_out) pt_wcs_to_ucs(drag_state.base_wcs, base_out);
    band_erase();
    return rc;
}

}  // namespace

// Frame and axis must be in place before the prompt, as the callback uses them from the first
// cursor move. p is dropped afterwards; the turn itself travels in drag_state.last.
int ss_drag_rotate(const ads_point base, const char* prompt_text, double default_angle, const ads_name ss,
                   ads_point base_out, int axis, int flags) {
    ads_point b;
    if (!drag_base(base, b)) return 0;
    drag_frame_set(b);
    drag_state.axis = axis;
    band_show(drag_state.base);
    ads_point p;
    ads_point_set(b, p);
    return finish_turn_or_scale(drag_rotate_prompt(prompt_text, default_angle, ss, p, axis, flags), ss, base_out);
}

// Follows the steps of ss_drag_rotate, with the distance from the base as the factor.
int ss_drag_scale(const ads_point base, const char* prompt_text, double default_factor, const ads_name ss,
                  ads_point base_out, int flags) {
    ads_point b;
    if (!drag_base(base, b)) return 0;
    drag_frame_set(b);
    band_show(drag_state.base);
    ads_point p;
    ads_point_set(b, p);
    return finish_turn_or_scale(drag_scale_prompt(prompt_text, default_factor, ss, p, flags), ss, base_out);
}
