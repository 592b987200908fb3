// Multilevel drawings: the state kept in the drawing-info record and shown by the command context,
// and the current level's layer-name format.
#pragma once

#include <string>

// The current multilevel template, empty when none is active.
extern std::string multilvl_template_name;
// The layer-name format of the current level as the drawing keeps it: the identifier followed
// by "%s" (a prefix level) or "%s" followed by it (a suffix level); empty when no level is
// active. It is never used as a printf format: names are made by concatenation.
extern std::string multilvl_level_format;

// Both empty (a part of the program session).
void multilvl_state_reset();

// The longest level identifier: a symbol name.
inline constexpr std::size_t multilvl_id_max = 31;

// 1 when the text is a level identifier: 1 to 31 characters of a symbol name, no "|".
int multilvl_id_valid(const std::string& id);
// The format of a level (mode 1 suffix, otherwise prefix).
std::string multilvl_format_make(const std::string& id, int mode);
// The identifier and mode a format names; false (both untouched) for a text that is not the
// format of a valid identifier.
bool multilvl_format_parse(const std::string& format, std::string& id, int& mode);
// The level's name for the layer: the identifier before (prefix) or after (suffix) it. A text
// that is not a level format leaves the name as it is.
std::string multilvl_format_layer(const std::string& format, const std::string& name);
