// The frame views of a camera along its paths, and their preview one frame at a time through
// the host's DVIEW.
#include "views/cam_geom.h"

#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// An ads_point is a plain array and cannot be a vector element by itself, hence this wrapper.
struct frame_point {
    ads_point p;
};

std::vector<frame_point> points_of(const resbuf* chain) {
    std::vector<frame_point> out;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        frame_point f;
        ads_point_set(rb->resval.rpoint, f.p);
        out.push_back(f);
    }
    return out;
}

// Gives 0 when the handle names no entity or the path gives no points, and out is then left alone.
// The chain is held by an rb_ptr, so it is released once its points are copied.
int along(const char* handle, const ads_point pick, int frames, int shared, std::vector<frame_point>& out) {
    ads_name e;
    if (!handle_exists(handle, e)) return 0;
    rb_ptr chain;
    if (!path_points(e, pick, frames, slot_of(chain), shared)) return 0;
    out = points_of(chain.get());
    return 1;
}

void add_view(nlist** views, int k, double lens, const ads_point camera, const ads_point target) {
    resbuf* t = ads_newrb(RT3DPOINT);
    ads_point_set(target, t->resval.rpoint);
    nlist* n = nlist_new(nullptr, nullptr, nullptr, 0, 0, lens, camera, t);
    n->INDEX = k;
    // Adding at the end keeps the list in frame order, with INDEX counting from 1.
    nlist_insert(views, n, NLIST_LAST);
}

bool is_path(const char* handle) { return handle && *handle && std::string(handle) != "0"; }

// A marker point alone in a selection set: DVIEW shows it while the view is set.
struct dview_marker {
    ads_name point = {0, 0};
    ads_name ss = {0, 0};
    bool ok = false;
    // Both variables are pushed before anything can fail, so the destructor can pop them whether
    // or not ok was set. WORLDVIEW 0 makes DVIEW take its points in the current UCS, which is
    // where the views are kept; PDMODE 1 makes points draw as nothing.
    dview_marker() {
        var_push_int("WORLDVIEW", 0);
        var_push_int("PDMODE", 1);
        ent_point p;
        ent_init_point(p);
        getvar_point("VIEWCTR", p.point);
        // The steps stop at the first failure, leaving the later names at 0, and the destructor
        // tests them so that it releases just what was made.
        ok = entmake_point(p, ENT_MAKE, COORD_UCS) && ads_entlast(point) == RTNORM &&
             ads_ssadd(point, nullptr, ss) == RTNORM;
    }
    ~dview_marker() {
        if (ss[0] || ss[1]) ads_ssfree(ss);
        if (point[0] || point[1]) ads_entdel(point);
        var_pop("PDMODE");
        var_pop("WORLDVIEW");
    }
    // A copy would delete the same point and pop the variables a second time.
    dview_marker(const dview_marker&) = delete;
    dview_marker& operator=(const dview_marker&) = delete;
};

nlist* frame_of(nlist* views, int k) {
    for (nlist* v = views; v; v = v->NEXT)
        if (v->INDEX == k) return v;
    return nullptr;
}

}  // namespace

double camera_lens(int k, int n, double lens0, double lens1) {
    // The first and last frames get the two lenses exactly. With lenses 35 and 50 over 4 frames
    // the step is 5, giving 35, 40, 45 and 50. For a single frame the step is 0, which also avoids
    // dividing by zero.
    const double step = n >= 2 ? (lens1 - lens0) / (n - 1) : 0.0;
    return lens0 + (k - 1) * step;
}

int camera_frames(int frames, double lens0, double lens1, const char* camera_path, const char* target_path,
                  const ads_point camera_point, const ads_point target_point, nlist** views) {
    // The old nodes are released when the function returns, on failure too. The failing returns
    // come before a view is added, so *views is then null.
    const nlist_ptr previous{std::exchange(*views, nullptr)};  // the list is made anew
    const bool camera_moves = is_path(camera_path), target_moves = is_path(target_path);
    // A path is divided into at least 3 frames, whatever a camera's data says.
    if ((camera_moves || target_moves) && frames < 3) frames = 3;
    std::vector<frame_point> cams, targets;
    // When both follow the same path the camera looks ahead along it: each frame stands at one
    // point and aims at the next. The target's own pick point is not used.
    if (camera_moves && target_moves && std::string(camera_path) == target_path) {
        std::vector<frame_point> pts;
        if (!along(camera_path, camera_point, frames, 1, pts)) return 0;
        // The last point serves as a target only, so 5 points give 4 frames.
        const int n = static_cast<int>(pts.size()) - 1;
        for (int i = 0; i < n; ++i)
            add_view(views, i + 1, camera_lens(i + 1, n, lens0, lens1), pts[i].p, pts[i + 1].p);
        return 1;
    }
    if (camera_moves && !along(camera_path, camera_point, frames, 0, cams)) return 0;
    if (target_moves && !along(target_path, target_point, frames, 0, targets)) return 0;
    int n = frames;
    // The smaller count keeps the index valid in both lists: 9 camera points and 10 target points
    // give 9 frames.
    if (camera_moves && target_moves) n = static_cast<int>(std::min(cams.size(), targets.size()));
    else if (camera_moves) n = static_cast<int>(cams.size());
    else if (target_moves) n = static_cast<int>(targets.size());
    for (int i = 0; i < n; ++i) {
        const double* c = camera_moves ? cams[static_cast<std::size_t>(i)].p : camera_point;
        const double* t = target_moves ? targets[static_cast<std::size_t>(i)].p : target_point;
        // The lens is spread over n, the number of frames really made, so the last one reaches
        // lens1 even if n differs from the number asked for.
        add_view(views, i + 1, camera_lens(i + 1, n, lens0, lens1), c, t);
    }
    return 1;
}

