// What the camera dialog's pick buttons do on the command line: a camera, a point, a path or a
// distance picked, the view of a perspective viewport taken over, or the camera previewed.
#include "views/cam_tool.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// The text goes through a "%s" format, so a percent sign in a message prints as it is.
void say(const char* text) { ads_printf("%s", text); }

// A path entity picked: its kind in lower case, handle, pick point and length. 0 on a cancel
// (or a keyword).
int path_pick(const char* prompt, cam_path_state& out) {
    // An entity of the wrong kind asks again, while a cancel, an empty pick or a keyword ends with
    // 0.
    for (;;) {
        ads_name e;
        ads_point at;
        std::string kw;
        int none = 0;
        if (!pick_entity(nullptr, prompt, e, at, nullptr, &kw, 0, &none) || none || !kw.empty()) return 0;
        char type[32] = {0};
        ent_get_type(e, type);
        const std::string t = type;
        if (t != "POLYLINE" && t != "ARC" && t != "LINE" && t != "CIRCLE") {
            say("\nThe object selected is not a line, circle, arc, or 2D/3D polyline.");
            continue;
        }
        // Length and handle are read into locals first, so a failure here leaves the caller's path
        // state as it was.
        double length = 0.0;
        std::string handle;
        if (!path_length(e, &length) || !ent_handle(e, handle)) return 0;
        out.type.clear();
        // The lower case form is what the path state holds and the dialog shows. The cast to
        // unsigned char is needed because tolower is undefined for negative char values.
        for (char c : t) out.type += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.handle = handle;
        out.length = length;
        ads_point_set(at, out.pick);
        return 1;
    }
}

void pick_camera(camera_tool& t) {
    say("\nPausing the dialogue box to select a camera ...");
    // The prompt repeats until a camera block is picked or the pick is cancelled.
    for (;;) {
        ads_name e;
        ads_point at;
        if (!pick_entity(nullptr, "\nSelect a camera: ", e, at, "INSERT", nullptr, 0, nullptr)) return;
        insert_rec ins;
        int found = 0;
        std::string kind;
        // An insert counts as a camera only when it carries the application's extended data and
        // its kind tag matches; any other block gets the alert and a new prompt.
        if (!ent_read_insert(e, ins.r, COORD_STORED, camera_app, &found) || !found || !ins.r.xdata ||
            !xtag_get_string(ins.r.xdata, CAM_KIND, kind, 0) || kind != camera_kind) {
            show_alert("An PLANX or RDX-90 camera block must be selected.");
            continue;
        }
        std::string name;
        if (!camera_name_attrib(e, nullptr, &name)) return;
        int pos = 0;
        // The camera is found in the list by name, and its position, counted from 0, becomes the
        // current index. A camera that is not in the list leaves the record unchanged.
        for (nlist* n = t.cameras.get(); n; n = n->NEXT, ++pos) {
            if (n->STR1 && name == n->STR1) {
                t.index = std::to_string(pos);
                camera_load_xdata(t, n);
                return;
            }
        }
        return;
    }
}

void pick_point(camera_tool& t, bool camera) {
    say("\nPausing the dialogue box to select a point ...");
    // X, Y and Z sit side by side in the edit box enum, so first + i reaches each coordinate. For
    // the camera, first is 0 and other is 5; for the target they swap. The other point is handed
    // to the prompt as its base.
    const int first = camera ? CAM_EB_X : CAM_EB_TX, other = camera ? CAM_EB_TX : CAM_EB_X;
    ads_point from = {t.eb[other].value, t.eb[other + 1].value, t.eb[other + 2].value};
    ads_point p = {t.eb[first].value, t.eb[first + 1].value, t.eb[first + 2].value};
    // Ortho would hold the pick to the axes from the base point. It is popped before the result is
    // tested, so a cancel restores it too.
    var_push_int("ORTHOMODE", 0);
    const int ok = prompt_point(1, nullptr, from, camera ? "\nCamera point: " : "\nTarget point: ", p, nullptr, nullptr,
                                nullptr);
    var_pop("ORTHOMODE");
    if (!ok) return;
    for (int i = 0; i < 3; ++i) t.eb[first + i].value = p[i];
}

