// Layer and block names from the command line: a typed name, a wildcard pattern that must match,
// "~" for the picker dialog or "=" for an object picked in the drawing. Each answer is checked
// against the drawing's tables; a rejected one is reported and the question asked again, so only
// a cancel (or an active dialog) gives 0.
#pragma once

#include "core/nlist.h"

#include <string>

// Flags beyond those of the name checks (BLK_* and LAYER_* of core/tables.h): ask_layer_name
// offers to create a missing layer under LAYER_NEW_OK and takes a picked wall's layer with this.
enum { NAME_WALL_LAYER = 0x10 };

// 1 when the text holds a wildcard character of the host's pattern syntax.
int is_wildcard(const char* text);

// The prompt is shown after "=/~/"; with a default (may be null) RETURN takes it. name is the
// picker's starting choice going in and the layer name coming out.
int ask_layer_name(const char* prompt, const char* def, std::string& name, int flags);
// list receives the names (the caller frees it), ascending; name receives the last answer typed.
int ask_block_names(const char* prompt, const char* def, nlist** list, std::string& name, int flags);
int ask_block_name(const char* prompt, const char* def, std::string& name, int flags);

// Block names of inserts selected in the drawing (RETURN: of every insert), ascending.
int pick_block_names(nlist** list);
// The block name of one picked insert.
int pick_block_name(std::string& name);
// The layer of a picked entity; with wall_layer set, the layer of the wall it belongs to.
int pick_layer_name(std::string& name, int wall_layer);
