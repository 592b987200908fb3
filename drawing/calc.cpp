/*
 * Evaluates small geometric functions on points held in shared argument slots, looking each
 * function up by name in a fixed registry. A caller fills the slots with calc_set_arg; calc_call
 * then sets the count and the report flag, and calc_run finds and runs the function. The function
 * leaves its answer in calc_result or records a failure through calc_error, which makes the call
 * return 0. calc_init has to run first, because the registry starts empty. All of this is
 * file-wide state, so a result lasts only until the next successful function overwrites it.
 */
#include "drawing/calc.h"

#include "core/report.h"
#include "drawing/ent.h"
#include "drawing/geo.h"
#include "drawing/vec.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

calc_value calc_args[calc_max_args];
calc_value calc_result;

namespace {

// Absolute, not scaled to the input: it bounds distances in the coincidence checks and plane
// products in fn_ang and fn_ilp.
constexpr double tol = 1e-10;
constexpr double deg = 0.017453292519943295;

calc_function registry[calc_max_functions];
int registered = 0;
int arg_count = 0;
// The code of the first error of the current call, 0 for none. While it is set, calc_run and
// calc_register refuse to work.
int pending = 0;
int report_flag = 0;

const char* error_text(int code) {
    switch (code) {
    case CALC_ILLEGAL: return "Illegal Usage.";
    case CALC_ZERO_VEC: return "The 2D vector is zero length.";
    case CALC_COLINEAR: return "The points in function coincide or are colinear.";
    case CALC_IN_PLANE: return "The line lies on the plane.";
    case CALC_PARALLEL: return "The line is parallel to the plane.";
    default: return nullptr;
    }
}

// 1 when the count is within lo..hi and every used slot holds a point; else error 100.
bool args_ok(int lo, int hi) {
    if (arg_count < lo || arg_count > hi) {
        calc_error(CALC_ILLEGAL);
        return false;
    }
    for (int i = 0; i < arg_count; ++i)
        if (calc_args[i].type != CALC_POINT) {
            calc_error(CALC_ILLEGAL);
            return false;
        }
    return true;
}

double dist(const ads_point a, const ads_point b) {
    return std::sqrt((a[X] - b[X]) * (a[X] - b[X]) + (a[Y] - b[Y]) * (a[Y] - b[Y]) + (a[Z] - b[Z]) * (a[Z] - b[Z]));
}

double dot(const ads_point a, const ads_point b) { return geo_dot(a, b); }

void set_point_result(const ads_point p) {
    calc_result.type = CALC_POINT;
    ads_point_set(p, calc_result.point);
}

void set_real_result(double r) {
    calc_result.type = CALC_REAL;
    calc_result.real = r;
}

// Any two of the first n points closer than the tolerance.
bool any_coincide(ads_point* p, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (dist(p[i], p[j]) < tol) return true;
    return false;
}

// The angle in degrees. One point gives its direction from the origin, two the direction P1 to P2,
// three the turn at P1 from P2 to P3 in XY. Four give that turn in space, with P4 choosing the
// side of the plane the axis points to.
void fn_ang() {
    if (!args_ok(1, 4)) return;
    ads_point p[4];
    for (int i = 0; i < arg_count; ++i) ads_point_set(calc_args[i].point, p[i]);
    const ads_point origin = {0, 0, 0};
    double angle = 0;
    if (arg_count <= 3) {
        // Flattened before the coincidence checks, so points that differ only in height count as
        // coincident here.
        for (int i = 0; i < arg_count; ++i) p[i][Z] = 0;
    }
    switch (arg_count) {
    case 1:
        if (dist(p[0], origin) < tol) return calc_error(CALC_ZERO_VEC);
        angle = ads_angle(origin, p[0]);
        break;
    case 2:
        if (any_coincide(p, 2)) return calc_error(CALC_COLINEAR);
        angle = ads_angle(p[0], p[1]);
        break;
    case 3:
        if (any_coincide(p, 3)) return calc_error(CALC_COLINEAR);
        // The difference can be negative: P2 at 90 degrees and P3 at 0 give -90, which is why
        // angle_mod_2pi follows the switch.
        angle = ads_angle(p[0], p[2]) - ads_angle(p[0], p[1]);
        break;
    default: {
        if (any_coincide(p, 4)) return calc_error(CALC_COLINEAR);
        ads_point n;
        double offset = 0;
        if (plane_from_points(1, p[0], p[1], p[2], n, &offset) == RTNORM) {
            // The sign of s tells on which side of the plane P4 lies, and the axis is drawn from
            // P1 to that side. A P4 in the plane picks no side and is refused.
            double s = dot(n, p[3]) + offset;
            if (std::fabs(s) < tol) return calc_error(CALC_COLINEAR);
            ads_point axis;
            for (int k = 0; k < 3; ++k) axis[k] = s > 0 ? p[0][k] + n[k] : p[0][k] - n[k];
            angle = vec_angle_about_axis(p[0], axis, p[1], p[2]);
        } else {
            // Three distinct points without a plane lie on one line, so the angle is 0 or 180.
            // With P1 (0,0,0), P2 (1,0,0) and P3 (-2,0,0) the product is -2, giving 180.
            ads_point u, w;
            for (int k = 0; k < 3; ++k) {
                u[k] = p[1][k] - p[0][k];
                w[k] = p[2][k] - p[0][k];
            }
            angle = dot(u, w) > 0 ? 0.0 : std::numbers::pi;
        }
        break;
    }
    }
    angle_mod_2pi(&angle);
    set_real_result(angle / deg);
}

// Three points give the normal of their plane. One or two give a direction in XY turned 90 degrees
// to the left and made unit length: (0,0) to (2,0) yields (0,2), then (0,1,0).
void fn_nor() {
    if (!args_ok(1, 3)) return;
    const ads_real* p1 = calc_args[0].point;
    ads_point v;
    if (arg_count == 3) {
        double offset = 0;
        if (plane_from_points(1, p1, calc_args[1].point, calc_args[2].point, v, &offset) != RTNORM)
            return calc_error(CALC_COLINEAR);
        return set_point_result(v);
    }
    if (arg_count == 1) {
        v[X] = -p1[Y];
        v[Y] = p1[X];
    } else {
        const ads_real* p2 = calc_args[1].point;
        v[X] = p1[Y] - p2[Y];
        v[Y] = p2[X] - p1[X];
    }
    v[Z] = 0;
    if (!vec_unit(v)) return calc_error(arg_count == 1 ? CALC_ZERO_VEC : CALC_COLINEAR);
    set_point_result(v);
}

// Puts P1 + t * d into the plane equation n.p + offset = 0 and solves for t. With P1 (0,0,5), P2
// (0,0,3) and the plane z = 0 with normal (0,0,1), e is -2, t is 2.5 and the result is the origin.
// t is not limited to 0..1, so the line counts as endless.
void fn_ilp() {
    if (!args_ok(5, 5)) return;
    const ads_real* p1 = calc_args[0].point;
    ads_point d;
    for (int k = 0; k < 3; ++k) d[k] = calc_args[1].point[k] - p1[k];
    if (std::sqrt(dot(d, d)) < tol) return calc_error(CALC_COLINEAR);
    ads_point n;
    double offset = 0;
    if (plane_from_points(1, calc_args[2].point, calc_args[3].point, calc_args[4].point, n, &offset) != RTNORM)
        return calc_error(CALC_COLINEAR);
    double e = dot(n, d);
    if (std::fabs(e) >= tol) {
        double t = -(dot(n, p1) + offset) / e;
        ads_point r;
        for (int k = 0; k < 3; ++k) r[k] = p1[k] + t * d[k];
        return set_point_result(r);
    }
    // The line runs along the plane, so P1 alone decides: if it satisfies the plane equation, the
    // whole line does.
    calc_error(std::fabs(dot(n, p1) + offset) < tol ? CALC_IN_PLANE : CALC_PARALLEL);
}

// The foot of the perpendicular from P1 on the line P2-P3; false after recording the error.
bool foot(ads_point out) {
    if (!args_ok(3, 3)) return false;
    const ads_real* p1 = calc_args[0].point;
    const ads_real* p2 = calc_args[1].point;
    ads_point u, w;
    for (int k = 0; k < 3; ++k) u[k] = calc_args[2].point[k] - p2[k];
    // u must have unit length for the product below to be a distance along the line.
    if (!vec_unit(u)) {
        calc_error(CALC_COLINEAR);
        return false;
    }
    for (int k = 0; k < 3; ++k) w[k] = p1[k] - p2[k];
    // For P1 (3,4,0) on the line (0,0,0) to (10,0,0), t is 3 and the foot (3,0,0), so DPL gives 4.
    // The foot may fall outside P2-P3.
    double t = dot(u, w);
    for (int k = 0; k < 3; ++k) out[k] = p2[k] + t * u[k];
    return true;
}

void fn_dpl() {
    ads_point f;
    if (foot(f)) set_real_result(dist(calc_args[0].point, f));
}

void fn_dplp() {
    ads_point f;
    if (foot(f)) set_point_result(f);
}

}  // namespace

