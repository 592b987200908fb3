// What the listing editor and the listing command read of a listing, and the tie of a listing to
// the current menu.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// The group names of a listing (STR1, INT1 1, name order, blanks removed). With find set, path
// is first set to the current menu's listing. 1, or 0 without a path or readable file.
int al_group_names(nlist** list, std::string& path, int find);
// One node per distinct layer name of a listing tree (STR1 layer, STR2 linetype, STR3 material,
// INT2 colour), from its first designation, in layer-name order. *list is emptied first.
void al_collect_layers(const nlist* tree, nlist_ptr& list);
// Warns (with spy or verbose) about listed layers whose drawing colour or linetype differ.
void al_check_layer_props(const nlist* layers);
// Ties the listing at path to the current menu; shows the new name in dialog's "text2" when a
// dialog is given (BAD_DIALOG: none).
void al_set_menu_listing(const nlist* tree, const std::string& path, ads_hdlg dialog);
// Sets (replaces or adds in menu order) the menu's entry of al_menu_map.
void al_menu_map_set(const char* menu, const char* listing);
