// The wall styles as the engine draws with them: every loaded style with its components in
// drawing units (half thicknesses), each component with its resolved properties and its pouche.
#pragma once

#include "wall_engine/nlist_owner.h"

#include <memory>
#include <string>
#include <vector>

struct wall_tool_rec;

// The hatch or fill of a component's band in a 2D wall.
struct wall_pouche {
    int on = 0;             // INT1 of the style's pouche entry
    int solid = 0;          // POINT z, truncated
    int auto_scale = 0;     // INT2: scale 0, the distance between the sides
    int auto_rotation = 0;  // REAL, truncated: the angle of the wall
    std::string pattern;    // at most 50 characters
    double scale = 1.0;     // POINT x
    double rotation = 0.0;  // POINT y, radians
    nlist_owner props;      // the component's ":pouche" PROPS entry, resolved; may be empty
};

// One component of a style, converted for the engine.
struct wall_comp {
    std::string name;
    int from_top = 0;      // STR2 "1": the elevation is measured from the wall's top
    int follows_top = 0;   // INT1 1: the component reaches the wall's top
    int priority = 0;      // INT2: lower numbers rank higher
    double height = 0.0;   // REAL, drawing units
    double offset = 0.0;   // POINT x: from the baseline to the component's right side, drawing units
    double half = 0.0;     // POINT y halved: half the thickness, drawing units
    double elevation = 0.0;  // POINT z, drawing units
    nlist_owner props;     // the component's PROPS entry, resolved; may be empty
    std::unique_ptr<wall_pouche> pouche;
};

struct wall_style_node {
    std::string name;
    std::vector<std::unique_ptr<wall_comp>> components;  // in the style's component order
};

using wall_style_list = std::vector<std::unique_ptr<wall_style_node>>;

// Builds the list from the record's loaded wall styles, "standard" made sure of first; each style
// is decoded into the record. The newest style comes first, as the list grows at its head. 1.
int wall_styles_load(wall_tool_rec& rec, wall_style_list& out);
void wall_styles_free(wall_style_list& list);
// The style of that name (case-insensitive; empty: the current wall style), else "standard",
// else the first of the list; null for an empty list.
const wall_style_node* wall_style_find(const wall_style_list& list, const std::string& name);
