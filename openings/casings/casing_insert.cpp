/*
 * Puts generated casing blocks on door, window and custom openings, and later reads, rebuilds or
 * removes them. Values flow from the opening's extended data through load_opening into the shared
 * casing_work record, casing_block_for turns that record into a block name, and the insert is then
 * written and linked to its opening by handle. The record also carries cut_extra, which must be
 * fresh before a cut is compared or changed. Casings hosted on a wall baseline add that baseline
 * to the caller's walls set, while the others have their opening re-cut here.
 */
#include "openings/casings/casing_insert.h"

#include "app/objkind.h"
#include "app/pick.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ade.h"
#include "drawing/al_props.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_blocks.h"
#include "drawing/style_guard.h"
#include "drawing/style_msg.h"
#include "drawing/style_swap.h"
#include "drawing/style_unit.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_geom.h"
#include "opening_model/opening_read.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"
#include "openings/casings/casing_block.h"
#include "openings/casings/casing_style.h"
#include "openings/op_state.h"

#include <cmath>

using planx::settings;

namespace {

// Written into each new casing by casing_xdata and demanded by casing_pick, so a different text
// would make casings already in drawings unpickable.
constexpr const char* casing_kind = "CASING";

// The count starts at zero, so a length call that leaves it untouched reads as an empty set and
// the loops over the set do nothing.
int32_t set_length(const ads_name ss) {
    int32_t n = 0;
    ss_length(ss, &n);
    return n;
}

// A set name of two zeros means that the caller collects no walls, and the entity is then dropped.
// Otherwise ads_ssadd gets the same name as source and result, so the caller's own set grows in
// place; that is what the const_cast is for.
void add_to(const ads_name set, const ads_name e) {
    if (set[0] || set[1]) ads_ssadd(e, set, const_cast<int64_t*>(set));
}

// Reads an entity as an INSERT with the program's data, points as stored.
int read_insert(const ads_name e, insert_rec& r) {
    // A successful read is not enough: found must also be set, so an INSERT without the program's
    // data gives 0 like one that cannot be read.
    int found = 0;
    return ent_read_insert(e, r.r, COORD_STORED, xtag_default_app, &found) && found;
}

// The opening's values into the record by its kind: 1, 0 when its reader fails, -1 for an entity
// that is no door, window or custom opening.
int load_opening(casing_work& rec, resbuf* xdata, opening_values& v, std::string& kind) {
    // Callers treat the two failures differently: on -1 they skip the entity and go on, on 0 they
    // stop the whole operation.
    if (!xtag_get_string(xdata, STYLE_TAG_KIND, kind, 0) ||
        (kind != opening_kind_door && kind != opening_kind_window && kind != opening_kind_custom)) {
        ads_printf("\nNon door, window or custom opening enitity filtered out.");
        return -1;
    }
    if (!opening_read_values(xdata, kind, v)) return 0;
    rec.op_height = v.height;
    rec.op_width = v.width;
    rec.op_shape = v.shape;
    rec.op_header = v.header_height;
    rec.op_spring = v.spring;
    // A custom opening has no frame width here, and its thickness serves as frame depth. Its
    // bottom flag comes from the geometry: height 48 with header height 84 gives 1, while 80 and
    // 80 gives 0.
    if (kind == opening_kind_custom) {
        rec.op_frame_width = 0.0;
        rec.op_frame_depth = v.thickness;
        rec.bottom = std::fabs(v.header_height - v.height) > settings().fuzzreal_tol ? 1 : 0;
    } else {
        // For doors and windows the depth is not among the values read, so it is looked up by kind
        // and style; only windows get the bottom flag.
        rec.op_frame_width = v.frame_width;
        casing_frame_depth_lookup(rec, kind.c_str(), v.style.c_str());
        rec.bottom = kind == opening_kind_window ? 1 : 0;
    }
    return 1;
}

// The insertion point of a casing: the opening's, moved by its header height when the opening
// was drawn in the other of 2D and 3D than is drawn now.
void casing_point(const ent_insert& opening, int opening_mode, double header, ads_point out) {
    ads_point_set(opening.point, out);
    // Bit 0 of the mode tells that the opening was drawn in 3D. With a header height of 80, an
    // opening stored at Z 80 in 3D gives a casing at Z 0 when 2D is drawn now, and one stored at Z
    // 0 in 2D gives Z 80 in 3D. When both agree the point stays.
    const bool was_3d = (opening_mode & 1) != 0, now_3d = settings().draw_3d != 0;
    if (was_3d && !now_3d) out[2] -= header;
    if (!was_3d && now_3d) out[2] += header;
}

// The block for the record's opening values: an equal one of the style, or a new one. 1, or 0
// after -3004 with the definition abandoned.
int casing_block_for(casing_work& rec, style_entry* style, int flip, std::string& block) {
    if (casing_block_find(style->name.c_str(), rec.op_height, rec.op_width, rec.op_shape, rec.op_spring, rec.op_frame_width,
                          rec.op_frame_depth, rec.bottom, flip, block)) {
        // Callers read rec.cut_extra straight after this call, and a reused block does not pass
        // through casing_make_block, so the value is worked out here. Width 3.5 less offset 0.25
        // with a unit factor of 2 gives 7.0 - 0.5 = 6.5.
        double f = 1.0;
        style_unit_factor(style->name.c_str(), rec.style_unit.c_str(), &f);
        rec.cut_extra = rec.size(CASING_EB_WIDTH) * f - f * rec.size(CASING_EB_WD_OFFSET);
        return 1;
    }
    casing_props_resolve(rec);
    // The builder takes the face from the record, so the wanted face is lent to rec.flip and the
    // old value put back even after a failure. casing_modify_set depends on this, as its rec.flip
    // means turning the insert over and not the block's face.
    const int keep = rec.flip;
    rec.flip = flip;
    const int made = casing_make_block(rec, block, style);
    rec.flip = keep;
    // The builder has abandoned the definition it could not finish.
    if (!made) style_message(-3004, "Casing", nullptr, 0);
    return made;
}

// The casing's extended data.
resbuf* casing_xdata(const casing_work& rec, const std::string& style, const std::string& baseline,
                     const std::string& opening) {
    const char* app = xtag_default_app;
    resbuf* x = nullptr;
    xtag_set_string(&x, STYLE_TAG_KIND, casing_kind, app);
    xtag_set_string(&x, STYLE_TAG_NAME, style.c_str(), app);
    // Handle "0" stands for no wall; host_baseline and linked_casing both read it as no link.
    xtag_set_handle(&x, WALL_TAG_BASELINE, baseline.empty() ? "0" : baseline.c_str(), app);
    xtag_set_handle(&x, OPEN_TAG_INSERT, opening.c_str(), app);
    xtag_set_real(&x, OPEN_TAG_CASING_EXTRA, rec.cut_extra, app);
    xtag_set_int(&x, OPEN_TAG_DISPLAY, casing_display_mode(), app);
    xtag_set_real(&x, CASING_TAG_FRAME_DEPTH, rec.op_frame_depth, app);
    xtag_set_int(&x, CASING_TAG_BOTTOM, rec.bottom, app);
    if (rec.default_records) {
        resbuf* ade = nullptr;
        ade_write_groups(rec.default_records.get(), &ade);
        // The chain goes after the casing's own data: without its -3 head.
        if (ade && ade->restype == -3) rb_drop_end(&ade, 1);
        rb_append(&x, ade);
    }
    return x;
}

// The casing the opening names, when that casing names the opening back.
int linked_casing(resbuf* opening_xdata, const char* opening_handle, ads_name casing) {
    // The link has to hold in both directions. An opening that carries the handle of another
    // opening's casing, as a copy may, gets 0 here, which keeps casing_insert_write from deleting
    // that other casing.
    std::string handle, back;
    if (!xtag_get_handle(opening_xdata, OPEN_TAG_CASING, handle, 0) || handle == "0" ||
        !handle_exists(handle.c_str(), casing))
        return 0;
    insert_rec c;
    return read_insert(casing, c) && xtag_get_handle(c.r.xdata, OPEN_TAG_INSERT, back, 0) && back == opening_handle;
}

// The host baseline an insert names, when it exists.
int host_baseline(resbuf* xdata, ads_name baseline) {
    std::string handle;
    return xtag_get_handle(xdata, WALL_TAG_BASELINE, handle, 0) && handle != "0" &&
           handle_exists(handle.c_str(), baseline);
}

// Works in a UCS whose Z axis is the extrusion of the casing's host baseline, else its own;
// the user's UCS is saved the first time.
void casing_ucs(const insert_rec& casing) {
    ads_name baseline;
    ads_point z;
    ads_point_set(casing.r.extrusion, z);
    if (host_baseline(casing.r.xdata, baseline)) {
        // Group 210 of the baseline replaces the casing's own extrusion; when the baseline cannot
        // be read or has no such group, the casing's own stays in z.
        const rb_ptr list{ads_entget(baseline)};
        if (const resbuf* n = list ? ent_assoc(list.get(), 210) : nullptr) ads_point_set(n->resval.rpoint, z);
    }
    // The save flag is true only while nothing is saved. Saving again for the second casing of a
    // loop would overwrite the user's UCS with a working one, so each loop calls work_ucs_restore
    // once at its end.
    ucs_set_zaxis(z, !work_ucs_saved);
}

}  // namespace

