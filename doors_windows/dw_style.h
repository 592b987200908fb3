// What the door and window styles keep alike: their default components and the name, unit and
// description that head their xdata.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <cstddef>
#include <span>
#include <string>

struct dw_component {
    const char* name;
    const char* group;
    int mode, color;
    double id;
};

// Replaces props with one node a component on layer 0; main_id is the assembly's.
void dw_default_props(nlist_ptr& props, std::span<const dw_component> components, double main_id);

// Starts *out with the style's name, unit and description.
void dw_style_head_to_xdata(resbuf** out, const char* name, const std::string& unit, const std::string& description);
// The description from the style's xdata, cut to max; left as it is when the style has none.
void dw_style_description_from_xdata(resbuf* xdata, std::string& description, std::size_t max);
