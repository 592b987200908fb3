// The view a paper-space VIEWPORT shows, kept in two forms that must agree: the "ACAD" extended
// data the program reads (1000 "MVIEW" and its list, as R12 wrote it) and the R2000 groups that
// other programs read (12 to 17, 42 to 45, 50, 51, 72 and 90 among the entity's groups, and a 331
// handle per frozen layer in its kept tags under AcDbViewport). Every change goes through
// set_viewport_view, which writes both.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::db {

struct ViewportView {
    Point3 target{0, 0, 0};
    Point3 direction{0, 0, 1};  // from the target to the eye (its length is the eye's distance)
    double twist = 0;           // radians
    double height = 9;          // of the view, in model units
    double center_x = 0, center_y = 0;  // the view's centre in its display system
    double lens = 50;
    double front = 0, back = 0;  // clipping planes' depths from the target, toward the eye
    int view_mode = 0;           // VIEWMODE bits: 1 perspective, 2 front clip, 4 back clip, 8 UCS follow,
                                 // 16 front clip not at the eye
    int circle_zoom = 100;
    int fast_zoom = 1;
    int ucsicon = 1;
    int snap = 0, grid = 0, snap_style = 0, snap_isopair = 0;
    double snap_angle = 0;  // radians
    double snap_base[2] = {0, 0};
    double snap_spacing[2] = {1, 1};
    double grid_spacing[2] = {0, 0};
    int hide_plot = 0;
    std::vector<std::string> frozen;  // layers frozen in this viewport, as named

    bool operator==(const ViewportView&) const = default;
};

// The view of a VIEWPORT: from its R2000 groups when it has them, else from its "ACAD" data, else
// the defaults. Frozen layers come from the 331 handles when there are any, else from the names.
ViewportView viewport_view(const Drawing& d, const Entity& e);

// Writes the view in both forms (the entity's other kept tags and other applications' data stay).
void set_viewport_view(Drawing& d, ObjId id, const ViewportView& v);

// Makes the two forms agree for a viewport read from a file: an R12 one gets its R2000 groups, one
// whose forms differ takes its R2000 groups' view. One with the R2000 groups only (another
// program's file) is left as it was read: viewport_mview_groups gives the program its data.
void normalize_viewport(Drawing& d, ObjId id);

// The "ACAD" data of a view (the groups after 1001 "ACAD").
GroupList viewport_mview_groups(const ViewportView& v);

// The value of a VPORT table group (12 to 17, 40 to 44, 50, 51, 71 to 78) as this view holds it,
// and the view changed by one: the view variables read and write a viewport through them.
bool viewport_view_group(const ViewportView& v, int code, Group& out);
bool set_viewport_view_group(ViewportView& v, const Group& g);

// The *ACTIVE entries of the VPORT table get every group of a tiled view that they lack (10 to
// 17, 40 to 44, 50, 51, 68 to 78; 69 numbers them from 2). The file leaves 68 and 69 out: R2000
// has no place for them in the table.
void complete_active_vports(Drawing& d);

// Whether a layer name is in the frozen list (names compared without regard to case).
bool viewport_freezes(const ViewportView& v, std::string_view layer);

}  // namespace planx::db
