/*
 * Asks for a camera point, a target point and a lens length, then sets the perspective view by
 * feeding them to the host's DVIEW in one command sequence. Paper space is turned away before
 * cmd_entry; from there on each return goes through cmd_exit. The system variables are pushed only
 * after the last prompt, so a cancelled prompt never gets as far as changing them.
 */
#include "views/pview.h"

#include "core/context.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "views/elev_cmd.h"

#include <cmath>

using planx::settings;

namespace {

// A point in plan, then its height; 0 on cancel.
int point_with_height(const char* prompt, const char* height_prompt, const ads_point base, ads_point p) {
    // The height prompt offers the picked point's own Z as its default.
    if (!prompt_point(9, nullptr, base, prompt, p, nullptr, nullptr, nullptr)) return 0;
    double z = p[Z];
    if (!prompt_dist_default(0, nullptr, nullptr, height_prompt, p[Z], -1, -1, &z, nullptr, nullptr)) return 0;
    p[Z] = z;
    return 1;
}

// Compares axis by axis, so points differing in height alone are distinct.
bool coincident(const ads_point a, const ads_point b) {
    const double tol = settings().fuzzpt_tol;
    return std::fabs(a[X] - b[X]) <= tol && std::fabs(a[Y] - b[Y]) <= tol && std::fabs(a[Z] - b[Z]) <= tol;
}

}  // namespace

int cmd_pview() {
    if (no_paper_space(1)) return RSRSLT;
    cmd_entry(CMD_NO_MLSTATUS);
    ads_point camera = {0, 0, 0}, target = {0, 0, 0};
    if (!point_with_height("\nCamera point: ", "\nCamera point Z height ", nullptr, camera)) {
        cmd_exit();
        return RSRSLT;
    }
    for (;;) {
        if (!point_with_height("\nTarget point: ", "\nTarget point Z height ", camera, target)) {
            cmd_exit();
            return RSRSLT;
        }
        // Coincident points give no viewing direction, so only the target is asked again.
        if (!coincident(camera, target)) break;
        ads_printf("%s", "\nCamera and target points may not be coincident.");
    }
    // Stands in if LENSLENGTH cannot be read.
    double lens = 50.0;
    getvar_real("LENSLENGTH", &lens);
    if (!prompt_dist_default(0, nullptr, nullptr, "\nLens length ", lens, 2, 2, &lens, nullptr, nullptr)) {
        cmd_exit();
        return RSRSLT;
    }
    var_push_int("BLIPMODE", 0);
    var_push_int("OSMODE", 0);
    var_push_int("REGENMODE", 0);
    var_push_int("WORLDVIEW", 0);
    var_push_int("EXPERT", 3);
    elev_cmd dview;
    // The empty text closes the selection. Points takes the target first, then the camera;
    // Distance turns perspective on, and only then does Zoom take a lens length.
    dview.text("_.DVIEW").text("_Last").text("").text("_Points").point(target).point(camera);
    dview.text("_Distance").text("").text("_Zoom").real(lens).text("");
    if (dview.run() == RTNORM) host_cmd(nullptr);
    else report_u_error(msg_code::command_failed, "_.DVIEW", 0);
    cmd_exit();
    return RSRSLT;
}
