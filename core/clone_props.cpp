#include "core/clone_props.h"

nlist* clone_entity_props = nullptr;

const nlist* clone_override() {
    return clone_entity_props && clone_entity_props->STR1 && *clone_entity_props->STR1 ? clone_entity_props
                                                                                       : nullptr;
}
