// The camera command's record: the camera list built from the drawing, the current camera's
// values moved between its data and the dialog, the frame count and distance along its path,
// and the checks made before a camera is kept.
#include "views/cam_tool.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The starting contents of one edit box. The rows of the table below are read by position, so
// their order has to match the CAM_EB enum.
struct eb_row {
    const char* key;
    const char* label;
    double value;
    int units, flags;
    double min, max;
};

// The frame distance refuses 0 as well: no frames follow from it.
const eb_row eb_rows[CAM_EB_COUNT] = {
    {"edit2", "camera point X", 0, -1, 0, 0, 0},
    {"edit3", "camera point Y", 0, -1, 0, 0, 0},
    {"edit4", "camera point Z", 0, -1, 0, 0, 0},
    {"edit5", "total frames", 1, 2, EB_INTEGER | EB_RANGE, 1, 32767},
    {"edit6", "frame distance", 1, -1, EB_POSITIVE, 0, 0},
    {"edit7", "target point X", 1, -1, 0, 0, 0},
    {"edit8", "target point Y", 1, -1, 0, 0, 0},
    {"edit9", "target point Z", 0, -1, 0, 0, 0},
    {"edit10", "starting lens length", 50, 2, EB_POSITIVE, 0, 0},
    {"edit11", "ending lens length", 50, 2, EB_POSITIVE, 0, 0},
};

// The buffer holds the format and the name together with room to spare, so a format with a single
// %s is never cut short. The string is then trimmed to the length written, or emptied if
// formatting failed.
std::string with_name(const char* format, const char* name) {
    std::string out(std::string(format).size() + std::string(name).size() + 8, '\0');
    const int n = std::snprintf(out.data(), out.size(), format, name);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// The alert appears with or without a dialog; only the move of the focus to the offending tile
// needs one.
void refuse(camera_tool& t, const char* key, const char* text) {
    show_alert(text);
    if (t.dlg) ads_mode_tile(t.dlg, key, MODE_SETFOCUS);
}

// Edit box values are doubles, so the count is rounded to the nearest whole number and not
// truncated: 2.9999 counts as 3 frames.
int frames_of(const camera_tool& t) { return static_cast<int>(std::lround(t.eb[CAM_EB_FRAMES].value)); }

// The frame count shows as a whole number.
void show_eb(ads_hdlg d, const eb_dist& e) {
    if (e.flags & EB_INTEGER) ads_set_tile(d, e.key.c_str(), std::to_string(std::lround(e.value)).c_str());
    else eb_dist_show(d, e);
}

void show_box(camera_tool& t, int i) {
    if (t.dlg) show_eb(t.dlg, t.eb[i]);
}

// Takes the index of the X box; Y and Z are the two that follow it in the enum.
void ucs_point(const camera_tool& t, int first, ads_point out) {
    for (int i = 0; i < 3; ++i) out[i] = t.eb[first + i].value;
}

void set_ucs_point(camera_tool& t, int first, const ads_point p) {
    for (int i = 0; i < 3; ++i) t.eb[first + i].value = p[i];
}

// Builds the dialog's path state from stored values. The pick point arrives in world coordinates
// and is kept in the UCS, and an empty handle becomes "0", the mark for no path that the other
// checks compare with.
void path_from(cam_path_state& p, int moves, const std::string& type, const std::string& handle, double length,
               const ads_point pick_wcs, bool camera) {
    p.moves = moves;
    p.radio = camera ? (moves ? "rb2" : "rb1") : (moves ? "rb4" : "rb3");
    p.type = type;
    p.handle = handle.empty() ? "0" : handle;
    p.length = length;
    pt_wcs_to_ucs(pick_wcs, p.pick);
}

// A path the command can measure: its entity, length and whether it closes on itself. A circle
// closes too: DIVIDE spaces its points by the circumference over the frames.
bool measured_path(const cam_path_state& p, double* length, bool* closed) {
    if (p.handle == "0" || p.handle.empty()) return false;
    ads_name e;
    // The handle may name an entity that has since been erased, so it is looked up before the
    // length is measured.
    if (!handle_exists(p.handle.c_str(), e) || !path_length(e, length)) return false;
    char type[32] = {0};
    ent_get_type(e, type);
    *closed = std::string(type) == "CIRCLE";
    // A polyline's closed state is in bit 1 of its flags, which takes a full read of the entity.
    // Lines and arcs keep the open result.
    if (std::string(type) == "POLYLINE") {
        ent_polyline pl;
        ent_init_polyline(pl);
        int found = 0;
        if (!ent_read_polyline(e, pl, COORD_STORED, nullptr, &found) || !found) return false;
        *closed = pl.flags & 1;
    }
    return true;
}

}  // namespace

