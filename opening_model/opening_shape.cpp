/*
 * Turns shape codes into display names and works out how large an opening becomes when a frame of
 * constant width runs around it. Names come from a linear search of one table. The size
 * calculation starts from the values of a straight top, and each shape then replaces just those
 * that its arcs or slopes change.
 */
#include "opening_model/opening_shape.h"

#include "core/report.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double pi = 3.14159265358979323846;

struct shape_name {
    int code;
    const char* name;
};

// Codes 13 to 16 have no row, so opening_shape_name gives the empty text for them.
constexpr shape_name shape_names[] = {
    {OPENING_RECTANGULAR, "Rectangular"}, {OPENING_GOTHIC, "Gothic"},     {OPENING_HALF_ROUND, "Half-round"},
    {OPENING_QUARTER_ROUND, "Quarter-round"}, {OPENING_RADIUS, "Radius"}, {OPENING_ROUND, "Round"},
    {OPENING_ELLIPSE, "Ellipse"},         {OPENING_TRAPEZOID, "Trapezoid"}, {OPENING_PENTAGON, "Pentagon"},
    {OPENING_HEXAGON, "Hexagon"},         {OPENING_OCTAGON, "Octagon"},   {OPENING_HALF_ELLIPSE, "Half-ellipse"},
    {OPENING_VARIES, "*VARIES*"},
};

}  // namespace

const char* opening_shape_name(int code) {
    for (const shape_name& s : shape_names)
        if (s.code == code) return s.name;
    return "";
}

void opening_shape_names(nlist* list) {
    for (nlist* n = list; n; n = n->NEXT) nlist_set_str(&n->STR1, opening_shape_name(n->INT1));
}

int opening_overall_size(int shape, double height, double width, double spring, double frame, double* overall_height,
                         double* overall_width, double* overall_spring, const char* kind, int sill_flag) {
    const double H = height, W = width, S = spring, F = frame;
    const bool custom = kind && std::strcmp(kind, "CUSTOM_OPENING") == 0;
    const bool top_only = (kind && std::strcmp(kind, "DOOR") == 0) || (custom && sill_flag == 0);
    // The height of an outline whose top lies at y, with the frame below it where it runs.
    auto by_kind = [&](double y) { return top_only ? y : y + F; };
    const double cos30 = std::cos(pi / 6), tan30 = std::tan(pi / 6), tan22 = std::tan(pi / 8);
    // With H 80, W 36, S 10 and F 2 this gives a height of 82 for a door or 84 with a sill frame,
    // a width of 40 and a spring of 12.
    double oh = by_kind(H + F), ow = W + 2 * F, os = S + F;
    int result = 1;
    switch (shape) {
    case OPENING_HALF_ROUND: os = W / 2 + F; break;
    case OPENING_QUARTER_ROUND: os = W + F; break;
    case OPENING_RADIUS: {
        // Written as a negated test so that a NaN spring is refused too. The three outputs are
        // still written after the switch.
        if (!(S > 0.0)) {
            show_error("\nERROR: A Radius opening needs a spring greater than 0.");
            result = 0;
            break;
        }
        // Radius of the arc from its chord and rise: W 36 and S 6 give (324 + 36) / 12 = 30. A
        // frame of 2 keeps the centre, so the outer arc has radius 32 over a half width of 20 and
        // a rise of about 7.02.
        const double R = ((W / 2) * (W / 2) + S * S) / (2 * S);
        os = (R + F) - std::sqrt((R + F) * (R + F) - (W / 2 + F) * (W / 2 + F));
        break;
    }
    case OPENING_GOTHIC: {
        // Each side is an arc centred on the spring line. W 40 and S 40 give R 50, with the centre
        // 30 from the middle; a frame of 2 lifts the apex from 40 to about 42.47 above the spring
        // line, more than the frame width.
        const double R = ((W / 2) * (W / 2) + S * S) / W;
        const double apex = (H - S) + std::sqrt((R + F) * (R + F) - (R - W / 2) * (R - W / 2));
        oh = by_kind(apex);
        os = apex - (H - S);
        break;
    }
    case OPENING_PENTAGON:
        // A sloped edge moved out by F rises by F / cos(slope) when measured vertically. With W
        // 40, S 20 and F 2 the slope is 45 degrees and the apex rises by 2.83.
        oh = by_kind(H + F / std::cos(std::atan(2 * S / W)));
        os = S * (W + 2 * F) / W;
        break;
    case OPENING_TRAPEZOID:
        // The high corner gains twice: the edge moves out by F, and it climbs on over the extra F
        // of width. For S/W 0.75 and F 2 that is 2.5 + 1.5 = 4.
        oh = by_kind(H + F * S / W + F * std::sqrt(1 + (S / W) * (S / W)));
        os = S * (W + 2 * F) / W;
        break;
    case OPENING_HEXAGON: {
        double across = 0.0;
        // The points face up and down when H is at least W, otherwise left and right. The frame
        // adds F / cos30 at each point and F at each flat side; across is the outer distance
        // between flat sides.
        if (H >= W) {
            oh = H + 2 * F / cos30;
            across = ow;
        } else {
            oh = H + 2 * F;
            ow = W + 2 * F / cos30;
            across = oh;
        }
        os = across / 2 / cos30 - across / 2 * tan30;
        break;
    }
    case OPENING_OCTAGON: {
        const double across = H >= W ? ow : oh;
        // The corner cut of a regular octagon: 40 across gives 20 - 8.28 = 11.72.
        os = across / 2 - tan22 * across / 2;
        break;
    }
    default: break;
    }
    *overall_height = oh;
    *overall_width = ow;
    *overall_spring = os;
    return result;
}
