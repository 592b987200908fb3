// Automatic layering: which layer listing the current menu uses and the designations a listing
// gives one group.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// The one designation that means "use the host's current settings".
inline constexpr const char* al_current_settings = "!*!!!";
// The one designation that means "ask the user for a layer".
inline constexpr const char* al_ask_layer = "!?!!!";
// The listing used when the menu has none of its own.
inline constexpr const char* al_standard_listing = "standard";

// Full path of the listing of the current menu (adding the menu's "standard" tie when it has
// none). 1, also for a fall-back to the standard listing; 0 when there is nothing to read.
int al_listing_path(std::string& path);
// The group's designation lines (upper case, STR1 order, INT1 1) from that listing into *list
// (emptied first), or the single al_current_settings when automatic layering cannot help.
void al_group_layers(const char* group, nlist_ptr& list);
