// The record map of new objects: which record styles each object kind gets automatically
// (recobmap.dfl in "defaults", made with its five default lines when missing), and the records
// of their default values.
#pragma once

#include "core/nlist.h"

// The style names of the kind's line ("DOOR", "WINDOW", "CASING", "BASELINE", "AREABND": the
// first line whose key is the kind, case-sensitive), at most ten, up to the first empty one,
// sorted by name, one node each (STR1). 1 when the file has a line for the kind (the list may be
// empty), else 0.
int recobmap_styles(const char* kind, nlist** names);
// The object_record of the named styles' defaults (drawing/ade.h): one group per style, its
// fields with the value marked default. A style missing from the drawing is imported from its
// REC file first (and the styles saved); one that cannot be is reported and left out. 1, or 0 when
// the record styles cannot be loaded. Any records already in *records are kept; a style they
// hold already is not added again.
int rec_default_records(const nlist* names, nlist** records);
