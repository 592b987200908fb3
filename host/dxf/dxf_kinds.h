// What the DXF layer knows about each kind of entity and table: which kinds the program's model
// holds, which groups it holds, the subclass markers of R2000, and which points are 2D.
#pragma once

#include "host/db/db_drawing.h"

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace planx::dxf {

// Whether a record is of this kind: the lengths are compared first, which a compare of a string
// with a literal does not do (asked of every record read or written).
inline bool is_kind(const db::Record& r, std::string_view kind) { return std::string_view(r.type) == kind; }

// Whether a text is the word given: its length first, then a compare of that constant length,
// which the compiler does in place (asked of every record read).
template <std::size_t N>
inline bool is_word(std::string_view v, const char (&word)[N]) {
    return v.size() == N - 1 && std::memcmp(v.data(), word, N - 1) == 0;
}

// Entity kinds of the program's model; any other kind is kept whole and hidden.
bool is_program_kind(std::string_view type);

// Groups every entity has, held first in the program's list: space, layer, linetype, colour,
// linetype scale, visibility.
inline constexpr int kCommonCodes[] = {67, 8, 6, 62, 48, 60};
constexpr bool is_common_code(int code) {
    for (int c : kCommonCodes)
        if (c == code) return true;
    return false;
}

// Groups of a kind's data (or a table entry's) that the model does not hold: they are kept as
// read. `type` is the entity kind or table name.
bool is_kept_code(std::string_view type, int code);

// Groups of a subclass whose model groups are a fixed list (AcDbArc, AcDbAttribute, the kinds of
// dimension ...) that are not on the list: newer groups, kept as read.
bool is_kept_in_subclass(std::string_view type, std::string_view subclass, int code);

// An R12 dimension holds every definition point and angle (13 to 16, 40, 50), zero where its
// kind has none: whether the group is such a one, which no subclass of the dimension's kind
// takes, and so no part of it.
bool dimension_group_of_no_kind(const db::Entity& e, const db::GroupList& groups, const db::Group& g);

// Whether a subclass marker is one the kind is written with under some flags (AcDbEntity
// included); a kind without fixed markers knows every one. Groups after a marker the kind does
// not know are kept under it as read, and the marker is written back before them.
bool is_known_subclass(std::string_view type, std::string_view subclass);

// What the reader asks of each subclass marker of a kind, in one look: whether it is known (as
// is_known_subclass), and whether it keeps groups of its own (is_kept_in_subclass of some code).
struct SubclassFacts {
    bool known = false, listed = false;
};
SubclassFacts subclass_facts(std::string_view type, std::string_view subclass);

// What reading asks of an entity kind, told once per record rather than per group or marker:
// whether the program models it (is_program_kind), its angle groups (dxf_degree_codes), and the
// facts of its subclass markers (subclass_facts). Kept for the kinds met.
class KindFacts {
public:
    db::RecordType kind;  // as records keep it: given to each record read, with no look-up
    bool program = false;
    std::span<const int> degrees;
    SubclassFacts subclass(std::string_view sub);

private:
    friend KindFacts& kind_facts(std::string_view type);
    struct Sub {
        std::string name;
        SubclassFacts facts;
    };
    std::string type_;
    bool set_ = false;
    std::array<Sub, 4> subs_;  // the first count_ markers met, of the few a kind has
    std::size_t count_ = 0;
};
// The facts of `type`, valid until the next call.
KindFacts& kind_facts(std::string_view type);

// One R2000 subclass of an entity kind and the model groups written under it.
struct Subclass {
    std::string_view name;
    std::array<int, 8> codes{};  // the groups of this subclass; all zero: every group not claimed
    bool takes(int code) const;
    bool takes_rest() const { return codes[0] == 0; }
};

struct SubclassList {
    std::array<Subclass, 3> items{};
    int count = 0;
};

// The subclasses an entity of this kind is written with (its flags, in `groups`, decide for
// POLYLINE, VERTEX, INSERT and DIMENSION).
SubclassList entity_subclasses(const db::Entity& e, const db::GroupList& groups);
// The same from the flags as group_int reads them: 70 and 71, or the default where the entity
// holds no such integer.
struct SubclassFlags {
    bool has70 = false, has71 = false;
    int f70 = 0, f71 = 0;
    int get70(int dflt) const { return has70 ? f70 : dflt; }
    int get71(int dflt) const { return has71 ? f71 : dflt; }
};
SubclassList entity_subclasses(std::string_view type, const SubclassFlags& flags);

// The subclass marker of a table's entries ("AcDbLayerTableRecord").
std::string_view table_subclass(std::string_view table);

// Points written with two coordinates: of table entries, of entities, of header variables.
bool is_2d_table_point(std::string_view table, int code);
bool is_2d_entity_point(std::string_view type, int code);
bool is_2d_header_point(std::string_view name);

}  // namespace planx::dxf
