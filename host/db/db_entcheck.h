// What entmake and entmod both check before an entity's groups are stored.
#pragma once

#include "host/db/db_drawing.h"
#include "host/db/db_kinds.h"

namespace planx::db {

// Whether a table of the drawing lists a live entry of that name (as find_entry finds one). The
// answer is kept until the drawing's tables change: the entities of one draw name the same few
// layers, linetypes, styles and applications.
bool entry_exists(const Drawing& d, std::string_view table, std::string_view name);

// Whether a name has no letter the code page would upper-case (then upper() gives it back as it is).
bool name_is_upper(std::string_view name);
// Upper-cases a name in place; one already upper case (as the program gives them) stays untouched.
void upper_name(std::string& name);

// Upper-cases the name-valued groups (layer, linetype, style, block, tag) of a list the program gave.
void upper_names(const KindRow& row, GroupList& groups);
void upper_names(const KindRow& row, std::span<Group> groups);

// Checks an entity's groups in stored form: layer name, linetype, colour 0..256, space, text style,
// inserted block, extrusion. `defining` is the name of the block being defined (an INSERT of it is
// refused). Returns 0 or the errno.
int check_entity(const Drawing& d, const KindRow& row, const GroupList& groups, const std::string& defining = {});
// The same, telling whether the entity's layer exists already.
int check_entity(const Drawing& d, const KindRow& row, const GroupList& groups, const std::string& defining,
                 bool& layer_exists);

// Parses and checks the groups after -3 and the size limit of the result. Returns 0 or the errno.
int check_xdata(const Drawing& d, GroupList xgroups, Xdata& out);
// The same over a part of a list, its groups moved out of it.
int check_xdata(const Drawing& d, std::span<Group> xgroups, Xdata& out);

}  // namespace planx::db
