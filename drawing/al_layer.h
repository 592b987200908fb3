// The layer steps of automatic layering: thawing and turning on, the current level's layer name
// and the material a new layer is given for the rendering add-on.
#pragma once

#include <string>

// Thaws and turns on an existing layer; a missing one is left alone.
void al_layer_on_thawed(const char* layer);
// Records the material for a layer that has none yet; with materials off, material becomes
// "BYLAYER".
void al_assign_material(const char* layer, std::string& material);
// The layer name on the current level (format with one "%s"); the name cut so the result stays
// within 31 characters.
void al_multilevel_name(const std::string& format, const std::string& layer, std::string& out);