// Style and display mode are filled in before the opening is looked up, so they are set even when
// the result is 0. Sizes come from the opening's data, but frame depth and the bottom flag from
// the casing's own.
int casing_read_xdata(resbuf* xdata, casing_values& v) {
    if (!xtag_get_string(xdata, STYLE_TAG_NAME, v.style, 1)) v.style = "standard";
    if (!xtag_get_int(xdata, OPEN_TAG_DISPLAY, &v.display_mode, 1)) v.display_mode = casing_display_mode();
    std::string handle;
    if (!xtag_get_handle(xdata, OPEN_TAG_INSERT, handle, 0) || handle == "0" ||
        !handle_exists(handle.c_str(), v.opening))
        return 0;
    insert_rec o;
    if (!read_insert(v.opening, o)) return 0;
    if (!xtag_get_real(o.r.xdata, OPEN_TAG_HEIGHT, &v.height, 1)) v.height = 80;
    if (!xtag_get_real(o.r.xdata, OPEN_TAG_WIDTH, &v.width, 1)) v.width = 36;
    if (!xtag_get_int(o.r.xdata, OPEN_TAG_SHAPE, &v.shape, 1)) v.shape = 1;
    // The default spring is computed from shape and width, so both must have been read, or
    // defaulted to 1 and 36, before this line.
    if (!xtag_get_real(o.r.xdata, OPEN_TAG_SPRING, &v.spring, 0)) v.spring = opening_default_spring(v.shape, v.width);
    if (!xtag_get_real(o.r.xdata, OPEN_TAG_HEADER, &v.header, 1)) v.header = 80;
    if (!xtag_get_real(o.r.xdata, OPEN_TAG_FRAME, &v.frame_width, 0)) v.frame_width = 0;
    if (!xtag_get_real(xdata, CASING_TAG_FRAME_DEPTH, &v.frame_depth, 1)) v.frame_depth = 0;
    // Without a stored flag the opening's kind decides: 0 for a door, 1 for everything else.
    if (!xtag_get_int(xdata, CASING_TAG_BOTTOM, &v.bottom, 0)) {
        std::string kind;
        xtag_get_string(o.r.xdata, STYLE_TAG_KIND, kind, 1);
        v.bottom = kind == opening_kind_door ? 0 : 1;
    }
    return 1;
}

