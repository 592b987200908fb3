// The drawing's material-by-layer record for the rendering add-on: a control polymesh that keeps
// (layer, material) pairs, and the layer lists read from and written to it.
#pragma once

#include "core/nlist.h"

// Every layer of the drawing (STR1 the name, STR2 "NONE") in name order; *list emptied first.
void matbylayer_layer_list(nlist** list);
// Sets STR2 (and INT2 -1) of every listed layer that the drawing's record names; with skip set
// only the record is settled.
void matbylayer_read(nlist* list, int skip);
// Writes the list as the drawing's new record, replacing the old one. 1 written, else 0.
int matbylayer_save(const nlist* list);
// Tells a loaded rendering add-on the record's new handle.
void mat_notify_handle();
