/*
 * Builds the anonymous block of one window from a record of style sizes and opening size. Library
 * blocks are defined first; then the sizes are brought to drawing units, the block is opened, the
 * fixed frame is drawn and the sash builder for the window type adds the rest. Closing the block
 * yields its name, which is entered in the style's list. The component nodes are used as
 * window_props_resolve left them, so that call has to come first.
 */
#include "opening_model/window_block.h"

#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/al_props.h"
#include "drawing/anon_block.h"
#include "drawing/entmake.h"
#include "drawing/style_unit.h"
#include "drawing/tbl.h"
#include "opening_model/opening_frame.h"
#include "opening_model/opening_shape.h"
#include "opening_model/window_sashes.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

// Hairline jambs of the simple 2D frame.
constexpr double hairline = 0.0001;

// The library blocks the block's inserts name, defined while no definition is open.
int define_library_blocks(int window_type) {
    // A 3D block needs none of these definitions, so nothing is made and the result counts as
    // success.
    if (settings().draw_3d) return 1;
    std::vector<const char*> blocks = {frame_member_block};
    if (window_type != WINDOW_OPENING) blocks.push_back(settings().simple_2d ? window_symbol_block : glass_plan_block);
    for (const char* b : blocks)
        if (!opening_library_block_define(b)) return 0;
    return 1;
}

// The fixed frame in the block's mode.
int window_frame(const window_block_values& rec, const window_dims& d, double oh, double ow, double os) {
    const double fw = d.frame_width, fd = d.frame_depth, H = d.height, W = d.width;
    if (!settings().draw_3d) {
        // In full 2D the frame starts one frame width left of the nominal opening. The simple form
        // starts at 0 with 2 * fw taken off the overall width, because its jambs are mere
        // hairlines.
        const ads_point corner = {settings().simple_2d ? 0.0 : -fw, 0.0, 0.0};
        if (settings().simple_2d) return opening_frame_by_shape(rec.part_frames, oh, ow - 2 * fw, hairline, fd, corner,
                                                                rec.top_type, os, 0);
        return opening_frame_by_shape(rec.part_frames, oh, ow, fw, fd, corner, rec.top_type, os, 0);
    }
    int shape = rec.top_type;
    // The base point is the opening's top-left corner, so the outline's lower-left corner lies
    // below it: with H 60 and fw 1.5 it is (-1.5, -61.5).
    ads_point corner = {-fw, -(H + fw), 0.0};
    if (shape == OPENING_HEXAGON) {
        // At a hexagon's 120-degree points a band of width fw reaches fw / cos(30 degrees)
        // outward, 1.732 for 1.5. Only the axis on which the points lie is shifted by this: X when
        // the window is wider than high, otherwise Y, equal sides included.
        const double k = fw / std::cos(std::numbers::pi / 6);
        if (W > H) {
            shape = OPENING_HEXAGON_WIDE;
            corner[0] = -k;
        } else {
            shape = OPENING_HEXAGON_TALL;
            corner[1] = -(H + k);
        }
    }
    return opening_frame_by_shape(rec.part_frames, oh, ow, fw, fd, corner, shape, os, 0);
}

}  // namespace

void window_props_resolve(window_block_values& rec) {
    // The part pointers refer to nodes of this copy, so replacing it outdates them; all four are
    // looked up again before returning.
    rec.props_resolved.reset(nlist_copy(rec.props.get()));
    props_resolve_all(rec.props_resolved.get());
    rec.part_frames = nlist_find_real(rec.props_resolved.get(), WINDOW_PART_FRAMES);
    rec.part_glass = nlist_find_real(rec.props_resolved.get(), WINDOW_PART_GLASS);
    rec.part_muntins = nlist_find_real(rec.props_resolved.get(), WINDOW_PART_MUNTINS);
    rec.part_sashes = nlist_find_real(rec.props_resolved.get(), WINDOW_PART_SASHES);
}

int window_make_block(window_block_values& rec, std::string& name, style_entry* style) {
    // Chosen before anything is defined, so an unknown type ends here with no block begun.
    const sash_builder sashes = window_sash_builder(rec.window_type);
    if (!sashes) {
        show_alert("Window type selected is not supported.");
        return 0;
    }
    if (!define_library_blocks(rec.window_type)) return 0;
    const char* style_name = style ? style->name.c_str() : "";

    double f = 1.0;
    style_unit_factor(style_name, rec.style_unit.c_str(), &f);
    window_dims d;
    if (!settings().draw_3d && settings().simple_2d) d.symbol = window_symbol_block;
    // Only the style's sizes take the factor: with f 25.4 a frame width of 1.5 becomes 38.1. The
    // window's own height, width and spring are in drawing units already and are copied as they
    // stand.
    d.frame_width = rec.frame_width * f;
    d.frame_depth = rec.frame_depth * f;
    d.sash_width = rec.sash_width * f;
    d.sash_depth = rec.sash_depth * f;
    d.lite_height = rec.lite_height * f;
    d.lite_width = rec.lite_width * f;
    d.muntin_width = rec.muntin_width * f;
    d.muntin_depth = rec.muntin_depth * f;
    d.frame_width_style = rec.frame_width;
    // Set before the block is opened, so rec carries the new value even when a later step returns
    // 0.
    rec.frame_overall = d.frame_width;
    d.width = rec.width;
    d.height = rec.height;
    d.spring = rec.spring;
    // Round tops get their rise from the width: at width 60 a quarter round rises 60 and a half
    // round 30. Only d is changed; rec.spring, which goes into the style's list, stays as given.
    if (rec.top_type == OPENING_QUARTER_ROUND) d.spring = d.width;
    if (rec.top_type == OPENING_HALF_ROUND) d.spring = d.width / 2;

    if (settings().spy)
        ads_printf("%s", ("\nSPY: Creating new Window block (STYLE=" + std::string(style_name) + ", WIDTH=" +
                          dist_text(rec.width) + ", HEIGHT=" + dist_text(rec.height) +
                          ", SPRING=" + dist_text(rec.spring) + ")")
                             .c_str());

    open_block block;
    if (!block.open()) return 0;
    double oh = 0.0, ow = 0.0, os = 0.0;
    if (!opening_overall_size(rec.top_type, d.height, d.width, d.spring, d.frame_width, &oh, &ow, &os, "WINDOW", 0))
        return 0;
    if (!window_frame(rec, d, oh, ow, os)) return 0;
    const ads_point start = {0.0, settings().draw_3d ? -d.height : 0.0, 0.0};
    // The sashes must be finished before the close, which is also what supplies the name.
    if (!sashes(rec, d, start) || !block.close(name)) return 0;

    if (style) {
        // Gives 5 for detailed 3D, 4 for detailed 2D, 3 for 3D with simple_2d on and 2 for simple
        // 2D. The sum relies on draw_3d being 0 or 1.
        const int mode = settings().draw_3d + (settings().simple_2d ? 2 : 4);
        style_block row;
        row.name = name;
        row.style = style_name;
        row.height = rec.height;
        row.width = rec.width;
        row.spring = rec.spring;
        row.mode = mode;
        row.frame = d.frame_width;
        style->blocks.push_front(std::move(row));
    }
    return 1;
}
