// Resolving the components of a style's PROPS list and putting resolved properties on an
// existing entity.
#pragma once

#include "ads.h"
#include "core/nlist.h"

// Layer modes of a PROPS component.
enum { PROPS_MODE_AUTO = 0, PROPS_MODE_FIXED = 1, PROPS_MODE_KEEP = 2, PROPS_MODE_CURRENT = 3 };
// The second mark of a style's own node.
inline constexpr double props_style_node_mark = 888.888;

// Resolves one component in place by its layer mode; keep_material leaves STR5 alone.
void props_resolve(nlist* component, int keep_material);
// Every component but the style's own node, materials included.
void props_resolve_all(nlist* components);
// The first component with this id (within fuzzreal_tol), resolved; null when none.
nlist* props_resolve_id(nlist* components, double id);
// As props_resolve_id, except that for a LISP call (api) while CLONE holds a layer the component
// takes CLONE's layer, linetype and colour and no material instead of automatic layering.
nlist* props_resolve_id_for(nlist* components, double id, int api);

// Layer, colour and linetype on the entity; the material (may be null) as its rendering material
// when materials are on.
void al_apply_to_entity(const ads_name ename, const char* layer, int color, const char* ltype, const char* material);
