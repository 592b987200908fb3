/*
 * Keeps one global node, handed out as an override only while STR1 is neither null nor empty.
 */
#include "core/clone_props.h"

nlist_ptr clone_entity_props;

const nlist* clone_override() {
    return clone_entity_props.get() && clone_entity_props->STR1 && *clone_entity_props->STR1 ? clone_entity_props.get()
                                                                                       : nullptr;
}
