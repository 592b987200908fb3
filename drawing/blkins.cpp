// One pass owns one selection set and one insert that is the drag preview and becomes the result,
// or is deleted when the pass ends any other way.
#include "drawing/blkins.h"

#include "core/context.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/blk.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/ucs.h"
#include "drawing/xform.h"
#include "drawing/xtag.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

using planx::settings;

// Has to run right after the entity is made, before anything else is added to the drawing.
// ads_entlast gives the last main entity, so for an insert with attributes it is the insert and
// not its SEQEND.
int ss_new_last(ads_name ss_out, ads_name entity_out) {
    ads_entlast(entity_out);
    ss_new(ss_out);
    ads_ssadd(entity_out, ss_out, ss_out);
    return 1;
}

// Completes an insert whose header has just been made: one ATTRIB for each ATTDEF that is not
// constant, then the SEQEND that closes the sequence. On 0 the sequence is still open, and the
// caller must cancel it.
int blk_make_attribs(const tbl_block& block, const ent_insert& rec, int flags) {
    ads_point at;
    // The attributes are written in stored coordinates, so the insertion point is converted once
    // here and added to each of them.
    pt_ucs_to_ecs(rec.point, at, rec.extrusion);
    if (!ads_name_nil(block.first)) {
        ads_name e;
        ads_name_set(block.first, e);
        for (bool more = true; more; more = ads_entnext(e, e) == RTNORM) {
            ent_any any;
            if (!ent_read_any(e, any, COORD_STORED, nullptr)) return 0;
            if (std::strcmp(any.header()->type, "ATTDEF") != 0 || (any.store.attdef.att_flags & 2)) {
                ent_free_parts(any);
                continue;
            }
            const ent_attdef& d = any.store.attdef;
            ent_attrib a;
            ent_init_attrib(a);
            ent_copy_header(a.h, d.h, 0, 0);
            ent_set_text(a.h.type, "ATTRIB");
            a.h.handle[0] = '\0';  // a new entity gets its own
            ads_point_set(rec.extrusion, a.extrusion);
            // Definitions are placed relative to the block's base point.
            const ads_real* defs[2] = {d.p10, d.p11};
            ads_real* outs[2] = {a.p10, a.p11};
            for (int i = 0; i < 2; ++i) {
                // Scale comes first, then rotation, then the insertion point. With base (1,0), a
                // definition at (3,0) and an x scale of 2, the offset is (4,0); a quarter turn
                // makes it (0,4), to which the point is added.
                ads_point p = {(defs[i][0] - block.base[0]) * rec.xscale, (defs[i][1] - block.base[1]) * rec.yscale,
                               (defs[i][2] - block.base[2]) * rec.zscale};
                pt_rotate_z(rec.rotation, p);
                for (int k = 0; k < 3; ++k) outs[i][k] = p[k] + at[k];
            }
            ent_set_text(a.value, d.value);
            ent_set_text(a.tag, d.tag);
            ent_set_text(a.style, d.style);
            a.thickness = d.thickness;
            a.att_flags = d.att_flags;
            a.oblique = d.oblique;
            a.gen_flags = d.gen_flags;
            a.hjust = d.hjust;
            a.vjust = d.vjust;
            a.field_len = d.field_len;
            a.rotation = rec.rotation + d.rotation;
            // A mirrored insert has a negative scale, but a text height must stay positive: scale
            // -2 and height 0.125 give 0.25.
            a.height = std::fabs(rec.yscale * d.height);
            // The height already follows the y scale, so the width factor takes only the ratio:
            // scales 4 and 2 turn a factor of 1 into 2. A y scale of zero keeps the definition's
            // width.
            a.width = (flags & BLKINS_ATT_WIDTH) && rec.yscale != 0.0 ? std::fabs(rec.xscale / rec.yscale * d.width)
                                                                       : d.width;
            // Borrowed from the definition's record, which must therefore be freed only after the
            // attribute is made.
            a.xdata = d.xdata;
            const int ok = entmake_attrib(a, ENT_MAKE, COORD_STORED);
            ent_free_parts(any);
            if (!ok) return 0;
        }
    }
    ent_seqend s;
    ent_init_seqend(s);
    return entmake_seqend(s, ENT_MAKE, 0, &rec.h) ? 1 : 0;
}

