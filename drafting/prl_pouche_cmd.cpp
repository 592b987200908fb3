// The command C:NRV_PLANX_PRL_POUCHE: pairs of lines filled with a SOLID or hatched, one pair after
// another, with the kind and the hatch chosen once. Optional LISP arguments: kind, pattern, scale,
// angle.
#include "app/pick.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drafting/prl_pouche.h"
#include "drawing/al_resolve.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <cmath>
#include <string>

namespace {

constexpr int pouches_group_tag = 2039;

// The defaults have a meaning for pouche_hatch: scale 0 stands for the distance between the lines,
// and angle_given 0 for the direction of the first line.
struct hatch_params {
    std::string pattern;
    double scale = 0.0;
    double angle = 0.0;
    int angle_given = 0;
};

// The hatch parameters from the arguments after the kind, asking for what they leave open. 1, or 0
// to end the command.
int ask_hatch(const resbuf* args, hatch_params& h) {
    // The arguments go by position after the kind. Once one is missing the later ones are null
    // too, and each of those is asked for.
    const resbuf* pattern = args ? args->rbnext : nullptr;
    const resbuf* scale = pattern ? pattern->rbnext : nullptr;
    const resbuf* angle = scale ? scale->rbnext : nullptr;
    int same = 0;
    if (pattern && pattern->restype == RTSTR && pattern->resval.rstring && pattern->resval.rstring[0]) {
        h.pattern = pattern->resval.rstring;
    } else if (!prl_pattern_prompt(h.pattern, &same, &h.scale, &h.angle)) {
        return 0;
    }
    // Scale and angle both came from the picked hatch, so the remaining arguments and questions
    // are passed over.
    if (same) {
        h.angle_given = 1;
        return 1;
    }
    // A nil or a real 0.0 counts as left open and brings the question. Anything else must be a
    // real, so an integer 2 is refused as a bad argument; -2.5 is used as 2.5.
    if (scale && scale->restype != RTNIL && !(scale->restype == RTREAL && scale->resval.rreal == 0.0)) {
        if (scale->restype != RTREAL) {
            report_u_error(msg_code::lisp_bad_arg, nullptr, 3);
            return 0;
        }
        h.scale = std::fabs(scale->resval.rreal);
    } else {
        int none = 0;
        if (!prompt_dist(0, nullptr, nullptr, "\nHatch scale or RETURN to use distance between lines: ", &h.scale,
                         nullptr, &none, nullptr))
            return 0;
        if (none) h.scale = 0.0;
    }
    if (angle && angle->restype != RTNIL) {
        // Unlike the scale, an angle of 0.0 counts as given and is used as it stands.
        if (angle->restype != RTREAL) {
            report_u_error(msg_code::lisp_bad_arg, nullptr, 4);
            return 0;
        }
        h.angle = angle->resval.rreal;
        h.angle_given = 1;
        return 1;
    }
    int none = 0;
    if (!prompt_angle(0, nullptr, nullptr, "\nHatch angle or RETURN to use angle of lines: ", &h.angle, nullptr, &none,
                      nullptr))
        return 0;
    h.angle_given = none ? 0 : 1;
    return 1;
}

// The two lines of the next pair; 0 to end the command.
int pick_pair(ads_name first, ads_name second) {
    int none = 0;
    if (!pick_entity(nullptr, "\nSelect a line: ", first, nullptr, "LINE", nullptr, 1, &none) || none) return 0;
    for (;;) {
        if (!pick_entity(nullptr, "\nSelect other line: ", second, nullptr, "LINE", nullptr, 1, &none) || none)
            return 0;
        if (!ads_name_equal(first, second)) return 1;
        ads_printf("%s", "\nThe same line cannot be used twice.");
    }
}

// One pair follows another until a pick ends the run or a step fails. The pouches made up to then
// stay in the drawing.
void pouches(const ent_header& props, bool solid, const hatch_params& h) {
    for (;;) {
        ads_name first, second;
        if (!pick_pair(first, second)) return;
        line_rec a, b;
        int found_a = 0, found_b = 0;
        if (!ent_read_line(first, a.r, COORD_UCS, nullptr, &found_a) || !found_a ||
            !ent_read_line(second, b.r, COORD_UCS, nullptr, &found_b) || !found_b)
            return;
        ads_point a1, a2, b1, b2;
        ads_point_set(a.r.start, a1);
        ads_point_set(a.r.end, a2);
        ads_point_set(b.r.start, b1);
        ads_point_set(b.r.end, b2);
        // The corners are copies, so moving them changes the fill and not the lines. The call also
        // orders b1 and b2, which both kinds of fill below rely on.
        if (!prl_adjust_points(a1, a2, b1, b2)) return;
        if (solid) {
            owned_rec<ent_solid, ent_init_solid> s;
            ent_copy_header(s.r.h, props, 0, 0);
            // A SOLID takes its third point opposite the first and its fourth opposite the second,
            // so the ordered corners go in as a1, a2, b1, b2. Going round the edge instead would
            // give a bow tie.
            ads_point_set(a1, s.r.p1);
            ads_point_set(a2, s.r.p2);
            ads_point_set(b1, s.r.p3);
            ads_point_set(b2, s.r.p4);
            if (!entmake_solid(s.r, ENT_MAKE, COORD_UCS)) return;
        } else if (!pouche_hatch(a1, a2, b1, b2, h.pattern.c_str(), h.scale, h.angle, h.angle_given, props)) {
            return;
        }
        ads_entupd(first);
        ads_entupd(second);
    }
}

}  // namespace

int cmd_prl_pouche() {
    // This test comes before cmd_entry, so its return needs no cmd_exit. After the entry every
    // path runs down to the one at the end.
    if (no_perspective(1)) return RSRSLT;
    cmd_entry(0);
    ent_header props;
    // The header is made for a SOLID but serves the hatch as well, since pouche_hatch takes only
    // layer, colour and linetype from it.
    ent_init_header(props, "SOLID");
    std::string group, layer, ltype, material;
    int color = 256;
    al_group(pouches_group_tag, group);
    al_resolve("Pouches", group.c_str(), layer, &color, ltype, material);
    ent_set_text(props.layer, layer.c_str());
    ent_set_text(props.ltype, ltype.c_str());
    props.color = color;
    const resbuf* args = ads_getargs();
    bool solid = false;
    bool go = true;
    if (args) {
        // With arguments the kind isn't asked for: a first one that doesn't match SOLID means a
        // hatch.
        solid = args->restype == RTSTR && args->resval.rstring && name_icmp(args->resval.rstring, "SOLID") == 0;
    } else {
        std::string kind;
        go = prompt_kword_default(0, "Solid Hatch", "\nSolid/", "Hatch", kind, nullptr);
        solid = kind == "Solid";
    }
    hatch_params h;
    // A solid needs no hatch parameters, so ask_hatch is skipped and h keeps its defaults unused.
    if (go && (solid || ask_hatch(args, h))) pouches(props, solid, h);
    cmd_exit();
    return RSRSLT;
}
