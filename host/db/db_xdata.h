// Extended data as the program hands it over (after -3) and gets it back: registered
// applications, balanced braces, the size limit, replacement per application.
#pragma once

#include "host/db/db_drawing.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace planx::db {

// The most extended data one entity may carry, in bytes of the size model of xdata_size.
inline constexpr std::size_t kXdataLimit = 16 * 1024;

// Splits a list at its -3 group: the groups before it, and (has_xdata) the groups after it.
struct SplitList {
    GroupList groups;
    bool has_xdata = false;
    GroupList xdata;
};
SplitList split_at_xdata(const GroupList& list);
SplitList split_at_xdata(GroupList&& list);  // takes the groups out of `list`

// Sections of the groups after -3. A section may be empty (a bare 1001). Returns 0 or the errno:
// 50 for groups before the first 1001 or an application that is not registered, 48 for a code
// that is not extended data, 49 for unbalanced braces.
int parse_xdata(const Drawing& d, GroupList groups, Xdata& out);
// The same over a part of a list, its groups moved out of it.
int parse_xdata(const Drawing& d, std::span<Group> groups, Xdata& out);

// Size model: a group costs one byte for its code plus its value (strings and names their length
// plus one, 1002 one, binary chunks their length plus one, reals 8, points 24, 1070 2, 1071 4).
std::size_t xdata_size(const Xdata& x);

// Replaces the stored sections of the applications in `given`; an empty section removes that
// application's data; new applications go at the end in the order given.
void merge_xdata(Xdata& stored, const Xdata& given);
// The same, taking the given sections' groups.
void merge_xdata(Xdata& stored, Xdata&& given);

bool app_registered(const Drawing& d, const std::string& app);

}  // namespace planx::db
