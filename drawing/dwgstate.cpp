/*
 * Reads host variables and VIEWPORT entities to decide whether a command may go on, to switch to
 * model space, and to measure views and extents. Viewport lookups start from all_viewports, where
 * ss_owner frees the selection set on each way out, while rb_ptr holds the extended data of the
 * records read. Variables are read into locals that already hold a fallback, and that fallback
 * decides the outcome when a read fails. timer_report keeps its start time between calls, so it
 * has to be started before it can report.
 */
#include "drawing/dwgstate.h"

#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

using planx::settings;

namespace {

double timer_start = 0.0;

int viewmode_perspective() {
    int vm = 0;
    getvar_int("VIEWMODE", &vm);
    // Bit 1 of VIEWMODE is the perspective flag. A failed read leaves 0, which counts as no
    // perspective.
    return vm & 1;
}

// The view check of viewport_check for one viewport; the alert on a wrong view.
bool view_ok(int mode, int alert) {
    if (mode == -1) return true;
    bool persp = viewmode_perspective() != 0;
    if (mode == 0 && persp) {
        if (alert) show_alert("The viewport cannot be in perspective view.");
        return false;
    }
    if (mode != 0 && !persp) {
        if (alert) show_alert("The viewport must be in perspective view.");
        return false;
    }
    return true;
}

bool mspace(int alert) {
    if (ads_command(RTSTR, "_.MSPACE", RTNONE) == RTNORM) return true;
    if (alert) report_u_error(msg_code::command_failed, "_.MSPACE", 0);
    return false;
}

// Frees the set at the end of its scope. live keeps it from freeing a set that was never made.
// Pass it by reference, since a copy would free the same set twice.
struct ss_owner {
    ads_name ss{0, 0};
    bool live = false;
    ~ss_owner() {
        if (live) ads_ssfree(ss);
    }
};

bool all_viewports(ss_owner& o) {
    rb_ptr filter(ads_buildlist(RTDXF0, "VIEWPORT", 0));
    o.live = ads_ssget("_X", nullptr, nullptr, filter.get(), o.ss) == RTNORM;
    return o.live;
}

}  // namespace

int no_paper_space(int alert) {
    // These starting values describe a state that is not refused, so a failed read lets the
    // command go on.
    int tilemode = 1, cvport = 2;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    // With TILEMODE 0, CVPORT 1 is paper space itself.
    if (tilemode != 0 || cvport != 1) return 0;
    if (alert) show_alert("This command is not allowed in Paper space.");
    ads_retvoid();
    return 1;
}

int no_perspective(int alert) {
    if (!viewmode_perspective()) return 0;
    if (alert) show_alert("This command is not allowed while in perspective view.");
    ads_retvoid();
    return 1;
}

int viewport_check(int mode, const char* prompt, int alert) {
    int tilemode = 1, cvport = 2;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    int entries = 0;
    {
        rb_ptr list;
        if (ads_vports(slot_of(list)) != RTNORM) {
            if (alert) show_alert("Could not determine the number of viewports.");
            return 0;
        }
        for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) ++entries;
    }
    // The host lists three entries for each viewport, its number and two corners, so 6 entries
    // mean 2 viewports.
    int n = entries / 3;
    if (tilemode == 0) {
        // Paper space counts as one entry of the list here, so a single viewport leaves none for
        // model space.
        if (n <= 1) {
            if (alert) show_alert("There must be at least 1 active model space viewport.");
            return 0;
        }
        if (cvport == 1 && !mspace(alert)) return 0;
    }
    bool ask = tilemode == 0 ? n >= 4 : n >= 2;
    // Without a prompt the view is checked once, and a wrong one ends the call.
    if (!ask) return view_ok(mode, alert) ? 1 : 0;
    // A wrong view asks again and is then read anew; only a failed or cancelled prompt ends the
    // loop with 0.
    for (;;) {
        // Seam: the prompts with defaults ask here once they are available; the host's own
        // string prompt answers the same way meanwhile.
        char answer[ADS_MAXANSWER + 1] = {};
        if (ads_getstring(0, prompt ? prompt : "", answer) != RTNORM) return 0;
        if (view_ok(mode, alert)) return 1;
    }
}

int viewport_by_id(int id, ent_viewport& r, const char* app) {
    ss_owner o;
    if (!all_viewports(o)) return 0;
    int32_t n = 0;
    ads_sslength(o.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(o.ss, i, e) != RTNORM) continue;
        ent_viewport v{};
        if (!ent_read_viewport(e, v, 0, app, nullptr)) continue;
        // Takes over the extended data of each viewport read, so those that do not match are freed
        // as the loop goes on.
        rb_ptr xdata(v.xdata);
        if (v.id == id) {
            r = v;  // the caller's now
            // Without this the chain would be freed on return and r.xdata would point to released
            // memory.
            xdata.release();
            return 1;
        }
    }
    return 0;
}

