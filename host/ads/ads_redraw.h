// What ads_entupd and ads_redraw asked for: the console host draws nothing, so the requests are
// kept in a log that tests and the session can read.
#pragma once

#include "host/db/db_group.h"

#include <vector>

namespace planx::host::ads {

struct RedrawEvent {
    db::ObjId id = 0;  // 0: the whole drawing
    int mode = 0;      // ads_redraw's mode 1..4; 0 for ads_entupd
    bool operator==(const RedrawEvent&) const = default;
};

// Oldest first; only the newest few thousand requests are kept.
const std::vector<RedrawEvent>& redraw_log();
void clear_redraw_log();

}  // namespace planx::host::ads
