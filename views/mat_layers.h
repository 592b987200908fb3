// The drawing's material-by-layer record for the rendering add-on: a control polymesh that keeps
// (layer, material) pairs, and the layer lists read from and written to it.
#pragma once

#include "core/material_rows.h"

// Every layer of the drawing with material "NONE", in name order; the list emptied first.
void matbylayer_layer_list(layer_material_list& list);
// Sets the material (and the recorded mark) of every listed layer that the drawing's record
// names; with skip set only the record is settled.
void matbylayer_read(layer_material_list& list, int skip);
// Writes the list as the drawing's new record, replacing the old one. 1 written, else 0.
int matbylayer_save(const layer_material_list& list);
// Tells a loaded rendering add-on the record's new handle.
void mat_notify_handle();
