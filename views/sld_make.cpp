// Making a slide show: the frame views of each camera of the show, each set up with DVIEW
// (shaded or hidden when asked), saved as a slide, the slides packed into the show's library
// in camera and frame order, and the library played.
#include "views/sld_show.h"

#include "core/dlg.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/slb.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "views/cam_geom.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using planx::settings;

namespace {

// Returns 0 so that a caller can report the command and clear its own flag in one step, as in ok =
// failed("_.HIDE").
int failed(const char* command) {
    report_u_error(msg_code::command_failed, command, 0);
    return 0;
}

// Removes the slide files named in STR1 but leaves the nodes, which the caller's nlist_ptr frees.
// The result of std::remove is ignored, so a file that is already gone does not stop the rest.
void delete_slides(nlist* slides) {
    for (const nlist* n = slides; n; n = n->NEXT)
        if (n->STR1) std::remove(n->STR1);
}

}  // namespace

int sldshow_camera_views(const ads_name camera, nlist** views) {
    insert_rec ins;
    int found = 0;
    if (!ent_read_insert(camera, ins.r, COORD_UCS, camera_app, &found) || !found || !ins.r.xdata) return 0;
    resbuf* x = ins.r.xdata;
    // Each value gets a default before its tag is looked for. The second lens length is read only
    // when there is more than one frame; a single frame uses lens0 for both ends, so the lens does
    // not change.
    double frames = 1, lens0 = 50, lens1 = 50;
    xtag_get_real(x, CAM_FRAMES, &frames, 0);
    xtag_get_real(x, CAM_LENS0, &lens0, 0);
    if (frames > 1) xtag_get_real(x, CAM_LENS1, &lens1, 0);
    else lens1 = lens0;
    // The path stays "0" for an end that does not move, and camera_frames then has the fixed point
    // to go by. For a moving end the path's handle is read instead and the point keeps its initial
    // value.
    std::string cam_path = "0", tgt_path = "0";
    ads_point cam = {0, 0, 0}, tgt = {1, 1, 0};
    int moves = 0;
    xtag_get_int(x, CAM_MOVES, &moves, 0);
    if (moves) {
        xtag_get_handle(x, CAM_PATH, cam_path, 0);
    } else {
        // The stored position is in world coordinates, while the frames are worked out in the
        // current UCS. The result therefore holds only as long as the UCS is not changed before
        // the views are used.
        ads_point w = {0, 0, 0};
        xtag_get_real(x, CAM_X, &w[X], 0);
        xtag_get_real(x, CAM_Y, &w[Y], 0);
        xtag_get_real(x, CAM_Z, &w[Z], 0);
        pt_wcs_to_ucs(w, cam);
    }
    // Cleared because the variable still holds the camera's answer, which must not be taken for
    // the target's.
    moves = 0;
    xtag_get_int(x, TGT_MOVES, &moves, 0);
    if (moves) {
        xtag_get_handle(x, TGT_PATH, tgt_path, 0);
    } else {
        ads_point w = {1, 1, 0};
        xtag_get_real(x, TGT_X, &w[X], 0);
        xtag_get_real(x, TGT_Y, &w[Y], 0);
        xtag_get_real(x, TGT_Z, &w[Z], 0);
        pt_wcs_to_ucs(w, tgt);
    }
    // The cast drops any fraction of the frame count, so 10.9 gives 10 frames.
    return camera_frames(static_cast<int>(frames), lens0, lens1, cam_path.c_str(), tgt_path.c_str(), cam, tgt, views);
}

