/*
 * Collects values from, modifies and removes the windows of a selection set. Collecting and
 * modifying go through opening_collect and opening_modify_set, which get the window's own steps as
 * the hooks in window_ops and work on the current window_work record. Collecting takes the first
 * window's style and sizes and notes whether a later style differs; modifying puts each window's
 * new sizes into the record and gets the block for them. The style in force is the global
 * window_current_style, which becomes *VARIES* when the styles differ. Removal has its own loop
 * and uses none of the hooks.
 */
#include "doors_windows/windows/window_modify.h"

#include "core/names.h"
#include "core/rbuf.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_read.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_modify.h"
#include "opening_model/opening_ops.h"
#include "opening_model/opening_record.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"

#include <iterator>
#include <string>

namespace {

constexpr const char* app = xtag_default_app;

// A name of two zeros means the caller keeps no set, and nothing is added. The copy is there
// because ads_ssadd writes its result into a name, and set is const.
void ss_add(const ads_name e, const ads_name set) {
    if (!set[0] && !set[1]) return;
    ads_name s;
    ads_name_set(set, s);
    ads_ssadd(e, s, s);
}

// Works in a UCS whose Z axis is the extrusion of the window's wall (or its own); gives the user's
// UCS back when it goes.
struct window_ucs {
    // baseline_out may be used only when in_wall comes back true.
    explicit window_ucs(const ads_name window, ads_name baseline_out, bool* in_wall) {
        work_ucs_saved = 0;
        ads_point z;
        *in_wall = xtag_entity(window, WALL_TAG_BASELINE, baseline_out, app) != 0;
        ent_get_extrusion(*in_wall ? baseline_out : window, z);
        ucs_set_zaxis(z, 1);
    }
    ~window_ucs() { work_ucs_restore(); }
    window_ucs(const window_ucs&) = delete;
    window_ucs& operator=(const window_ucs&) = delete;
};

// The cast is unchecked: it holds because window_ops is only passed on together with
// window_work_current().
window_work& window_of(opening_record& rec) { return static_cast<window_work&>(rec); }

// The record's sizes as the run begins: the values the window block is built from.
int window_begin(opening_record& base, opening_modify_run& run) {
    window_work& work = window_of(base);
    run.style = window_current_style;
    eb_dist* box = work.size_eb;
    box[WINDOW_EB_HEIGHT].value = work.height;
    box[WINDOW_EB_WIDTH].value = work.width;
    box[WINDOW_EB_OFFSET_IW].value = work.offset_iw;
    box[WINDOW_EB_SPRING].value = work.spring;
    return 1;
}

void window_own_style(opening_record&, const std::string& style) { window_current_style = style; }

// -1 stands for no single shape: the windows keep their own styles or the caller asked to keep the
// shapes.
int window_shape_to(const opening_record& rec, const opening_modify_run& run) {
    return run.style == "*VARIES*" || run.keep_shape ? -1 : static_cast<const window_work&>(rec).top_type;
}

int window_mirror_shape(const opening_record& rec) { return static_cast<const window_work&>(rec).top_type; }

// The block for the sizes in force, which the record takes (the generator builds from them).
int window_block_step(opening_record& base, const opening_modify_run& run, opening_change& c) {
    window_work& work = window_of(base);
    work.height = c.now.height;
    work.spring = c.now.spring;
    work.justification = c.now.justification;
    work.width = c.now.width;
    work.offset_iw = c.now.offset_in_wall;
    // In elevation mode the header height follows only when the windows share one elevation; with
    // differing elevations the record's height is left alone.
    if (work.hdr_tog == 1) {
        work.header_height = c.now.header_height;
    } else {
        work.header_elevation = c.header_elevation;
        if (!work.header_elevation_varies) work.header_height = c.now.header_height;
    }
    // With keep_shape the window's own shape goes to the block; otherwise 0 is passed. Any result
    // but 1 ends the step with 0.
    if (window_block_get(work, c.block, run.keep_shape ? c.own.shape : 0) != 1) return 0;
    c.frame = work.frame_overall;
    return 1;
}

// The marker's X scale is the width with the sign of the window's own X scale, so a mirrored
// window 36 wide gives -36.
void window_marker_scales(const opening_change& c, ent_insert& marker) {
    marker.xscale = c.now.width * (c.insert.r.xscale < 0 ? -1 : 1);
}

// Gives the place in the loaded style list, counted from 0. A name not in the list also gives 0.
int style_position(const std::string& name) {
    int at = 0;
    for (const style_entry& s : window_work_current().styles) {
        if (name_icmp(s.name, name) == 0) return at;
        ++at;
    }
    return 0;
}

// Collecting: the first window's style and the sizes its block is built from, and whether the
// styles differ.
void window_collect_first(opening_record& base, opening_modify_run&, const opening_values& v, const ent_insert&) {
    window_work& work = window_of(base);
    // Also the style that window_collect_later compares the others with.
    window_current_style = v.style;
    work.kind.list_pos = std::to_string(style_position(v.style));
    work.height = v.height;
    work.width = v.width;
    work.offset_iw = v.offset_in_wall;
    work.spring = v.spring;
    work.size_eb[WINDOW_EB_HEADER].varies = work.size_eb[WINDOW_EB_OFFSET].varies = 0;
    // Cleared here because window_collect_later only sets it.
    work.style_varies() = 0;
}

// One differing window is enough: for styles A, B, A the second sets the mark and the third leaves
// it set.
void window_collect_later(opening_record& base, opening_modify_run&, const opening_values& v, const ent_insert&) {
    if (name_icmp(v.style, window_current_style) != 0) window_of(base).style_varies() = 1;
}

void window_collect_done(opening_record& base, const opening_modify_run&) {
    window_work& work = window_of(base);
    // The boxes are filled from the first window's sizes. *VARIES* may replace the style name only
    // now, since the comparisons above needed the real name, and sel_style then records the
    // outcome.
    window_sizes_to_boxes(work);
    if (work.style_varies()) window_current_style = "*VARIES*";
    work.sel_style = window_current_style;
}

const opening_field_id window_order[] = {
    OPENING_FIELD_HEIGHT, OPENING_FIELD_SPRING,         OPENING_FIELD_JUSTIFICATION, OPENING_FIELD_DISPLAY,
    OPENING_FIELD_WIDTH,  OPENING_FIELD_OFFSET_IN_WALL, OPENING_FIELD_MIRROR,        OPENING_FIELD_HEADER};
// WINDOW_EB_OFFSET has no slot here; the offset along the wall is what window_position uses to
// place a new window.
constexpr opening_slot_map window_slots = opening_slots({{OPENING_FIELD_HEIGHT, WINDOW_EB_HEIGHT},
    {OPENING_FIELD_WIDTH, WINDOW_EB_WIDTH}, {OPENING_FIELD_SPRING, WINDOW_EB_SPRING},
    {OPENING_FIELD_OFFSET_IN_WALL, WINDOW_EB_OFFSET_IW}, {OPENING_FIELD_HEADER, WINDOW_EB_HEADER}});
// The entries go by position, with null for two unused hooks. window_collect_first and
// window_collect_later have the same signature, so swapping them would still compile.
const opening_kind_ops window_ops = {opening_tool::window, window_read_xdata, window_order, std::size(window_order),
    &window_slots, window_begin, nullptr, window_own_style, window_shape_to, window_mirror_shape, nullptr,
    window_block_step, window_marker_scales, window_collect_first, window_collect_later, window_collect_done};

}  // namespace

