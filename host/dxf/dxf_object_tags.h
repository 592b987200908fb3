// The OBJECTS section's tags and the host's objects (db_objects.h), both ways.
#pragma once

#include "host/db/db_objects.h"
#include "host/dxf/dxf_out.h"


namespace planx::dxf {

// The objects of the section's tags (from the first 0 group to the last tag before ENDSEC).
// Dictionaries, layouts, plot settings and groups become objects when the model holds them
// exactly; any other object is kept as read.
db::Objects read_objects(const db::RawTags& tags);

// The section's body again: objects field by field, kept ones as read; those among `o.gone`
// are not written, nor links to them.
void write_objects(Out& o, const db::Objects& objects);

}  // namespace planx::dxf
