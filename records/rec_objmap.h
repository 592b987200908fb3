// The record map's answers for new objects until the records tool is built: no kind has record
// styles attached automatically, so new walls and doors get no default records.
#pragma once

#include "core/nlist.h"

// 0 with no names.
int rec_objmap_styles(const char* kind, nlist** names);
// 0 with no records.
int rec_objmap_default_records(const nlist* names, nlist** records);
