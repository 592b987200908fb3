/*
 * Builds the anonymous block of a casing round one opening, as a mesh in 3D or as two mirrored
 * jamb sections in 2D. casing_make_block scales the style's sizes to drawing units, gathers them
 * in a profile, draws in a temporary UCS and enters the finished block in the style's list. The 2D
 * path takes one cross-section and places it at both jambs. The component nodes must have been
 * resolved beforehand by casing_props_resolve.
 */
#include "openings/casings/casing_block.h"

#include "core/mem.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/al_props.h"
#include "drawing/anon_block.h"
#include "drawing/entmake.h"
#include "drawing/style_unit.h"
#include "drawing/ucs.h"
#include "opening_model/opening_geom.h"
#include "opening_model/opening_shape.h"
#include "openings/casings/casing_block_3d.h"
#include "openings/casings/casing_cross_section.h"
#include "openings/op_state.h"

#include <string>

using planx::settings;

namespace {

// One jamb section: the outline points mapped to ref + (px - width) * u + (py + dp_offset) * Y,
// with u = +X (sign 1) or -X (sign -1).
int section_2d(const nlist* part, const casing_cross_section& o, double width, double dp_offset, const double ref[2],
               double sign, int back_face, bool simple) {
    static const int full[] = {CASING_P0, CASING_P1, CASING_P2, CASING_P3, CASING_P4, CASING_X, CASING_P5};
    static const int line[] = {CASING_P4, CASING_P3};
    const int* order = simple ? line : full;
    const int count = simple ? 2 : 7;
    auto place = [&](int i, ads_point out) {
        // A point whose x equals width lands on ref, and smaller x lie outward: with width 3 and
        // ref x -1.25, x 0 goes to -4.25. Sign -1 mirrors this for the right jamb.
        out[0] = ref[0] + sign * (o.pt[i][0] - width);
        out[1] = ref[1] + o.pt[i][1] + dp_offset;
        out[2] = 0.0;
    };
    ent_polyline pl;
    ent_init_polyline(pl);
    if (part) opening_part_header(pl.h, part);
    // Only z matters here: a POLYLINE header carries the elevation, and its x and y are zeroed
    // next.
    place(simple ? CASING_P3 : CASING_P0, pl.point);
    pl.point[0] = pl.point[1] = 0.0;
    pl.vertices_follow = 1;
    // Closes the outline from P5 back to P0 when a back face is wanted; otherwise that edge stays
    // undrawn.
    pl.flags = back_face ? 1 : 0;
    if (!entmake_polyline(pl, ENT_MAKE, COORD_WCS)) return 0;
    ent_vertex v;
    ent_init_vertex(v);
    // Vertices and end marker take the polyline's header, so the whole sequence shares its
    // properties.
    ent_copy_header(v.h, pl.h, 0, 0);
    for (int k = 0; k < count; ++k) {
        place(order[k], v.point);
        if (!entmake_vertex(v, ENT_MAKE, COORD_WCS, pl.extrusion)) return 0;
    }
    ent_seqend end;
    ent_init_seqend(end);
    ent_copy_header(end.h, pl.h, 0, 0);
    return entmake_seqend(end, ENT_MAKE, COORD_WCS, &pl.h);
}

}  // namespace

void casing_props_resolve(casing_work& rec) {
    // The casings' own component, once resolved, is resolved again in the new copy: the inserts
    // keep their layer, colour and linetype when a block is built between them.
    const bool had_main = rec.part_main != nullptr;
    // Dropped before the old copy is released, since it would otherwise refer to a node of that
    // copy. A caller that had not resolved it yet still has null afterwards.
    rec.part_main = nullptr;
    rec.props_resolved.reset(nlist_copy(rec.props.get()));
    props_resolve_all(rec.props_resolved.get());
    rec.part_casing = nlist_find_real(rec.props_resolved.get(), CASING_PART_CASING);
    if (had_main) rec.part_main = props_resolve_id_for(rec.props_resolved.get(), CASING_PART_MAIN, rec.api_mode);
}

int casing_block_flags(int bottom, int flip) {
    // Window blocks store the bare display mode; a casing's also tells bottom and flipped variants
    // apart.
    return casing_display_mode() + (bottom ? CASING_BLOCK_BOTTOM : 0) + (flip ? CASING_BLOCK_FLIP : 0);
}

// 5 and 4 stand for detailed 3D and 2D, 3 and 2 for the same with simple_2d on. Unlike the sum in
// window_make_block, this reduces draw_3d to 0 or 1.
int casing_display_mode() { return (settings().draw_3d ? 1 : 0) + (settings().simple_2d ? 2 : 4); }

