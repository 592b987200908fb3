/*
 * Keeps the layer rows and the material names sorted without ever sorting them: both inserts ask
 * ordered_slot for a position and put the new entry there. The lookups walk from the front and do
 * not rely on the order.
 */
#include "core/material_rows.h"

#include "core/names.h"

#include <cstddef>
#include <utility>

namespace {

// Where a key goes among keys kept in name order.
template <class List, class Key>
std::size_t ordered_slot(const List& list, std::string_view key, Key key_of) {
    // Equal keys decide the slot: B into A, B, C goes to 1, before the old B, but B into B, C also
    // goes to 1, after the first row.
    std::size_t at = 0;
    if (at < list.size() && name_icmp(key, key_of(list[at])) >= 0) {
        ++at;
        while (at < list.size() && name_icmp(key, key_of(list[at])) > 0) ++at;
    }
    return at;
}

}  // namespace

layer_material_row* layer_material_find(layer_material_list& list, std::string_view layer) {
    for (layer_material_row& row : list)
        if (name_icmp(row.layer, layer) == 0) return &row;
    return nullptr;
}

const layer_material_row* layer_material_find(const layer_material_list& list, std::string_view layer) {
    return layer_material_find(const_cast<layer_material_list&>(list), layer);
}

layer_material_row& layer_material_insert(layer_material_list& list, layer_material_row row) {
    const std::size_t at = ordered_slot(list, row.layer, [](const layer_material_row& r) -> const std::string& { return r.layer; });
    return *list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
}

void material_name_insert(material_name_list& list, std::string name) {
    const std::size_t at = ordered_slot(list, name, [](const std::string& s) -> const std::string& { return s; });
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(name));
}