int frame_dview(const nlist* view, const ads_name ss) {
    var_push_int("BLIPMODE", 0);
    var_push_int("OSMODE", 0);
    var_push_int("UCSICON", 0);
    // The first empty string ends DVIEW's selection. _Points takes the target before the camera.
    // _Distance, with its default accepted, turns perspective on, and only then does _Zoom read
    // its number as a lens length. The last empty string leaves the command.
    const rb_ptr request{ads_buildlist(RTSTR, "_.DVIEW", RTPICKS, ss, RTSTR, "", RTSTR, "_Points", RT3DPOINT,
                                       view->RB->resval.rpoint, RT3DPOINT, view->POINT, RTSTR, "_Distance", RTSTR,
                                       "", RTSTR, "_Zoom", RTREAL, view->REAL, RTSTR, "", 0)};
    const int rc = host_cmd(request.get());
    // The variables are popped in reverse order and before rc is tested, so a failed command
    // restores them as well.
    var_pop("UCSICON");
    var_pop("OSMODE");
    var_pop("BLIPMODE");
    if (rc != RTNORM) {
        report_u_error(msg_code::command_failed, "_.DVIEW", 0);
        return 0;
    }
    return 1;
}

int frame_show(nlist* views, int frame, int count, const ads_name ss) {
    const nlist* v = frame_of(views, frame);
    if (!v || !v->RB) return 0;
    ads_printf("\nViewing frame %d of %d.", frame, count);
    return frame_dview(v, ss);
}

int frames_view(nlist* views) {
    const int count = nlist_count(views);
    if (count == 0) {
        show_alert("There are no views to display.");
        return 0;
    }
    // The marker lives until the function returns, so every way out below removes the point and
    // restores the variables.
    dview_marker marker;
    if (!marker.ok) return 0;
    if (count == 1) {
        if (!frame_show(views, 1, 1, marker.ss)) return 0;
        std::string none;
        prompt_string(0, "\nPress RETURN to continue: ", none, 0, nullptr);
        return 1;
    }
    int k = 1;
    if (!frame_show(views, k, count, marker.ss)) return 0;
    for (;;) {
        std::string kw;
        // A prompt that fails ends the viewing normally, with 1. Next is the default, so RETURN
        // alone steps through the frames.
        if (!prompt_kword_default(0, "X Exit All Goto Previous Next", "\nPrevious/All frames/Go to frame/Exit/", "Next",
                                  kw, nullptr))
            return 1;
        if (kw == "X" || kw == "Exit") return 1;
        if (kw == "Next") {
            // Stepping wraps at both ends: with 5 frames, Next from 5 shows 1 and Previous from 1
            // shows 5.
            k = k == count ? 1 : k + 1;
        } else if (kw == "Previous") {
            k = k == 1 ? count : k - 1;
        } else if (kw == "Goto") {
            const std::string prompt = "\nGo to frame number (1 to " + std::to_string(count) + "): ";
            int wanted = 0;
            for (;;) {
                if (!prompt_int(6, nullptr, prompt.c_str(), &wanted, nullptr, nullptr, nullptr)) return 1;
                // A number above count is reported and asked for again; leaving the prompt ends
                // the whole viewing.
                if (wanted <= count) break;
                ads_printf("\nThe frame number must be between 1 and %d.", count);
            }
            k = wanted;
        } else if (kw == "All") {
            // Frames 1 to count - 1 in turn; the step after shows the last, or where the break came.
            k = count;
            for (int i = 1; i < count; ++i) {
                // The break is looked for before a frame is drawn, so frame i has not been shown
                // yet and the step below the branches shows it.
                if (ads_usrbrk()) {
                    k = i;
                    break;
                }
                if (!frame_show(views, i, count, marker.ss)) return 0;
            }
        }
        if (!frame_show(views, k, count, marker.ss)) return 0;
    }
}
