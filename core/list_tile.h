// Reading back the selection of a multiple-selection list tile, whatever its length.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"

#include <cstddef>
#include <string>

// The whole selection text of a list tile that shows list (room for every index of it); empty
// when the tile cannot be read.
std::string list_tile_value(ads_hdlg dlg, const char* key, const nlist* list);
// The same for a tile that shows count rows.
std::string list_tile_value(ads_hdlg dlg, const char* key, std::size_t count);
