#include "doors_windows/windows/window_modify.h"

#include "app/pick.h"
#include "core/names.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_read.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_record.h"
#include "opening_model/wall_tags.h"

#include <cmath>

namespace {

const char* match_prompt(int mode) {
    if (mode == WINDOW_MATCH_ALL) return "\nSelect a Window to match: ";
    if (mode == WINDOW_MATCH_PREDEFINED) return "\nSelect a Window to set the style and dimensions: ";
    return "\nSelect a Window to set the style: ";
}

int style_position(const std::string& name) {
    int at = 0;
    for (const nlist* n = window_work_current().styles.list; n; n = n->NEXT, ++at)
        if (n->STR1 && name_icmp(n->STR1, name) == 0) return at;
    return 0;
}

}  // namespace

int window_select_match(opening_values& picked, int mode, const char* kind_name) {
    for (;;) {
        ads_name e;
        ads_point pt;
        int none = 0;
        if (!pick_entity(nullptr, match_prompt(mode), e, pt, "INSERT", nullptr, 1, &none) || none) return 0;
        resbuf* x = nullptr;
        xdata_get(e, xtag_default_app, &x);
        std::string kind;
        xtag_get_string(x, WALL_TAG_KIND, kind, 0);
        if (kind == opening_kind_custom) {
            style_message(-3022, nullptr, nullptr, 0);
        } else if (kind != opening_kind_window) {
            style_message(-3023, kind_name, nullptr, 0);
        } else {
            window_read_xdata(x, picked);
            ads_relrb(x);
            return 1;
        }
        if (x) ads_relrb(x);
    }
}

void window_collect_values(const ads_name selection) {
    window_work& work = window_work_current();
    int32_t n = 0;
    ads_sslength(selection, &n);
    bool first = true;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(selection, i, e) != RTNORM) continue;
        work_ucs_saved = 0;
        ads_name host;
        ads_point extrusion;
        if (xtag_entity(e, WALL_TAG_BASELINE, host, xtag_default_app))
            ent_get_extrusion(host, extrusion);
        else
            ent_get_extrusion(e, extrusion);
        ucs_set_zaxis(extrusion, 1);
        insert_rec w;
        if (!ent_read_insert(e, w.r, COORD_UCS, "", nullptr)) {
            work_ucs_restore();
            continue;
        }
        opening_values v;
        window_read_xdata(w.r.xdata, v);
        const double elevation = v.display_mode & 1 ? w.r.point[2] : w.r.point[2] + v.header_height;
        eb_dist* box = work.size_eb;
        if (first) {
            first = false;
            window_current_style = v.style;
            work.kind.list_pos = std::to_string(style_position(v.style));
            work.height = v.height;
            work.width = v.width;
            work.offset_iw = v.offset_in_wall;
            work.spring = v.spring;
            work.header_height = v.header_height;
            work.header_elevation = elevation;
            work.justification = v.justification;
            for (int b = 0; b < window_size_box_count; ++b) box[b].varies = 0;
            work.style_varies() = work.justification_varies = work.header_height_varies = work.header_elevation_varies = 0;
        } else {
            if (name_icmp(v.style, window_current_style) != 0) work.style_varies() = 1;
            if (opening_differs(v.height, work.height)) box[WINDOW_EB_HEIGHT].varies = 1;
            if (opening_differs(v.width, work.width)) box[WINDOW_EB_WIDTH].varies = 1;
            if (opening_differs(v.offset_in_wall, work.offset_iw)) box[WINDOW_EB_OFFSET_IW].varies = 1;
            if (opening_differs(v.spring, work.spring)) box[WINDOW_EB_SPRING].varies = 1;
            if (opening_differs(v.header_height, work.header_height)) work.header_height_varies = 1;
            if (opening_differs(elevation, work.header_elevation)) work.header_elevation_varies = 1;
            if (v.justification != work.justification) work.justification_varies = 1;
        }
        work_ucs_restore();
    }
    window_sizes_to_boxes(work);
    if (work.style_varies()) window_current_style = "*VARIES*";
    work.sel_style = window_current_style;
}

void window_sizes_to_boxes(window_work& work) {
    eb_dist* box = work.size_eb;
    work.header_dist = work.hdr_tog == 1 ? work.header_height : work.header_elevation;
    box[WINDOW_EB_HEIGHT].value = work.height;
    box[WINDOW_EB_WIDTH].value = work.width;
    box[WINDOW_EB_HEADER].value = work.header_dist;
    box[WINDOW_EB_HEADER].varies = work.hdr_tog == 1 ? work.header_height_varies : work.header_elevation_varies;
    box[WINDOW_EB_OFFSET_IW].value = work.offset_iw;
    box[WINDOW_EB_SPRING].value = work.spring;
    box[WINDOW_EB_OFFSET].value = work.offset;
}

void window_sizes_from_boxes(window_work& work) {
    const eb_dist* box = work.size_eb;
    work.height = box[WINDOW_EB_HEIGHT].value;
    work.width = box[WINDOW_EB_WIDTH].value;
    work.header_dist = box[WINDOW_EB_HEADER].value;
    work.offset_iw = box[WINDOW_EB_OFFSET_IW].value;
    work.spring = box[WINDOW_EB_SPRING].value;
    work.offset = box[WINDOW_EB_OFFSET].value;
}
