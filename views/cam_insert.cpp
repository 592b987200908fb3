// Writing the cameras of the camera list: a new camera becomes an insert of the camera block
// with its data and name, an existing one is moved, turned, scaled and given its new data.
#include "views/cam_geom.h"

#include "core/defdb.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr int camera_group_tag = 2043;
constexpr int camera_att_kind = 3004;
// Measured at scale 1 and multiplied by the insert's scale, so the name keeps its place relative
// to the camera symbol.
constexpr double name_offset = 0.4688;

struct camera_style {
    std::string layer, ltype;
    // Colour 256 is BYLAYER.
    int color = 256;
    double viewsize = 1.0;
};

int insert_new(nlist* cam, const camera_style& st, int att_flag, nlist* prefill) {
    ads_point at;
    double angle = 0.0;
    // The position comes first because the view angle is measured from it.
    if (!camera_frame_point(cam, 0, at) || !camera_view_angle(cam, at, &angle)) return 0;
    insert_rec ins;
    ent_set_text(ins.r.block, camera_block);
    ent_set_text(ins.r.h.layer, st.layer.c_str());
    ent_set_text(ins.r.h.ltype, st.ltype.c_str());
    ins.r.h.color = st.color;
    ads_point_set(at, ins.r.point);
    // The angle was measured in the UCS, while the record holds the rotation in the WCS.
    ins.r.rotation = ucs_angle_to_wcs(angle);
    // A tenth of the view height keeps the symbol the same size on the screen at the current zoom:
    // VIEWSIZE 50 gives a scale of 5.
    ins.r.xscale = ins.r.yscale = ins.r.zscale = st.viewsize * 0.1;
    // The insert gets a duplicate, so the node keeps its own chain.
    ins.set_xdata(cam->RB ? rb_dup_chain(cam->RB) : nullptr);
    ads_name made = {0, 0};
    return blk_insert(nullptr, ins.r, att_flag, prefill, made, nullptr) == 1;
}

// Reads the insert and its name attribute, changes the fields in the records and writes both back.
// The reads and the geometry come first, so a failure among them returns 0 with the drawing
// untouched.
int update_existing(nlist* cam, const camera_style& st) {
    insert_rec ins;
    int found = 0;
    if (!ent_read_insert(cam->ENAME, ins.r, COORD_UCS, camera_app, &found) || !found) return 0;
    ads_name att_name;
    if (!camera_name_attrib(cam->ENAME, att_name, nullptr)) return 0;
    ent_attrib att;
    ent_init_attrib(att);
    if (!ent_read_attrib(att_name, att, COORD_UCS, nullptr, &found) || !found) return 0;
    ads_point at;
    double angle = 0.0;
    if (!camera_frame_point(cam, 0, at) || !camera_view_angle(cam, at, &angle)) return 0;
    const double wcs_angle = ucs_angle_to_wcs(angle);
    const double scale = st.viewsize * 0.1;
    // The name stands behind the camera, across its view.
    ads_polar(at, angle, -name_offset * scale, att.p11);
    // Both points of the attribute get the same position.
    ads_point_set(att.p11, att.p10);
    // The attribute's rotation is touched only when the camera has really turned; a difference up
    // to 1e-12 counts as rounding. The name lies a quarter turn behind the insert: a camera turned
    // to pi/2 has its name at 0.
    if (std::abs(wcs_angle - ins.r.rotation) > 1e-12) {
        ins.r.rotation = wcs_angle;
        att.rotation = wcs_angle - std::numbers::pi / 2;
    }
    ads_point_set(at, ins.r.point);
    ins.r.xscale = ins.r.yscale = ins.r.zscale = scale;
    ins.set_xdata(cam->RB ? rb_dup_chain(cam->RB) : nullptr);
    if (!entmake_insert(ins.r, ENT_MODIFY, COORD_UCS)) return 0;
    // The text height is a tenth of the insert's scale: VIEWSIZE 50 gives scale 5 and height 0.5.
    att.height = st.viewsize * 0.01;
    if (!entmake_attrib(att, ENT_MODIFY, COORD_UCS)) return 0;
    // A changed attribute does not show on the screen until its insert is regenerated.
    ads_entupd(cam->ENAME);
    return 1;
}

}  // namespace

int camera_insert(nlist* cameras, int* inserted, int* updated) {
    if (inserted) *inserted = 0;
    if (updated) *updated = 0;
    std::string name = camera_block;
    // The block definition must be there before an insert can refer to it, so nothing is written
    // when it cannot be found.
    if (!blk_find("01", name, nullptr, 1, 1)) return 0;
    camera_style st;
    // Size, layer, colour and linetype are read once, so the cameras written in one run share
    // them.
    getvar_real("VIEWSIZE", &st.viewsize);
    std::string group, material;
    al_group(camera_group_tag, group);
    al_resolve("Cameras", group.c_str(), st.layer, &st.color, st.ltype, material);
    int att_flag = 0;
    att_style(camera_att_kind, &att_flag);
    const nlist_ptr prefill{nlist_new("NAME", "", nullptr, 0, 0, 0.0, nullptr, nullptr)};
    for (nlist* cam = cameras; cam; cam = cam->NEXT) {
        // One prefill node serves the whole list; its value is replaced with the camera's name
        // before insert_new hands it on.
        nlist_set_str(&prefill->STR2, cam->STR1);
        // INT1 marks a camera that has no insert yet. A failure does not stop the loop, and the
        // counts cover successes only, so the result 1 does not mean that every camera was
        // written.
        if (cam->INT1) {
            if (insert_new(cam, st, att_flag, prefill.get())) {
                if (inserted) ++*inserted;
            } else {
                show_alert(("Could not insert the \"" + std::string(cam->STR1 ? cam->STR1 : "") + "\" camera.").c_str());
            }
        } else if (update_existing(cam, st)) {
            if (updated) ++*updated;
        }
    }
    return 1;
}