void window_collect_values(const ads_name selection) {
    opening_collect(window_work_current(), window_ops, selection);
}

int window_modify_set(const ads_name selection, long* count, const ads_name walls_set, int keep_shape) {
    return opening_modify_set(window_work_current(), window_ops, selection, count, walls_set, keep_shape);
}

// Erases the windows with their markers and casings. A 0 stops the loop at once, with the windows
// before it already erased; an empty set gives 1.
int window_remove_set(const ads_name selection, const ads_name walls_set) {
    int32_t n = 0;
    ads_sslength(selection, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(selection, i, e) != RTNORM) continue;
        ads_name baseline;
        bool in_wall = false;
        // Made anew for each window, as extrusions can differ; its destructor gives the UCS back
        // on the early returns as well.
        window_ucs ucs(e, baseline, &in_wall);
        insert_rec w;
        // The insert and its casing are read before anything is erased, because the marker lookup
        // and parl_opening_update below work from this copy.
        if (!ent_read_insert(e, w.r, COORD_UCS, "*", nullptr)) return 0;
        ads_name casing;
        const bool has_casing = xtag_entity(e, OPEN_TAG_CASING, casing, app) != 0;
        std::string marker_handle;
        // A marker handle tells a window in a wall from one between two lines. The wall's baseline
        // goes into walls_set so the caller can rebuild it; the marker is erased only if its
        // handle still leads to an entity.
        if (xtag_get_handle(w.r.xdata, OPEN_TAG_MARKER, marker_handle, 0)) {
            ads_name m;
            if (handle_exists(marker_handle.c_str(), m)) ads_entdel(m);
            if (in_wall) ss_add(baseline, walls_set);
            ads_entdel(e);
        } else {
            // The window goes first, then the two lines are updated from the copy in w.r.
            ads_entdel(e);
            if (!parl_opening_update(w.r, nullptr, 1)) return 0;
        }
        if (has_casing) ads_entdel(casing);
    }
    return 1;
}
