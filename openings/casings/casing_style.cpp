/*
 * Keeps a casing style in the working record and moves it between there, the built-in defaults and
 * a style's extended data; it also tabulates the frame sizes of door and window styles. The static
 * tables share the order of the CASING_EB_ positions, so one index picks a box, its defaults and
 * its tag. Loading starts from casing_style_reset and lays the stored sizes that pass
 * casing_size_ok over it. casing_frame_table has to fill the record's table before
 * casing_frame_depth_lookup can find a style in it.
 */
#include "openings/casings/casing_style.h"

#include "core/dfl.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/layer.h"
#include "drawing/props.h"
#include "drawing/style_blocks.h"
#include "drawing/style_mesh.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"
#include "opening_model/style_group_reader.h"
#include "opening_model/wall_tags.h"

#include <cstdlib>
#include <numbers>

using planx::settings;

namespace {

// The two defaults are separate round figures, not conversions of each other: the overall width is
// 4 in one system and 200 in the other.
struct box_row {
    const char* key;
    const char* label;
    int flags;
    double inches, millimetres;
};

// 45 degrees in radians, so the angle has the same default in both unit systems.
constexpr double quarter = std::numbers::pi / 4;

// Rows stand in the order of the CASING_EB_ positions; moving one would give a box the label,
// flags and defaults of another size.
constexpr box_row box_rows[casing_eb_count] = {
    {"edit2", "overall width", EB_NONNEG, 4, 200},
    {"edit3", "overall depth", EB_NONNEG, 8, 400},
    {"edit4", "width offset", 256, 0.75, 40},
    {"edit5", "depth offset", EB_POSITIVE, 1, 40},
    {"edit6", "baseline offset", EB_NONNEG, 5.5, 300},
    {"edit7", "approach angle", EB_ANGLE | EB_RANGE, quarter, quarter},
};

// Same order as box_rows, since writing and loading use one index for a size and its tag.
constexpr int size_tags[casing_eb_count] = {CASING_STYLE_TAG_WIDTH,     CASING_STYLE_TAG_DEPTH,
                                            CASING_STYLE_TAG_WD_OFFSET, CASING_STYLE_TAG_DP_OFFSET,
                                            CASING_STYLE_TAG_BL_OFFSET, CASING_STYLE_TAG_ANGLE};

struct component {
    const char* name;
    const char* group;
    int mode, color;
    double id;
    ads_real marks[3];
};

// The order here does not decide the order of the PROPS list, because casing_style_reset inserts
// by name.
constexpr component components[] = {
    {"Casing", "NONE", 2, 0, CASING_PART_CASING, {999.999, 0, 777.777}},
    {"*ASSEMBLY*", "Casings", 0, 7, CASING_PART_MAIN, {0, 888.888, 666.666}},
};

// The frame sizes of one kind's styles, or null when the drawing has none.
nlist* frame_node(int code, const char* name, int frame_tag) {
    // The kind's styles as they are in the drawing (none is made), apart from the casing record's.
    style_work other;
    // A kind that cannot be set up or loaded is treated like one without styles, so the caller has
    // a single null to test.
    if (!style_kind_init(code, other.kind) || !style_load_existing(other) || other.styles.empty()) return nullptr;
    nlist* node = nlist_new(name, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    for (const style_entry& s : other.styles) {
        double width = 1.0, depth = 1.0, factor = 1.0;
        std::string unit;
        // Frame sizes are held in the style's own unit and scaled to the drawing's: 2 by 4 inches
        // becomes 50.8 by 101.6 where the base unit is mm. A missing unit or a failed conversion
        // leaves the numbers unscaled.
        if (xtag_get_string(s.xdata.get(), STYLE_TAG_UNIT, unit, 0) &&
            !unit_convert(unit.c_str(), unit_base().c_str(), 1.0, &factor))
            factor = 1.0;
        {
            // The group is read in sequence, width before depth, so the two calls cannot change
            // places.
            dw_group_reader g(s.xdata.get(), frame_tag);
            g.real(width);
            g.real(depth);
        }
        const ads_point size = {width * factor, depth * factor, 0.0};
        nlist_insert(&node->NESTED, nlist_new(s.name.c_str(), nullptr, nullptr, 0, 0, 0.0, size, nullptr), NLIST_FIRST);
    }
    return node;
}

}  // namespace

// Both ends are accepted, and a NaN fails the comparisons. 45 degrees is about 0.785 and passes;
// 90 degrees is about 1.571, above the limit of about 1.553.
bool casing_angle_ok(double angle) { return angle >= 0.0 && angle <= casing_angle_max; }

bool casing_size_ok(int box, double v) {
    if (box < 0 || box >= casing_eb_count) return false;
    // The check below is given the flags of a box but no limits, so the angle is held against its
    // range here.
    if (box == CASING_EB_ANGLE) return real_in_bounds(v) && casing_angle_ok(v);
    eb_dist check;
    check.flags = box_rows[box].flags;
    return eb_dist_accepts(check, v) != 0;
}

// The other modes do not fill rec.kind, so a new record goes through set-up first, as
// casing_style_merge does.
int casing_prepare(casing_work& rec, int mode) {
    rec.dialog_mode = mode;
    switch (mode) {
    case CASING_MODE_SETUP:
        casing_props_free(rec);
        return style_kind_init(STYLE_CASING, rec.kind);
    case CASING_MODE_STYLES:
        casing_eb_init(rec);
        rec.style_changed() = 0;
        return 1;
    default: rec.flip = 0; return 1;
    }
}

// The value of each box is left alone, so a style already in the record survives the call.
void casing_eb_init(casing_work& rec) {
    for (int i = 0; i < casing_eb_count; ++i) {
        eb_dist& b = rec.style_eb[i];
        const box_row& r = box_rows[i];
        b.key = r.key;
        b.label = r.label;
        b.flags = r.flags;
        b.imperial_default = r.inches;
        b.metric_default = r.millimetres;
        b.varies = 0;
        b.units = -1;
        b.min = 0.0;
        b.max = (r.flags & EB_RANGE) ? casing_angle_max : 0.0;
    }
}

void casing_style_set_unit(casing_work& rec, const char* abbreviation) {
    const nlist* unit = find_baseunit(abbreviation, 1);
    // Without a unit the record keeps its former position and display mode, which must change
    // together.
    if (!unit) return;
    rec.style_unit = std::to_string(unit->INDEX);
    rec.style_unit_mode = unit->INT2;
}

std::string casing_style_unit(const casing_work& rec) {
    const nlist* unit = nlist_find_index(settings().baseunits.get(), std::atoi(rec.style_unit.c_str()));
    return unit && unit->STR2 ? unit->STR2 : "in";
}

void casing_style_reset(casing_work& rec) {
    const bool metric = settings().metric != 0;
    rec.back_face = 1;
    casing_style_set_unit(rec, metric ? "mm" : "in");
    for (int i = 0; i < casing_eb_count; ++i) rec.size(i) = metric ? box_rows[i].millimetres : box_rows[i].inches;
    rec.description.clear();
    rec.props.reset();
    for (const component& c : components)
        nlist_insert(slot_of(rec.props),
                     props_node_new(c.name, c.mode, c.group, "0", c.color, "CONTINUOUS", "BYLAYER", c.id, c.marks),
                     NLIST_STR1_UP);
}

// The part pointers lead into props_resolved and own nothing; they are cleared with it so that
// they do not dangle.
void casing_props_free(casing_work& rec) {
    rec.props.reset();
    rec.props_resolved.reset();
    rec.part_casing = rec.part_main = nullptr;
}

void casing_style_to_xdata(const casing_work& rec, const char* name, resbuf** out, const style_block_list* blocks) {
    const char* app = xtag_default_app;
    *out = nullptr;
    // The list starts empty: what *out held before is overwritten, not freed. Sizes go out
    // unconverted, which is why the unit is stored with them.
    xtag_set_string(out, STYLE_TAG_NAME, name ? name : "", app);
    xtag_set_string(out, STYLE_TAG_UNIT, casing_style_unit(rec).c_str(), app);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, rec.description.c_str(), app);
    for (int i = 0; i < casing_eb_count; ++i) xtag_set_real(out, size_tags[i], rec.size(i), app);
    xtag_set_int(out, CASING_STYLE_TAG_BACK_FACE, rec.back_face, app);
    props_to_xdata(out, STYLE_TAG_PROPS, rec.props.get());
    if (blocks && !blocks->empty()) style_put_blocks(out, blocks);
}

