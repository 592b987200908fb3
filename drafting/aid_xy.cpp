// C:NRV_PLANX_XYBOX draws rectangles from X and Y lengths, C:NRV_PLANX_XYLINE lines or polylines
// by alternating X and Y distances, both along the snap angle.
#include "core/context.h"
#include "core/hostcall.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_state.h"

#include <array>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double quarter = std::numbers::pi / 2;

// Reads the mode at each call, so a switch in xy_start decides what the next drawing is made of.
// The prefix _. asks for the built-in command by its English name, even where it is redefined or
// the host is localized.
const char* drawing_command() { return xy_aid.polylines ? "_.PLINE" : "_.LINE"; }

// The start prompt: a point, or Polylines/Lines to switch the mode and ask again. 1 with the
// point, 0 on RETURN or cancel.
int xy_start(const char* tail, ads_point p) {
    for (;;) {
        ads_printf("%s", xy_aid.polylines ? "\nEntities drawn will be POLYLINES." : "\nEntities drawn will be LINES.");
        std::string kw;
        int none = 0;
        const std::string prompt = std::string("\nLines/Polylines/") + tail;
        if (!prompt_point(0, "Polylines Lines", nullptr, prompt.c_str(), p, &kw, &none, nullptr) || none) return 0;
        if (kw.empty()) return 1;
        // Only the two keywords reach this line. The choice stays in xy_aid, so it also holds at
        // the next start prompt.
        xy_aid.polylines = kw == "Polylines";
    }
}

int send_point(const ads_point p) {
    // Running object snaps could pull the point onto nearby geometry.
    var_push_int("OSMODE", 0);
    const int ok = dr_send(ads_buildlist(RT3DPOINT, p, 0), drawing_command());
    var_pop("OSMODE");
    return ok;
}

void xybox() {
    double snapang = 0.0;
    getvar_real("SNAPANG", &snapang);
    for (;;) {
        ads_point c = {0, 0, 0};
        if (!xy_start("<Corner point>: ", c)) return;
        double x = xy_aid.box_x, y = 0.0;
        if (!prompt_dist_default(0, nullptr, c, "\nX-length of rectangle ", xy_aid.box_x, -1, -1, &x, nullptr,
                                 nullptr))
            return;
        xy_aid.box_x = x;
        // The X-length just given is the default here, so accepting it draws a square.
        if (!prompt_dist_default(0, nullptr, c, "\nY-length of rectangle ", x, -1, -1, &y, nullptr, nullptr)) return;
        ads_point p1, p2, p3;
        // The corners go round from c: along the snap angle, a quarter turn from it, then back by
        // x. With c at (0,0), snap angle 0, x 6 and y 4 they are (6,0), (6,4) and (0,4), and
        // _Close draws the fourth side.
        ads_polar(c, snapang, x, p1);
        ads_polar(p1, snapang + quarter, y, p2);
        ads_polar(p2, snapang + 2 * quarter, x, p3);
        var_push_int("OSMODE", 0);
        var_push_int("LIMCHECK", 0);
        const int ok = dr_send(ads_buildlist(RTSTR, drawing_command(), RT3DPOINT, c, RT3DPOINT, p1, RT3DPOINT, p2,
                                             RT3DPOINT, p3, RTSTR, "_Close", 0),
                               drawing_command());
        var_pop("LIMCHECK");
        var_pop("OSMODE");
        if (!ok) return;
    }
}

// State of one run. The drawing command stays open between prompts, so at, segments and drawn must
// match what it has received.
struct xyline_run {
    double snapang = 0.0;
    bool x_axis = true;
    int segments = 0;
    bool running = false;
    ads_point at = {0, 0, 0};
    std::vector<std::array<double, 3>> drawn;  // the point before each segment, for Undo
    // The reference lets the caller change the remembered distance of the axis whose turn it is.
    double& kept() { return x_axis ? xy_aid.line_x : xy_aid.line_y; }
    void end_drawing() {
        if (running) host_cmd_end();
        running = false;
    }
    static void host_cmd_end() { dr_send(ads_buildlist(RTSTR, "", 0), "RETURN"); }
};

