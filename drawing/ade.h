// Object record fields in the extended data of the host's data extension "ADE": one 1000 text
// per field inside one brace group. Fields of the program's record styles read
// [#]_NRV|style|name=value; fields of other applications are kept exactly as they were read.
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <cstring>
#include <string>
#include <string_view>

inline constexpr const char* ade_app = "ADE";
// The group that holds the fields of other applications.
inline constexpr const char* ade_foreign_group = "ADE";

// The entity's data without extended data, and its "ADE" extended data from the -3 on (null
// without any); both the caller's. 1, or 0 after reporting -1001.
int ade_entget(const ads_name ename, resbuf** entity, resbuf** xdata);

// One field text taken apart. The views point into the text itself, or into unescaped where a
// part held a backslash; a reader reuses one ade_field from field to field, so a view lasts
// until the next parse.
struct ade_field {
    bool numeric = false;     // the text starts with "#"
    bool own = false;         // one of the program's fields (style, name and value unescaped)
    bool complete = true;     // an own field has both its "|"
    std::string_view style;   // empty for another application's field
    std::string_view name, value;
    std::string unescaped;

    ade_field() = default;
    ade_field(const ade_field&) = delete;
    ade_field& operator=(const ade_field&) = delete;
};
void ade_field_parse(std::string_view text, ade_field& out);

// Calls f with the text of every 1000 item of the "ADE" section, in order.
template <class F>
void ade_each_text(const resbuf* xdata, F&& f) {
    const resbuf* rb = xdata;
    while (rb && !(rb->restype == 1001 && rb->resval.rstring && std::strcmp(rb->resval.rstring, ade_app) == 0))
        rb = rb->rbnext;
    if (!rb) return;
    for (rb = rb->rbnext; rb && rb->restype != 1001; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring) f(static_cast<const char*>(rb->resval.rstring));
}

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
