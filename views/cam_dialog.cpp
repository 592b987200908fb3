// The tiles of rdx90_cameras: the edit boxes checked as they are left, the camera list, the new
// camera button, the moving and fixed radio rows, the pick buttons that hand over to the command
// line with their statuses, and OK.
#include "views/cam_tool.h"

#include "core/help.h"
#include "core/infodlg.h"
#include "core/report.h"

#include <cstdlib>
#include <string>

namespace {

camera_tool& tool() { return work_current<camera_tool>(); }

// A tile also reports other reasons, such as losing the focus. The callbacks act on CBR_SELECT
// alone and return at once on the rest.
bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT; }

void box_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    valid_eb_dist_one(p->dialog, callback_key(p).c_str(), t.eb, CAM_EB_COUNT, nullptr);
}

void frames_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    // The frame count in edit5 has to be valid before it is used. The camera tiles are then
    // refreshed, and the frame check decides whether the values are worked out again from the
    // path.
    if (!valid_eb_dist_one(p->dialog, "edit5", t.eb, CAM_EB_COUNT, nullptr)) return;
    cameras_show(t);
    if (camera_check_frames(t, 0, 1)) camera_frames_from_path(t, 0);
}

void distance_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    // edit6 is checked first, then edit5, because the step below needs both. The last argument, 1,
    // is what tells this call apart from the one in frames_cb.
    if (!valid_eb_dist_one(p->dialog, "edit6", t.eb, CAM_EB_COUNT, nullptr) ||
        !valid_eb_dist_one(p->dialog, "edit5", t.eb, CAM_EB_COUNT, nullptr))
        return;
    if (camera_check_frames(t, 0, 1)) camera_frames_from_path(t, 1);
}

void list_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    const std::string chosen = p->value ? p->value : "";
    if (chosen == t.index) return;
    // The list tile already shows the new row here, so when the camera being left fails its checks
    // the tile is put back to t.index. With an empty index there is no camera to check.
    if (!t.index.empty() && !camera_validate(t, 1, 0)) {
        ads_set_tile(p->dialog, "list1", t.index.c_str());
        return;
    }
    // The order matters: the values are stored while t.index still names the old camera, then the
    // index moves, then the next camera is loaded over them. Moving the index first would write
    // the old values to the new camera.
    if (nlist* cur = camera_current(t)) camera_store_xdata(t, cur);
    t.index = chosen;
    if (const nlist* next = camera_current(t)) camera_load_xdata(t, next);
    cameras_show(t);
}

void new_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    if (!camera_validate(t, 1, 0)) return;
    std::string name;
    if (!get_new_name("Camera Name", t.cameras.get(), 8, 0, 0, 0, 0, nullptr, name, nullptr)) return;
    // Storing waits until the name has been given, so a cancelled name prompt leaves the camera's
    // data as it was.
    if (nlist* cur = camera_current(t)) camera_store_xdata(t, cur);
    camera_new(t, name.c_str());
    cameras_show(t);
}

// The pick buttons: their checks, then the dialog hands over with the button's status.
struct pick_button {
    const char* key;
    // The flags paths and camera are passed on to camera_validate, and status is the value the
    // dialog ends with.
    int paths, camera, status;
};
constexpr pick_button pick_buttons[] = {
    {"button2", 1, 1, 100}, {"button3", 1, 0, 101}, {"button4", 0, 0, 102}, {"button5", 1, 0, 103},
    {"button6", 1, 0, 104}, {"button7", 0, 0, 105}, {"button8", 0, 0, 106}, {"button9", 1, 1, 107},
};

void pick_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    const std::string key = callback_key(p);
    for (const pick_button& b : pick_buttons) {
        if (key != b.key) continue;
        // Buttons with both flags 0 (button4, button7 and button8) hand over without validation.
        // When a check fails the dialog stays open.
        if ((b.paths || b.camera) && !camera_validate(t, b.paths, b.camera)) {
            if (b.status == 100 && !t.index.empty()) ads_set_tile(p->dialog, "list1", t.index.c_str());
            return;
        }
        // Only button2 stores the values in the current camera before handing over.
        if (b.status == 100)
            if (nlist* cur = camera_current(t)) camera_store_xdata(t, cur);
        ads_done_dialog(p->dialog, b.status);
        return;
    }
}

void radio_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    const std::string value = p->value ? p->value : "";
    const bool camera = callback_key(p) == "rrow1";
    cam_path_state& s = camera ? t.camera : t.target;
    s.radio = value;
    // The row counts as moving for rb2 in rrow1 or rb4 in rrow2. Another value, or an empty one,
    // means fixed.
    s.moves = value == (camera ? "rb2" : "rb4");
    // An invalid frame count skips the calculation only. The radio state is already set, and the
    // tiles are refreshed below either way.
    if (valid_eb_dist_one(p->dialog, "edit5", t.eb, CAM_EB_COUNT, nullptr)) {
        camera_check_frames(t, 1, 0);
        camera_frames_from_path(t, 0);
    }
    cameras_show(t);
}

void accept_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    camera_tool& t = tool();
    if (!t.cameras) {
        show_alert(
            "No cameras have been added.\nIf you wish to exit without adding a camera,\npress the Cancel button.");
        return;
    }
    if (!camera_validate(t, 1, 0)) return;
    // Values are otherwise stored when the user changes camera, adds one or uses button2, so the
    // camera now on show has to be stored before OK closes the dialog.
    if (nlist* cur = camera_current(t)) camera_store_xdata(t, cur);
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    std::string topic = "CAMERAS";
    show_help(nullptr, &topic);
}

}  // namespace

void camera_dialog_bind(ads_hdlg dlg) {
    // edit5 and edit6 are left out of this list, since they have callbacks of their own that also
    // recalculate.
    for (const char* key : {"edit2", "edit3", "edit4", "edit7", "edit8", "edit9", "edit10", "edit11"})
        ads_action_tile(dlg, key, box_cb);
    ads_action_tile(dlg, "edit5", frames_cb);
    ads_action_tile(dlg, "edit6", distance_cb);
    ads_action_tile(dlg, "list1", list_cb);
    ads_action_tile(dlg, "button1", new_cb);
    // The keys come from the same table pick_cb searches, so a new row there is both bound and
    // handled.
    for (const pick_button& b : pick_buttons) ads_action_tile(dlg, b.key, pick_cb);
    ads_action_tile(dlg, "rrow1", radio_cb);
    ads_action_tile(dlg, "rrow2", radio_cb);
    ads_action_tile(dlg, "accept", accept_cb);
    ads_action_tile(dlg, "help", help_cb);
}