void xyline() {
    xyline_run r;
    getvar_real("SNAPANG", &r.snapang);
    // Pushing the unchanged value saves it before the Angle action overwrites SNAPANG.
    var_push_real("SNAPANG", r.snapang);
    // action holds what the next pass does: a keyword from the distance prompt, or empty after a
    // distance. Leaving the loop by break cancels the open drawing command, while Exit and New
    // close it with RETURN.
    std::string action = "New";
    for (;;) {
        if (action.empty()) {
            // A distance was drawn: straight on to the next one.
        } else if (action == "New") {
            r.end_drawing();
            r.segments = 0;
            r.drawn.clear();
            r.x_axis = true;
            if (!xy_start("<Start point>: ", r.at)) return;
            var_push_int("OSMODE", 0);
            r.running = dr_send(ads_buildlist(RTSTR, drawing_command(), RT3DPOINT, r.at, 0), drawing_command());
            var_pop("OSMODE");
            if (!r.running) return;
        } else if (action == "Undo") {
            if (r.segments == 0) {
                ads_printf("%s", "\nNo segments to UNDO!");
            } else {
                if (!dr_send(ads_buildlist(RTSTR, "_Undo", 0), drawing_command())) return;
                // The current point must go back along with the drawing, because the next distance
                // is measured from it.
                const auto& back = r.drawn.back();
                r.at[X] = back[0], r.at[Y] = back[1], r.at[Z] = back[2];
                r.drawn.pop_back();
                r.x_axis = !r.x_axis;
                --r.segments;
            }
        } else if (action == "Pick") {
            ads_point p;
            ads_point_set(r.at, p);
            if (!prompt_point(1, nullptr, r.at, "\nTo point: ", p, nullptr, nullptr, nullptr)) break;
            r.drawn.push_back({r.at[X], r.at[Y], r.at[Z]});
            ads_point_set(p, r.at);
            if (!send_point(p)) return;
            ++r.segments;
            r.x_axis = !r.x_axis;
        } else if (action == "Angle") {
            double a = r.snapang;
            if (!prompt_angle_default(0, nullptr, nullptr, "\nRotation angle ", r.snapang, -1, -1, &a, nullptr, nullptr))
                break;
            r.snapang = a;
            setvar_real("SNAPANG", a);
        } else if (action == "Chgsign") {
            // The sign is remembered for this axis only, so the default offered next runs the
            // opposite way.
            r.kept() = -r.kept();
        } else {
            r.end_drawing();
            return;
        }
        const std::string prompt =
            std::string("\nAngle/Chgsign/New/Pick/Undo/Exit   ") + (r.x_axis ? 'X' : 'Y') + "-Distance ";
        double d = r.kept();
        std::string kw;
        if (!prompt_dist_default(0, "Exit X Undo New Pick Angle Chgsign", r.at, prompt.c_str(), r.kept(), -1, -1, &d,
                                 &kw, nullptr))
            break;
        if (!kw.empty()) {
            action = kw == "X" ? "Exit" : kw;
            continue;
        }
        action = "";
        r.kept() = d;
        ads_point next;
        ads_polar(r.at, r.x_axis ? r.snapang : r.snapang + quarter, d, next);
        r.x_axis = !r.x_axis;
        // The point before the segment is stored before at moves on. A zero distance draws nothing
        // and stores nothing to undo, but still passes the turn to the other axis.
        if (d != 0.0) r.drawn.push_back({r.at[X], r.at[Y], r.at[Z]});
        ads_point_set(next, r.at);
        if (d != 0.0) {
            if (!send_point(next)) return;
            ++r.segments;
        }
    }
    // A cancel ends the drawing command; what it drew stays.
    if (r.running) host_command_cancel();
}

}  // namespace

int cmd_xybox() {
    cmd_entry(0);
    dr_group_current(2010, "Xybox");
    xybox();
    cmd_exit();
    return RSRSLT;
}

int cmd_xyline() {
    cmd_entry(0);
    dr_group_current(2011, "Xyline");
    // LIMCHECK is off for the whole run because the drawing command is open across the prompts;
    // xybox turns it off around each single send.
    var_push_int("LIMCHECK", 0);
    xyline();
    cmd_exit();
    return RSRSLT;
}
