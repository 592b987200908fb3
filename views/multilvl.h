// Multilevel drawings: the state kept in the drawing-info record and shown by the command context.
#pragma once

#include <string>

// The current multilevel template, empty when none is active.
extern std::string multilvl_template_name;
// The layer-name format of the current level, one "%s" for a name; empty when no level is active.
extern std::string multilvl_level_format;

// The level format with name in place of its "%s" (the first one; "%%" stands for "%").
std::string multilvl_format_layer(const std::string& format, const std::string& name);