camera_tool::camera_tool() { camera_tool_defaults(*this); }

// Resets the edit boxes and both path states only. The camera list, the current index, the dialog
// handle and the block name keep their values.
void camera_tool_defaults(camera_tool& t) {
    for (int i = 0; i < CAM_EB_COUNT; ++i) {
        const eb_row& r = eb_rows[i];
        t.eb[i] = eb_dist{.key = r.key,
                          .label = r.label,
                          .value = r.value,
                          .metric_default = r.value,
                          .imperial_default = r.value,
                          .units = r.units,
                          .flags = r.flags,
                          .min = r.min,
                          .max = r.max};
    }
    // A fresh path state is fixed, with handle "0" and no type; only the radio key has to be set,
    // because it differs between camera and target.
    t.camera = cam_path_state{};
    t.camera.radio = "rb1";
    t.target = cam_path_state{};
    t.target.radio = "rb3";
}

// The index is text, as a list tile gives it, and an empty one means no current camera. The node
// still belongs to the list.
nlist* camera_current(camera_tool& t) {
    if (t.index.empty()) return nullptr;
    return nlist_nth(t.cameras.get(), std::atoi(t.index.c_str()));
}

// Each insert is checked for kind and name, its path data is repaired where possible, and a node
// that owns the extended data is inserted by name. A camera that fails a step is left out and the
// loop goes on with the next one.
void camera_load_list(camera_tool& t, const ads_name ss) {
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) continue;
        insert_rec ins;
        int found = 0;
        if (!ent_read_insert(e, ins.r, COORD_WCS, camera_app, &found) || !found || !ins.r.xdata) continue;
        std::string kind;
        if (!xtag_get_string(ins.r.xdata, CAM_KIND, kind, 0) || kind != camera_kind) continue;
        std::string name;
        if (!camera_name_attrib(e, nullptr, &name)) continue;
        // The chain moves from the insert record to x, and the record's pointer is cleared so that
        // the chain has a single owner. From here x holds it through the early exits until it is
        // released to the node.
        rb_ptr x{ins.r.xdata};
        ins.r.xdata = nullptr;
        int moves = 0;
        xtag_get_int(x.get(), CAM_MOVES, &moves, 0);
        // A fixed camera stands where its block stands.
        if (!moves) {
            xtag_set_real(slot_of(x), CAM_X, ins.r.point[X], camera_app);
            xtag_set_real(slot_of(x), CAM_Y, ins.r.point[Y], camera_app);
            xtag_set_real(slot_of(x), CAM_Z, ins.r.point[Z], camera_app);
        }
        std::string handle;
        ent_handle(e, handle);
        int code = 0, camera_gone = 0, target_gone = 0;
        camera_check(handle.c_str(), nullptr, "camera", 1, &code, 0, &camera_gone, &target_gone);
        const char* n_text = name.c_str();
        bool keep = true;
        // A camera that cannot be read is dropped, while a lost path only resets that path's
        // values and keeps the camera. The two path codes are bits and can arrive together, which
        // is why their combination has a case of its own.
        switch (code) {
        case 0: break;
        case CAMCHK_NO_ENTITY:
            show_alert(with_name("Could not determine if camera \"%s\" or its target has a path.", n_text).c_str());
            keep = false;
            break;
        case CAMCHK_NOT_CAMERA:
            show_alert(with_name("Could not get the entity information for camera \"%s\".", n_text).c_str());
            keep = false;
            break;
        case CAMCHK_CAMERA_PATH:
            camera_reset_paths(slot_of(x), 1, 0);
            show_alert(with_name("The camera path for camera \"%s\" is no longer valid.\nResetting the camera path "
                                 "values to their defaults ...",
                                 n_text)
                           .c_str());
            break;
        case CAMCHK_TARGET_PATH:
            camera_reset_paths(slot_of(x), 0, 1);
            show_alert(with_name("The target path for camera \"%s\" is no longer valid.\nResetting the target path "
                                 "values to their defaults ...",
                                 n_text)
                           .c_str());
            break;
        case CAMCHK_CAMERA_PATH | CAMCHK_TARGET_PATH:
            camera_reset_paths(slot_of(x), 1, 1);
            show_alert(with_name("The paths for camera \"%s\" are no longer valid.\nResetting the path's values to "
                                 "their defaults ...",
                                 n_text)
                           .c_str());
            break;
        default:
            show_alert(("ERROR: Unknown initial list bit code \"" + std::to_string(code) + "\".").c_str());
            keep = false;
        }
        if (!keep) continue;
        // The gone flags are tested apart from the code, so a path whose entity is gone is cleared
        // to an empty type and handle "0" even when no alert was due. The measuring loop below
        // then skips it.
        if (camera_gone) {
            xtag_set_string(slot_of(x), CAM_PATH_TYPE, "", camera_app);
            xtag_set_handle(slot_of(x), CAM_PATH, "0", camera_app);
        }
        if (target_gone) {
            xtag_set_string(slot_of(x), TGT_PATH_TYPE, "", camera_app);
            xtag_set_handle(slot_of(x), TGT_PATH, "0", camera_app);
        }
        // The node's point comes from the extended data, which for a fixed camera was just set
        // from the block's insertion point.
        ads_point p = {0, 0, 0};
        xtag_get_real(x.get(), CAM_X, &p[X], 0);
        xtag_get_real(x.get(), CAM_Y, &p[Y], 0);
        xtag_get_real(x.get(), CAM_Z, &p[Z], 0);
        nlist_ptr node{nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, p, x.release())};
        ads_name_set(e, node->ENAME);
        // The lengths are measured again: the paths may have been edited.
        bool readable = true;
        // The camera path and the target path go through the same steps, each with its own handle
        // and length tags.
        for (auto [tag, length_tag] : {std::pair{CAM_PATH, CAM_PATH_LENGTH}, std::pair{TGT_PATH, TGT_PATH_LENGTH}}) {
            std::string h = "0";
            xtag_get_handle(node->RB, tag, h, 0);
            if (h == "0") continue;
            ads_name pe;
            double length = 0.0;
            // The break leaves only this inner loop, so the flag carries the failure out to the
            // camera loop, where the camera is skipped.
            if (!handle_exists(h.c_str(), pe) || !path_length(pe, &length)) {
                readable = false;
                break;
            }
            xtag_set_real(&node->RB, length_tag, length, camera_app);
        }
        if (!readable) continue;
        // Ownership passes to the list here, which is kept in ascending order of name. Positions
        // can therefore shift with each insertion.
        nlist_insert(slot_of(t.cameras), node.release(), NLIST_STR1_UP);
    }
}

