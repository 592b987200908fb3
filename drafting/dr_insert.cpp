/*
 * Fills the caller's insert record and hands it to blk_insert, whose result comes back unchanged.
 */
#include "drafting/dr_insert.h"

#include "drawing/blkins.h"
#include "drawing/ucs.h"

int dr_insert(ent_insert& r, const char* block, const ads_point at, double scale, double ucs_rotation,
              const char* prompt, int flags, nlist* prefill, ads_name out) {
    ent_set_text(r.block, block);
    ads_point_set(at, r.point);
    r.xscale = r.yscale = r.zscale = scale;
    // Only the angle is converted here; the point stays as given.
    r.rotation = ucs_angle_to_wcs(ucs_rotation);
    return blk_insert(prompt, r, flags, prefill, out, nullptr);
}
