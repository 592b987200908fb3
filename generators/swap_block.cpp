#include "generators/swap_block.h"

#include "core/settings.h"
#include "core/support.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

using planx::dirs;
using planx::settings;

int block_item_define(block_item& item) {
    std::string path;
    expand_path(dirs().blk_dirs.get(), settings().draw_3d ? item.model : item.plan, path);
    return blk_define_from_file(path.c_str(), item.name, 1);
}

void swap_record(ent_insert& rec, const char* description, const std::string& group) {
    ent_init_insert(rec);
    std::string layer, ltype, material;
    int color = 256;
    al_resolve(description, group.c_str(), layer, &color, ltype, material);
    ent_set_text(rec.h.layer, layer.c_str());
    ent_set_text(rec.h.ltype, ltype.c_str());
    ent_set_text(rec.h.material, material.c_str());
    rec.h.color = color;
}

int swap_insert(ent_insert& rec, const block_item& item, const ads_point at, double xscale, double yscale,
                double zscale, double rotation, const double* height, ads_name ss) {
    // A piece of no length (a bracket when the rail stands off the wall by just its bend) is left
    // out: an insert of scale 0 is no entity a CAD program takes.
    if (xscale == 0.0 || yscale == 0.0 || zscale == 0.0) return 1;
    insert_rec copy;
    ent_insert& r = copy.r;
    r = rec;
    r.xdata = nullptr;  // the copy carries its own swap data
    ent_set_text(r.block, item.name.c_str());
    ads_point_set(at, r.point);
    r.xscale = xscale;
    r.yscale = yscale;
    r.zscale = zscale;
    r.rotation = ucs_angle_to_wcs(rotation);
    xtag_set_string(&r.xdata, 12000, "SWAP_BLK", nullptr);
    xtag_set_string(&r.xdata, 10050, item.plan.c_str(), nullptr);
    xtag_set_string(&r.xdata, 10051, item.model.c_str(), nullptr);
    if (height) xtag_set_real(&r.xdata, blk_height_tag, *height, nullptr);
    ads_name made = {0, 0};
    const int ok = blk_insert(nullptr, r, 0, nullptr, made, nullptr) == 1;
    if (ok && ss && !ads_name_nil(made)) ads_ssadd(made, ss, ss);
    return ok ? 1 : 0;
}