// Fills the record from a node in three steps: the current values are converted to world
// coordinates as a fallback, the tags found in the extended data overwrite them, and the result is
// converted back to the UCS for the dialog.
void camera_load_xdata(camera_tool& t, const nlist* node) {
    resbuf* x = node->RB;
    // A missing tag keeps what the dialog shows (and is warned of).
    camera_values v;
    // One scratch point serves for each UCS conversion, as the boxes hold UCS values and the
    // extended data holds world ones.
    ads_point here;
    ucs_point(t, CAM_EB_X, here);
    pt_ucs_to_wcs(here, v.point);
    ucs_point(t, CAM_EB_TX, here);
    pt_ucs_to_wcs(here, v.target);
    v.moves = t.camera.moves;
    v.target_moves = t.target.moves;
    v.frames = frames_of(t);
    v.distance = t.eb[CAM_EB_DISTANCE].value;
    v.lens0 = t.eb[CAM_EB_LENS0].value;
    v.lens1 = t.eb[CAM_EB_LENS1].value;
    v.path_type = t.camera.type;
    v.path = t.camera.handle;
    v.path_length = t.camera.length;
    pt_ucs_to_wcs(t.camera.pick, v.path_pick);
    v.target_path_type = t.target.type;
    v.target_path = t.target.handle;
    v.target_path_length = t.target.length;
    pt_ucs_to_wcs(t.target.pick, v.target_pick);
    camera_xdata_read(x, v, 1);
    pt_wcs_to_ucs(v.point, here);
    set_ucs_point(t, CAM_EB_X, here);
    pt_wcs_to_ucs(v.target, here);
    set_ucs_point(t, CAM_EB_TX, here);
    t.eb[CAM_EB_FRAMES].value = v.frames;
    t.eb[CAM_EB_DISTANCE].value = v.distance;
    t.eb[CAM_EB_LENS0].value = v.lens0;
    t.eb[CAM_EB_LENS1].value = v.lens1;
    // The state is rebuilt whole, so that the radio key agrees with the moves flag just read.
    path_from(t.camera, v.moves, v.path_type, v.path, v.path_length, v.path_pick, true);
    path_from(t.target, v.target_moves, v.target_path_type, v.target_path, v.target_path_length, v.target_pick,
              false);
}

