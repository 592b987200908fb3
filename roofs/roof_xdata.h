// The roof's groups in extended data: points (kept in the WCS, used in the current UCS), reals
// and handles, each a brace group after its tag.
#pragma once

#include "roofs/roof_record.h"

#include <string>
#include <vector>

// A brace group of 1011 items from UCS points (converted to the WCS), of 1040 items, of 1005
// items.
resbuf* roof_points_group(const roof_pt* points, std::size_t count);
resbuf* roof_reals_group(const double* values, std::size_t count);
resbuf* roof_handles_group(const std::vector<std::string>& handles);

// The tag's group read back. Points come in the current UCS. The readers give 1 with every item
// read, 0 (and the -2013 warning naming the tag) for a missing group or one of another form.
int roof_points_read(resbuf* xdata, int tag, std::vector<roof_pt>& out);
int roof_reals_read(resbuf* xdata, int tag, double* out, std::size_t count);
// The handles of a chain of 1005 items (a group's inner items).
std::vector<std::string> roof_handles_of(const resbuf* items);
