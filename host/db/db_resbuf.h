// Result-buffer chains and their conversion to and from the database's group lists. Everything
// that hands a list to the program or takes one from it goes through these helpers.
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"

#include <memory>
#include <optional>
#include <string_view>

namespace planx::db {

// Owns a chain and releases it with ads_relrb.
struct ResbufDeleter {
    void operator()(resbuf* rb) const;
};
using ResbufPtr = std::unique_ptr<resbuf, ResbufDeleter>;

namespace resbuf_detail {
// Each 16-bit type's kind plus one once asked for, 0 before.
extern unsigned char known_kinds[1 << 16];
// Finds the kind of a type and keeps it when the type fits the table.
GroupKind first_kind(int restype);
}  // namespace resbuf_detail

// What a result buffer of this type carries: group codes by group_kind, the RT codes by their
// value; RTDXF0 counts as group 0. None for types without a value (RTLB, RTLE, -3, RTNIL, ...).
// Asked for every node read, made and released: a kept answer is read inline.
inline GroupKind resbuf_kind(int restype) {
    if (restype >= -32768 && restype <= 32767)
        if (unsigned char k = resbuf_detail::known_kinds[static_cast<std::size_t>(restype + 32768)])
            return static_cast<GroupKind>(k - 1);
    return resbuf_detail::first_kind(restype);
}

// True for the codes that carry no value in a list (RTLB, RTLE, RTDOTE, RTNIL, RTT, RTVOID, RTNONE, -3).
bool resbuf_valueless(int restype);

// Entity names: name[0] the record's id, name[1] the drawing's tag.
void make_name(const Drawing& d, ObjId id, ads_name out);
ObjId name_id(const Drawing& d, const ads_name name);  // 0 when the name is of another drawing or nil

// One group as a fresh result buffer (restype = code, 0 stays 0). EntRef groups become names of `d`.
resbuf* group_to_resbuf(const Drawing& d, const Group& g);
// The groups as fresh result buffers linked at *link, in order; the link after the last, or null
// when an allocation failed (the chain holds what was made before).
resbuf** append_groups(const Drawing& d, const GroupList& groups, resbuf** link);
// The same of packed groups (db_packed.h), read in place: the nodes append_groups makes of them
// decoded.
resbuf** append_packed_groups(const Drawing& d, Bytes packed, resbuf** link);
// A fresh result buffer of a text group, without a group in between.
resbuf* text_resbuf(int code, std::string_view text);
// The same of a group naming a record of `d` (as an EntRef group gives it).
resbuf* name_resbuf(const Drawing& d, int code, ObjId id);

// A group list as a chain; null for an empty list.
resbuf* groups_to_resbuf(const Drawing& d, const GroupList& list);
// Appends a chain at the end of another; returns the head.
resbuf* append_chain(resbuf* head, resbuf* tail);

// A chain as a group list: RTDXF0 becomes 0, names become EntRef of `d` (id 0 when foreign), -3 and the
// other valueless codes become monostate groups. Nothing when a buffer has a type without a known value.
std::optional<GroupList> resbuf_to_groups(const Drawing& d, const resbuf* rb);
// A chain read up to its first -3 as resbuf_to_groups reads it, and the buffers of extended data
// after it left as they are, for a route that packs them straight away. Nothing when a buffer
// anywhere in the chain has a type without a known value.
struct ChainParts {
    GroupList groups;              // before the -3
    const resbuf* xdata = nullptr;  // the buffer after the -3; null when none follows
    bool has_xdata = false;         // a -3 was given
};
std::optional<ChainParts> resbuf_to_parts(const Drawing& d, const resbuf* rb);
// The groups of a chain whose types are known appended to a list.
void append_resbuf_groups(const Drawing& d, const resbuf* rb, GroupList& out);
// The room of a list that is done with, kept for the next list resbuf_to_groups makes.
void give_back_room(GroupList&& list);

// Copies a C string into a malloc'd one (never null).
char* dup_cstr(const std::string& s);

// Test hook: after `count` more successful allocations (ads_newrb, and the link's strings and
// copies) every allocation fails; -1 never fails.
void fail_allocations_after(int count);
// Whether the next allocation may go ahead (consumes one from the countdown).
bool allocation_allowed();

}  // namespace planx::db