int casing_block_find(const char* style_name, double height, double width, int shape, double spring,
                      double frame_width, double frame_depth, int bottom, int flip, std::string& name) {
    // The style is searched in the current work record, not in one passed by the caller, so the
    // caller's record has to be the current one for the two to agree.
    style_entry* style = casing_work_current().styles.find(style_name);
    if (!style) return 0;
    const double tol = settings().fuzzreal_tol;
    auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
    // The block row names its fields differently from the parameters: frame holds the frame depth,
    // extra the frame width (none counts as 0), and variant the shape. casing_styles_update reads
    // the rows back by the same mapping, so both must change together. Lengths match within the
    // tolerance, shape and flags exactly.
    const style_block* e = style_block_reuse(*style, [&](const style_block& e) {
        return near(e.height, height) && near(e.width, width) && near(e.spring, spring) && near(e.frame, frame_depth) &&
               near(e.extra.value_or(0.0), frame_width) && ((e.mode & CASING_BLOCK_BOTTOM) != 0) == (bottom != 0) &&
               ((e.mode & CASING_BLOCK_FLIP) != 0) == (flip != 0) && e.variant == shape && style_block_look_fits(e);
    });
    if (!e) return 0;
    name = e->name;
    return 1;
}

int casing_add_select(casing_work& rec, const ads_name walls, const ads_name openings) {
    ss_owner chosen;
    const bool given = set_length(openings) > 0;
    if (!given) {
        ads_printf("\nSelect windows, doors or custom openings: ");
        rb_owner filter(ads_buildlist(RTDXF0, "INSERT", -3, 1001, xtag_default_app, 0));
        int none = 1;
        if (!ss_get(nullptr, nullptr, nullptr, filter.get(), chosen.ss, 0, &none) || none) return 0;
    }
    ss_owner kept;
    // A given set was kept to its openings, with the counts, by the caller.
    if (!ss_keep_openings(given ? openings : chosen.ss, kept.ss, given ? 0 : 1) || set_length(kept.ss) == 0) return 0;
    const int written = casing_insert_write(rec, kept.ss, walls);
    // The code -3 is passed on as it is, so that the caller can tell a block that could not be
    // made from an ordinary 0.
    return written == -3 ? -3 : written ? 1 : 0;
}

