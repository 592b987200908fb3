/*
 * Hands points and directions to ads_trans together with two result buffers that each describe a
 * coordinate system by a code, a normal or an entity name. The UCS angle functions use the same
 * call to find how far the UCS X axis is turned within its plane. The working UCS is a bracket
 * around a tool's work: saving sets four system variables and secures the user's UCS under a name,
 * restoring brings both back, and work_ucs_saved keeps the bracket from being opened twice.
 */
#include "drawing/ucs.h"

#include "core/report.h"
#include "core/settings.h"
#include "core/context.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/vec.h"

#include <cmath>
#include <cstring>
#include <string>

using planx::settings;

int work_ucs_saved = 0;

namespace {

// The name to restore while the user's UCS is saved.
std::string work_ucs_name;

resbuf code_rb(int code) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(code);
    return rb;
}

// The host reads a 3D point given as a system as a normal, and so as the ECS belonging to that
// direction.
resbuf normal_rb(const ads_point normal) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    ads_point_set(normal, rb.resval.rpoint);
    return rb;
}

resbuf system_rb(int cs, const ads_name ent) {
    if (cs != CS_ENTITY) return code_rb(cs);
    resbuf rb{};
    rb.restype = RTENAME;
    if (ent) ads_name_set(ent, rb.resval.rlname);
    return rb;
}

// One position conversion; reports code (and the host's text when asked) on failure.
void convert(const ads_point point, ads_point result, const resbuf& from, const resbuf& to, msg_code code,
             bool host_text) {
    // Working on a copy lets point and result be the same array.
    ads_point in;
    ads_point_set(point, in);
    if (ads_trans(in, &from, &to, 0, result) == RTNORM) return;
    report_u_error(code, nullptr, 0);
    if (host_text) report_ads_errno();
}

int run_ucs(const char* option, const char* name) {
    int rc = ads_command(RTSTR, "_.UCS", RTSTR, option, RTSTR, name, RTNONE);
    if (rc != RTNORM) report_u_error(msg_code::command_failed, "_.UCS", 0);
    return rc;
}

}  // namespace

int pt_trans(const ads_point point, ads_point result, int from, int to, int vector, const ads_name from_ent,
             const ads_name to_ent) {
    ads_point in;
    ads_point_set(point, in);
    resbuf f = system_rb(from, from_ent), t = system_rb(to, to_ent);
    if (ads_trans(in, &f, &t, vector ? 1 : 0, result) == RTNORM) return 1;
    report_u_error(msg_code::translate, nullptr, 0);
    return 0;
}

void pt_ucs_to_wcs(const ads_point point, ads_point result) {
    convert(point, result, code_rb(CS_UCS), code_rb(CS_WCS), msg_code::ucs_to_wcs, false);
}
void pt_ucs_to_ecs(const ads_point point, ads_point result, const ads_point normal) {
    convert(point, result, code_rb(CS_UCS), normal_rb(normal), msg_code::ucs_to_ecs, true);
}
void pt_ecs_to_wcs(const ads_point point, ads_point result, const ads_point normal) {
    convert(point, result, normal_rb(normal), code_rb(CS_WCS), msg_code::ecs_to_wcs, true);
}
void pt_ecs_to_ucs(const ads_point point, ads_point result, const ads_point normal) {
    convert(point, result, normal_rb(normal), code_rb(CS_UCS), msg_code::ecs_to_ucs, true);
}
void pt_wcs_to_ucs(const ads_point point, ads_point result) {
    convert(point, result, code_rb(CS_WCS), code_rb(CS_UCS), msg_code::wcs_to_ucs, true);
}
void pt_wcs_to_ecs(const ads_point point, ads_point result, const ads_point normal) {
    convert(point, result, code_rb(CS_WCS), normal_rb(normal), msg_code::wcs_to_ecs, true);
}
void pt_dcs_to_ucs(const ads_point point, ads_point result) {
    convert(point, result, code_rb(CS_DCS), code_rb(CS_UCS), msg_code::dcs_translate, true);
}
void pt_ucs_to_dcs(const ads_point point, ads_point result) {
    convert(point, result, code_rb(CS_UCS), code_rb(CS_DCS), msg_code::dcs_translate, true);
}

void ucs_z_axis(ads_point result) {
    ads_point z = {0.0, 0.0, 1.0};
    resbuf f = code_rb(CS_UCS), t = code_rb(CS_WCS);
    if (ads_trans(z, &f, &t, 1, result) == RTNORM) return;
    report_u_error(msg_code::ucs_to_wcs, nullptr, 0);
    report_ads_errno();
}