// Enters a floating viewport if one is found with a status other than 0 or 1, otherwise turns
// TILEMODE on. Unlike in viewport_by_id, an entity that cannot be read ends the search with 0.
int goto_mspace() {
    ss_owner o;
    if (!all_viewports(o)) return setvar_int("TILEMODE", 1), 1;
    int32_t n = 0;
    ads_sslength(o.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        ent_viewport v{};
        if (ads_ssname(o.ss, i, e) != RTNORM || !ent_read_viewport(e, v, 0, nullptr, nullptr)) return 0;
        const rb_ptr dropped(v.xdata);
        if (v.status != 0 && v.status != 1) return mspace(1) ? 1 : 0;
    }
    setvar_int("TILEMODE", 1);
    return 1;
}

void ext_size(ads_point out) {
    ads_point lo, hi;
    getvar_point("EXTMIN", lo);
    getvar_point("EXTMAX", hi);
    for (int i = 0; i < 3; ++i) out[i] = hi[i] - lo[i];
}

void ext_center(ads_point out) {
    ads_point lo, hi;
    getvar_point("EXTMIN", lo);
    getvar_point("EXTMAX", hi);
    for (int i = 0; i < 3; ++i) out[i] = (lo[i] + hi[i]) / 2;
}

// Tries DIMSCALE first, then the viewport. The output is 1.0 from the start, so each early return
// leaves a usable scale.
int dwg_scale(double* out) {
    *out = 1.0;
    double dimscale = 0.0;
    getvar_real("DIMSCALE", &dimscale);
    if (dimscale != 0.0) {
        *out = dimscale;
        return 1;
    }
    int tilemode = 1, cvport = 1;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    if (tilemode == 1 || cvport == 1) return 1;
    ent_viewport v{};
    if (!viewport_by_id(cvport, v, nullptr)) return 1;
    const rb_ptr dropped(v.xdata);
    double viewsize = 0.0;
    getvar_real("VIEWSIZE", &viewsize);
    // View height over viewport height: a view 480 units high in a viewport 10 high gives 48.
    if (v.height != 0.0) *out = viewsize / v.height;
    return 1;
}

void pickbox_corners(const ads_point pt, ads_real* c1, ads_real* c2, double* half_diagonal) {
    double viewsize = 0.0;
    int pickbox = 0;
    ads_point screen = {0, 0, 0};
    getvar_real("VIEWSIZE", &viewsize);
    getvar_int("PICKBOX", &pickbox);
    getvar_point2d("SCREENSIZE", screen);
    // Drawing units per pixel times PICKBOX gives half the side of the box. A view 100 high on 500
    // pixels with PICKBOX 5 gives h = 1, so the corners lie at +1,+1 and -1,-1 from the point. An
    // unknown screen height gives a box of no size.
    double h = screen[1] != 0.0 ? viewsize / screen[1] * pickbox : 0.0;
    double d = h * std::sqrt(2.0);
    if (half_diagonal) *half_diagonal = d;
    const double quarter = 0.7853981633974483;
    if (c1) {
        ads_polar(pt, quarter, d, c1);
        c1[2] = 0.0;
    }
    if (c2) {
        ads_polar(pt, quarter, -d, c2);
        c2[2] = 0.0;
    }
}

int box_inters(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, const ads_point a,
               const ads_point b) {
    // The diagonal also catches segments that lie inside the outline and cross it; one inside that
    // touches neither sides nor diagonal gives 0.
    const double* sides[][2] = {{p1, p2}, {p2, p3}, {p3, p4}, {p4, p1}, {p1, p3}};
    ads_point at;
    for (auto& s : sides)
        if (ads_inters(s[0], s[1], a, b, 1, at) == RTNORM) return 1;
    return 0;
}

int is_plan_view() {
    ads_point dir = {0, 0, 1};
    getvar_point("VIEWDIR", dir);
    // VIEWDIR is in UCS coordinates, so this means plan view of the current UCS. The comparison is
    // exact.
    return dir[0] == 0.0 && dir[1] == 0.0 ? 1 : 0;
}

void progress_count(const char* label, long* count) {
    // Printed once per item of long loops: the line goes out as it stands, not through a format.
    if (*count == 0) ads_prompt("\n");
    ++*count;
    // One line's room kept from item to item: no allocation per item.
    static thread_local std::string line;
    // The carriage return makes each count overwrite the last one, and the trailing blanks cover
    // leftovers of a longer text.
    line.assign("\r");
    line += label ? label : "";
    line += ' ';
    char digits[24];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, *count).ptr);
    line += "     ";
    ads_prompt(line.c_str());
}

void timer_report(int mode) {
    if (!settings().timer) return;
    double now = 0.0;
    getvar_real("TDUSRTIMER", &now);
    if (mode == 1) {
        timer_start = now;
        ads_printf("%s", "\nSPY: TIMER: Start ... ");
        return;
    }
    // TDUSRTIMER counts in days. A difference of 0.0625 is 1.5 hours: hours becomes 1, minutes 90
    // - 60 = 30 and seconds 5400 - 3600 - 1800 = 0.
    double d = now - timer_start;
    int hours = static_cast<int>(d * 24);
    int minutes = static_cast<int>(d * 1440 - hours * 60);
    double seconds = d * 86400 - hours * 3600 - minutes * 60;
    char buf[200];
    std::snprintf(buf, sizeof buf, "\nTIMER: Total time: %d hrs  %d mins  %lf secs, %d:%d:%lf", hours, minutes, seconds,
                  hours, minutes, seconds);
    ads_printf("%s", buf);
}
