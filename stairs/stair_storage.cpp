/*
 * Writes a stair to the drawing as a block insert that carries its values as xdata, and reads such
 * an insert back into the stair record. Writing loads the current style, builds the block, then
 * attaches the kind, the style name, the main values and the items; reading takes the same groups
 * apart in the same order. The functions share the record from stair_rec and the name in
 * stair_current_style, so both must be set before a write. Updating a style's blocks joins the two
 * halves: it reads one insert, builds a new block and swaps it in.
 */
#include "stairs/stair_storage.h"

#include "app/pick.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/style_swap.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "stairs/stair_block.h"
#include "stairs/stair_item.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"
#include "stairs/stair_xdata.h"

#include <cmath>

using planx::settings;

namespace {

constexpr const char* kind_name = "Stair";
constexpr const char* object_kind = "STAIR";

// The order of the values is the stored format; read_main takes them back by position.
resbuf* main_group() {
    stair_work& w = stair_rec();
    return stair_xdata_group({stair_xdata_real(w.total_rise()), stair_xdata_real(w.tread_rise()),
                              stair_xdata_int(w.total_risers), stair_xdata_real(w.total_run),
                              stair_xdata_real(w.tread_run())});
}

// Ten values for each item, with no count stored; read_item must take them in this order. No items
// give a group without values.
resbuf* items_group() {
    resbuf* g = nullptr;
    for (nlist* n = stair_rec().items.get(); n; n = n->NEXT)
        for (resbuf* rb : {stair_xdata_text(n->STR1), stair_xdata_text(n->STR4), stair_xdata_text(n->STR5),
                           stair_xdata_real(n->REAL), stair_xdata_point(n->POINT), stair_xdata_int(n->INT1),
                           stair_xdata_int(n->INT2), stair_xdata_real(stair_item_width(n)),
                           stair_xdata_real(stair_item_length(n)), stair_xdata_real(stair_item_rise(n))})
            rb_link(&g, rb, 0);
    xdata_wrap_group(&g);
    return g;
}

// A real that is a number; a stored value that is not one cannot be drawn.
int cur_finite(resbuf** cur, double* out) { return xcur_real(cur, out) && std::isfinite(*out); }

int read_main(resbuf* xdata) {
    stair_work& w = stair_rec();
    // A missing group fails silently, while a damaged one is reported as well.
    if (!xtag_find(xdata, STAIR_TAG_MAIN, nullptr)) return 0;
    resbuf* cur = stair_xdata_group_items(xdata, STAIR_TAG_MAIN);
    double rise = 0, tread = 0, run = 0, tread_run = 0;
    int risers = 0;
    // All five values go into locals first, so a damaged group leaves the record's main values as
    // they were.
    if (!cur || !cur_finite(&cur, &rise) || !cur_finite(&cur, &tread) || !xcur_int(&cur, &risers) ||
        !cur_finite(&cur, &run) || !cur_finite(&cur, &tread_run)) {
        report_warning(msg_code::xdata_format, nullptr, STAIR_TAG_MAIN);
        return 0;
    }
    w.total_rise() = rise;
    w.tread_rise() = tread;
    w.total_risers = risers;
    w.total_run = run;
    w.tread_run() = tread_run;
    return 1;
}

// One item of the 17508 group through the items-dialog fields; 0 when a value is missing.
int read_item(resbuf** cur) {
    stair_work& w = stair_rec();
    std::string label, kind, side;
    double turn = 0, width = 0, v2 = 0, v3 = 0;
    ads_point at = {0, 0, 0};
    int risers = 0, first = 0;
    // The group's normal end shows here as a missing label. A value missing later gives the same
    // 0, so the item that is cut short is dropped and those before it stay.
    if (!xcur_string(cur, label)) return 0;
    if (!xcur_string(cur, kind) || !xcur_string(cur, side) || !cur_finite(cur, &turn) || !xcur_point(cur, at) ||
        !std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2]) || !xcur_int(cur, &risers) ||
        !xcur_int(cur, &first) || !cur_finite(cur, &width) || !cur_finite(cur, &v2) || !cur_finite(cur, &v3))
        return 0;
    // The kind decides what the last two numbers mean: length and thickness for a landing, run and
    // rise for the rest.
    bool landing = kind == "1";
    w.sel_label = label;
    w.item_side = side;
    w.item_turn() = turn;
    w.item_risers = risers;
    w.riser_number = first;
    w.item_width() = width;
    // An item's elevation is not stored by itself; it is the z of its point.
    w.elevation() = at[2];
    if (landing) {
        w.item_length() = v2;
        w.item_thickness() = v3;
    } else {
        w.item_run = v2;
        w.item_rise() = v3;
    }
    nlist* item = stair_item_new(label.c_str(), landing, side.c_str(), risers, first, turn, at, width, v2, v3);
    nlist_set_str(&item->STR4, kind.c_str());
    stair_item_row(item);
    // Added at the end, so the list keeps the stored order.
    nlist_insert(slot_of(w.items), item, NLIST_LAST);
    return 1;
}

