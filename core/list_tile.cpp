/*
 * Reads a list tile's selection text into a buffer sized from the row count: 16 characters plus 12
 * a row, so 3 rows get 52.
 */
#include "core/list_tile.h"

#include <vector>

std::string list_tile_value(ads_hdlg dlg, const char* key, const nlist* list) {
    return list_tile_value(dlg, key, static_cast<std::size_t>(nlist_count(list)));
}

std::string list_tile_value(ads_hdlg dlg, const char* key, std::size_t count) {
    // An index takes at most 11 characters with its blank.
    std::vector<char> buf(16 + 12 * count, '\0');
    if (ads_get_tile(dlg, key, buf.data(), static_cast<int>(buf.size())) != RTNORM) return {};
    return buf.data();
}