void casing_style_from_xdata(casing_work& rec, resbuf* xdata) {
    // The reset comes first so that whatever is absent or refused below still has a usable value.
    casing_style_reset(rec);
    std::string unit;
    if (xtag_get_string(xdata, STYLE_TAG_UNIT, unit, 1)) casing_style_set_unit(rec, unit.c_str());
    if (xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, rec.description, 0) &&
        rec.description.size() > casing_description_max)
        rec.description.resize(casing_description_max);
    for (int i = 0; i < casing_eb_count; ++i) {
        double v = 0.0;
        if (!xtag_get_real(xdata, size_tags[i], &v, 1)) continue;
        // A size its box would refuse is skipped: an angle of 2.0 exceeds 1.553, so the style
        // loads with the default 45 degrees.
        if (!casing_size_ok(i, v)) {
            report_warning(msg_code::xdata_format, nullptr, size_tags[i]);
            continue;
        }
        rec.size(i) = v;
    }
    xtag_get_int(xdata, CASING_STYLE_TAG_BACK_FACE, &rec.back_face, 1);
    props_from_xdata(xdata, STYLE_TAG_PROPS, slot_of(rec.props), 1);
}

void casing_frame_table(nlist_ptr& out) {
    out.reset();
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    // Each kind is put at the front, so the one inserted last, WINDOW, heads the table.
    if (nlist* door = frame_node(STYLE_DOOR, "DOOR", OPEN_STYLE_TAG_DOOR_FRAME))
        nlist_insert(slot_of(out), door, NLIST_FIRST);
    if (nlist* window = frame_node(STYLE_WINDOW, "WINDOW", OPEN_STYLE_TAG_WINDOW_FRAME))
        nlist_insert(slot_of(out), window, NLIST_FIRST);
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
}

void casing_frame_depth_lookup(casing_work& rec, const char* kind, const char* style) {
    // Set before the searches, so an unknown kind or style leaves 1.0. A style whose frame is 2
    // wide and 4 deep gives 4.
    rec.op_frame_depth = 1.0;
    const nlist* node = nlist_find_str(rec.frame_table.get(), kind, 1);
    if (!node) return;
    if (const nlist* s = nlist_find_str(node->NESTED, style, 1)) rec.op_frame_depth = s->POINT[1];
}