void pick_path(camera_tool& t, bool camera) {
    say("\nPausing the dialogue box to select a path ...");
    // The picked entity is written straight into the camera's or the target's state, and a
    // cancelled pick leaves that state alone.
    cam_path_state& s = camera ? t.camera : t.target;
    if (!path_pick(camera ? "\nSelect an entity to define the camera path: "
                          : "\nSelect an entity to define the target path: ",
                   s))
        return;
    // The frame count stays and the distance follows from it. A moving camera's path is measured
    // in preference to the target's, so picking a target path may leave the distance tied to the
    // camera path.
    camera_frames_from_path(t, 0);
}

void pick_distance(camera_tool& t) {
    say("\nPausing the dialogue box to obtain a distance ...");
    double d = t.eb[CAM_EB_DISTANCE].value;
    // No zero either: a distance of 0 gives no frames.
    if (!prompt_dist_default(6, nullptr, nullptr, "\nFrame distance ", d, -1, -1, &d, nullptr, nullptr)) return;
    t.eb[CAM_EB_DISTANCE].value = d;
    // Here the distance leads: it gives a frame count, and is then adjusted so that the frames
    // divide the path evenly.
    camera_frames_from_path(t, 1);
}

void snap_to_viewport(camera_tool& t) {
    say("\nPausing the dialogue box to select a viewport ...");
    if (!viewport_check(1, "\nChange to viewport and RETURN to snap: ", 1)) return;
    ads_point target, dir;
    getvar_point("TARGET", target);
    getvar_point("VIEWDIR", dir);
    double lens = 50.0;
    getvar_real("LENSLENGTH", &lens);
    // VIEWDIR is a vector from the target towards the viewer, so the camera point is the sum of
    // both. Target 10,0,0 with direction 0,0,5 puts the camera at 10,0,5.
    for (int i = 0; i < 3; ++i) {
        t.eb[CAM_EB_TX + i].value = target[i];
        t.eb[CAM_EB_X + i].value = target[i] + dir[i];
    }
    t.eb[CAM_EB_LENS0].value = lens;
    t.eb[CAM_EB_FRAMES].value = 1;
    // A snapped view is one still frame, so both paths are switched off. The radio keys must
    // change together with the moves flags, since the dialog is filled from both.
    t.camera.moves = 0;
    t.camera.radio = "rb1";
    t.target.moves = 0;
    t.target.radio = "rb3";
}

void camera_preview(camera_tool& t) {
    say("\nPausing the dialogue box to view a camera ...");
    // A handle of "0" tells the frame calculation that there is no path. A handle kept from an
    // earlier pick is not passed on while its moves flag is off.
    const std::string cam_path = t.camera.moves ? t.camera.handle : "0";
    const std::string tgt_path = t.target.moves ? t.target.handle : "0";
    ads_point cam = {t.eb[CAM_EB_X].value, t.eb[CAM_EB_Y].value, t.eb[CAM_EB_Z].value};
    ads_point tgt = {t.eb[CAM_EB_TX].value, t.eb[CAM_EB_TY].value, t.eb[CAM_EB_TZ].value};
    // For a moving camera or target the point where its path was picked replaces the point in the
    // edit boxes.
    if (t.camera.moves) ads_point_set(t.camera.pick, cam);
    if (t.target.moves) ads_point_set(t.target.pick, tgt);
    if (!viewport_check(-1, "\nSelect a viewport or RETURN for current viewport: ", 1)) return;
    say("\nCalculating points ...");
    nlist_ptr views;
    if (camera_frames(static_cast<int>(t.eb[CAM_EB_FRAMES].value), t.eb[CAM_EB_LENS0].value,
                      t.eb[CAM_EB_LENS1].value, cam_path.c_str(), tgt_path.c_str(), cam, tgt, slot_of(views)))
        frames_view(views.get());
}

}  // namespace

void camera_pick_action(camera_tool& t, int status) {
    // Camera and target share the point and path routines, told apart by the flag: 101 and 102
    // serve the camera, 104 and 105 the target. Any other status does nothing.
    switch (status) {
    case 100: pick_camera(t); break;
    case 101: pick_point(t, true); break;
    case 102: pick_path(t, true); break;
    case 103: pick_distance(t); break;
    case 104: pick_point(t, false); break;
    case 105: pick_path(t, false); break;
    case 106: snap_to_viewport(t); break;
    case 107: camera_preview(t); break;
    default: break;
    }
}
