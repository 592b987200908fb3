// Cameras kept in the drawing: the camera insert's data, the lengths and points of the paths a
// camera or its target follows, the frame views along them and their preview, and the writing
// of the camera inserts.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <string>

inline constexpr const char* camera_block = "_rdxcam";
inline constexpr const char* camera_app = "_NRV_RDX";
inline constexpr const char* camera_kind = "RDX_CAMERA";

// Tags of the camera's extended data.
enum camera_tag {
    CAM_KIND = 12000,
    CAM_ONE = 29002,
    CAM_MATERIAL = 29000,
    CAM_MOVES = 21022,
    CAM_X = 21002,
    CAM_Y = 21003,
    CAM_Z = 21004,
    CAM_PATH_TYPE = 21024,
    CAM_PATH = 21025,
    CAM_PATH_LENGTH = 21017,
    CAM_PATH_PICK = 21026,
    CAM_FRAMES = 21007,
    CAM_DISTANCE = 21008,
    TGT_MOVES = 21009,
    TGT_X = 21010,
    TGT_Y = 21011,
    TGT_Z = 21012,
    TGT_PATH_TYPE = 21029,
    TGT_PATH = 21030,
    TGT_PATH_LENGTH = 21018,
    TGT_PATH_PICK = 21031,
    CAM_LENS0 = 21015,
    CAM_LENS1 = 21016,
};

// The values of one camera as the dialog and the data hold them (points in the WCS here).
struct camera_values {
    int moves = 0;
    ads_point point = {0, 0, 0};
    std::string path_type;
    std::string path = "0";
    double path_length = 0.0;
    ads_point path_pick = {0, 0, 0};
    int frames = 1;
    double distance = 1.0;
    int target_moves = 0;
    ads_point target = {1, 1, 0};
    std::string target_path_type;
    std::string target_path = "0";
    double target_path_length = 0.0;
    ads_point target_pick = {0, 0, 0};
    double lens0 = 50.0, lens1 = 50.0;
};

// The camera's extended data, in the order the camera insert carries it (application item first).
resbuf* camera_xdata_build(const camera_values& v);
// The values found in the data; a missing tag keeps the value given (with the -2013 warning when
// warn is set). 1 when every tag was there.
int camera_xdata_read(resbuf* xdata, camera_values& v, int warn);
// Puts the paths' values back to those of a camera without paths.
void camera_reset_paths(resbuf** xdata, int camera, int target);

// Bits of camera_check.
enum { CAMCHK_NO_ENTITY = 1, CAMCHK_NOT_CAMERA = 2, CAMCHK_CAMERA_PATH = 4, CAMCHK_TARGET_PATH = 8 };
int camera_check(const char* handle, ads_name ename_out, const char* word, int check_target, int* code_out,
                 int report, int* camera_path_gone, int* target_path_gone);
// The selection filter of camera inserts.
rb_ptr camera_filter();
// Every camera insert of the drawing; found 1 when there is one.
void camera_find_all(int* found, ads_name ss);
// The attribute after the insert (its NAME); 1 when it is an ATTRIB.
int camera_name_attrib(const ads_name insert, ads_name attrib_out, std::string* text_out);

// Path entities (LINE, ARC, CIRCLE, POLYLINE), read in the UCS.
int path_length(const ads_name e, double* out);
int path_start_point(const ads_name e, ads_point out);
int path_end_point(const ads_name e, ads_point out);
// The frame points along a path: n points, or n + 1 when camera and target share it. The caller
// releases the chain of RT3DPOINT buffers.
int path_points(const ads_name path, const ads_point pick, int count, resbuf** out, int shared);

// The camera's (or with target set the target's) first position in the UCS: its point, or
// the start of its path. The node's RB holds the camera's data.
int camera_frame_point(const nlist* camera, int target, ads_point out);
// The plan angle (UCS) from the camera position to the target's first position.
int camera_view_angle(const nlist* camera, const ads_point position, double* out);

// Frame views: INDEX the frame from 1, REAL the lens, POINT the camera and RB the target (one
// RT3DPOINT), all in the UCS. A handle "0" means a fixed point.
int camera_frames(int frames, double lens0, double lens1, const char* camera_path, const char* target_path,
                  const ads_point camera_point, const ads_point target_point, nlist** views);
// The lens of frame k (from 1) of n.
double camera_lens(int k, int n, double lens0, double lens1);

// The views one by one through DVIEW; 1 when the viewing ended normally.
int frames_view(nlist* views);
int frame_show(nlist* views, int frame, int count, const ads_name ss);
// DVIEW set to the view (shared with the slide shows); 1 or 0 after the -2000 report.
int frame_dview(const nlist* view, const ads_name ss);

// Every camera of the list written to the drawing: new ones inserted, existing ones updated.
// 1, or 0 when the block cannot be found.
int camera_insert(nlist* cameras, int* inserted, int* updated);
