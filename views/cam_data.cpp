// The camera insert's data: building and reading it, checking a camera and its paths, finding
// the cameras of the drawing and their name attributes, and the camera's first position and
// view angle.
#include "views/cam_geom.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <cstdio>
#include <cstring>
#include <string>

using planx::settings;

namespace {

void put_point(resbuf** x, int tx, int ty, int tz, const ads_point p) {
    xtag_set_real(x, tx, p[X], camera_app);
    xtag_set_real(x, ty, p[Y], camera_app);
    xtag_set_real(x, tz, p[Z], camera_app);
}

// The results are joined with & and not &&, so a missing coordinate does not keep the others from
// being read.
int get_point(resbuf* x, int tx, int ty, int tz, ads_point p, int warn) {
    int all = xtag_get_real(x, tx, &p[X], warn);
    all &= xtag_get_real(x, ty, &p[Y], warn);
    all &= xtag_get_real(x, tz, &p[Z], warn);
    return all;
}

std::string text_of(const char* format, const char* a, const char* b = "") {
    // Long enough for formats that use each word once: the format, both words and a spare 8 that
    // covers the closing zero. A format with a single %s ignores b. The resize below cuts the
    // string to what was written, or to nothing on failure.
    std::string out(std::strlen(format) + std::strlen(a) + std::strlen(b) + 8, '\0');
    const int n = std::snprintf(out.data(), out.size(), format, a, b);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// "0" and an empty handle count as gone too, so a caller that must tell an erased path from one
// never set also compares the path with "0".
bool gone(const std::string& handle) {
    ads_name e;
    return handle == "0" || handle.empty() || !handle_exists(handle.c_str(), e);
}

}  // namespace

// Builds the whole chain from v under the application's name and hands it to the caller, who must
// free it. camera_xdata_read takes back the same tags except the first three, which are fixed
// values.
resbuf* camera_xdata_build(const camera_values& v) {
    resbuf* x = ads_buildlist(1001, camera_app, 0);
    xtag_set_string(&x, CAM_KIND, camera_kind, camera_app);
    xtag_set_int(&x, CAM_ONE, 1, camera_app);
    xtag_set_string(&x, CAM_MATERIAL, "DONT_RENDER", camera_app);
    xtag_set_int(&x, CAM_MOVES, v.moves, camera_app);
    put_point(&x, CAM_X, CAM_Y, CAM_Z, v.point);
    xtag_set_string(&x, CAM_PATH_TYPE, v.path_type.c_str(), camera_app);
    xtag_set_handle(&x, CAM_PATH, v.path.c_str(), camera_app);
    xtag_set_real(&x, CAM_PATH_LENGTH, v.path_length, camera_app);
    xtag_set_point(&x, CAM_PATH_PICK, v.path_pick, camera_app);
    xtag_set_real(&x, CAM_FRAMES, v.frames, camera_app);
    xtag_set_real(&x, CAM_DISTANCE, v.distance, camera_app);
    xtag_set_int(&x, TGT_MOVES, v.target_moves, camera_app);
    put_point(&x, TGT_X, TGT_Y, TGT_Z, v.target);
    xtag_set_string(&x, TGT_PATH_TYPE, v.target_path_type.c_str(), camera_app);
    xtag_set_handle(&x, TGT_PATH, v.target_path.c_str(), camera_app);
    xtag_set_real(&x, TGT_PATH_LENGTH, v.target_path_length, camera_app);
    xtag_set_point(&x, TGT_PATH_PICK, v.target_pick, camera_app);
    xtag_set_real(&x, CAM_LENS0, v.lens0, camera_app);
    xtag_set_real(&x, CAM_LENS1, v.lens1, camera_app);
    return x;
}

// Returns 1 only if every tag was read. It does not stop at a missing one, so v still receives the
// rest of the chain.
int camera_xdata_read(resbuf* x, camera_values& v, int warn) {
    int all = xtag_get_int(x, CAM_MOVES, &v.moves, warn);
    all &= get_point(x, CAM_X, CAM_Y, CAM_Z, v.point, warn);
    all &= xtag_get_string(x, CAM_PATH_TYPE, v.path_type, warn);
    all &= xtag_get_handle(x, CAM_PATH, v.path, warn);
    all &= xtag_get_real(x, CAM_PATH_LENGTH, &v.path_length, warn);
    all &= xtag_get_point(x, CAM_PATH_PICK, v.path_pick, warn);
    // Frames are stored as a real but held as an int, hence the detour. If the tag is missing,
    // v.frames keeps its value.
    double frames = v.frames;
    if (xtag_get_real(x, CAM_FRAMES, &frames, warn)) v.frames = static_cast<int>(frames);
    else all = 0;
    all &= xtag_get_real(x, CAM_DISTANCE, &v.distance, warn);
    all &= xtag_get_int(x, TGT_MOVES, &v.target_moves, warn);
    all &= get_point(x, TGT_X, TGT_Y, TGT_Z, v.target, warn);
    all &= xtag_get_string(x, TGT_PATH_TYPE, v.target_path_type, warn);
    all &= xtag_get_handle(x, TGT_PATH, v.target_path, warn);
    all &= xtag_get_real(x, TGT_PATH_LENGTH, &v.target_path_length, warn);
    all &= xtag_get_point(x, TGT_PATH_PICK, v.target_pick, warn);
    all &= xtag_get_real(x, CAM_LENS0, &v.lens0, warn);
    all &= xtag_get_real(x, CAM_LENS1, &v.lens1, warn);
    return all;
}

// Turns a moving camera or target into a fixed one by clearing its path tags. Its stored point,
// the frames, the distance and the lenses stay as they are.
void camera_reset_paths(resbuf** x, int camera, int target) {
    const ads_point origin = {0, 0, 0}, target_pick = {1, 1, 0};
    if (camera) {
        xtag_set_int(x, CAM_MOVES, 0, camera_app);
        xtag_set_string(x, CAM_PATH_TYPE, "", camera_app);
        xtag_set_handle(x, CAM_PATH, "0", camera_app);
        xtag_set_real(x, CAM_PATH_LENGTH, 0.0, camera_app);
        xtag_set_point(x, CAM_PATH_PICK, origin, camera_app);
    }
    if (target) {
        xtag_set_int(x, TGT_MOVES, 0, camera_app);
        xtag_set_string(x, TGT_PATH_TYPE, "", camera_app);
        xtag_set_handle(x, TGT_PATH, "0", camera_app);
        xtag_set_real(x, TGT_PATH_LENGTH, 0.0, camera_app);
        xtag_set_point(x, TGT_PATH_PICK, target_pick, camera_app);
    }
}

// Returns 1 if the camera can be used, otherwise 0 with the reason in code_out. A lost path makes
// it unusable only if that end moves; for a fixed end the loss is just noted in the path_gone
// flags. Every output may be null.
int camera_check(const char* handle, ads_name ename_out, const char* word, int check_target, int* code_out,
                 int report, int* camera_path_gone, int* target_path_gone) {
    int code = 0;
    if (camera_path_gone) *camera_path_gone = 0;
    if (target_path_gone) *target_path_gone = 0;
    ads_name e = {0, 0};
    rb_ptr x;
    if (!handle || !handle_exists(handle, e)) {
        code = CAMCHK_NO_ENTITY;
    } else {
        insert_rec ins;
        int found = 0;
        // An insert counts as a camera only if it carries data of this application; being an
        // insert is not enough.
        if (!ent_read_insert(e, ins.r, COORD_STORED, camera_app, &found) || !found || !ins.r.xdata) {
            code = CAMCHK_NOT_CAMERA;
            if (report) show_alert(text_of("The %s entity was not found.", word).c_str());
        } else {
            // The chain passes to x, and the record lets go of it, so that the two do not both own
            // it when ins goes out of scope.
            x.reset(ins.r.xdata);
            ins.r.xdata = nullptr;
        }
    }
    if (x) {
        int moves = 0;
        std::string path = "0";
        xtag_get_int(x.get(), CAM_MOVES, &moves, 0);
        xtag_get_handle(x.get(), CAM_PATH, path, 0);
        if (gone(path)) {
            if (moves) {
                // The code is still 0 when x is set, and each path adds its value at most once, so
                // losing both gives the sum of the two codes.
                code += CAMCHK_CAMERA_PATH;
                if (report)
                    show_alert(text_of("The %s path entity no longer exists.\nThis %s cannot be used.", word, word)
                                   .c_str());
            } else if (camera_path_gone && path != "0") {
                *camera_path_gone = 1;
            }
        }
        if (check_target) {
            // Both are reset because they still hold the camera's values, which would be judged as
            // the target's if its tags were missing.
            moves = 0;
            path = "0";
            xtag_get_int(x.get(), TGT_MOVES, &moves, 0);
            xtag_get_handle(x.get(), TGT_PATH, path, 0);
            if (gone(path)) {
                if (moves) {
                    code += CAMCHK_TARGET_PATH;
                    if (report)
                        show_alert(
                            text_of("The target path entity no longer exists.\nThis %s cannot be used.", word).c_str());
                } else if (target_path_gone && path != "0") {
                    *target_path_gone = 1;
                }
            }
        }
    }
    if (code_out) *code_out = code;
    if (ename_out) {
        // On failure the name is zeroed, so the caller is not left with an entity that did not
        // pass.
        if (code == 0) ads_name_set(e, ename_out);
        else ename_out[0] = ename_out[1] = 0;
    }
    return code == 0 ? 1 : 0;
}

// Matches inserts of the camera block that also carry the application's data. The first list has
// just two links, type and block name, so the -3 group goes on after the second. The returned
// pointer owns the whole chain.
rb_ptr camera_filter() {
    rb_ptr head{ads_buildlist(RTDXF0, "INSERT", 2, camera_block, 0)};
    resbuf* app = ads_newrb(-3);
    app->rbnext = ads_buildlist(1001, camera_app, 0);
    head->rbnext->rbnext = app;
    return head;
}

// With found at 1 the caller owns ss and must free it. Otherwise ss comes back zeroed and there is
// nothing to free.
void camera_find_all(int* found, ads_name ss) {
    *found = 0;
    const rb_ptr filter = camera_filter();
    ss[0] = ss[1] = 0;
    int none = 0;
    const int got = ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, &none);
    int32_t n = 0;
    if (got && !none) ss_length(ss, &n);
    if (n > 0) {
        *found = 1;
        return;
    }
    // A set without members still takes up one of the host's limited number of selection sets, so
    // it is released here.
    if (got && !none) ss_free(ss);
    ss[0] = ss[1] = 0;
    if (settings().verbose || settings().spy) ads_printf("%s", "\nNo existing cameras were found.");
}

