/*
 * Carries out a navigator entry by its item list, where item 0 names the function, items 1 to 4
 * give block type, unit, table and tag, and items 5 to 9 are yes/no options. nav_run_entry fills
 * in INSERT when item 0 is empty, then branches on that name. For BLKINS, one insert record
 * collects the block name, layer properties, extended data and scales before blk_insert gets it.
 * Finding the block replaces the entry's path with the block name, so it has to come before
 * anything that uses that name. The command function at the end builds an entry from its arguments
 * and takes the same path.
 */
#include "navigator/nav_insert.h"

#include "ads.h"
#include "core/clone_props.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/dlg.h"
#include "core/hostcmd.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/stdtbl.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drawing/ade.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <string>

using planx::settings;

namespace {

void spy(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

// True when item i starts with t or T; setting bit 0x20 turns 'T' (0x54) into 't' (0x74). A
// missing or empty item counts as no, so callers may ask for positions beyond the list.
bool letter_yes(const nav_entry& e, std::size_t i) {
    return i < e.items.size() && !e.items[i].empty() && (e.items[i][0] | 0x20) == 't';
}

void trace(const nav_entry& e) {
    if (!settings().spy) return;
    spy("\nSPY: Block: \"" + e.block_path + "\"");
    spy("\nSPY: Group: \"" + e.group + "\"");
    if (!e.swap_2d.empty()) spy("\nSPY: 2D Swap: \"" + e.swap_2d + "\"");
    if (!e.swap_3d.empty()) spy("\nSPY: 3D Swap: \"" + e.swap_3d + "\"");
    if (!e.swap_quick.empty()) spy("\nSPY: Quick Swap: \"" + e.swap_quick + "\"");
    if (e.has_height) spy("\nSPY: Ht above floor: " + dist_text(e.height));
    for (std::size_t i = 0; i < e.items.size(); ++i)
        if (!e.items[i].empty()) spy("\nSPY: ARGV[" + std::to_string(i) + "]: \"" + e.items[i] + "\"");
    for (const nlist* a = e.attributes.get(); a; a = a->NEXT)
        spy(std::string("\nSPY: ATTRIBUTE: ") + (a->STR1 ? a->STR1 : "") + "," + (a->STR2 ? a->STR2 : ""));
}

// The function the entry names, called with its items as strings.
void run_function(const nav_entry& e) {
    // tail points at the link to fill next, so the first buffer needs no special case. The first
    // empty item ends the list: F, a, empty, b passes only F and a.
    resbuf* first = nullptr;
    resbuf** tail = &first;
    for (std::size_t i = 0; i < e.items.size() && i < nav_func_items && !e.items[i].empty(); ++i) {
        resbuf* rb = ads_newrb(RTSTR);
        rb->resval.rstring = safe_strdup(e.items[i].c_str());
        *tail = rb;
        tail = &rb->rbnext;
    }
    // Takes ownership of the chain, so it is released on each way out, after the call has used it.
    const rb_ptr args{first};
    // ERRNO keeps its last value until it is reset, so it is cleared here to let the report below
    // show the error of this call.
    setvar_int("errno", 0);
    rb_ptr result;
    const int rc = ads_invoke(args.get(), slot_of(result));
    if (rc != RTNORM) {
        show_alert("Could not execute the desired function.\nIts application may not be loaded.");
        report_ads_errno();
        if (!settings().spy) show_alert("Turn the \"Spy\" on to see a function call trace.");
    }
}

// How many base units one unit of item 2 makes: inches in a millimetre base give 25.4. Without a
// unit the factor is 1.
double unit_factor(const nav_entry& e) {
    double f = 1.0;
    const std::string from = e.items.size() > 2 ? e.items[2] : "";
    if (!from.empty()) unit_convert(from.c_str(), unit_base().c_str(), 1.0, &f);
    return f;
}

}  // namespace

int blk_find_for_insert(nav_entry& e) {
    std::string name;
    if (!blk_find_expanded(e.block_path.c_str(), nullptr, name, 1, 1)) return 0;
    e.block_path = name;
    return 1;
}

// The scales are written only after a pick succeeded, and the flag bits are or-ed in, so a return
// of 0 leaves the caller's values as they were.
int blkins_block_type(const nav_entry& e, double* xs, double* ys, double* zs, int* flags) {
    const std::string type = e.items.size() > 1 ? e.items[1] : "";
    const std::string table = e.items.size() > 3 ? e.items[3] : "";
    const std::string tag = e.items.size() > 4 ? e.items[4] : "";
    const double unit = unit_factor(e);
    ads_point v = {0.0, 0.0, 0.0};
    // Item 3 is the table and item 4 the tag; the picked values land in v. Results other than 1
    // make the block type fail.
    auto pick = [&](int mode) { return stdtbl_pick(table.c_str(), tag.c_str(), mode, v) == 1; };
    auto is = [&](const char* name) { return name_icmp(type, name) == 0; };
    if (is("real")) {
        *xs = *ys = *zs = unit;
    } else if (is("schem")) {
        // Here the tag is not a table tag but the name of a default, whose value scales all three
        // axes.
        double d = 1.0;
        defdb_real_named(tag.c_str(), &d, 1);
        *xs = *ys = *zs = d;
        *flags |= BLKINS_VPSCALE;
    } else if (is("unit_1") || is("unit_1s")) {
        if (!pick(STDTBL_ONE)) return 0;
        *xs = *ys = *zs = v[0];
        *flags |= BLKINS_RESIZE | (is("unit_1s") ? BLKINS_VPSCALE : 0);
    } else if (is("unit_1z")) {
        // Only the height comes from the table; a unit factor of 1 and a pick of 84 give scales 1,
        // 1, 84.
        if (!pick(STDTBL_ONE)) return 0;
        *xs = *ys = unit;
        *zs = v[0];
        *flags |= BLKINS_RESIZE;
    } else if (is("unit_2")) {
        // The first value serves both plan axes: picks of 24 and 30 give 24, 24, 30.
        if (!pick(STDTBL_TWO)) return 0;
        *xs = *ys = v[0];
        *zs = v[1];
        *flags |= BLKINS_RESIZE;
    } else if (is("unit_2xy")) {
        // Here the two values are the plan axes and z follows x: picks of 24 and 30 give 24, 30,
        // 24.
        if (!pick(STDTBL_TWO)) return 0;
        *xs = v[0];
        *ys = v[1];
        *zs = v[0];
        *flags |= BLKINS_RESIZE;
    } else if (is("unit_3")) {
        if (!pick(STDTBL_THREE)) return 0;
        *xs = v[0];
        *ys = v[1];
        *zs = v[2];
        *flags |= BLKINS_RESIZE;
    } else {
        const std::string text = "ERROR: Unknown block type \"" + type + "\".";
        show_alert(text.c_str());
        return 0;
    }
    return 1;
}

// The first four tags are set for every entry, so the chain has a last buffer to which the records
// can be attached; the slide and swap tags appear only when filled.
resbuf* nav_blk_xdata(const nav_entry& e) {
    resbuf* x = nullptr;
    xtag_set_string(&x, NAV_TAG_KIND, "NAV_BLK", nullptr);
    xtag_set_string(&x, NAV_TAG_DATA_FILE, e.data_file.c_str(), nullptr);
    xtag_set_string(&x, NAV_TAG_DATA_TAG, e.tag.c_str(), nullptr);
    xtag_set_int(&x, NAV_TAG_VIEW, e.view, nullptr);
    if (!e.slide.empty()) xtag_set_string(&x, NAV_TAG_SLIDE, e.slide.c_str(), nullptr);
    if (!e.swap_2d.empty()) xtag_set_string(&x, NAV_TAG_SWAP_2D, e.swap_2d.c_str(), nullptr);
    if (!e.swap_3d.empty()) xtag_set_string(&x, NAV_TAG_SWAP_3D, e.swap_3d.c_str(), nullptr);
    if (!e.swap_quick.empty()) xtag_set_string(&x, NAV_TAG_SWAP_QUICK, e.swap_quick.c_str(), nullptr);
    if (settings().record_pl && e.records) {
        nlist_ptr records;
        const bool loaded = rec_load_default_records(e.records.get(), slot_of(records)) != 0;
        if (loaded && records) {
            rb_ptr ade;
            ade_write_groups(records.get(), slot_of(ade));
            if (ade) {
                // The ADE application follows in the same list, without a second -3 marker.
                resbuf* rest = ade->rbnext;
                // Cutting the link leaves only the marker in ade, so its release does not free the
                // buffers that now belong to x.
                ade->rbnext = nullptr;
                rb_last(x)->rbnext = rest;
            }
        }
    }
    return x;
}

int blkins(nav_entry& e) {
    // Items 0 to 8 must be there; item 9 is optional because letter_yes checks the size.
    if (e.items.size() < 9) {
        show_alert("Not enough arguments passed to BLKINS!");
        return 0;
    }
    insert_rec owned;
    ent_insert& rec = owned.r;
    if (!blk_find_for_insert(e)) return 0;
    ent_set_text(rec.block, e.block_path.c_str());
    // The clone override counts only if the entry allows it; without one, the layer is resolved
    // from the entry's group.
    const nlist* clone = e.clone ? clone_override() : nullptr;
    if (clone) {
        ent_set_text(rec.h.layer, clone->STR1);
        ent_set_text(rec.h.ltype, clone->STR2 ? clone->STR2 : "BYLAYER");
        rec.h.color = clone->INT1;
    } else {
        std::string layer, ltype, material;
        // Color 256 is BYLAYER, the starting value for the resolver.
        int color = 256;
        al_resolve("Block Insert", e.group.c_str(), layer, &color, ltype, material);
        ent_set_text(rec.h.layer, layer.c_str());
        ent_set_text(rec.h.ltype, ltype.c_str());
        ent_set_text(rec.h.material, material.c_str());
        rec.h.color = color;
    }
    rec.rotation = ucs_angle_to_wcs(0.0);
    rec.xdata = nav_blk_xdata(e);
    // A copy declared outside the loop: the entry's own height stays as read, while a value
    // changed through the pointer carries over to the next round.
    double height = e.height;
    // A result of -2 starts over with a new choice of scales, and the flags are rebuilt from
    // BLKINS_DRAG so that no bits remain from the round before.
    for (;;) {
        int flags = BLKINS_DRAG;
        if (!blkins_block_type(e, &rec.xscale, &rec.yscale, &rec.zscale, &flags)) return 0;
        if (letter_yes(e, 5)) flags |= BLKINS_ROTATE;
        if (letter_yes(e, 6)) flags |= BLKINS_FLIPS;
        if (letter_yes(e, 7)) flags |= BLKINS_ATT_UCS;
        if (letter_yes(e, 8)) flags |= BLKINS_REPEAT;
        if (letter_yes(e, 9)) flags |= BLKINS_ATT_STYLE;
        // Of the view codes, only quick and full 3D keep the elevation.
        if (e.view != NAV_VIEW_QUICK && e.view != NAV_VIEW_FULL) flags |= BLKINS_NO_ELEVATION;
        const int rc = blk_insert(nullptr, rec, flags, e.attributes.get(), nullptr, e.has_height ? &height : nullptr);
        if (rc != -2) break;
    }
    return 1;
}

int nav_run_entry(nav_entry& e) {
    if (e.items.empty() || e.items[0].empty()) {
        spy("\nSPY: No function specified, using AutoCAD INSERT function ...");
        // An entry without a FUNC line has no items at all, so the list is given its full size
        // before item 0 is written.
        if (e.items.empty()) e.items.resize(nav_func_items);
        e.items[0] = "INSERT";
    }
    trace(e);
    // The reference is taken after the resize above, which could have moved the strings.
    const std::string& fn = e.items[0];
    // A block that is not found gives 1, so the caller does not start INSERT.
    if (name_icmp(fn, "INSERT") == 0) return blk_find_for_insert(e) ? 200 : 1;
    if (name_icmp(fn, "BLKINS") == 0) {
        blkins(e);
        return 1;
    }
    run_function(e);
    return 1;
}

namespace {

bool is_text(const resbuf* rb) { return rb && rb->restype == RTSTR && rb->resval.rstring; }
// Integers can arrive as short or long buffers; the view is read from the matching member below.
bool is_integer(const resbuf* rb) { return rb && (rb->restype == RTSHORT || rb->restype == RTLONG); }

}  // namespace

int nrv_planx_navinsert() {
    cmd_entry(CMD_TRANSPARENT | CMD_NO_UNDO | CMD_XDATA);
    const resbuf* args = ads_getargs();
    if (settings().spy) spy_api_args(args);
    const resbuf* a[5] = {};
    // Arguments not given stay null and fail the type tests, so only the fifth, the slide, can be
    // left out.
    for (int i = 0; i < 5 && args; ++i, args = args->rbnext) a[i] = args;
    if (!is_text(a[0]) || !is_text(a[1]) || !is_text(a[2]) || !is_integer(a[3])) {
        cmd_exit();
        return RSRSLT;
    }
    int view = a[3]->restype == RTSHORT ? a[3]->resval.rint : static_cast<int>(a[3]->resval.rlong);
    // Codes outside 1 to 5 become plan: 0 or 9 both give 2.
    if (view < NAV_VIEW_FUNC || view > NAV_VIEW_FULL) view = NAV_VIEW_PLAN;
    nav_entry e;
    e.clone = 1;
    if (is_text(a[4])) e.slide = a[4]->resval.rstring;
    int kind = NAV_KIND_FUNC;
    std::string lisp;
    const std::string block = a[0]->resval.rstring;
    if (nvi_read_entry(a[1]->resval.rstring, a[2]->resval.rstring, block, e, view, &kind, lisp)) {
        if (kind == NAV_KIND_LISP) {
            show_alert("The specified Navigator entry is driven by a LISP routine.\nCannot re-enter AutoLISP at this point.");
        } else if (nav_run_entry(e) == 200) {
            // Only the command and block name are sent, which leaves INSERT waiting for the user
            // to give the point, scales and rotation.
            if (host_cmd_texts({"_.INSERT", e.block_path.c_str()}) != RTNORM)
                show_alert("ERROR: Could not start AutoCAD INSERT command.");
        }
    }
    cmd_exit();
    return RSRSLT;
}