// Returns 1 only when each view has become a slide. After a failure or a user break the list may
// already name files written so far, and sldshow_make deletes those.
int sldshow_make_slides(nlist* views, int view, nlist** slides) {
    const int n = nlist_count(views);
    if (n == 0) {
        show_alert("There are no views to display.");
        return 0;
    }
    // With WORLDVIEW at 0, DVIEW takes its points in the current UCS, which is what
    // sldshow_camera_views delivers. PDMODE 1 draws points as nothing, so the marker made below
    // leaves no trace on the slides.
    var_push_int("WORLDVIEW", 0);
    var_push_int("PDMODE", 1);
    ent_point marker;
    ent_init_point(marker);
    getvar_point("VIEWCTR", marker.point);
    ads_name mark = {0, 0}, ss = {0, 0};
    // One temporary point serves as the selection set handed to frame_dview. Each step needs the
    // one before it; if one fails, ok is 0, the loop is skipped and the cleanup after it still
    // runs.
    int ok = entmake_point(marker, ENT_MAKE, COORD_UCS) && ads_entlast(mark) == RTNORM &&
             ads_ssadd(mark, nullptr, ss) == RTNORM;
    ads_printf("%s", "\nPress ESC or CTRL-C several times to interrupt.");
    ads_printf("%s", "\n");
    int k = 0;
    for (nlist* v = views; ok && v; v = v->NEXT) {
        ++k;
        if (ads_usrbrk()) {
            ok = 0;
            break;
        }
        ads_printf("\rProcessing slide %d of %d.   ", k, n);
        if (!frame_dview(v, ss)) {
            ok = 0;
            break;
        }
        // Shading or hiding has to come after the view is set and before MSLIDE, which records
        // what the viewport displays at that moment. A view of 3 matches neither test and is taken
        // as it stands.
        if (view == 1 && host_cmd_texts({"_.SHADE"}) != RTNORM) ok = failed("_.SHADE");
        else if (view == 2 && host_cmd_texts({"_.HIDE"}) != RTNORM) ok = failed("_.HIDE");
        if (!ok) break;
        std::string name;
        if (!temp_file_name(planx::dirs().tmp_dir, name, 1)) {
            ok = 0;
            break;
        }
        name += ".SLD";  // the temporary name has no extension of its own
        // With FILEDIA at 0, MSLIDE takes the file name from the command line instead of opening a
        // dialog. The variable is restored before rc is tested, so a failed command does not leave
        // it changed.
        var_push_int("FILEDIA", 0);
        const int rc = host_cmd_texts({"_.MSLIDE", name.c_str()});
        var_pop("FILEDIA");
        if (rc != RTNORM) {
            ok = failed("_.MSLIDE");
            break;
        }
        nlist_insert(slides, nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    }
    // The loop leaves by break rather than return so that this cleanup is reached after a failure
    // too. The names start as zeros, which tells whether the set and the marker were ever made.
    // The variables are popped in the reverse of the order they were pushed.
    if (ss[0] || ss[1]) ads_ssfree(ss);
    if (mark[0] || mark[1]) ads_entdel(mark);
    var_pop("PDMODE");
    var_pop("WORLDVIEW");
    return ok;
}

int sldshow_make(sldshow_tool& t) {
    // The set serves only to test whether a camera has been met already; the order vector carries
    // the sequence. The list A, B, A gives A, B.
    ads_name set = {0, 0};
    if (ads_ssadd(nullptr, nullptr, set) != RTNORM) return 0;
    // The cameras in show order, each once; erased ones are passed over.
    std::vector<std::array<int64_t, 2>> order;
    for (const nlist* c = t.cameras.get(); c; c = c->NEXT) {
        ads_name e;
        if (!c->STR2 || !handle_exists(c->STR2, e)) {
            ads_printf("\nRejecting stale camera handle \"%s\" ...", c->STR2 ? c->STR2 : "");
            continue;
        }
        if (ads_ssmemb(e, set) == RTNORM) continue;
        ads_ssadd(e, set, set);
        order.push_back({e[0], e[1]});
    }
    if (order.empty()) {
        ads_ssfree(set);
        show_alert("No cameras were found.");
        return 0;
    }
    ads_printf("%s", "\nCalculating points ...");
    nlist_ptr views;
    bool got = true;
    for (const auto& n : order) {
        ads_name e = {n[0], n[1]};
        // Each camera's frames are appended whole, so cameras of 3 and 2 frames give views 1 to 3
        // and then 4 to 5. release() hands the nodes to the joined list. One camera that yields no
        // views ends the whole run.
        nlist_ptr one;
        if (!sldshow_camera_views(e, slot_of(one))) {
            got = false;
            break;
        }
        nlist_join(slot_of(views), one.release());
    }
    ads_ssfree(set);
    if (!got) {
        show_alert("Could not get the camera information\nfor creating the slides.");
        return 0;
    }
    // The viewport is settled before the first view is set, because DVIEW, SHADE, HIDE and MSLIDE
    // act on the current one.
    if (!viewport_check(-1, "\nSelect a viewport or RETURN for current viewport: ", 1)) return 0;
    nlist_ptr slides;
    const int made = sldshow_make_slides(views.get(), t.view, slot_of(slides));
    views.reset();
    if (!made) {
        delete_slides(slides.get());
        return 0;
    }
    ads_printf("%s", "\nCreating the slide library ...");
    std::string lib = path_join(t.directory, t.name);
    fname_set_ext(lib, "SLB");
    const int ok = slb_create(slides.get(), lib.c_str(), 1, 1);
    if (!ok) delete_slides(slides.get());
    slides.reset();
    if (!ok) return 0;
    sldshow_display display;
    // The library is already on disk here, so a 0 from this line means that it could not be
    // played, not that it was not made.
    if (!dcl_load("movie.dcl", &display.dcl_id)) return 0;
    // The second argument is 0 because the viewport was chosen before the slides were made.
    slide_library_view(lib, 0, display);
    ads_unload_dialog(display.dcl_id);
    return 1;
}