// The stair's insert in the drawing goes; its block leaves the styles' block lists.
void replace_old(int64_t* existing, const char* old_block) {
    for (style_entry& s : stair_rec().styles)
        if (old_block) s.blocks.erase_name(old_block);
    ads_name made;
    // The insert just made is the last entity in the drawing, so this must run before anything
    // else is created. If it can't be found, the old insert is not deleted.
    if (ads_entlast(made) != RTNORM) return;
    ads_entdel(existing);
    // The caller's entity name now refers to the new insert, as the old one is gone.
    ads_name_set(made, existing);
    ads_redraw(nullptr, 0);
}

}  // namespace

// With existing null it makes a new insert, with header as an optional source of its common
// properties. Otherwise the new insert starts from the fields of the existing one. The result
// separates a block that could not be built from the other failures.
int stair_write_insert(int64_t* existing, const ent_header* header) {
    stair_work& w = stair_rec();
    style_entry* style = stair_current_style_node();
    if (!style) return STAIR_WRITE_FAILED;
    // The record must hold this style's values and prepared properties before the block is built
    // from it.
    stair_style_from_xdata(style->xdata.get());
    stair_props_prepare();
    std::string block;
    if (!stair_block_build(block, style)) {
        style_message(-3004, kind_name, nullptr, 0);
        return STAIR_WRITE_NO_BLOCK;
    }
    ent_insert r;
    ent_init_insert(r);
    ads_point at = {w.main_eb[STAIR_EB_X].value, w.main_eb[STAIR_EB_Y].value, w.main_eb[STAIR_EB_Z].value};
    int coord = COORD_UCS;
    std::string old_block;
    if (existing) {
        int found = 0;
        int read = ent_read_insert(existing, r, COORD_STORED, nullptr, &found);
        // Only the old insert's fields are reused. Its xdata is released and the pointer cleared,
        // so the tags below start from an empty chain.
        rb_owner drop(r.xdata);
        r.xdata = nullptr;
        if (!read || !found) return STAIR_WRITE_FAILED;
        old_block = r.block;
        // The existing insert is handled in stored coordinates, so the location typed in the UCS
        // is converted to the insert's own plane.
        pt_ucs_to_ecs(at, r.point, r.extrusion);
        int world = 0;
        getvar_int("WORLDUCS", &world);
        // Outside the world UCS the insert keeps the rotation it had.
        if (world == 1) r.rotation = w.direction();
        coord = COORD_STORED;
    } else {
        ads_point_set(at, r.point);
        r.rotation = ucs_angle_to_wcs(w.direction());
        if (header) ent_copy_header(r.h, *header, 0, 0);
    }
    ent_set_text(r.block, block.c_str());
    const char* app = xtag_default_app;
    xtag_set_string(&r.xdata, STYLE_TAG_KIND, object_kind, app);
    xtag_set_string(&r.xdata, STYLE_TAG_NAME, stair_current_style.c_str(), app);
    xtag_put(&r.xdata, STAIR_TAG_MAIN, main_group(), app);
    xtag_put(&r.xdata, STAIR_TAG_ITEMS, items_group(), app);
    if (existing) {
        // The leading "~" matches everything but the name after it, so xdata of other applications
        // is carried over while this tool's own is replaced by the new tags.
        resbuf* others = nullptr;
        std::string pattern = std::string("~") + app;
        if (xdata_get(existing, pattern.c_str(), &others)) rb_append(&r.xdata, others);
    }
    rb_owner data(r.xdata);
    if (!entmake_insert(r, ENT_MAKE, coord)) return STAIR_WRITE_FAILED;
    // The old insert goes only after the new one has been made, so a failure before this leaves
    // the drawing's stair in place. In other modes the existing insert serves as a pattern and
    // stays.
    if (existing && w.stair_mode == STAIR_MODE_MODIFY) replace_old(existing, old_block.c_str());
    return STAIR_WRITE_DONE;
}

