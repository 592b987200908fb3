// The entity kinds of the program's model: which groups each kind lists, which it needs, their
// defaults, and the order in which ads_entget hands them out.
#pragma once

#include "host/db/db_group.h"

#include <span>
#include <string_view>

namespace planx::db {

enum class Presence {
    Required,  // refused without it (errno 47)
    Always,    // listed, with the default when not given
    WhenSet,   // listed only when given and not the default
    IfGiven,   // listed as given, whatever the value (repeated groups such as control points)
};

struct KindGroup {
    int code;
    Presence presence;
    Value dflt;
};

struct KindSpec {
    std::string_view type;
    std::span<const KindGroup> groups;
    std::span<const int> name_codes;  // groups naming a table entry or tag: upper case for the program
};

// The kind's table, or null for a kind the program's model does not hold (HATCH, LWPOLYLINE, ...).
const KindSpec* kind_spec(std::string_view type);

// The groups every entity has before its kind's: 67, 8, 6, 62, 48, 60, in this order.
std::span<const KindGroup> common_groups();
bool is_common_code(int code);

// Puts the groups of an entity of this kind in the stored form: common groups first, then the
// kind's in its order (defaults filled in, defaults of WhenSet groups dropped), then any other
// groups as given. `layer` is used when 8 is missing. Returns 0 or the errno of a missing group.
int normalize_groups(const KindSpec& spec, const GroupList& in, const std::string& layer, GroupList& out);

// True when the code names something the program sees upper case (8, 6 and the kind's name codes).
bool is_name_code(const KindSpec* spec, int code);

}  // namespace planx::db
