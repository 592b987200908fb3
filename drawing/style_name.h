// The rule for style names: after lower-casing, 1 to 8 characters, each a lower-case letter, a
// decimal digit or "_".
#pragma once

#include <string>
#include <string_view>

// Longest style name, in characters.
inline constexpr int style_name_max = 8;

// 1 when the name follows the rule as it stands; no message.
int style_name_follows_rule(std::string_view name);
// 1 when the name follows the rule; otherwise an alert and 0. In import mode (a name taken from a
// style file) the name is lower-cased in place first and the alert names the file; in dialog mode
// (a name the user typed) the name is checked as it stands.
int style_name_valid(std::string& name, int import_mode);
