// The host's session state that every host module shares: the current drawing and errno.
#pragma once

#include "host/db/db_drawing.h"

#include <memory>

namespace planx::host {

// The drawing the session works on; a new empty drawing until one is opened.
db::Drawing& drawing();
void set_drawing(std::unique_ptr<db::Drawing> d);

// The system variable errno: every failing host call sets it to the host's number.
void set_errno(int code);
int get_errno();

}  // namespace planx::host
