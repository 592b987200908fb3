// The camera command's working record and the operations its dialog and its picks share.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/work_record.h"
#include "views/cam_geom.h"

#include <string>

// What a camera or its target follows.
struct cam_path_state {
    int moves = 0;
    std::string radio;  // "rb1"/"rb2" (camera), "rb3"/"rb4" (target)
    std::string type;   // "line", "arc", "circle", "polyline" or empty
    std::string handle = "0";
    double length = 0.0;
    ads_point pick = {0, 0, 0};  // UCS
};

// Edit boxes of rdx90_cameras, in tile order edit2 .. edit11.
enum {
    CAM_EB_X,
    CAM_EB_Y,
    CAM_EB_Z,
    CAM_EB_FRAMES,
    CAM_EB_DISTANCE,
    CAM_EB_TX,
    CAM_EB_TY,
    CAM_EB_TZ,
    CAM_EB_LENS0,
    CAM_EB_LENS1,
    CAM_EB_COUNT
};

struct camera_tool : work_record {
    int dcl_id = 0;
    ads_hdlg dlg = nullptr;
    nlist_ptr cameras;  // camera_record nodes, by name
    std::string index;  // the current camera's position, empty when none
    eb_dist eb[CAM_EB_COUNT];
    cam_path_state camera, target;
    std::string block = camera_block;
    camera_tool();
};

void camera_tool_defaults(camera_tool& t);
// The current camera's node, or null.
nlist* camera_current(camera_tool& t);
// Fills the list from the camera inserts of the set.
void camera_load_list(camera_tool& t, const ads_name ss);
void camera_load_xdata(camera_tool& t, const nlist* node);
void camera_store_xdata(camera_tool& t, nlist* node);
void camera_new(camera_tool& t, const char* name);
// 1 passes; raise sets the frames to 3, refuse alerts.
int camera_check_frames(camera_tool& t, int raise, int refuse);
void camera_frames_from_path(camera_tool& t, int from_distance);
int camera_validate(camera_tool& t, int paths_required, int camera_required);
void cameras_show(camera_tool& t);
// The pick actions of the statuses 100 to 107.
void camera_pick_action(camera_tool& t, int status);
// The dialog's callbacks.
void camera_dialog_bind(ads_hdlg dlg);

// C:NRV_PLANX_CAMERAS.
int cmd_cameras();
