// The dialog test: the dialogs of a DCL file listed, and each chosen one opened on its own.
#pragma once

#include "core/nlist.h"

#include <istream>

// The names of the dialogs the file defines (lines naming "dialog" after their first ":"), by
// name ignoring case; 1 when a definition was found (also one without a name), else 0.
int ddtest_dialog_names(std::istream& in, nlist** names);

int cmd_ddtest();
