/*
 * Converts between tagged xdata chains and the marker and insert records. Decoding resets the
 * record, lays down defaults and lets the keys that are present replace them; encoding sets keys
 * in a chain the caller supplies. Links pass through one pair of helpers, so the rest of the code
 * tests for an empty handle and not for "0". The index row of a style is filled from a decoded
 * insert, and so carries the same defaults.
 */
#include "opening_model/opening_data.h"

#include "core/settings.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"
#include "opening_model/opening_shape.h"
#include "opening_model/wall_tags.h"

#include <cmath>

using planx::settings;

namespace {

// A link as read: missing and dead ("0") both give empty.
opening_handle read_link(resbuf* xdata, int tag) {
    opening_handle h;
    if (!xtag_get_handle(xdata, tag, h, 0) || h == "0") h.clear();
    return h;
}

// Writing "0" instead of skipping the key keeps an earlier handle from surviving in the chain.
void write_link(resbuf** chain, int tag, const opening_handle& h, const char* app) {
    xtag_set_handle(chain, tag, h.empty() ? "0" : h.c_str(), app);
}

// What a reader takes for the keys an insert lacks, by kind.
struct kind_defaults {
    const char* kind;
    const char* style;
    double width, height;
};

// The door must stay first: opening_insert_decode falls back on row 0 for an unknown kind.
constexpr kind_defaults defaults_by_kind[] = {
    {opening_kind_door, "standard", 36.0, 80.0},
    {opening_kind_window, "standard", 60.0, 60.0},
    {opening_kind_custom, "custom", 36.0, 80.0},
};

}  // namespace

// The results run from 2 to 5; 3D on with simple_2d off gives 1 + 4 = 5.
int opening_display_mode() { return (settings().draw_3d ? 1 : 0) + (settings().simple_2d ? 2 : 4); }

// A Gothic opening 36 wide gets sqrt(1296 - 324), about 31.18.
double opening_default_spring(int shape, double width) {
    return shape == OPENING_GOTHIC ? std::sqrt(width * width - (width / 2) * (width / 2)) : 30.0;
}

// The record is filled even when the result is 0. The has_ flags tell a stored offset of zero from
// a missing one, which encoding relies on.
int opening_marker_decode(resbuf* xdata, opening_marker& m) {
    m = opening_marker{};
    xtag_get_string(xdata, WALL_TAG_KIND, m.kind, 0);
    m.baseline = read_link(xdata, WALL_TAG_BASELINE);
    m.has_offset_along = xtag_get_real(xdata, OPEN_TAG_OFFSET_ALONG, &m.offset_along, 0);
    m.has_ucs = wall_ucs_read(xdata, m.ucs);
    m.insert = read_link(xdata, OPEN_TAG_INSERT);
    return m.kind == marker_kind_door || m.kind == marker_kind_window || m.kind == marker_kind_custom;
}

// A field whose flag is off is not written, and a key already in the chain for it is not removed.
void opening_marker_encode(const opening_marker& m, resbuf** chain) {
    const char* app = wall_baseline_app;
    xtag_set_string(chain, WALL_TAG_KIND, m.kind.c_str(), app);
    write_link(chain, WALL_TAG_BASELINE, m.baseline, app);
    if (m.has_offset_along) xtag_set_real(chain, OPEN_TAG_OFFSET_ALONG, m.offset_along, app);
    if (m.has_ucs) wall_ucs_write(chain, m.ucs, app);
    write_link(chain, OPEN_TAG_INSERT, m.insert, app);
}