// The entity after an insert is its first attribute, so the name has to be the block's first one.
// If the insert has none, the next entity does not read as an attribute and the result is 0.
// Either output may be null.
int camera_name_attrib(const ads_name insert, ads_name attrib_out, std::string* text_out) {
    ads_name e;
    if (ads_entnext(insert, e) != RTNORM) return 0;
    ent_attrib a;
    ent_init_attrib(a);
    int found = 0;
    if (!ent_read_attrib(e, a, COORD_STORED, nullptr, &found) || !found) return 0;
    if (attrib_out) ads_name_set(e, attrib_out);
    if (text_out) *text_out = a.value;
    return 1;
}

// Gives the place of the camera, or of the target, at the start: the stored point if it is fixed,
// the start of its path if it moves. Returns 0 when the path's entity is gone.
int camera_frame_point(const nlist* camera, int target, ads_point out) {
    resbuf* x = camera->RB;
    int moves = 0;
    std::string path = "0";
    xtag_get_int(x, target ? TGT_MOVES : CAM_MOVES, &moves, 0);
    xtag_get_handle(x, target ? TGT_PATH : CAM_PATH, path, 0);
    if (!moves) {
        // Stands in when the point's tags are missing: 0,0,0 for the camera and 1,1,0 for the
        // target, so the two differ and an angle between them exists.
        ads_point w = {target ? 1.0 : 0.0, target ? 1.0 : 0.0, 0.0};
        if (target) get_point(x, TGT_X, TGT_Y, TGT_Z, w, 0);
        else get_point(x, CAM_X, CAM_Y, CAM_Z, w, 0);
        // Points are stored in world coordinates and handed out in the current UCS.
        pt_wcs_to_ucs(w, out);
        return 1;
    }
    ads_name e;
    if (!handle_exists(path.c_str(), e)) return 0;
    return path_start_point(e, out);
}

