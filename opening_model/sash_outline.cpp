/*
 * Finds the outline left inside a shape when its border of width d is taken off all round. Arcs
 * keep their centre and lose d of radius, sloped edges move in by d, and the results are met with
 * vertical lines to read off the new heights.
 */
#include "opening_model/sash_outline.h"

#include "opening_model/opening_geom.h"
#include "opening_model/opening_shape.h"

#include <cmath>
#include <numbers>

int sash_inner_outline(int shape, double H, double W, double S, double d, double* a, double* b, double* c) {
    const double spring_line = H - S;
    // These hold for shapes without a case below, which replaces what differs.
    double width = W - 2 * d, height = H - 2 * d, spring = S - d;
    pt2 meet;
    switch (shape) {
    case OPENING_GOTHIC: {
        // With H 100, W 40, S 40 and d 2, R is 50 and the inner arc meets the middle at y 97.47.
        // Less the bottom border, the height is 95.47; the spring is 37.47.
        const double R = ((W / 2) * (W / 2) + S * S) / W;
        circle_meets_vertical({W - R, spring_line}, R - d, W / 2, &meet);
        height = meet.y - d;
        spring = meet.y - spring_line;
        break;
    }
    case OPENING_QUARTER_ROUND:
    case OPENING_QUARTER_ROUND_MIRRORED: {
        // The circle touches the vertical side at the spring line and passes through the top
        // corner; S equal to W gives R equal to W.
        const double R = (W * W + S * S) / (2 * W);
        circle_meets_vertical({R, spring_line}, R - d, W - d, &meet);
        height = meet.y - d;
        spring = meet.y - spring_line;
        break;
    }
    case OPENING_RADIUS: {
        const double R = ((W / 2) * (W / 2) + S * S) / (2 * S);
        circle_meets_vertical({W / 2, H - R}, R - d, W - d, &meet);
        spring = (H - d) - meet.y;
        break;
    }
    case OPENING_TRAPEZOID: {
        // The edge rises from the left side to the right.
        pt2 p{0.0, spring_line}, q{W, H}, right, left;
        edge_move_down(p, q, d);
        line_meets_vertical(p, q, W - d, &right);
        line_meets_vertical(p, q, d, &left);
        height = right.y - d;
        spring = right.y - left.y;
        break;
    }
    case OPENING_PENTAGON: {
        const pt2 apex{W / 2, H};
        pt2 la{0.0, spring_line}, lb = apex, ra = apex, rb{W, spring_line}, top, right;
        edge_move_down(la, lb, d);
        edge_move_down(ra, rb, d);
        line_meets_vertical(la, lb, W / 2, &top);
        line_meets_vertical(ra, rb, W - d, &right);
        height = top.y - d;
        spring = top.y - right.y;
        break;
    }
    case OPENING_HEXAGON: {
        // Between points the loss is larger than 2d: 4.62 for d 2.
        const double k = 2 * d / std::cos(std::numbers::pi / 6);
        if (W > H) width = W - k;
        else height = H - k;
        spring = 0.0;
        break;
    }
    default: break;
    }
    *a = height;
    *b = width;
    *c = spring;
    return 1;
}
