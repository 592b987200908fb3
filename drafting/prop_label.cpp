// The labels of property lines: bearings in surveyor's units with the degree sign, distances in
// feet, and the radius, arc length and chord of an arc, all turned to read upright.
#include "app/text.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/prop_line.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <cmath>
#include <numbers>

namespace {

// Turns angles and lengths into label strings and places them beside one segment, noting each new
// entity in the caller's list. propline_label picks the layout: two texts for a line, or a chord
// line and three texts for an arc, whose geometry it reads back from the drawn entity. Text
// rotations are in degrees, as readable_angle returns them, while the offsets around the segment
// are worked out in radians.
constexpr double pi = std::numbers::pi;

std::string rtos(double v, int unit, int precision) {
    char buf[ADS_MAXFMT + 1] = {0};
    ads_rtos(v, unit, precision, buf);
    return buf;
}

// 147 inches become 12.25'.
std::string feet(double inches) { return rtos(inches / 12, 2, 2) + "'"; }

// One Middle text; its entity is kept for Undo. 1 or 0.
int label_text(const std::string& text, const ads_point at, double height, double rotation,
               std::vector<entity_id>& made) {
    ads_point first, second;
    ads_point_set(at, first);
    ads_point_set(at, second);
    if (!text_place(text.c_str(), nullptr, height, "Middle", rotation, first, second, 0)) return 0;
    ads_name e;
    if (!dr_last(e)) return 0;
    made.push_back({e[0], e[1]});
    return 1;
}

}  // namespace

std::string degree_codes(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Surveyor's units write the degree mark as a small d, which %%d turns into the degree
        // sign in drawing text: 45d becomes 45%%d.
        if (c == 'd') out += "%%d";
        else out += c;
    }
    return out;
}

std::string propline_bearing(double angle) {
    char buf[ADS_MAXFMT + 1] = {0};
    ads_angtos(angle, 4, 4, buf);
    return degree_codes(buf);
}

std::string propline_distance(double length) {
    int lunits = 2;
    getvar_int("LUNITS", &lunits);
    // Architectural units (4) count in inches, hence the change to feet; the -1 values take the
    // drawing's current units and precision.
    return lunits == 4 ? feet(length) : rtos(length, -1, -1);
}

double readable_angle(const ads_point start, const ads_point end) {
    double a = ads_angle(start, end) * 180 / pi;
    // A direction of 200 becomes 380, which is the same as 20, so the text is not upside down; 100
    // stays as it is. The result may exceed 360.
    if (a > 105 && a < 285) a += 180;
    return a;
}

void propline_arc_centre(const ads_point start, const ads_point end, double radius, int clockwise,
                         ads_point centre, double* start_angle, double* end_angle) {
    const double d = ads_distance(start, end);
    const double t = ads_angle(start, end);
    // Distance from the chord's midpoint to the centre: radius 5 and chord 6 give 4. The max keeps
    // a rounding error at a chord of twice the radius from reaching the root as a negative number.
    const double h = std::sqrt(std::max(0.0, radius * radius - d * d / 4));
    ads_point mid;
    ads_polar(start, t, d / 2, mid);
    ads_polar(mid, clockwise ? t - pi / 2 : t + pi / 2, h, centre);
    // An ARC entity runs counterclockwise from start to end angle, so a clockwise segment has its
    // two ends swapped.
    const double to_start = ads_angle(centre, start), to_end = ads_angle(centre, end);
    *start_angle = clockwise ? to_end : to_start;
    *end_angle = clockwise ? to_start : to_end;
}

int propline_label(const ads_point a, const ads_point b, double radius, const ads_name segment, int is_line,
                   double height, const ent_header& line_props, std::vector<entity_id>& made) {
    const double d = ads_distance(a, b);
    const double r = readable_angle(a, b);
    const double across = r * pi / 180 + pi / 2;
    ads_point m, above, below;
    ads_polar(a, ads_angle(a, b), d / 2, m);
    ads_polar(m, across, 1.5 * height, above);
    ads_polar(m, across, -1.5 * height, below);
    const std::string bearing = propline_bearing(ads_angle(a, b));
    if (is_line)
        return label_text(bearing, above, height, r, made) && label_text(propline_distance(d), below, height, r, made);
    (void)radius;
    line_rec chord;
    ent_copy_header(chord.r.h, line_props, 0, 0);
    ads_point_set(a, chord.r.start);
    ads_point_set(b, chord.r.end);
    ads_name e;
    if (!entmake_line(chord.r, ENT_MAKE, COORD_UCS) || !dr_last(e)) return 0;
    made.push_back({e[0], e[1]});
    owned_rec<ent_arc, ent_init_arc> arc;
    int found = 0;
    if (!ent_read_arc(segment, arc.r, COORD_UCS, nullptr, &found) || !found) return 0;
    double included = arc.r.end_angle - arc.r.start_angle;
    // An arc through angle zero, say from 350 to 20 degrees, gives -330 and becomes 30.
    if (included < 0) included += 2 * pi;
    const double R = arc.r.radius;
    ads_point at_r, at_l, at_chord;
    ads_polar(arc.r.center, arc.r.start_angle + included / 4, R + 3 * height, at_r);
    ads_polar(arc.r.center, arc.r.start_angle + 3 * included / 4, R + 3 * height, at_l);
    // Adding pi points away from the arc's middle, so the chord's text lies on the other side of
    // the chord from the arc.
    ads_polar(m, arc.r.start_angle + included / 2 + pi, 1.5 * height, at_chord);
    return label_text("R=" + feet(R), at_r, height, r, made) &&
           label_text("L=" + feet(R * included), at_l, height, r, made) &&
           label_text(bearing + " " + feet(d), at_chord, height, r, made);
}