int casing_draw_2d(const nlist* part, double opening_width, double width, double depth, double dp_offset,
                   double wd_offset, double bl_offset, double frame_width, double approach_angle, int back_face,
                   double y_face) {
    const bool simple = settings().simple_2d != 0;
    const casing_cross_section o =
        casing_cross_section_of(width, depth, wd_offset, dp_offset, bl_offset, approach_angle);
    const double frame = simple ? 0.0 : frame_width;
    // The casing's inner edge at each jamb, mirrored about the middle of the opening: with opening
    // width 36, offset 0.25 and frame 1.5 they are -1.25 and 37.25. In simple mode the frame is
    // left out, giving 0.25 and 35.75.
    const double left[2] = {wd_offset - frame, y_face};
    const double right[2] = {opening_width - wd_offset + frame, y_face};
    return section_2d(part, o, width, dp_offset, left, 1.0, back_face, simple) &&
           section_2d(part, o, width, dp_offset, right, -1.0, back_face, simple);
}

int casing_make_block(casing_work& rec, std::string& name, style_entry* style) {
    double f = 1.0;
    // Without a style node the current style's name still supplies the unit factor, but no list
    // entry is made at the end.
    const char* style_name = style ? style->name.c_str() : casing_current_style.c_str();
    style_unit_factor(style_name, rec.style_unit.c_str(), &f);
    // How far the casing reaches beyond its offset: width 3 and offset 0.25 give 2.75 at factor 1.
    // It is set before the block is opened, so it stays in rec if the build fails.
    rec.cut_extra = rec.size(CASING_EB_WIDTH) * f - rec.size(CASING_EB_WD_OFFSET) * f;

    open_block block;
    if (!block.open()) return 0;
    if (settings().spy)
        ads_printf("%s", ("\nSPY: Creating new Casing block (STYLE=" + std::string(style_name) +
                          ", WIDTH=" + dist_text(rec.op_width) + ", HEIGHT=" + dist_text(rec.op_height) +
                          ", SPRING=" + dist_text(rec.op_spring) + ")")
                             .c_str());
    const ads_point up = {0.0, 0.0, 1.0};
    ucs_set_zaxis(up, 1);
    // Half the frame depth from the middle of the wall frame, on the side flip selects: depth 5.5
    // gives 2.75, or -2.75 when flipped.
    const double y_face = (rec.flip ? -1.0 : 1.0) * rec.op_frame_depth / 2;
    const ads_point anchor = {rec.op_width / 2, y_face, 0.0};
    casing_profile p;
    p.width = rec.size(CASING_EB_WIDTH) * f;
    p.depth = rec.size(CASING_EB_DEPTH) * f;
    p.dp_offset = rec.size(CASING_EB_DP_OFFSET) * f;
    p.wd_offset = rec.size(CASING_EB_WD_OFFSET) * f;
    p.bl_offset = rec.size(CASING_EB_BL_OFFSET) * f;
    p.frame_width = rec.op_frame_width;
    p.frame_depth = rec.op_frame_depth;
    // An angle, so it takes no unit factor; the opening's own frame sizes above are passed
    // unscaled too.
    p.approach_angle = rec.size(CASING_EB_ANGLE);
    p.back_face = rec.back_face;
    p.flip = rec.flip;
    const int drawn = settings().draw_3d
                          ? casing_mesh_by_shape(rec, p, anchor)
                          : casing_draw_2d(rec.part_casing, rec.op_width, p.width, p.depth, p.dp_offset, p.wd_offset,
                                           p.bl_offset, p.frame_width, p.approach_angle, p.back_face, y_face);
    // Comes before the test of drawn, so that the UCS set above is undone on failure as well.
    work_ucs_restore();
    if (!drawn || !block.close(name)) return 0;

    if (style) {
        style_block row;
        row.name = name;
        row.style = style->name;
        row.height = rec.op_height;
        row.width = rec.op_width;
        row.spring = rec.op_spring;
        row.mode = casing_block_flags(rec.bottom, rec.flip);
        row.variant = rec.op_shape;
        // Here frame holds the frame's depth and extra its width, whereas a window's entry keeps
        // the width in frame. Code that compares entries must know which kind it has.
        row.frame = rec.op_frame_depth;
        row.extra = rec.op_frame_width;
        style->blocks.push_front(std::move(row));
    }
    return 1;
}
