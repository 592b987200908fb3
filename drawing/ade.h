// Object record fields in the extended data of the host's data extension "ADE": one 1000 text
// per field inside one brace group. Fields of the program's record styles read
// [#]_NRV|style|name=value; fields of other applications are kept exactly as they were read.
#pragma once

#include "ads.h"
#include "core/nlist.h"

inline constexpr const char* ade_app = "ADE";
// The group that holds the fields of other applications.
inline constexpr const char* ade_foreign_group = "ADE";

// The entity's data without extended data, and its "ADE" extended data from the -3 on (null
// without any); both the caller's. 1, or 0 after reporting -1001.
int ade_entget(const ads_name ename, resbuf** entity, resbuf** xdata);

// object_record: groups in the order first met (STR1 the record style, or "ADE"), each holding
// in NESTED its fields in order: STR1 name, STR2 value, INT1 1 when numeric, and for a field of
// another application STR3 its text as read, written back unchanged while name, value and kind
// stay as read.
void ade_read_groups(const resbuf* xdata, nlist** groups);
// One node per distinct field name (first value kept): STR1 name, STR2 value, INT1 numeric,
// INT2 -1.
void ade_read_fields(const resbuf* xdata, nlist** fields);
// -3, 1001 "ADE" and, when there is a field, the brace group of their texts. In the program's own
// fields a backslash is written before every "\", "|" and "=" of the name and value.
void ade_write_groups(const nlist* groups, resbuf** out);