// point_out receives the point before the elevation is added, while rec.point is left raised. A
// caller that reuses the record must reset the point first, as blk_insert does at the start of
// each preview.
int blk_make_insert(ent_insert& rec, const tbl_block& block, ads_point point_out, int flags, ads_name ss_out,
                    ads_name entity_out, ads_name out, double elevation) {
    if (flags & BLKINS_DRAG) {
        int type = 0;
        resbuf rb{};
        const int rc = ads_grread(1, &type, &rb);
        // A cancel while waiting for the cursor cancels the insertion.
        if (rc == RTCAN) return 0;
        // Type 5 is a cursor position and type 3 a picked point. Any other input holds no point,
        // so the record's own point stays.
        if (rc == RTNORM && (type == 5 || type == 3)) ads_point_set(rb.resval.rpoint, rec.point);
    }
    ads_point_set(rec.point, point_out);
    rec.point[2] += elevation;
    if (!entmake_insert(rec, ENT_MAKE, COORD_UCS)) return 0;
    // With attributes to follow, the host keeps the insert open until its SEQEND, so a failure in
    // between has to cancel the whole entity.
    if ((block.flags & 2) && !blk_make_attribs(block, rec, flags)) {
        entmake_cancel();
        return 0;
    }
    ss_new_last(ss_out, entity_out);
    if (out) ads_name_set(entity_out, out);
    return 1;
}

// Only an accepted point (1) moves the set. Cancel and DRAG_NONE leave point_out as it was; the
// other codes store the point reached without moving anything, because blk_insert deletes that
// preview. point and point_out may be the same array, as the work is done on a copy.
int blk_drag_insert(const ads_point point, const char* prompt_text, const ads_name ss, ads_point point_out, int hide,
                    int flags) {
    if (hide) ss_redraw(ss, 2);
    drag_frame_set(point);
    drag_state.mode = DRAG_MODE_INSERT;
    drag_state.rubber_band.reset();
    ads_point p;
    ads_point_set(point, p);
    const int rc = drag_move_prompt(prompt_text, ss, p, flags, 1);
    if (rc == 0 || rc == DRAG_NONE) return rc;
    if (rc == 1) {
        ads_point d;
        vec_sub(p, drag_state.base, d);
        ads_matrix t, m;
        matrix_translation(d, t);
        drag_frame_wrap(t, m);
        if (ads_xformss(ss, m) != RTNORM) report_ads_errno();
    }
    if (point_out) ads_point_set(p, point_out);
    return rc;
}

namespace {

// The way out of blk_insert: the highlight setting back.
struct highlight_off {
    highlight_off() { var_push_int("highlight", 0); }
    ~highlight_off() { var_pop("highlight"); }
    highlight_off(const highlight_off&) = delete;
    highlight_off& operator=(const highlight_off&) = delete;
};

// The pass's set freed and its insert deleted.
void drop_pass(const ads_name ss, const ads_name ent) {
    ss_free(ss);
    ads_entdel(ent);
}

// The tolerance applies to each axis on its own, not to the distance.
bool far_from(const ads_point a, const ads_point b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > settings().fuzzpt_tol) return true;
    return false;
}

}  // namespace

