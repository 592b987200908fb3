#include "openings/casings/casing_block_3d.h"

#include "core/report.h"

#include <string>

// The sweep meshes are not in this build yet: a 3D casing is refused like a shape without one.
int casing_mesh_by_shape(const casing_work& rec, const casing_profile&, const ads_point) {
    show_alert(("Invalid shape selected " + std::to_string(rec.op_shape) + " - cannot create the casing.").c_str());
    return 0;
}
