// The links between roofs, by handle: a projected roof names the roof whose face it dies into
// (17612, and 17613 for a ridge's second plane), every roof the roofs projected onto it (17616);
// both kept in step when roofs are rebuilt.
#pragma once

#include "roofs/roof_record.h"

#include <string>
#include <vector>

// Removes the children that are gone or no longer name own_handle as a parent; changed (may be
// null) is set when one went.
void roof_children_prune(std::vector<std::string>& children, int* changed, const std::string& own_handle);
// The child's parent handle old_parent (17612 or 17613) becomes new_parent; 1 when nothing
// needed changing or the child was written.
int roof_child_reparent(const ads_name child, const std::string& new_parent, const std::string& old_parent);
// After a modified roof was accepted: its children rebuilt on its new faces and its child list
// rewritten with their new handles; 1/0.
int roof_modify_children(roof_record& r);
// A projected roof just made (the last entity) entered in its parents' child lists; 1, or 0
// when its handle cannot be read (each parent that cannot take it is reported).
int roof_link_parents(const roof_record& r);
// After Update rebuilt a roof: its children given its new handle; 1/0.
int roof_update_children(roof_record& r);
