// The lines of system- and dimension-variable style files (.SV, .DV): a variable with its type
// and value, a group of a dimension style's table entry, and their reading back.
#pragma once

#include "ads.h"

#include <string>
#include <string_view>

// "name,type,value\n" for a variable (name empty: a group line, code the group code). Texts and
// the name have every "," written as "\,". 0 for a value of another kind (the line then ends
// after "name,type,").
int var_line_text(const char* name, int code, const resbuf& value, std::string& out);

// One line read back: the name (empty for a group line) and the value in out, its restype the
// code of field 2 (a group code for a group line, typed by its kind). 0 when the line is not one
// of a kind the files hold or a needed field is empty or not a number. A text value (caller
// frees out.resval.rstring) takes the rest of the line, "\," standing for ",". Kinds without a
// value of their own (entity names) give 1 with none_out set.
int var_line_parse(std::string_view line, std::string& name, resbuf& out, int* none_out);

// The value as SYSVAR_PRT and the trace show it: real "%.15g", points "(x, y)" and "(x, y, z)",
// integers, texts in double quotes. 0 for another kind.
int var_value_text(const resbuf& value, std::string& out);