namespace {

// The reverse of loading: gathers the boxes and both path states into one set of values, with the
// points turned from the UCS to world coordinates. Storing and creating a camera both build their
// extended data from it.
camera_values values_of(const camera_tool& t) {
    camera_values v;
    ads_point here;
    ucs_point(t, CAM_EB_X, here);
    pt_ucs_to_wcs(here, v.point);
    ucs_point(t, CAM_EB_TX, here);
    pt_ucs_to_wcs(here, v.target);
    v.moves = t.camera.moves;
    v.path_type = t.camera.type;
    v.path = t.camera.handle;
    v.path_length = t.camera.length;
    pt_ucs_to_wcs(t.camera.pick, v.path_pick);
    v.frames = frames_of(t);
    v.distance = t.eb[CAM_EB_DISTANCE].value;
    v.target_moves = t.target.moves;
    v.target_path_type = t.target.type;
    v.target_path = t.target.handle;
    v.target_path_length = t.target.length;
    pt_ucs_to_wcs(t.target.pick, v.target_pick);
    v.lens0 = t.eb[CAM_EB_LENS0].value;
    v.lens1 = t.eb[CAM_EB_LENS1].value;
    return v;
}

}  // namespace

void camera_store_xdata(camera_tool& t, nlist* node) {
    const camera_values v = values_of(t);
    // The new chain is in place before the old one is freed, which happens when old goes out of
    // scope.
    const rb_ptr old{std::exchange(node->RB, camera_xdata_build(v))};
    // The node's point follows the camera point only for a fixed camera; a moving one keeps the
    // point it had.
    if (!v.moves) ads_point_set(v.point, node->POINT);
}

// Makes a camera from what the record now holds and makes it the current one.
void camera_new(camera_tool& t, const char* name) {
    const camera_values v = values_of(t);
    nlist* node = nlist_new(name, nullptr, nullptr, 1, 0, 0.0, v.point, camera_xdata_build(v));
    nlist_insert(slot_of(t.cameras), node, NLIST_STR1_UP);
    int pos = 0;
    // The list is sorted, so the place of the new node is known only after the insertion and is
    // counted from the head: "B" added to "A" and "C" gets index 1.
    for (const nlist* n = t.cameras.get(); n && n != node; n = n->NEXT) ++pos;
    t.index = std::to_string(pos);
    if (t.dlg) list_tile_fill(t.dlg, "list1", t.cameras.get(), pos, nullptr);
}

// Two fixed points pass with any frame count; once either moves, at least 3 are needed. When raise
// is set the count is corrected and refuse_it has no effect. With neither set the answer is a
// silent 0.
int camera_check_frames(camera_tool& t, int raise, int refuse_it) {
    if ((!t.camera.moves && !t.target.moves) || frames_of(t) >= 3) return 1;
    if (raise) {
        t.eb[CAM_EB_FRAMES].value = 3;
        if (t.dlg) ads_set_tile(t.dlg, "edit5", "3");
        return 1;
    }
    if (refuse_it) refuse(t, "edit5", "There must be at least 3 frames when there is a\nmoving camera or a moving target.");
    return 0;
}

// Keeps frame count and distance in step with the measured path. With from_distance the distance
// sets the count first; in both modes the distance is then recomputed from the count. Nothing
// changes when neither side moves or the path cannot be measured.
void camera_frames_from_path(camera_tool& t, int from_distance) {
    const bool on_camera = t.camera.moves;
    // With both moving, the camera's path decides, since the two share one frame count.
    const cam_path_state* p = on_camera ? &t.camera : t.target.moves ? &t.target : nullptr;
    double length = 0.0;
    bool closed = false;
    if (!p || !measured_path(*p, &length, &closed)) return;
    if (from_distance) {
        // The largest distance is the one that still leaves 3 frames: a closed path has 3 gaps
        // between them, an open one 2. A length of 100 allows 33.33 closed and 50 open.
        const double largest = length / (closed ? 3 : 2);
        // A reference, so lowering d to the maximum also changes the edit box value.
        double& d = t.eb[CAM_EB_DISTANCE].value;
        if (d > largest) {
            const std::string text = eb_dist_text(eb_dist{.value = largest, .units = t.eb[CAM_EB_DISTANCE].units});
            show_alert(("The specified frame distance is greater than\nthe maximum distance allowed for the " +
                        std::string(on_camera ? "camera" : "target") + " path\n[currently " + text +
                        "].\nUsing the maximum allowed distance ...")
                           .c_str());
            d = largest;
        }
        int frames = 3;
        if (d > 0.0) {
            // A fraction above one half rounds up, and an open path needs one more frame than it
            // has gaps. Open, length 100, distance 30: ratio 3.33 gives 3 gaps and 4 frames, and
            // the distance becomes 33.33. Distance 28: ratio 3.57 gives 4 gaps and 5 frames, and
            // the distance becomes 25.
            const double ratio = length / d;
            const double whole = std::floor(ratio);
            // The cap is applied while the value is still a double, because a tiny distance could
            // give a ratio too large to convert to int.
            frames = static_cast<int>(std::min(whole, 32766.0));
            if (ratio - whole > 0.5) ++frames;
            if (!closed) ++frames;
            if (frames < 3) frames = 3;
        }
        t.eb[CAM_EB_FRAMES].value = frames;
        show_box(t, CAM_EB_FRAMES);
    }
    const int frames = frames_of(t);
    // On a closed path the last frame is followed by a gap back to the first, so there are as many
    // gaps as frames. A single frame on an open path has no gap, and the distance then stays as it
    // is.
    const int divisor = closed ? frames : frames - 1;
    if (divisor > 0) {
        t.eb[CAM_EB_DISTANCE].value = length / divisor;
        show_box(t, CAM_EB_DISTANCE);
    }
}

