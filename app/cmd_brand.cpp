/*
 * Writes the current drawing's name into the control records whose kind is a branded one, whatever
 * name they carried before; brand_meshes, by contrast, changes just those that carry a given old
 * name. PLANXVARS records are not of a branded kind and keep theirs. The control layer is unlocked
 * for the rewriting and locked again afterwards.
 */
#include "ads.h"
#include "app/brand.h"
#include "app/corecmd.h"
#include "app/ctrlmesh.h"
#include "app/pick.h"
#include "core/context.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/layer.h"
#include "drawing/xtag.h"

#include <string>

namespace {

constexpr int kKindTag = 12000;
constexpr int kDrawingTag = 10003;

void brand_one(const ads_name e, const std::string& drawing) {
    owned_rec<ent_polyline, ent_init_polyline> read;
    ent_polyline& r = read.r;
    int found = 0;
    // Both the result and found must be set before the record's data is used; otherwise the record
    // is passed over silently.
    if (ent_read_polyline(e, r, -1, "", &found) && found) {
        std::string kind;
        if (xtag_get_string(r.xdata, kKindTag, kind, 0) && branded_kind(kind)) {
            xtag_set_string(&r.xdata, kDrawingTag, drawing.c_str(), nullptr);
            entmake_polyline(r, ENT_MODIFY, -1);
        }
    }
}

}  // namespace

// Claims every style and slide-show record of the drawing for it, as after a merge.
int cmd_brand() {
    cmd_entry(0);
    const rb_ptr filter = control_mesh_filter(nullptr);
    ads_name ss = {0, 0};
    int none = 0;
    int got = ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, &none);
    int32_t count = 0;
    if (got && !none) ss_length(ss, &count);
    // count is still 0 when the selection failed or came back empty, so one test covers both, and
    // the layer has not been unlocked yet.
    if (count < 1) {
        ss_free(ss);
        ads_printf("%s", "\nNo style polymeshes found to brand.");
        cmd_exit();
        return RSRSLT;
    }
    std::string drawing;
    drawing_name(drawing, 0);
    // Entities on a locked layer cannot be modified, so this has to come before the first
    // brand_one.
    control_layer_state(control_layer_name, CTRL_LAYER_UNLOCK);
    for (int32_t i = 0; i < count; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) == RTNORM) brand_one(e, drawing);
    }
    ss_free(ss);
    control_layer_state(control_layer_name, CTRL_LAYER_LOCK);
    std::string line = "\nAll style polymeshes branded with drawing name \"" + drawing + "\".";
    ads_printf("%s", line.c_str());
    cmd_exit();
    return RSRSLT;
}