int casing_insert_write(casing_work& rec, const ads_name openings, const ads_name walls) {
    style_entry* style = rec.styles.find(casing_current_style.c_str());
    if (!style) return 0;
    // The order matters: the style's data fills the record, the properties are resolved from it,
    // and the main part is then taken from the resolved properties. This is done once, since all
    // the openings share the current style.
    casing_style_from_xdata(rec, style->xdata.get());
    casing_props_resolve(rec);
    rec.part_main = props_resolve_id_for(rec.props_resolved.get(), CASING_PART_MAIN, rec.api_mode);

    const int32_t n = set_length(openings);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(openings, i, e) != RTNORM) return 0;
        insert_rec o;
        if (!read_insert(e, o)) return 0;
        opening_values v;
        std::string kind;
        const int loaded = load_opening(rec, o.r.xdata, v, kind);
        // An entity of another kind is skipped. The other exits from this loop leave the casings
        // already made for earlier openings in place.
        if (loaded < 0) continue;
        if (!loaded) return 0;
        std::string block;
        if (!casing_block_for(rec, style, rec.flip, block)) return -3;

        std::string baseline;
        xtag_get_handle(o.r.xdata, WALL_TAG_BASELINE, baseline, 0);
        const std::string opening_handle = o.r.h.handle;
        insert_rec c;
        // The new insert starts from the opening's header, and the handle is then set to "0" so
        // that it does not pass for the opening itself. A main part of the style, when there is
        // one, replaces what was copied.
        ent_copy_header(c.r.h, o.r.h, 0, 1);
        ent_set_text(c.r.h.handle, "0");
        if (rec.part_main) opening_part_header(c.r.h, rec.part_main);
        ent_set_text(c.r.block, block.c_str());
        casing_point(o.r, v.display_mode, v.header_height, c.r.point);
        c.r.rotation = o.r.rotation;
        ads_point_set(o.r.extrusion, c.r.extrusion);
        c.r.xscale = o.r.xscale;
        c.r.yscale = o.r.yscale;
        c.r.zscale = o.r.zscale;
        // A custom opening's scale is not carried over, because the casing block is already chosen
        // or built for the opening's height and width.
        if (kind == opening_kind_custom) c.r.xscale = c.r.yscale = c.r.zscale = 1.0;
        c.set_xdata(casing_xdata(rec, style->name.c_str(), baseline, opening_handle));

        // The new casing is made and linked before the old one and the old cut go, so that a
        // failure leaves the opening as it was.
        ads_name old_casing;
        const int had_casing = linked_casing(o.r.xdata, opening_handle.c_str(), old_casing);
        if (!entmake_insert(c.r, ENT_MAKE, COORD_STORED)) {
            style_message(-3007, nullptr, nullptr, 0);
            return 0;
        }
        ads_name made;
        std::string made_handle;
        // The opening can be linked only by handle, and the casing has one only once it is in the
        // drawing, so the entity just made is fetched back.
        if (ads_entlast(made) != RTNORM || !ent_handle(made, made_handle)) {
            style_message(-3008, nullptr, nullptr, 0);
            return 0;
        }
        // The opening is read again into a record of its own, so that the link is added to its
        // present data while o stays as first read for the wall lookup and re-cut below.
        insert_rec again;
        bool linked = read_insert(e, again);
        if (linked) {
            xtag_set_handle(&again.r.xdata, OPEN_TAG_CASING, made_handle.c_str(), xtag_default_app);
            linked = entmake_insert(again.r, ENT_MODIFY, COORD_STORED);
        }
        if (!linked) {
            // Without the opening's link the new casing would count as stale, so it is deleted
            // again; the old casing and its link are still untouched here.
            ads_entdel(made);
            style_message(-3008, nullptr, nullptr, 0);
            return 0;
        }
        if (had_casing) ads_entdel(old_casing);
        // With a host wall the cut is left to the caller, who updates the collected baselines.
        // Without one the opening is re-cut now from its old extra width to the new one, for
        // example from 0 to 3.25 for a first casing.
        ads_name host;
        if (host_baseline(o.r.xdata, host))
            add_to(walls, host);
        else if (!parl_opening_casing_recut(o.r, v.casing_extra, rec.cut_extra, rec.bottom))
            return 0;
    }
    return 1;
}