// The tests run in order and stop at the first failure, so the user sees one alert at a time.
// Success can still change the record, since the distance is brought into line with the frames at
// the end.
int camera_validate(camera_tool& t, int paths_required, int camera_required) {
    if (camera_required && !t.cameras) {
        refuse(t, "list1", "No cameras have been specified.");
        return 0;
    }
    // The edit boxes are checked as a group only while a dialog is open; without one the values in
    // the record are taken as they stand.
    if (t.dlg && !valid_eb_dist_all(t.dlg, t.eb, CAM_EB_COUNT, nullptr)) return 0;
    // Equal points leave no direction to look in, but this matters only when both are fixed. The
    // comparison is exact, with no tolerance.
    if (!t.camera.moves && !t.target.moves) {
        ads_point c, g;
        ucs_point(t, CAM_EB_X, c);
        ucs_point(t, CAM_EB_TX, g);
        if (c[X] == g[X] && c[Y] == g[Y] && c[Z] == g[Z]) {
            refuse(t, "edit2", "The camera point and the target point cannot be the same point.");
            return 0;
        }
    }
    // A caller that does not need the paths yet can pass 0 and keep a moving camera or target
    // whose entity has not been picked.
    if (paths_required) {
        if (t.camera.moves && t.camera.handle == "0") {
            refuse(t, "button4", "A path entity must be specified for a moving camera.");
            return 0;
        }
        if (t.target.moves && t.target.handle == "0") {
            refuse(t, "button7", "A path entity must be specified for a moving target.");
            return 0;
        }
    }
    if (!camera_check_frames(t, 0, 1)) return 0;
    camera_frames_from_path(t, 0);
    return 1;
}

// Copies the record to the tiles and changes nothing in the record, so it can be called again
// after any change. Without a dialog it does nothing.
void cameras_show(camera_tool& t) {
    ads_hdlg d = t.dlg;
    if (!d) return;
    // A position of -1 stands for no current camera.
    list_tile_fill(d, "list1", t.cameras.get(), t.index.empty() ? -1 : std::atoi(t.index.c_str()), nullptr);
    for (const eb_dist& e : t.eb) show_eb(d, e);
    ads_set_tile(d, "rrow1", t.camera.radio.c_str());
    ads_set_tile(d, "rrow2", t.target.radio.c_str());
    ads_set_tile(d, "textp2", t.camera.type.c_str());
    ads_set_tile(d, "textp6", t.target.type.c_str());
    // The "0" that marks a missing path is shown as an empty text.
    ads_set_tile(d, "textp4", t.camera.handle == "0" ? "" : t.camera.handle.c_str());
    ads_set_tile(d, "textp8", t.target.handle == "0" ? "" : t.target.handle.c_str());
    const bool moving = t.camera.moves || t.target.moves;
    // Fixed and moving each have their own column of tiles, and exactly one of each pair is
    // enabled.
    tile_enable(d, "bcolumn1", !t.camera.moves);
    tile_enable(d, "bcolumn2", t.camera.moves);
    tile_enable(d, "bcolumn3", !t.target.moves);
    tile_enable(d, "bcolumn4", t.target.moves);
    tile_enable(d, {"button5", "edit6"}, moving);
    // The ending lens also applies to two fixed points once there is more than one frame, while
    // the frame distance above needs a path.
    tile_enable(d, {"text2", "edit11"}, moving || frames_of(t) > 1);
}