void calc_init() {
    registered = 0;
    // Cleared before the registrations, which calc_register would otherwise refuse. The five below
    // fill the registry exactly, so one more needs a larger calc_max_functions.
    pending = 0;
    calc_register("ANG", fn_ang);
    calc_register("NOR", fn_nor);
    calc_register("ILP", fn_ilp);
    calc_register("DPL", fn_dpl);
    calc_register("DPLP", fn_dplp);
}

int calc_register(const char* name, void (*fn)()) {
    if (pending) return 0;
    if (registered >= calc_max_functions) {
        show_alert("ERROR: Too many calculator functions!");
        return 0;
    }
    ent_set_text(registry[registered].name, name);
    registry[registered].fn = fn;
    ++registered;
    return 1;
}

int calc_run(const char* name) {
    if (pending) return 0;
    for (int i = 0; i < registered; ++i)
        if (std::strcmp(registry[i].name, name) == 0) {
            registry[i].fn();
            return pending ? 0 : 1;
        }
    // Printed whatever the report flag says, and without setting an error code.
    ads_printf("\nERROR: Could not find calculator function \"%s\"", name);
    return 0;
}

int calc_call(const char* name, int count, int report) {
    const int saved_report = report_flag;
    report_flag = report;
    arg_count = count;
    pending = 0;
    int ok = calc_run(name);
    // Cleared after the result is taken, so a failed call does not block the next registration or
    // run.
    pending = 0;
    report_flag = saved_report;
    return ok;
}

void calc_error(int code) {
    // Later errors of the same call are dropped, so the alert and the code both belong to the
    // first.
    if (pending) return;
    pending = code;
    if (!report_flag) return;
    const char* text = error_text(code);
    std::string msg = "CALCULATOR ERROR:\n";
    msg += text ? text : std::to_string(code);
    show_alert(msg.c_str());
}

int calc_arg_count() { return arg_count; }

void calc_set_arg(int slot, const ads_point p) {
    if (slot < 0 || slot >= calc_max_args) return;
    calc_args[slot].type = CALC_POINT;
    ads_point_set(p, calc_args[slot].point);
}
