// The host's system variables: name, type, where the value lives, default and limits.
#pragma once

#include <span>
#include <string_view>

namespace planx::host {

// Where a variable's value is kept.
enum class SvStore {
    Header,    // the drawing's header, under `dxf` with group `code` (saved in the DXF file)
    Vport,     // the drawing's *ACTIVE viewport entry, group `code` (saved in the VPORT table)
    Session,   // the session, lost when the host ends
    Computed,  // derived from the host's state on every read
};

enum SvFlag : unsigned {
    kSvReadOnly = 1u,  // ads_setvar refuses it; host modules set it with sv_set_internal
    kSvRange = 2u,     // numeric value must lie in [lo, hi]
    kSvNoZero = 4u,    // a zero value (or zero point component) is refused
    kSvTableName = 8u, // a symbol-table name: handed out upper case
};

struct SvDef {
    const char* name;  // lower case
    short type;        // RTSHORT, RTLONG, RTREAL, RTSTR, RTPOINT, RT3DPOINT
    SvStore store;
    const char* dxf;   // header name ("$LUNITS") for Header, else ""
    int code;          // group code in the header variable or viewport entry
    const char* dflt;  // default as text: "2", "0.2", "0,0,0", "STANDARD"
    unsigned flags;
    double lo, hi;     // limits when kSvRange
};

// Every variable the host knows, in name order.
std::span<const SvDef> sv_table();

// The definition of a name (any case), or null.
const SvDef* sv_find(std::string_view name);

}  // namespace planx::host