// Casings that cannot be read are passed over. The first readable one sets the current style and
// the list position, and any later one that differs raises the flag: styles A, A, B give
// "*VARIES*". With no readable casing the current style stays as it was.
void casing_collect_style(casing_work& rec, const ads_name casings) {
    const int32_t n = set_length(casings);
    bool first = true;
    rec.style_varies() = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        insert_rec c;
        casing_values v;
        if (ads_ssname(casings, i, e) != RTNORM || !read_insert(e, c)) continue;
        casing_ucs(c);
        if (!casing_read_xdata(c.r.xdata, v)) continue;
        if (first) {
            casing_current_style = v.style;
            rec.styles.position_text(v.style.c_str(), rec.kind.list_pos);
            first = false;
        } else if (v.style != casing_current_style) {
            rec.style_varies() = 1;
        }
    }
    work_ucs_restore();
    // This waits until the loop is over, because the loop compares each casing with the first
    // one's style held in casing_current_style.
    if (rec.style_varies()) casing_current_style = "*VARIES*";
    rec.sel_style = casing_current_style;
}

int casing_modify_set(casing_work& rec, const ads_name casings, long* count, const ads_name walls, int update_only) {
    // A copy is needed because casing_current_style is overwritten for each casing below, while
    // every pass must compare with the style the user chose.
    const std::string chosen = casing_current_style;
    *count = 0;
    const int32_t n = set_length(casings);
    // Failures clear ok and break instead of returning, so that the user's UCS is restored below.
    // Casings rewritten before the failure stay rewritten and counted.
    int ok = 1;
    for (int32_t i = 0; ok && i < n; ++i) {
        ads_name e;
        insert_rec c;
        if (ads_ssname(casings, i, e) != RTNORM || !read_insert(e, c)) {
            ok = 0;
            break;
        }
        casing_ucs(c);
        casing_values cv;
        if (!casing_read_xdata(c.r.xdata, cv)) {
            ok = 0;
            break;
        }
        insert_rec o;
        std::string back;
        // An opening that no longer names this casing makes it stale. It is deleted and left out
        // of the count, and the loop goes on.
        if (!read_insert(cv.opening, o) || !xtag_get_handle(o.r.xdata, OPEN_TAG_CASING, back, 0) ||
            back != c.r.h.handle) {
            ads_entdel(e);
            continue;
        }
        opening_values v;
        std::string kind;
        const int loaded = load_opening(rec, o.r.xdata, v, kind);
        if (loaded < 0) continue;
        if (!loaded) {
            ok = 0;
            break;
        }
        bool changed = false;
        if (name_icmp(chosen.c_str(), "*VARIES*") == 0) {
            casing_current_style = cv.style;
        } else if (cv.style != chosen) {
            casing_current_style = chosen;
            xtag_set_string(&c.r.xdata, STYLE_TAG_NAME, chosen.c_str(), xtag_default_app);
        }
        if (casing_display_mode() != cv.display_mode) {
            xtag_set_int(&c.r.xdata, OPEN_TAG_DISPLAY, casing_display_mode(), xtag_default_app);
            changed = true;
        }
        style_entry* style = rec.styles.find(casing_current_style.c_str());
        if (!style) {
            ok = 0;
            break;
        }
        casing_style_from_xdata(rec, style->xdata.get());
        // The block keeps the face the casing's block has; flip turns the insert over instead.
        int face = 0;
        // The lookup uses the casing's former style, since its present block is listed there, and
        // has to come before the block name is replaced below. When the style or block is not
        // listed the face is 0.
        if (const style_entry* s = rec.styles.find(cv.style.c_str()))
            if (const style_block* b = s->blocks.find(c.r.block)) face = (b->mode & CASING_BLOCK_FLIP) ? 1 : 0;
        std::string block;
        if (!casing_block_for(rec, style, face, block)) {
            ok = 0;
            break;
        }
        // A new extra width always re-cuts: the stored one is what a later removal closes.
        const bool wider = std::fabs(rec.cut_extra - v.casing_extra) > settings().fuzzreal_tol;
        if (wider) {
            xtag_set_real(&c.r.xdata, OPEN_TAG_CASING_EXTRA, rec.cut_extra, xtag_default_app);
            changed = true;
        }
        // Negating the scale mirrors the insert about its X axis, so modifying twice with flip on
        // brings it back.
        if (rec.flip) c.r.yscale = -c.r.yscale;
        // Only the sign of the opening's X scale is used: -1 keeps the casing mirrored with its
        // opening, and 2 gives 1.0.
        c.r.xscale = o.r.xscale > 0 ? 1.0 : -1.0;
        casing_point(o.r, v.display_mode, v.header_height, c.r.point);
        ent_set_text(c.r.block, block.c_str());
        if (!entmake_insert(c.r, ENT_MODIFY, COORD_STORED)) {
            ok = 0;
            break;
        }
        // A changed display mode or extra width gets here. A hosted wall is collected for either,
        // but an opening without a host is re-cut under update_only just for a changed width.
        if (changed) {
            ads_name host;
            if (host_baseline(c.r.xdata, host)) {
                add_to(walls, host);
            } else if ((!update_only || wider) &&
                       !parl_opening_casing_recut(o.r, v.casing_extra, rec.cut_extra, rec.bottom)) {
                ok = 0;
                break;
            }
        }
        ++*count;
    }
    work_ucs_restore();
    return ok;
}