// Angle in radians from position to the target's first place. For a fixed target that place is in
// the current UCS, so position must be too: from 0,0 to 1,1 gives pi / 4.
int camera_view_angle(const nlist* camera, const ads_point position, double* out) {
    resbuf* x = camera->RB;
    int moves = 0, target_moves = 0;
    std::string path = "0", target_path = "0";
    xtag_get_int(x, CAM_MOVES, &moves, 0);
    xtag_get_int(x, TGT_MOVES, &target_moves, 0);
    xtag_get_handle(x, CAM_PATH, path, 0);
    xtag_get_handle(x, TGT_PATH, target_path, 0);
    ads_point target;
    // When both run along the same path, the target's start would be the camera's own and give no
    // direction. The second point of the path is used instead.
    if (moves && target_moves && path != "0" && path == target_path) {
        ads_name e;
        if (!handle_exists(path.c_str(), e)) {
            show_alert("Could not get the camera path entity.");
            return 0;
        }
        double frames = 1;
        xtag_get_real(x, CAM_FRAMES, &frames, 0);
        rb_ptr points;
        if (!path_points(e, position, static_cast<int>(frames), slot_of(points), 1)) return 0;
        const bool two = points && points->rbnext;
        if (two) ads_point_set(points->rbnext->resval.rpoint, target);
        // A path that yields fewer than two points has no direction to look in.
        if (!two) return 0;
    } else if (!camera_frame_point(camera, 1, target)) {
        return 0;
    }
    *out = ads_angle(position, target);
    return 1;
}
