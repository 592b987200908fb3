// C:NRV_PLANX_PROPLINE: a property boundary drawn as a survey describes it, segment by segment
// from bearings and distances (lines) or chord bearings, radii and lengths (arcs), joined into
// one polyline as they are accepted, optionally labelled, the last one undoable; on exit the area
// is measured and, in architectural units, given in acres.
#include "app/text.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_props.h"
#include "drafting/prop_line.h"
#include "drawing/al_current.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Draws one segment at a time and leaves it pending until the next answer either joins it to the
// accepted polyline or erases it. propline runs this loop and hands one propline_state to
// draw_segment and measure, and its fields to propline_label. The start point moves to the
// segment's end only on acceptance, so after Undo the next segment begins where the erased one
// did. cmd_propline resolves the properties first and calls cmd_exit however propline returned.
constexpr double pi = std::numbers::pi;

struct propline_state {
    line_rec line;              // the property-line properties
    owned_rec<ent_text, ent_init_text> text;  // the label height and style
    ent_header text_props;      // the label layer, colour and linetype
    ads_point start = {0, 0, 0};
    ads_point end = {0, 0, 0};
    double radius = 0.0;
    // The pending segment: first the LINE or ARC as drawn, then the polyline made from it.
    ads_name segment = {0, 0};
    // The polyline of the segments joined so far; it has no meaning until has_accepted is set.
    ads_name accepted = {0, 0};
    bool has_accepted = false;
    bool labels = false;
    double height = 0.0;
    bool is_line = true;
    std::vector<entity_id> label_ents;  // the labels of the segment just drawn
};

// The next segment from the start; 1 when drawn, 0 to end the command.
int draw_segment(propline_state& s, const std::string& kind) {
    s.label_ents.clear();
    double bearing = pi / 4;
    if (kind == "Line") {
        double length = 0.0;
        if (!prompt_angle_default(0, nullptr, s.start, "\nBearing ", pi / 4, -1, -1, &bearing, nullptr, nullptr) ||
            !prompt_dist(7, nullptr, s.start, "\nLine length: ", &length, nullptr, nullptr, nullptr))
            return 0;
        ads_polar(s.start, bearing, length, s.end);
        ads_point_set(s.start, s.line.r.start);
        ads_point_set(s.end, s.line.r.end);
        s.radius = 0.0;
        s.is_line = true;
        return entmake_line(s.line.r, ENT_MAKE, COORD_UCS) && dr_last(s.segment);
    }
    double radius = 0.0, chord = 0.0;
    std::string kw;
    if (!prompt_angle_default(0, nullptr, s.start, "\nChord bearing ", pi / 4, -1, -1, &bearing, nullptr, nullptr) ||
        !prompt_dist(7, nullptr, nullptr, "\nArc radius: ", &radius, nullptr, nullptr, nullptr) ||
        !prompt_dist(7, "Arc", s.start, "\nArc length/<chord length>: ", &chord, &kw, nullptr, nullptr))
        return 0;
    // An arc length is turned into a chord length here, so that both kinds of answer continue
    // through the same code below.
    if (kw == "Arc") {
        const double circumference = 2 * pi * radius;
        double length = 0.0;
        if (!prompt_dist(7, nullptr, nullptr, "\nArc length: ", &length, nullptr, nullptr, nullptr)) return 0;
        // More than a full circumference would wrap the arc over itself, so the question is
        // repeated until the length fits.
        while (length > circumference) {
            ads_printf("\nThe maximum arc length is %.15g.", circumference);
            if (!prompt_dist(7, nullptr, nullptr, "\nArc length: ", &length, nullptr, nullptr, nullptr)) return 0;
        }
        // The angle in radians, equal to length over radius. Radius 100 and length 100 give 1, and
        // the chord becomes 200 * sin(0.5), about 95.89.
        const double theta = length / circumference * 2 * pi;
        chord = 2 * radius * std::sin(theta / 2);
    } else {
        // No chord is longer than the diameter, and with a longer one the two ends could not both
        // lie on the circle.
        while (chord > 2 * radius) {
            ads_printf("%s", "\nThe chord length cannot be greater than the arc diameter.");
            if (!prompt_dist(7, nullptr, s.start, "\nChord length: ", &chord, nullptr, nullptr, nullptr)) return 0;
        }
    }
    ads_polar(s.start, bearing, chord, s.end);
    std::string direction;
    if (!prompt_kword_default(0, "COunter CLockwise", "\nDirection COunter/", "CLockwise", direction, nullptr))
        return 0;
    owned_rec<ent_arc, ent_init_arc> arc;
    ent_copy_header(arc.r.h, s.line.r.h, 0, 0);
    arc.r.radius = radius;
    propline_arc_centre(s.start, s.end, radius, direction == "CLockwise", arc.r.center, &arc.r.start_angle,
                        &arc.r.end_angle);
    s.radius = radius;
    s.is_line = false;
    // The name is taken straight after the arc is made, before labels become the newest entities.
    return entmake_arc(arc.r, ENT_MAKE, COORD_UCS) && dr_last(s.segment);
}

