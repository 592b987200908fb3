// Component property lists: a styled object's components (name, layer mode, layering group,
// layer, colour, linetype, material, id, marks) as a name list in name order, stored as "PROPS"
// lines of a data file and as a brace group in extended data.
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <iosfwd>

// Fields of a PROPS node: STR1 name, INT1 layer mode, STR2 group, STR3 layer, INT2 colour, STR4
// linetype, STR5 material, REAL id, POINT the marks.
inline constexpr int props_fields = 8;

// One new component node; null texts become empty ones.
nlist* props_node_new(const char* name, int mode, const char* group, const char* layer, int color,
                      const char* ltype, const char* material, double id, const ads_real* marks);
// One "PROPS" line per component; texts are escaped so that "," survives the split back.
void props_write(std::ostream& out, const nlist* list);
// Applies one split line (fields 0 name .. 7 id) to the component with that id; a line never
// adds a component.
void props_merge(char** fields, nlist* list);
// Appends the group (tag item first unless tag is -1) to the caller's chain.
void props_to_xdata(resbuf** chain, int tag, const nlist* list);
// Reads the tag's group: merge 1 into the built-in components by id (keeping their names),
// merge 0 adding components by name (the first of a name wins).
void props_from_xdata(resbuf* xdata, int tag, nlist** list, int merge);
