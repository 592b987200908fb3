/*
 * Makes the band around an opening, as one wide, thick polyline in 3D or three scaled block
 * inserts in plan. The 3D path must keep the order polyline, vertices, seqend: the shape's builder
 * sends the vertices through a frame_band that shares the vertex record prepared here. The 2D path
 * only looks its block up, so that block has to be defined before the caller opens a definition.
 */
#include "opening_model/opening_frame.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/blk.h"
#include "drawing/entmake.h"
#include "drawing/tbl.h"
#include "opening_model/opening_frame_shapes.h"
#include "opening_model/opening_geom.h"

#include <string>

using planx::settings;

namespace {

const ads_point frame_extrusion = {0.0, -1.0, 0.0};

int frame_3d(const nlist* part, double oh, double ow, double fw, double fd, const ads_point corner, int shape,
             double os, int open) {
    const frame_builder build = frame_builder_of(shape);
    if (!build) {
        show_alert(("Invalid window shape selected (" + std::to_string(shape) + ").\nCannot create the frame.").c_str());
        return 0;
    }
    // The polyline's width spreads equally to both sides, so its path lies half of fw inside the
    // outer edge. The thickness grows from the elevation: with e0 3 and fd 4 it starts at 1 and
    // ends at 5, centred on 3.
    const double c = fw / 2, elevation = corner[2] - fd / 2;
    ent_polyline pl;
    ent_init_polyline(pl);
    opening_part_header(pl.h, part);
    pl.point[0] = corner[0] + c;
    pl.point[1] = corner[1] + c;
    pl.point[2] = elevation;
    pl.thickness = fd;
    pl.start_width = pl.end_width = fw;
    pl.vertices_follow = 1;
    // Flag 1 closes the polyline back to its first vertex; an open band leaves that segment out.
    pl.flags = open ? 0 : 1;
    ads_point_set(frame_extrusion, pl.extrusion);
    // The point is already in the coordinates of the extruded plane, unlike those of the plan
    // inserts, which are given in world coordinates.
    if (!entmake_polyline(pl, ENT_MAKE, COORD_STORED)) return 0;

    ent_vertex v;
    ent_init_vertex(v);
    // Vertices and seqend copy the polyline's header, so the part's properties are applied once.
    ent_copy_header(v.h, pl.h, 0, 0);
    v.start_width = v.end_width = fw;
    ads_point_set(pl.point, v.point);
    frame_band band(v, frame_extrusion, corner[0], corner[1], oh, ow, fw, os, open != 0);
    if (!build(band)) return 0;

    ent_seqend end;
    ent_init_seqend(end);
    ent_copy_header(end.h, pl.h, 0, 0);
    return entmake_seqend(end, ENT_MAKE, COORD_STORED, &pl.h);
}

// A plan member: the unit block scaled to the member's length along the wall and its depth.
int member_2d(const nlist* part, double x, double e, double length, double depth) {
    ent_insert ins;
    ent_init_insert(ins);
    opening_part_header(ins.h, part);
    ent_set_text(ins.block, frame_member_block);
    ins.point[0] = x;
    ins.point[1] = -e;
    ins.point[2] = 0.0;
    ins.xscale = length;
    ins.yscale = depth;
    return entmake_insert(ins, ENT_MAKE, COORD_WCS);
}

// The two jambs are fw long and the third member spans the full ow over them. With ow 36 and fw 2
// the second jamb starts at x0 + 34, its far side flush with the outer edge.
int frame_2d(const nlist* part, double ow, double fw, double fd, const ads_point corner) {
    if (!opening_library_block_ready(frame_member_block)) return 0;
    const double x0 = corner[0], e0 = corner[2];
    return member_2d(part, x0, e0, fw, fd) && member_2d(part, x0 + ow - fw, e0, fw, fd) &&
           member_2d(part, x0, e0, ow, fd);
}

}  // namespace

// The last argument lets blk_find define the block, where opening_library_block_ready passes 0 to
// look only.
int opening_library_block_define(const char* name) {
    std::string block = name;
    return blk_find(opening_library_folder, block, nullptr, 1, 1);
}

int opening_library_block_ready(const char* name) {
    if (tbl_exists("BLOCK", name)) return 1;
    // Not defined: the lookup's alert when it is nowhere; a file alone is no definition.
    std::string block = name;
    blk_find(opening_library_folder, block, nullptr, 1, 0);
    return 0;
}

int opening_frame_by_shape(const nlist* part, double oh, double ow, double fw, double fd, const ads_point corner,
                           int shape, double os, int open) {
    if (settings().draw_3d) return frame_3d(part, oh, ow, fw, fd, corner, shape, os, open);
    return frame_2d(part, ow, fw, fd, corner);
}
