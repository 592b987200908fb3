// The dialog that asks for the name of a new style.
#pragma once

#include "drawing/style_kind.h"

#include <string>

// Shows "style_new" from styles.dcl and keeps it open until the lower-cased name is a valid style
// name that no loaded style has. 1 with the name; 0 on cancel or when the dialog cannot be shown
// (name untouched).
int style_new(const style_store& loaded, std::string& name);