// With record 0 just the style name is read, and the stair record is untouched. A missing name
// becomes "standard". With record set, the old items are dropped before reading, so a failed read
// leaves the list empty.
int stair_read_xdata(resbuf* xdata, std::string* style, int record) {
    if (style && !xtag_get_string(xdata, STYLE_TAG_NAME, *style, 0)) *style = "standard";
    if (!record) return 1;
    stair_work& w = stair_rec();
    w.items.reset();
    if (!read_main(xdata)) return 0;
    resbuf* cur = stair_xdata_group_items(xdata, STAIR_TAG_ITEMS);
    if (!cur) {
        report_warning(msg_code::xdata_format, nullptr, STAIR_TAG_ITEMS);
        return 0;
    }
    // Ends at the first item that can't be read whole; the read still succeeds with the items
    // gathered so far.
    while (read_item(&cur)) {}
    return 1;
}

// The xdata passes to a local owner and is cleared in the insert, so the caller gets the fields
// without a chain to free.
int stair_read_insert(const ads_name ename, ent_insert& insert, std::string& style) {
    ent_init_insert(insert);
    int found = 0;
    int read = ent_read_insert(ename, insert, COORD_UCS, "", &found);
    rb_owner data(insert.xdata);
    insert.xdata = nullptr;
    return read && found && stair_read_xdata(data.get(), &style, 1);
}

void stair_take_location(const ent_insert& r) {
    stair_work& w = stair_rec();
    w.main_eb[STAIR_EB_X].value = r.point[0];
    w.main_eb[STAIR_EB_Y].value = r.point[1];
    w.main_eb[STAIR_EB_Z].value = r.point[2];
    w.direction() = r.rotation;
    // The snapshot follows the assignments, so that it is taken with the new location in place.
    stair_snapshot();
}

// Asks again until the pick is an insert marked as a stair. Returns 0 when the pick gives nothing,
// or when there is no xdata because the entity no longer exists. An insert of another kind gets a
// message and another try.
int stair_pick_insert(const char* prompt, ads_name ename) {
    for (;;) {
        ads_point at;
        if (!pick_entity(nullptr, prompt, ename, at, "INSERT", nullptr, 0, nullptr)) return 0;
        resbuf* xdata = nullptr;
        if (!xdata_get(ename, xtag_default_app, &xdata) && !ent_exists(ename)) return 0;
        rb_owner data(xdata);
        std::string kind;
        if (xtag_get_string(data.get(), STYLE_TAG_KIND, kind, 0) && kind == object_kind) return 1;
        style_message(-3023, kind_name, nullptr, 0);
    }
}

// Rebuilds the blocks of each changed style that has any and swaps them in the drawing; count
// starts at 0 and is passed on to the swaps. The stair record is overwritten on the way. The first
// failure ends the work with 0, and styles finished before it stay updated.
int stair_style_update_blocks(long* count) {
    *count = 0;
    std::string current = stair_current_style;
    // Each style in turn becomes the current one below; this puts the caller's style back on every
    // return.
    struct restore_current {
        std::string& name;
        std::string value;
        ~restore_current() { name = value; }
    } keep{stair_current_style, current};
    for (style_entry& s : stair_rec().styles) {
        if (!s.changed || s.blocks.empty()) continue;
        if (settings().verbose) style_message(-3026, kind_name, s.name.c_str(), 0);
        stair_current_style = s.name;
        stair_style_from_xdata(s.xdata.get());
        stair_props_prepare();
        // Takes the old names off the style so that the rebuilt blocks start a fresh list; the old
        // list is kept to be put back on failure.
        style_block_list old = s.blocks.take();
        bool ok = true;
        for (auto b = old.begin(); b != old.end() && ok; ++b) {
            // In the filter a backquote makes the next character literal. A name such as *U12 then
            // matches itself, not every name that ends in U12.
            std::string literal = std::string("`") + b->name;
            rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, literal.c_str(), 0));
            ss_owner set;
            int none = 0;
            // A block that no insert uses is skipped without counting as a failure.
            if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) {
                set.release();
                continue;
            }
            ads_name first;
            ent_insert r;
            ent_init_insert(r);
            int found = 0;
            // Inserts of one block share its geometry, so the first one's stored values serve to
            // rebuild it for the whole set.
            ok = ads_ssname(set.ss, 0, first) == RTNORM && ent_read_insert(first, r, COORD_STORED, "", &found) && found;
            rb_owner data(r.xdata);
            ok = ok && stair_read_xdata(data.get(), nullptr, 1);
            std::string block;
            if (ok && !stair_block_build(block, &s)) {
                style_message(-3004, kind_name, nullptr, 0);
                ok = false;
            }
            // The swap runs only when the read and the build have both succeeded.
            ok = ok && style_swap_stair_blocks(set.ss, b->name.c_str(), block.c_str(), count);
        }
        if (!ok) {
            s.blocks = std::move(old);
            return 0;
        }
    }
    return 1;
}