// The accepted polyline's area; acres are told in architectural units.
void measure(const propline_state& s) {
    // The host's AREA command leaves its result in the AREA variable, which is read next.
    if (!dr_send(ads_buildlist(RTSTR, "_.AREA", RTSTR, "_Entity", RTENAME, s.accepted, 0), "_.AREA")) return;
    double area = 0.0;
    getvar_real("AREA", &area);
    int lunits = 2;
    getvar_int("LUNITS", &lunits);
    // Square inches to square feet to acres: 6272640 / 144 / 43560 is 1.
    if (lunits == 4) ads_printf("Acres = %g", area / 144 / 43560);
}

void propline(propline_state& s) {
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", "\nLabel with bearing and distance? ", "Y", answer, nullptr)) return;
    if (answer == "Yes") {
        int fixed = 0;
        if (!prompt_text_height(s.text.r, nullptr, &fixed, 1)) return;
        s.height = s.text.r.height;
        if (!fixed) ps_text_scale(&s.height);
        s.labels = true;
    }
    if (!prompt_point(1, nullptr, nullptr, "\nStart point: ", s.start, nullptr, nullptr, nullptr)) return;
    if (!prompt_kword_default(0, "Arc Line", "\nArc/", "Line", answer, nullptr)) return;
    // Surveyor's units for the angles of the prompts, set only once the opening questions are
    // answered.
    var_push_int("AUNITS", 4);
    var_push_int("UNITMODE", 1);
    for (;;) {
        // True on the pass after an Undo. Nothing is pending then, so nothing is drawn or joined,
        // and the question leaves out Undo.
        const bool undone = answer == "Undo";
        if (!undone) {
            if (!draw_segment(s, answer)) return;
            if (s.labels) {
                // The labels get their own layer, linetype and colour; the pop brings back those
                // of the lines before the next segment is drawn.
                al_put_current(s.text_props.layer, s.text_props.ltype, s.text_props.color);
                if (!propline_label(s.start, s.end, s.radius, s.segment, s.is_line ? 1 : 0, s.height, s.line.r.h,
                                    s.label_ents))
                    ads_printf("%s", "\nCould not draw bearing information.");
                al_pop_current();
            }
            // Turns the line or arc into a polyline and takes its name anew as the last entity.
            // This has to follow the labels, since propline_label reads an arc segment as an ARC.
            if (!dr_send(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, s.segment, RTSTR, "_Yes", RTSTR, "", 0),
                         "_.PEDIT") ||
                !dr_last(s.segment))
                return;
            if (!prompt_kword_default(0, "Exit X Undo Arc Line", "\nExit/Undo/Arc/", "Line", answer, nullptr))
                return;
        } else if (!prompt_kword_default(0, "Exit X Arc Line", "\nExit/Arc/", "Line", answer, nullptr)) {
            return;
        }
        if (answer == "Undo") {
            ads_entdel(s.segment);
            for (const entity_id& e : s.label_ents) {
                const ads_name n = {e[0], e[1]};
                ads_entdel(n);
            }
            s.label_ents.clear();
            // The answer stays "Undo", which sends the next pass to the shorter question. With A
            // accepted and B undone, a following Line starts again at the end of A.
            continue;
        }
        if (answer != "Exit" && answer != "X" && answer != "Arc" && answer != "Line") {
            report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
            return;
        }
        // Any answer other than Undo accepts the pending segment, Exit included, so the last
        // segment is joined before the area is measured.
        if (!undone) {
            if (s.has_accepted) {
                // Joining can leave the result under another name, so accepted is read again. The
                // first segment has nothing to join and simply becomes the accepted polyline.
                if (!dr_send(ads_buildlist(RTSTR, "_.PEDIT", RTENAME, s.segment, RTSTR, "_Join", RTENAME, s.accepted,
                                           RTSTR, "", RTSTR, "", 0),
                             "_.PEDIT") ||
                    !dr_last(s.accepted))
                    return;
            } else {
                ads_name_set(s.segment, s.accepted);
                s.has_accepted = true;
            }
            ads_point_set(s.end, s.start);
        }
        if (answer == "Exit" || answer == "X") {
            // After the undo of the only segment there is nothing to measure.
            if (s.has_accepted) measure(s);
            return;
        }
    }
}

}  // namespace

int cmd_propline() {
    cmd_entry(0);
    propline_state s;
    dr_resolve(2025, "Property lines", s.line.r.h);
    ent_init_header(s.text_props, "TEXT");
    dr_resolve(2026, "Property line text", s.text_props);
    // Made current so that what the host commands create gets the line properties as well.
    al_put_current(s.line.r.h.layer, s.line.r.h.ltype, s.line.r.h.color);
    propline(s);
    cmd_exit();
    return RSRSLT;
}
