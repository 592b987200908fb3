// The OBJECTS section's tags and the host's objects (db_objects.h), both ways.
#pragma once

#include "host/db/db_objects.h"
#include "host/dxf/dxf_out.h"

#include <functional>

namespace planx::dxf {

// The objects of the section's tags (from the first 0 group to the last tag before ENDSEC).
// Dictionaries, layouts, plot settings and groups become objects when the model holds them
// exactly; any other object is kept as read.
db::Objects read_objects(const db::RawTags& tags);

// The section's body again: objects field by field, kept ones as read; those `left_out` picks
// are not written.
void write_objects(Out& o, const db::Objects& objects,
                   const std::function<bool(const db::DbObject&)>& left_out);

}  // namespace planx::dxf
