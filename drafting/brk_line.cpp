// C:NRV_PLANX_BRKLINE: a zigzag break line between two points drawn with the host's PLINE, or a
// break symbol set into an object, which TRIM first cuts back under the symbol.
#include "core/context.h"
#include "core/defdb.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"

#include <numbers>
#include <string>

namespace {

constexpr const char* break_block = "01psbl01";
// Key under which defdb_real looks for the default plotted size of the symbol; the caller presets
// 0.25.
constexpr int break_size_tag = 1012;
// Slope of the zigzag's outer legs against the line, 72 degrees in radians.
constexpr double zig = 72 * std::numbers::pi / 180;

// Draws one break line per round until a prompt is cancelled or answered with nothing, or PLINE
// fails.
void brkline_draw() {
    dr_group_current(2024, "Break line");
    for (;;) {
        ads_point from = {0, 0, 0}, to = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nFrom point: ", from, nullptr, &none, nullptr) || none) return;
        ads_point_set(from, to);
        if (!prompt_point(0, nullptr, from, "\nTo point: ", to, nullptr, &none, nullptr) || none) return;
        ads_point p[6];
        brkline_points(from, to, p);
        // PLINE takes the current thickness and its last width, so the thickness is set to 0 here
        // and the width is sent as 0, with the empty string accepting the same ending width.
        var_push_real("THICKNESS", 0.0);
        var_push_int("BLIPMODE", 0);
        var_push_int("OSMODE", 0);
        const int drawn = dr_send(ads_buildlist(RTSTR, "_.PLINE", RT3DPOINT, p[0], RTSTR, "_Width", RTREAL, 0.0,
                                                RTSTR, "", RT3DPOINT, p[1], RT3DPOINT, p[2], RT3DPOINT, p[3],
                                                RT3DPOINT, p[4], RT3DPOINT, p[5], RTSTR, "", 0),
                                  "_.PLINE");
        // The settings go back in the reverse order of the pushes, and before the result is
        // tested, so that a failed PLINE leaves none of them changed.
        var_pop("OSMODE");
        var_pop("BLIPMODE");
        var_pop("THICKNESS");
        if (!drawn) return;
    }
}

void brkline_symbol() {
    std::string name = break_block;
    if (!blk_find("01", name, nullptr, 1, 1)) return;
    double plotted = 0.25;
    defdb_real(break_size_tag, &plotted, 1);
    if (!prompt_dist_default(0, nullptr, nullptr, "\nPaper space block scale ", plotted, -1, -1, &plotted, nullptr,
                             nullptr))
        return;
    for (;;) {
        ads_point pick = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nBreak point: ", pick, nullptr, &none, nullptr) || none) return;
        double scale = 1.0;
        dwg_scale(&scale);
        // The plotted size times the drawing scale gives the size in the drawing: 0.25 at a scale
        // of 48 gives 12, and the trimming circle below then has radius 6.
        scale *= plotted;
        ads_point p;
        ads_name object;
        // A pick that finds no object asks for another point and does not end the command.
        if (!dr_object_at(pick, p, object)) continue;
        // Properties and direction are read before trimming, while the picked object is still
        // whole.
        ent_header props;
        if (!ent_read_header(object, props)) return;
        const double rotation = ucs_angle_to_wcs(dr_object_direction(object, p));
        ads_name circle;
        if (!dr_circle(p, scale / 2, nullptr, circle)) return;
        var_push_int("OSMODE", 0);
        const int trimmed = dr_trim(circle, {{{object[0], object[1]}, {p[0], p[1], p[2]}}});
        var_pop("OSMODE");
        // The circle serves as cutting edge for TRIM alone. It is erased before the result is
        // tested, so a failed trim does not leave it in the drawing.
        ads_entdel(circle);
        if (!trimmed) return;
        insert_rec ins;
        ins.r.h.color = props.color;
        ent_set_text(ins.r.h.layer, props.layer);
        ent_set_text(ins.r.block, break_block);
        ads_point_set(p, ins.r.point);
        ins.r.xscale = ins.r.yscale = ins.r.zscale = scale;
        ins.r.rotation = rotation;
        const int rc = blk_insert(nullptr, ins.r, 0, nullptr, nullptr, nullptr);
        if (rc == 0 || rc == -3) return;
    }
}

}  // namespace

// Fills the six vertices from a to b, with the zigzag in the middle twelfth of the length. From
// (0,0) to (12,0) u is 1 and the points are (0,0), (5.5,0), (5.81,0.95), (6.19,-0.95), (6.5,0),
// (12,0). out[4] is set before out[3] because out[3] is measured back from it. When a and b are
// equal, all six points coincide.
void brkline_points(const ads_point a, const ads_point b, ads_point out[6]) {
    const double len = ads_distance(a, b);
    const double dir = ads_angle(a, b);
    const double u = len / 12;
    ads_point_set(a, out[0]);
    ads_polar(a, dir, len / 2 - u / 2, out[1]);
    ads_polar(out[1], dir + zig, u, out[2]);
    ads_polar(out[1], dir, u, out[4]);
    ads_polar(out[4], dir + std::numbers::pi + zig, u, out[3]);
    ads_point_set(b, out[5]);
}

int cmd_brkline() {
    cmd_entry(0);
    std::string answer;
    if (prompt_kword_default(0, "Insert Create", "\nInsert break symbol/Create break line ", "C", answer, nullptr)) {
        if (answer == "Insert") brkline_symbol();
        else brkline_draw();
    }
    cmd_exit();
    return RSRSLT;
}