// The order of reading matters: the kind selects the defaults, and the spring and second leaf have
// defaults computed from values read before them.
int opening_insert_decode(resbuf* xdata, opening_insert& o) {
    o = opening_insert{};
    xtag_get_string(xdata, WALL_TAG_KIND, o.kind, 0);
    const kind_defaults* d = nullptr;
    for (const kind_defaults& k : defaults_by_kind)
        if (o.kind == k.kind) d = &k;
    // Taken before the fallback below, after which d is no longer null and could not tell a known
    // kind.
    const int known = d != nullptr;
    if (!d) d = &defaults_by_kind[0];
    o.style = d->style;
    o.width = d->width;
    o.height = d->height;
    o.header_height = 80.0;
    xtag_get_string(xdata, WALL_TAG_STYLE, o.style, 0);
    xtag_get_real(xdata, OPEN_TAG_WIDTH, &o.width, 0);
    xtag_get_real(xdata, OPEN_TAG_HEIGHT, &o.height, 0);
    xtag_get_real(xdata, OPEN_TAG_HEADER, &o.header_height, 0);
    xtag_get_int(xdata, OPEN_TAG_SHAPE, &o.shape, 0);
    xtag_get_int(xdata, OPEN_TAG_JUST, &o.justification, 0);
    xtag_get_real(xdata, OPEN_TAG_OFFSET_IN, &o.offset_in_wall, 0);
    // Custom openings keep the frame width 0 from the reset, and the encoder likewise leaves that
    // key out for them.
    if (o.kind != opening_kind_custom) xtag_get_real(xdata, OPEN_TAG_FRAME, &o.frame_width, 0);
    // Must follow the shape and width: a Gothic window without width or spring keys gets width 60
    // and spring 51.96.
    o.spring = opening_default_spring(o.shape, o.width);
    xtag_get_real(xdata, OPEN_TAG_SPRING, &o.spring, 0);
    o.casing = read_link(xdata, OPEN_TAG_CASING);
    // Without a stored mode the current settings decide, so the same insert can decode differently
    // after they change.
    o.display_mode = opening_display_mode();
    xtag_get_int(xdata, OPEN_TAG_DISPLAY, &o.display_mode, 0);
    o.baseline = read_link(xdata, WALL_TAG_BASELINE);
    o.marker = read_link(xdata, OPEN_TAG_MARKER);
    xtag_get_real(xdata, OPEN_TAG_PARL_DIST, &o.parl_distance, 0);
    o.has_parl_base = xtag_get_real(xdata, OPEN_TAG_PARL_BASE, &o.parl_base, 0);
    o.leaf2 = o.width / 2;
    xtag_get_real(xdata, OPEN_TAG_LEAF2, &o.leaf2, 0);
    xtag_get_real(xdata, OPEN_TAG_PERCENT_OPEN, &o.percent_open, 0);
    xtag_get_int(xdata, OPEN_TAG_SCALE_FLAG, &o.scale_flag, 0);
    xtag_get_real(xdata, OPEN_TAG_THICKNESS, &o.thickness, 0);
    return known;
}

// The second leaf, percent open, scale flag and thickness are decoded but not written here, so
// changes to those fields in the record do not reach the chain through this call.
void opening_insert_encode(const opening_insert& o, resbuf** chain) {
    const char* app = xtag_default_app;
    xtag_set_string(chain, WALL_TAG_KIND, o.kind.c_str(), app);
    xtag_set_string(chain, WALL_TAG_STYLE, o.style.c_str(), app);
    xtag_set_real(chain, OPEN_TAG_WIDTH, o.width, app);
    xtag_set_real(chain, OPEN_TAG_HEIGHT, o.height, app);
    xtag_set_real(chain, OPEN_TAG_HEADER, o.header_height, app);
    xtag_set_int(chain, OPEN_TAG_SHAPE, o.shape, app);
    xtag_set_int(chain, OPEN_TAG_JUST, o.justification, app);
    xtag_set_real(chain, OPEN_TAG_OFFSET_IN, o.offset_in_wall, app);
    if (o.kind != opening_kind_custom) xtag_set_real(chain, OPEN_TAG_FRAME, o.frame_width, app);
    xtag_set_real(chain, OPEN_TAG_SPRING, o.spring, app);
    if (!o.casing.empty()) write_link(chain, OPEN_TAG_CASING, o.casing, app);
    xtag_set_int(chain, OPEN_TAG_DISPLAY, o.display_mode, app);
    // The baseline alone decides the placement. In a wall the marker link is written even when
    // empty, as "0", and the return skips the parallel-line keys.
    if (!o.baseline.empty()) {
        write_link(chain, WALL_TAG_BASELINE, o.baseline, app);
        write_link(chain, OPEN_TAG_MARKER, o.marker, app);
        return;
    }
    xtag_set_real(chain, OPEN_TAG_PARL_DIST, o.parl_distance, app);
    if (o.has_parl_base) xtag_set_real(chain, OPEN_TAG_PARL_BASE, o.parl_base, app);
}

// The generated insert's kind is compared before decoding, so on a mismatch o stays untouched; the
// row changes only after both checks pass.
int opening_index_row(resbuf* xdata, const char* kind, style_block& row, opening_insert& o) {
    std::string found;
    if (!xtag_get_string(xdata, STYLE_TAG_KIND, found, 0) || found != kind || !opening_insert_decode(xdata, o)) return 0;
    row.style = o.style;
    row.height = o.height;
    row.width = o.width;
    row.spring = o.spring;
    row.mode = o.display_mode;
    row.frame = o.frame_width;
    return 1;
}
