// What the tools that make new objects use of the records tool: the record styles attached
// automatically to new objects of a kind, and an object_record of their default values (ade.h).
// The records tool registers them when the program starts; until then no kind has record styles.
#pragma once

#include "core/nlist.h"

struct record_ops {
    int (*get_styles)(const char* kind, nlist** names) = nullptr;
    int (*load_defaults)(const nlist* names, nlist** records) = nullptr;
};

// Registering again replaces what was registered; entries left null answer as without the tool.
void record_ops_register(const record_ops& ops);

// The names of the record styles attached to new objects of the kind ("BASELINE", "DOOR"), at
// most 10, one node each; 1 when there are any, else 0 with none.
int recobmap_get_styles(const char* kind, nlist** names);
// Makes sure the named record styles exist and gives the records of their defaults for a new
// object (the caller frees them); 1, or 0 with none.
int rec_load_default_records(const nlist* names, nlist** records);
