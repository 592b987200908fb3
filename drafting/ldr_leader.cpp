/*
 * Supplies the steps that leader commands share: resolving properties, arrow and text height,
 * drawing the segments and placing the text. leader_begin must succeed first, as it fills the
 * leader_work that leader_text reads; the caller sets the elevation itself.
 */
#include "drafting/ldr_leader.h"

#include "app/text.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_props.h"
#include "drawing/blk.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/ucs.h"

#include <string>

namespace {

constexpr int leaders_group_tag = 2014;

}  // namespace

double arrow_size() {
    double dimasz = 0.0, scale = 1.0;
    getvar_real("DIMASZ", &dimasz);
    dwg_scale(&scale);
    return dimasz * scale;
}

// An argument passed to the command replaces the prompt, and one that is not a string fails.
int arrow_block(std::string& name) {
    const resbuf* args = ads_getargs();
    if (args) {
        if (args->restype != RTSTR || !args->resval.rstring) return 0;
        name = args->resval.rstring;
    } else if (!prompt_string_default(0, "\nArrow head ", name, "01parw01", nullptr)) {
        return 0;
    }
    return blk_find("01", name, nullptr, 1, 1);
}

// The line and text headers are copied from the insert's, so all parts of the leader share the
// resolved properties.
int leader_begin(leader_work& w, const char* also_block) {
    dr_resolve(leaders_group_tag, "Leaders", w.ins.r.h);
    w.layer = w.ins.r.h.layer;
    w.ltype = w.ins.r.h.ltype;
    w.color = w.ins.r.h.color;
    ent_copy_header(w.line.r.h, w.ins.r.h, 0, 0);
    ent_copy_header(w.text.r.h, w.ins.r.h, 0, 0);
    if (!arrow_block(w.arrow)) return 0;
    std::string other = also_block ? also_block : "";
    if (also_block && !blk_find("01", other, nullptr, 1, 1)) return 0;
    return prompt_text_height(w.text.r, nullptr, &w.fixed, 1);
}

double leader_text_height(const leader_work& w) {
    double h = w.text.r.height;
    if (!w.fixed) ps_text_scale(&h);
    return h;
}

int leader_text(leader_work& w, const ads_point e, bool right) {
    const double h = leader_text_height(w);
    const double spacing = dr_line_spacing();
    std::string answer;
    if (!prompt_string(1, "\nText: ", answer, 1, nullptr)) return 0;
    // The text starts one height away from the leader's end, with its base half a height below,
    // which centres the first line on it.
    ads_point at = {e[X] + h, e[Y] - h / 2, w.elevation};
    if (!right) {
        at[X] = e[X] - h;
        // The width of the first line is estimated from its characters.
        at[X] -= static_cast<double>(answer.size()) * h * w.text.r.width;
    }
    ent_text& t = w.text.r;
    // The height in w serves the next leader too. Left scaled, it would be scaled again by
    // leader_text_height, so failures below break out of the loop to reach the restore.
    const double base_height = t.height;
    t.height = h;
    t.hjust = t.vjust = 0;
    t.rotation = ucs_angle_to_wcs(0.0);
    int rc = 1;
    for (;;) {
        ent_set_text(t.value, answer.c_str());
        ads_point_set(at, t.p10);
        ads_point_set(at, t.p11);
        if (!entmake_text(t, ENT_MAKE, COORD_UCS)) {
            rc = 0;
            break;
        }
        // An empty first answer is a TEXT too, and ends the text like any empty answer.
        if (answer.empty()) break;
        if (!prompt_string(1, "\nText: ", answer, 1, nullptr)) {
            rc = 0;
            break;
        }
        at[Y] -= h * spacing;
        if (answer.empty()) break;
    }
    t.height = base_height;
    return rc;
}

leader_result leader_segments(ent_line& line, leader_path& path) {
    int none = 0;
    if (!prompt_point(0, nullptr, nullptr, "\nLeader start: ", path.start, nullptr, &none, nullptr) || none)
        return leader_result::cancelled;
    ads_point prev;
    ads_point_set(path.start, prev);
    for (int segments = 0;; ++segments) {
        ads_point to;
        ads_point_set(prev, to);
        none = 0;
        if (!prompt_point(0, nullptr, prev, "\nTo point: ", to, nullptr, &none, nullptr)) return leader_result::cancelled;
        // An empty answer ends the leader, and counts as drawn only once a segment exists.
        if (none) return segments ? leader_result::drawn : leader_result::no_segment;
        ads_point_set(prev, line.start);
        ads_point_set(to, line.end);
        if (!entmake_line(line, ENT_MAKE, COORD_UCS)) return leader_result::cancelled;
        // For points A, B, C the path ends with first_end B, last_start B and last_end C, giving
        // callers the directions at both ends.
        if (segments == 0) ads_point_set(to, path.first_end);
        ads_point_set(prev, path.last_start);
        ads_point_set(to, path.last_end);
        ads_point_set(to, prev);
    }
}
