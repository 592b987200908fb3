// The tag blocks on offer and how their attribute values are written: assoctag.dfl in
// "defaults" (made with its built-in lines when missing), read afresh on every use.
#pragma once

#include "core/nlist.h"

#include <string>
#include <vector>

// How one attribute of a tag block shows its value.
struct assoctag_spec {
    std::string field;    // the attribute tag
    int kind = 0;         // 1 number, 2 boolean, other text
    std::string format;   // one "%s" for the text
    int units = 2;        // the host's unit mode, -1 the drawing's
    int precision = -1;   // -1 the drawing's
    std::string formula;  // postfix, A standing for the value; empty for none
};
using assoctag_specs = std::vector<assoctag_spec>;

// One tag block on offer, as its line gives it (references not expanded).
struct assoctag_choice {
    std::string description, slide, block, size, group;
    assoctag_specs specs;  // of the drawing's unit system, the last line first
};

// The built-in lines, in file order: {key, value}.
const std::vector<std::pair<std::string, std::string>>& assoctag_default_lines();
// Writes the built-in file; 0 after the -2003 warning when it cannot be written.
int assoctag_write_defaults(const std::string& path);
// Reads the choices (with the specs of the unit system: metric or imperial); 0 after the -2002
// warning when the file cannot be opened.
int assoctag_read_file(const std::string& path, int metric, std::vector<assoctag_choice>& out);
// A spec line's six fields; 0 for a line without a field name.
int assoctag_parse_spec(const std::string& value, assoctag_spec& out);

// The block name a block reference names: its file name without directories or extension, upper
// case.
std::string assoctag_block_of(const std::string& reference);
// The specs of the choice whose block is the named one (case-insensitively), from the file found
// in "defaults" (not made when missing). 1 when such a choice was found.
int assoctag_read_specs(const std::string& block, assoctag_specs& out);

// The format with its first "%s" replaced by the text; nothing else in it is read as a marker.
// Empty: the text alone. The result is cut to 255 characters.
std::string assoctag_format_text(const std::string& format, const std::string& text);
// Every value {STR1 field, STR2 value} that has a spec gets its formatted text.
void assoctag_format_values(nlist* values, const assoctag_specs& specs);