int casing_remove_set(const ads_name casings, const ads_name walls) {
    const int32_t n = set_length(casings);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        insert_rec c;
        if (ads_ssname(casings, i, e) != RTNORM || !read_insert(e, c)) return 0;
        // The casing goes first, but c still holds its data, and the steps below take the opening,
        // the host and the stored extra width from there.
        ads_entdel(e);
        std::string handle;
        ads_name opening;
        insert_rec o;
        const bool has_opening = xtag_get_handle(c.r.xdata, OPEN_TAG_INSERT, handle, 0) && handle != "0" &&
                                 handle_exists(handle.c_str(), opening) && read_insert(opening, o);
        if (has_opening) {
            // The link is removed so that the opening does not go on naming a deleted casing.
            xtag_delete(&o.r.xdata, OPEN_TAG_CASING);
            entmake_insert(o.r, ENT_MODIFY, COORD_STORED);
        }
        ads_name host;
        if (host_baseline(c.r.xdata, host)) {
            add_to(walls, host);
        } else if (has_opening) {
            // The cut narrows from the extra width stored with the casing to 0. A missing width
            // counts as 0 and a missing bottom flag as 1.
            double extra = 0.0;
            int sills = 1;
            xtag_get_real(c.r.xdata, OPEN_TAG_CASING_EXTRA, &extra, 0);
            xtag_get_int(c.r.xdata, CASING_TAG_BOTTOM, &sills, 0);
            if (!parl_opening_casing_recut(o.r, extra, 0.0, sills)) return 0;
        }
    }
    return 1;
}

