// What a field list asks of each object (attribute, program and host fields, and which host
// fields), the style descriptions its description fields need, and the boolean rule that tags
// and report cells share.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "records/rep_def.h"

#include <string>
#include <string_view>

struct field_sources {
    bool attrib = false, planx = false, acad = false;
    int mask = 0;                   // ACAD mask (rep_fields.h)
    nlist_ptr descriptions;         // groups "WALL", "DOOR", "WINDOW" of {style, description}
};

// Sets the flags and the mask from the fields; with a PLANX field the descriptions too.
void field_sources_scan(const report_fields& fields, field_sources& out);
// The style descriptions of the kinds the fields' description fields need.
void field_style_descriptions(const report_fields& fields, nlist** list);

// False for an absent value, "F" or "FALSE" (any case) and "0"; anything else is true.
bool bool_value(const char* value);
// "T" or "F".
std::string bool_text(const char* value);
