// The rows the material lists hold: the names of the rendering add-on's materials, and every
// layer with the material the drawing's material-by-layer record gives it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Material names, upper case, in name order; a name the file repeats is listed again.
using material_name_list = std::vector<std::string>;

// One layer and its material ("NONE" when the record gives it none).
struct layer_material_row {
    std::string layer;
    std::string material = "NONE";
    bool recorded = false;  // the material was read from the record
};

// Layers in name order (case-insensitive) when the program builds the list; a list written
// back is written in the order it holds.
using layer_material_list = std::vector<layer_material_row>;

// The first row of that layer (case-insensitive), or null.
layer_material_row* layer_material_find(layer_material_list& list, std::string_view layer);
const layer_material_row* layer_material_find(const layer_material_list& list, std::string_view layer);
// Takes a row in name order: before the first later-or-equal name, but after the first row
// when that one is equal (the order the name lists kept).
layer_material_row& layer_material_insert(layer_material_list& list, layer_material_row row);
// Takes a name in name order, the same way.
void material_name_insert(material_name_list& list, std::string name);
