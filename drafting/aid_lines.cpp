// C:NRV_PLANX_GLUE_LINES joins two LINEs into one over their farthest ends; C:NRV_PLANX_ROTXHAIRS
// turns the crosshairs (snap angle and base) to a point and angle, to an entity, or back.
#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <string>

namespace {

void glue_lines() {
    // Each pass joins one pair, until a pick is cancelled or left empty. The first line is
    // highlighted while the second is chosen, and the exits after that point take the highlight
    // off again.
    for (;;) {
        ads_name first, second;
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect first line: ", first, at, "LINE", nullptr, 1, &none) || none) return;
        line_rec a;
        int found = 0;
        if (!ent_read_line(first, a.r, COORD_UCS, nullptr, &found) || !found) return;
        ads_redraw(first, 3);
        none = 0;
        if (!pick_entity(nullptr, "\nSelect second line: ", second, at, "LINE", nullptr, 1, &none) || none) {
            ads_redraw(first, 4);
            return;
        }
        // An entity name is a pair of integers, so both parts must match. Without this test a line
        // glued to itself would be deleted below.
        if (first[0] == second[0] && first[1] == second[1]) {
            ads_printf("%s", "\nSecond line cannot be the same as the first.");
            ads_redraw(first, 4);
            continue;
        }
        line_rec b;
        if (!ent_read_line(second, b.r, COORD_UCS, nullptr, &found) || !found) {
            ads_redraw(first, 4);
            return;
        }
        const ads_real* ends_a[2] = {a.r.start, a.r.end};
        const ads_real* ends_b[2] = {b.r.start, b.r.end};
        int best_a = 0, best_b = 0;
        // Starting at -1 lets even a zero distance win. With lines (0,0)-(4,0) and (6,0)-(10,0)
        // the four distances are 6, 10, 2 and 6, so the result runs from (0,0) to (10,0). The
        // lines need not be collinear.
        double best = -1;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const double d = ads_distance(ends_a[i], ends_b[j]);
                if (d > best) best = d, best_a = i, best_b = j;
            }
        ads_point from, to;
        ads_point_set(ends_a[best_a], from);
        ads_point_set(ends_b[best_b], to);
        ads_point_set(from, a.r.start);
        ads_point_set(to, a.r.end);
        if (!entmake_line(a.r, ENT_MODIFY, COORD_UCS)) {
            ads_redraw(first, 4);
            return;
        }
        // The second line goes only after the first has taken its new ends, so a failed change
        // leaves both in the drawing.
        ads_entdel(second);
        ads_redraw(first, 4);
    }
}

// The base point and angle an entity gives the crosshairs; 0 when it has none.
int entity_orientation(ads_point base, double* angle) {
    ads_name e;
    ads_point pick;
    if (!pick_entity(nullptr, "\nSelect entity: ", e, pick, nullptr, nullptr, 0, nullptr)) return 0;
    ent_any any;
    if (!ent_read_any(e, any, COORD_UCS, nullptr)) return 0;
    // The cases below record failure in ok and do not return, since ent_any_free must still run
    // for what ent_read_any filled in.
    int ok = 1;
    switch (any.type) {
    case ET_LINE:
        ok = osnap_point(pick, "_MID", base);
        *angle = ads_angle(any.store.line.start, any.store.line.end);
        break;
    case ET_ARC: {
        const ent_arc& a = any.store.arc;
        ads_point p1, p2;
        ads_polar(a.center, a.start_angle, a.radius, p1);
        ads_polar(a.center, a.end_angle, a.radius, p2);
        // The angle is that of the chord from the arc's start to its end, whichever end becomes
        // the base. An arc of radius 1 around the origin from 0 to 90 degrees has the ends (1,0)
        // and (0,1), which gives 135 degrees.
        ok = osnap_point(pick, "_END", base);
        *angle = ads_angle(p1, p2);
        break;
    }
    case ET_POLYLINE: {
        ads_name baseline;
        // A wall takes base and direction from its baseline, not from the picked point.
        if (pick_wall_baseline(e, baseline)) {
            line_rec l;
            int found = 0;
            ok = ent_read_line(baseline, l.r, COORD_UCS, nullptr, &found) && found;
            ads_point_set(l.r.start, base);
            *angle = ads_angle(l.r.start, l.r.end);
            break;
        }
        ads_point mid;
        ok = osnap_point(pick, "_END", base) && osnap_point(pick, "_MID", mid);
        // The direction runs from the middle of the picked segment to its nearer end, so on a
        // straight segment a pick on the other half turns the crosshairs by 180 degrees.
        if (ok) *angle = ads_angle(mid, base);
        break;
    }
    case ET_TEXT:
        ads_point_set(any.store.text.p10, base);
        *angle = any.store.text.rotation;
        break;
    case ET_INSERT:
        ads_point_set(any.store.insert.point, base);
        *angle = any.store.insert.rotation;
        break;
    default:
        ads_printf("%s", "\nEntity selected has no determinable orientation.");
        ads_printf("%s", "\nMust be a LINE, ARC, POLYLINE, TEXT, or INSERT entity.");
        ok = 0;
    }
    ent_any_free(any);
    return ok;
}

void rotxhairs() {
    var_push_int("LIMCHECK", 0);
    ads_point base = {0, 0, 0};
    double angle = 0.0;
    std::string kw;
    if (!prompt_point(1, "Reset Entity", nullptr, "\nReset/Entity/<point>: ", base, &kw, nullptr, nullptr)) return;
    if (kw == "Reset") {
        base[X] = base[Y] = base[Z] = 0.0;
    } else if (kw == "Entity") {
        if (!entity_orientation(base, &angle)) return;
    } else if (!prompt_angle(1, nullptr, base, "\nRotation angle: ", &angle, nullptr, nullptr, nullptr)) {
        return;
    }
    // Both variables are set only after the last prompt, so a cancel leaves the crosshairs as they
    // were. Reset arrives here with the origin and the initial angle of 0.
    setvar_point2d("SNAPBASE", base);
    setvar_real("SNAPANG", angle);
    ads_redraw(nullptr, 0);
}

}  // namespace

int cmd_glue_lines() {
    cmd_entry(0x80);
    glue_lines();
    cmd_exit();
    return RSRSLT;
}

int cmd_rotxhairs() {
    if (no_perspective(1)) return RSRSLT;
    cmd_entry(0x80);
    rotxhairs();
    cmd_exit();
    return RSRSLT;
}