// Finds the direction of the UCS X axis in the ECS of the UCS plane and adds its angle. With a UCS
// turned 90 degrees about the world Z axis, X becomes (0, 1, 0) with angle pi/2, so pi/4 comes
// back as 3*pi/4.
double ucs_angle_to_wcs(double angle) {
    int world = 0;
    getvar_int("WORLDUCS", &world);
    if (world != 0) return angle;
    ads_point zaxis = {0.0, 0.0, 1.0};
    ucs_z_axis(zaxis);
    ads_point xdir = {1.0, 0.0, 0.0}, in_ecs;
    resbuf f = code_rb(CS_UCS), t = normal_rb(zaxis);
    if (ads_trans(xdir, &f, &t, 1, in_ecs) != RTNORM) {
        // Without the conversion the angle is taken as the UCS gives it.
        report_u_error(msg_code::ucs_to_ecs, nullptr, 0);
        report_ads_errno();
        return angle;
    }
    ads_point origin = {0.0, 0.0, 0.0};
    in_ecs[Z] = 0.0;
    return angle_normalize(ads_angle(origin, in_ecs) + angle);
}

// Converting 0 gives the turn of the UCS X axis alone, which is then subtracted: 3*pi/4 with a
// turn of pi/2 gives pi/4.
double wcs_angle_to_ucs(double angle) {
    int world = 0;
    getvar_int("WORLDUCS", &world);
    if (world != 0) return angle;
    return angle_normalize(angle - ucs_angle_to_wcs(0.0));
}

void ucs_set_zaxis(const ads_point normal, int save) {
    ads_point zaxis = {0.0, 0.0, 1.0};
    ucs_z_axis(zaxis);
    // Compares component by component with a unit vector, so normal should have length 1: (0, 0,
    // 2) would not count as equal to (0, 0, 1).
    if (std::fabs(zaxis[X] - normal[X]) <= settings().fuzzpt_tol &&
        std::fabs(zaxis[Y] - normal[Y]) <= settings().fuzzpt_tol &&
        std::fabs(zaxis[Z] - normal[Z]) <= settings().fuzzpt_tol)
        return;
    ads_point in_ucs;
    ads_point_set(normal, in_ucs);
    // The command reads its point in the current UCS, so the normal is converted as a displacement
    // before the UCS changes. The empty answer below accepts the present origin, from which that
    // point gives the new Z direction.
    pt_trans(normal, in_ucs, CS_WCS, CS_UCS, 1, nullptr, nullptr);
    // Saving has to precede the command, or the tool's own UCS would be stored as the user's.
    if (save) work_ucs_save();
    if (ads_command(RTSTR, "_.UCS", RTSTR, "_ZAxis", RTSTR, "", RT3DPOINT, in_ucs, RTNONE) != RTNORM)
        report_u_error(msg_code::command_failed, "_.UCS", 0);
}

void work_ucs_save() {
    // A second call does nothing, so the user's name and variables are not replaced by the tool's.
    if (work_ucs_saved) return;
    // At this level the host does not stop to ask before a UCS is saved over an existing name, so
    // it is set ahead of the save below.
    var_push_int("EXPERT", 5);
    var_push_int("UCSFOLLOW", 0);
    var_push_int("UCSICON", 0);
    var_push_int("GRIDMODE", 0);
    work_ucs_saved = 1;
    std::string name;
    getvar_str("UCSNAME", name);
    // A UCS that already has a name can be restored by it and needs no temporary copy.
    if (!name.empty()) {
        work_ucs_name = name;
        return;
    }
    work_ucs_name = work_ucs_tmp_name;
    run_ucs("_Save", work_ucs_name.c_str());
}

void work_ucs_restore() {
    if (!work_ucs_saved) return;
    // The UCS comes back while UCSFOLLOW is still 0, so the view does not jump to a plan view of
    // it. The variables are popped only afterwards.
    run_ucs("_Restore", work_ucs_name.c_str());
    var_pop("EXPERT");
    var_pop("UCSFOLLOW");
    var_pop("UCSICON");
    var_pop("GRIDMODE");
    work_ucs_saved = 0;
}

// Compares what a user would read, not the values: in whole decimal degrees 10.2 and 10.4 degrees
// both show as 10 and count as equal.
int angles_equal_shown(double a, double b, int unit, int precision) {
    char ta[ADS_MAXFMT + 1] = "", tb[ADS_MAXFMT + 1] = "";
    ads_angtos(a, unit, precision, ta);
    ads_angtos(b, unit, precision, tb);
    return std::strcmp(ta, tb) == 0 ? 1 : 0;
}