// Each turn of the outer loop places one insert. The inner loop makes a preview and drags it; a
// flip or rescale deletes the preview and makes a new one from the changed record. Without
// BLKINS_REPEAT the first placed insert returns 1. With it, the loop runs until the drag ends or a
// step fails, and the inserts placed before stay in the drawing.
int blk_insert(const char* prompt_text, ent_insert& rec, int flags, nlist* prefill, ads_name entity_out,
               double* height) {
    double elevation = 0.0;
    if (height) {
        double h = *height;
        if (!prompt_dist_default(0, nullptr, nullptr, "\nHeight above floor ", *height, -1, -1, &h, nullptr, nullptr))
            return 0;
        *height = h;
        // The host accepts extended data only under a registered application, so this has to come
        // before the insert is made.
        if (!reg_app(xtag_default_app)) return 0;  // the insert carries the height as our data
        xtag_set_real(&rec.xdata, blk_height_tag, h, nullptr);
        if (!(flags & BLKINS_NO_ELEVATION)) elevation = h;
    }
    const char* prompt = prompt_text ? prompt_text : "Insertion point";
    if (!tbl_exists("BLOCK", rec.block)) {
        show_alert(("P-ERROR: Block \"" + std::string(rec.block) + "\" passed to blk_insert()\nnot yet in table!")
                       .c_str());
        return 0;
    }
    // Saved before the drawing scale is multiplied in, so that later rescaling starts from the
    // caller's values.
    double scales[3] = {rec.xscale, rec.yscale, rec.zscale};
    if (flags & BLKINS_VPSCALE) {
        double s = 1.0;
        dwg_scale(&s);
        rec.xscale *= s, rec.yscale *= s, rec.zscale *= s;
    }
    tbl_block block;
    tbl_init_block(block);
    if (!tbl_read_block(rec.block, block, 0, nullptr)) return 0;
    // Takes the extended data out of the block record so that it is freed on every return below.
    const rb_ptr block_xdata{std::exchange(block.xdata, nullptr)};
    rec.attribs_follow = (block.flags & 2) ? 1 : 0;  // the host takes 1 for attributes follow
    highlight_off hl;

    ads_name previous = {0, 0};
    ads_point last_point = {0, 0, 0};
    ads_point start;  // where the next insert is made, before the elevation
    ads_point_set(rec.point, start);
    int passes = 0;
    for (;;) {
        ads_name ss = {0, 0}, ent = {0, 0};
        ads_point point;
        int rc = 1;
        for (;;) {
            // blk_make_insert raised the record's point, so it is reset for each preview.
            // Otherwise an elevation of 30 would put the second preview at 60.
            ads_point_set(start, rec.point);
            if (!blk_make_insert(rec, block, point, flags, ss, ent, entity_out, elevation)) return 0;
            if (!(flags & (BLKINS_DRAG | BLKINS_DRAG_AT))) break;
            const int hide = passes == 0 || far_from(point, last_point);
            rc = blk_drag_insert(point, prompt, ss, point, hide, flags);
            if (rc == 0 || rc == DRAG_NONE || rc == DRAG_RESIZE) {
                drop_pass(ss, ent);
                if (!ads_name_nil(previous)) ads_redraw(previous, 1);
                return rc;
            }
            if (rc == 1) {
                ads_point_set(point, last_point);
                break;
            }
            drop_pass(ss, ent);
            if (rc == DRAG_XFLIP) rec.xscale *= -1.0;
            else if (rc == DRAG_YFLIP) rec.yscale *= -1.0;
            else if (rc == DRAG_VPSCALE) {
                double s = 1.0;
                dwg_scale(&s);
                // Starts from the saved scales: going from 48 to 96 with a base of 1 gives 96, not
                // 48 times 96.
                rec.xscale = scales[0] * s, rec.yscale = scales[1] * s, rec.zscale = scales[2] * s;
            }
            // The next preview starts where this one was left.
            ads_point_set(point, start);
        }
        // The record tells where the insert now stands.
        ads_point_set(point, start);
        ads_point_set(point, rec.point);
        rec.point[2] += elevation;
        // The drawing scale may have changed since the preview was made, so the insert is read
        // back and scaled by the ratio. Base 1, made at 48 and now at 96, gives a factor of 2.
        if (flags & BLKINS_VPSCALE) {
            ent_insert now;
            ent_init_insert(now);
            int found = 0;
            if (!ent_read_insert(ent, now, COORD_STORED, nullptr, &found) || !found) {
                drop_pass(ss, ent);
                return 0;
            }
            const rb_ptr now_xdata{now.xdata};
            double s = 1.0;
            dwg_scale(&s);
            ads_point at;
            pt_ecs_to_ucs(now.point, at, now.extrusion);
            if (now.xscale != 0.0) nrv_scale(at, scales[0] * s / now.xscale, ss);
        }
        if (flags & (BLKINS_SCALE | BLKINS_SCALE_NO_BP)) {
            if (!ss_drag_scale(point, "Scale factor: ", 1.0, ss, nullptr, flags & BLKINS_SCALE_NO_BP)) {
                drop_pass(ss, ent);
                return 0;
            }
        }
        if (flags & (BLKINS_ROTATE | BLKINS_ROTATE_NO_BP)) {
            if (!ss_drag_rotate(point, "Rotation angle ", 0.0, ss, nullptr, 2, flags & BLKINS_ROTATE_NO_BP)) {
                drop_pass(ss, ent);
                return 0;
            }
        }
        ss_free(ss);
        // Attributes are filled only after moving, scaling and rotating are done, so a cancelled
        // placement never asks for values.
        if (block.flags & 2) {
            ent_insert now;
            ent_init_insert(now);
            int found = 0;
            if (!ent_read_insert(ent, now, COORD_STORED, nullptr, &found) || !found) {
                ads_entdel(ent);
                return 0;
            }
            const rb_ptr now_xdata{now.xdata};
            if (!blk_fill_attribs(ent, rec.block, now.attribs_follow, prefill)) {
                ads_entdel(ent);
                return 0;
            }
            // Setting 1 applies the current text style to every insert, 2 only when the caller
            // passes BLKINS_ATT_STYLE.
            const bool style =
                settings().attribstyle == 1 || (settings().attribstyle == 2 && (flags & BLKINS_ATT_STYLE));
            if ((flags & BLKINS_ATT_UCS) || style)
                blk_set_attrib_props(ent, (flags & BLKINS_ATT_UCS) != 0, ucs_angle_to_wcs(0.0), 0, 0.0, style,
                                     nullptr);
        }
        ads_entupd(ent);
        if (!(flags & BLKINS_REPEAT)) return 1;
        // The insert placed before this one is redrawn, as later drags may have erased parts of it
        // on screen.
        if (!ads_name_nil(previous)) ads_redraw(previous, 1);
        ads_name_set(ent, previous);
        ++passes;
    }
}
