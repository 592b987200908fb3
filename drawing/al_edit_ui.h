// What the parts of the layer-listing editor share: the three lists of the main dialog and the
// dialogs each part runs from it.
#pragma once

#include "drawing/al_edit.h"

#include <string>

// The text of a tile, at most max characters.
std::string al_tile_text(ads_hdlg dlg, const char* key, int max);
// 0-based position of node in list; -1 when it is not there.
int al_node_pos(const nlist* list, const nlist* node);

// Refills list1 (level 1), list2 (2) or list3 (3) of the main dialog from the current nodes,
// making the first node current when none is; the list's value shows the current node.
void al_refill(al_editor& ed, int level);
// Makes the n-th division (group, designation) current with what it holds, as choosing it does;
// with set_value the lists' values are set too.
void al_select_division(al_editor& ed, int n, int set_value);
void al_select_group(al_editor& ed, int n, int set_value);
void al_select_layer(al_editor& ed, int n, int set_value);

// The buttons of the main dialog that add, rename and delete.
void al_new_division(al_editor& ed);
void al_new_group(al_editor& ed);
void al_new_layer(al_editor& ed);
void al_rename_division(al_editor& ed);
void al_rename_group(al_editor& ed);
void al_delete_division(al_editor& ed);
void al_delete_group(al_editor& ed);
void al_delete_layer(al_editor& ed);

// The Edit Layers dialog over a copy of the tree.
void al_edit_layers(al_editor& ed);
