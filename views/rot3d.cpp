/*
 * Rotates selected objects about the X, Y or Z axis through a base point, as often as the user
 * likes, with a tripod block inserted there as a marker. The tripod is looked up before anything
 * is asked, so the command stops early without it. Each turn applies to the same selection set, so
 * rotations add up until the user exits or a drag does not succeed. The marker is then erased.
 */
#include "views/rot3d.h"

#include "core/context.h"
#include "core/prompt.h"
#include "core/selset.h"
#include "core/varstack.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xform.h"

#include <string>

namespace {

constexpr const char* tripod_block = "01pucs01";

// The base point: a single insert's own point, else asked (RETURN: the origin). 0 on cancel.
int base_point(const ads_name ss, ads_point base) {
    int32_t n = 0;
    ss_length(ss, &n);
    // Zeroed first, as RETURN at the prompt stands for the origin. Several objects, or a single
    // one that is not an insert, lead to that prompt.
    base[X] = base[Y] = base[Z] = 0.0;
    if (n == 1) {
        ads_name e;
        ent_insert ins;
        ent_init_insert(ins);
        int found = 0;
        if (ads_ssname(ss, 0, e) == RTNORM && ent_read_insert(e, ins, COORD_UCS, nullptr, &found) && found) {
            ads_point_set(ins.point, base);
            return 1;
        }
    }
    int none = 0;
    return prompt_point(0, nullptr, nullptr, "\nBase point <0,0,0>: ", base, nullptr, &none, nullptr);
}

// The axis asked: 0, 1 or 2, or -1 to stop.
int axis_asked() {
    std::string kw;
    // Exit and a cancelled prompt both end in -1.
    if (!prompt_kword_default(0, "X Y Z Exit", "\nRotation axis X/Y/Z/", "Exit", kw, nullptr)) return -1;
    if (kw == "X") return 0;
    if (kw == "Y") return 1;
    if (kw == "Z") return 2;
    return -1;
}

}  // namespace

int cmd_3drot() {
    cmd_entry(CMD_NO_MLSTATUS);
    double viewsize = 1.0;
    getvar_real("VIEWSIZE", &viewsize);
    ent_insert tripod;
    ent_init_insert(tripod);
    tripod.h.color = 2;
    // Sized by the height of the view, so it looks equally large at any zoom: a VIEWSIZE of 100
    // gives a scale of 34.
    tripod.xscale = tripod.yscale = tripod.zscale = viewsize * 0.34;
    tripod.rotation = ucs_angle_to_wcs(0.0);
    std::string name = tripod_block;
    if (!blk_find("01", name, nullptr, 1, 1)) {
        cmd_exit();
        return RSRSLT;
    }
    ent_set_text(tripod.block, name.c_str());
    ads_printf("%s", "\nSelect objects to rotate.");
    ss_owner set;
    int none = 0;
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, set.ss, 0, &none) || none) {
        cmd_exit();
        return RSRSLT;
    }
    ads_point base;
    if (!base_point(set.ss, base)) {
        cmd_exit();
        return RSRSLT;
    }
    ads_point_set(base, tripod.point);
    ads_name marker = {0, 0};
    // ads_entlast must follow the insertion directly, or marker could name another entity and the
    // final ads_entdel would erase that.
    if (blk_insert(nullptr, tripod, 0, nullptr, nullptr, nullptr) != 1 || ads_entlast(marker) != RTNORM) {
        cmd_exit();
        return RSRSLT;
    }
    for (;;) {
        const int axis = axis_asked();
        if (axis < 0) break;
        if (ss_drag_rotate(base, "Rotation angle ", 0.0, set.ss, nullptr, axis, DRAG_F_NO_BP_ROTATE) != 1) break;
        ads_redraw(marker, 1);
        ss_redraw(set.ss, 1);
    }
    ss_free(set.ss);
    set.release();
    ads_entdel(marker);
    cmd_exit();
    return RSRSLT;
}
