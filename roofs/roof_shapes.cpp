/*
 * Keeps the table of roof shapes and builds from it the list a dialog shows, filtered by what the
 * record's present type may become. The list has to be rebuilt before a shape is selected or
 * looked up, because the record stores the choice as a position in that list and not as a shape
 * code.
 */
#include "roofs/roof_shapes.h"

#include "core/settings.h"
#include "core/support.h"
#include "core/paths.h"

#include <cstdlib>
#include <string>

namespace {

struct shape_row {
    int code;
    const char* name;
    int projected;
    const char* preview;
    const char* complex;
};

constexpr shape_row shapes[] = {
    {ROOF_HIP, "Hip", 0, "pri_hip1", "pri_hip2"},
    {ROOF_GABLE, "Gable", 0, "pri_gab1", "pri_gab2"},
    {ROOF_SHED, "Shed", 0, "pri_shd1", "pri_shd2"},
    {ROOF_POLYGON, "Polygon", 0, "pri_poly", "pri_poly"},
    {ROOF_GABLE_HIP, "Gable Hip", 0, "pri_ghp1", "pri_ghp2"},
    {ROOF_PROJ_HIP, "Projected Hip", 1, "pro_hip1", "pro_hip2"},
    {ROOF_PROJ_GABLE, "Projected Gable", 1, "pro_gab1", "pro_gab2"},
    {ROOF_PROJ_SHED, "Projected Shed", 1, "pro_shd1", "pro_shd2"},
    {ROOF_PROJ_POLYGON, "Projected Polygon", 1, "pro_poly", "pro_poly"},
    {ROOF_PROJ_RIDGE, "Projected Ridge", 1, "pro_rig1", "pro_rig2"},
};

// What a roof of a type may become in Modify.
bool offered(int roof_type, int code) {
    switch (roof_type) {
    case ROOF_PROJ_RIDGE: return code == ROOF_PROJ_RIDGE;
    case ROOF_PROJ_POLYGON: return code == ROOF_PROJ_POLYGON;
    case ROOF_PROJ_HIP:
    case ROOF_PROJ_GABLE:
    case ROOF_PROJ_SHED: return code == ROOF_PROJ_HIP || code == ROOF_PROJ_GABLE || code == ROOF_PROJ_SHED;
    case ROOF_POLYGON: return code == ROOF_POLYGON;
    // The unprojected shapes other than Polygon change freely among themselves.
    default: return code == ROOF_HIP || code == ROOF_GABLE || code == ROOF_SHED || code == ROOF_GABLE_HIP;
    }
}

// A slide of roofdcl.slb as library(slide).
std::string slide_ref(const char* slide) {
    std::string lib;
    expand_path(planx::dirs().sld_dirs.get(), "^/roofdcl.slb", lib);
    // The extension goes because a slide is named as in roofdcl(pri_hip1), without .slb.
    fname_strip_ext(lib);
    return lib + "(" + slide + ")";
}

}  // namespace

void roof_shape_list(roof_record& r, int mode) {
    r.shape_list.reset();
    int pos = 0;
    for (const shape_row& s : shapes) {
        if (mode != ROOF_ADD && mode != ROOF_SHAPES_ALL && !offered(r.type, s.code)) continue;
        nlist* n = nlist_new(s.name, slide_ref(s.preview).c_str(), slide_ref(s.complex).c_str(), s.code, s.projected,
                             0.0, nullptr, nullptr);
        // Positions count the offered shapes only: for a Projected Shed being modified, Projected
        // Hip is 0, Projected Gable 1 and Projected Shed 2.
        n->INDEX = pos++;
        nlist_insert(slot_of(r.shape_list), n, NLIST_LAST);
    }
}

void roof_shape_select(roof_record& r) {
    if (nlist* n = nlist_find_int1(r.shape_list.get(), r.type)) {
        r.projected = n->INT2;
        r.shape_index = std::to_string(n->INDEX);
        return;
    }
    // A type outside the list is replaced by the first one offered; with an empty list the type
    // and projected stay as they were.
    r.shape_index = "0";
    if (r.shape_list) {
        r.projected = r.shape_list->INT2;
        r.type = r.shape_list->INT1;
    }
}

nlist* roof_shape_current(roof_record& r) {
    // Text that is not a number converts to 0 and so selects the first position.
    return nlist_find_index(r.shape_list.get(), std::atoi(r.shape_index.c_str()));
}

int roof_has_gable(int type) {
    return type == ROOF_GABLE || type == ROOF_SHED || type == ROOF_GABLE_HIP || type == ROOF_PROJ_GABLE ||
           type == ROOF_PROJ_SHED;
}
