// C:NRV_PLANX_CIRCTEXT: a string written along an arc, one centred TEXT per character, each turned
// to follow the arc: clockwise with their tops away from the centre, counter-clockwise towards it.
#include "app/text.h"
#include "core/context.h"
#include "core/prompt.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/tx_place.h"
#include "drawing/owned_rec.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Places the characters of a string one by one along an arc. circtext collects the answers in a
// circ_layout, and circtext_layout turns them into a first angle and a signed step, or returns a
// refusal to print before anything is drawn.
constexpr double pi = std::numbers::pi;

// The "<<" prefix makes the host read degrees counter-clockwise from east, whatever its angle
// settings.
std::string rotation_text(double degrees) {
    char buf[ADS_MAXFMT + 1] = {0};
    ads_rtos(degrees, 2, -1, buf);
    return std::string("<<") + buf;
}

void circtext() {
    dr_group_current(2008, "Circular Text");
    circ_layout l;
    ads_point centre = {0, 0, 0};
    std::string dir, just, text;
    if (!prompt_point(1, nullptr, nullptr, "\nCenter point of arc: ", centre, nullptr, nullptr, nullptr) ||
        !prompt_dist(7, nullptr, centre, "\nRadius of arc: ", &l.radius, nullptr, nullptr, nullptr) ||
        !prompt_kword_default(0, "COunter CLockwise", "\nDirection COunter/", "CLockwise", dir, nullptr) ||
        !prompt_kword_default(0, "Left Centered Aligned", "\nJustification Aligned/Centered/", "Left", just, nullptr))
        return;
    l.clockwise = dir == "CLockwise";
    l.justification = just == "Centered" ? circ_just::centered : just == "Aligned" ? circ_just::aligned : circ_just::left;
    const bool aligned = l.justification == circ_just::aligned;
    if (aligned) {
        if (!prompt_angle_default(0, nullptr, centre, "\nStarting angle ", pi, -1, -1, &l.start, nullptr, nullptr) ||
            !prompt_angle_default(0, nullptr, centre, "\nEnding angle ", 0.0, -1, -1, &l.end, nullptr, nullptr))
            return;
    } else if (!prompt_angle_default(0, nullptr, centre, l.justification == circ_just::left ? "\nStarting angle " : "\nCenter angle ",
                                     pi / 2, -1, -1, &l.start, nullptr, nullptr)) {
        return;
    }
    owned_rec<ent_text, ent_init_text> rec;
    int fixed = 0;
    if (!prompt_text_height(rec.r, nullptr, &fixed, aligned ? 0 : 1)) return;
    if (!prompt_string(1, "\nText: ", text, 0, nullptr)) return;
    l.height = rec.r.height;
    if (!fixed) ps_text_scale(&l.height);
    // circtext_layout divides by the width, so it must be positive.
    l.width = rec.r.width > 0 ? rec.r.width : 1.0;
    l.count = static_cast<int>(text.size());
    const char* refusal = circtext_layout(l);
    if (refusal) {
        ads_printf("%s", refusal);
        return;
    }
    tx_push_vars();
    double a = l.first;
    for (char c : text) {
        ads_point p;
        ads_polar(centre, a, l.radius, p);
        // Clockwise text is upright at the top of the arc (90 - 90 = 0 degrees), counter-clockwise
        // text at the bottom (270 + 90 = 360).
        const double turn = ads_angle(centre, p) + (l.clockwise ? -pi / 2 : pi / 2);
        if (!tx_send("_Ce", p, fixed != 0, l.height, rotation_text(turn * 57.29577951308232), std::string(1, c)))
            return;
        a -= l.step;
    }
}

}  // namespace

const char* circtext_layout(circ_layout& l) {
    const double r = l.radius;
    const int n = l.count;
    double d = 0.0;
    if (l.justification == circ_just::aligned) {
        if (n < 2) return "\nAligned text needs at least two characters.";
        // Measured in the writing direction and wrapped through zero: clockwise from 0 to 90
        // degrees spans 270. Equal angles give a full turn.
        const double span = l.clockwise ? (l.end < l.start ? l.start - l.end : 2 * pi - l.end + l.start)
                                        : (l.end > l.start ? l.end - l.start : 2 * pi - l.start + l.end);
        d = span * r / (n - 1);
        l.height = l.clockwise ? d / l.width : (r - r / (d / r + 1)) / l.width;
    } else {
        if (!l.clockwise && l.height >= r) return "\nThe text height must be less than the arc radius.";
        // Counter-clockwise tops point inwards, where the arc is shorter, so characters are spaced
        // wider: radius 10, height 2 and width 1 give 20 / 8 = 2.5. The test above keeps the
        // divisor positive.
        if (l.height > 0) d = l.clockwise ? l.width * l.height : l.width * l.height * r / (r - l.height);
        if (n * d > 2 * pi * r) return "\nText string too long for arc radius.";
    }
    const double s = d / (2 * r);
    if (s > 1) return "\nThe characters are too wide for the arc.";
    l.first = l.start;
    if (l.justification == circ_just::centered) l.first += (l.clockwise ? 1 : -1) * ((n - 1) / 2.0) * d / r;
    // Treats d as a chord, whose angle is twice the arcsine of s: d = 10 on radius 10 gives s =
    // 0.5 and 60 degrees. At s = 1 the root would be zero, so pi is used directly.
    const double theta = s >= 1 ? pi : 2 * std::atan(s / std::sqrt(1 - s * s));
    l.step = l.clockwise ? theta : -theta;
    l.spacing = d;
    return nullptr;
}

int cmd_circtext() {
    cmd_entry(0);
    circtext();
    cmd_exit();
    return RSRSLT;
}
