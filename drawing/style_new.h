// The dialog that asks for the name of a new style.
#pragma once

#include "drawing/style_kind.h"

#include <string>

// Runs "style_new" of styles.dcl: the typed name is lower-cased and must follow the style name
// rule and not be one of the loaded styles (the dialog stays open otherwise). 1 with the name, 0
// when the dialog was cancelled or could not be loaded or opened (name unchanged).
int style_new(const style_store& loaded, std::string& name);