// Works from the stored block rows instead of the openings: each row holds the sizes its block was
// made for. A failure puts back the list of the style in hand, while styles finished earlier keep
// their new blocks.
int casing_styles_update(long* count, const ads_name walls) {
    casing_work& rec = casing_work_current();
    *count = 0;
    for (style_entry& style : rec.styles) {
        if (!style.changed || style.blocks.empty()) continue;
        if (settings().verbose || settings().spy) style_message(-3026, "Casing", style.name.c_str(), 0);
        casing_current_style = style.name;
        casing_style_from_xdata(rec, style.xdata.get());
        casing_props_resolve(rec);
        // The old rows are taken out of the style and drive the loop, so blocks built meanwhile do
        // not mix with them. Every failure below must leave through restore, or the style would
        // lose its list.
        style_block_list old = style.blocks.take();
        auto restore = [&] {
            style.blocks = std::move(old);
            return 0;
        };
        for (const style_block& row : old) {
            const style_block* b = &row;
            // The name in a selection filter is a wildcard pattern, and the backquote makes its
            // first character literal. Without it a name such as *U12 would also select inserts of
            // every other block whose name ends in U12.
            const std::string name = std::string("`") + b->name;
            rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, name.c_str(), 0));
            ss_owner set;
            int none = 1;
            if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none)) return restore();
            // No insert uses this block, so it is not rebuilt and its row is dropped with the old
            // list.
            if (none) continue;
            rec.op_height = b->height;
            rec.op_width = b->width;
            rec.op_spring = b->spring;
            rec.op_shape = b->variant;
            rec.op_frame_depth = b->frame;
            rec.op_frame_width = b->extra.value_or(0.0);
            rec.bottom = (b->mode & CASING_BLOCK_BOTTOM) ? 1 : 0;
            // Each block is rebuilt for the face it was built for.
            rec.flip = (b->mode & CASING_BLOCK_FLIP) ? 1 : 0;
            std::string made;
            const int built = casing_make_block(rec, made, &style);
            // The face is reset before the result is checked, so that neither exit leaves the last
            // block's face in the shared record.
            rec.flip = 0;
            if (!built) {
                style_message(-3004, "Casing", nullptr, 0);
                return restore();
            }
            if (!style_swap_casing_blocks(set.ss, b->name.c_str(), made.c_str(), count, rec.cut_extra, walls))
                return restore();
        }
    }
    return 1;
}

// Asks again after a custom opening or another insert that is no readable casing, each with its
// own message, and leaves style untouched unless a casing is accepted. Code 107 changes just the
// prompt.
int casing_pick(std::string& style, int code) {
    const char* prompt = code == 107 ? "\nSelect a Casing to match: " : "\nSelect a Casing to set the style: ";
    for (;;) {
        ads_name e;
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, prompt, e, at, "INSERT", nullptr, 0, &none) || none) return 0;
        insert_rec c;
        if (!read_insert(e, c)) return 0;
        std::string kind;
        xtag_get_string(c.r.xdata, STYLE_TAG_KIND, kind, 0);
        if (kind == opening_kind_custom) {
            style_message(-3022, nullptr, nullptr, 0);
            continue;
        }
        casing_values v;
        if (kind != casing_kind || !casing_read_xdata(c.r.xdata, v)) {
            style_message(-3023, "Casing", nullptr, 0);
            continue;
        }
        style = v.style;
        return 1;
    }
}
