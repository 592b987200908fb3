// Dragging and the temporary vectors the application draws. The console host shows nothing, so
// ads_grdraw and ads_grvecs vectors and the cursor positions ads_draggen hands to the
// application's callback are kept in logs that tests read.
//
// At an ads_draggen prompt, lines "#drag x,y[,z]" (the cursor moves there, as for ads_grread)
// call the application's callback with that point, one call per line; the answer that follows is
// read as at a point prompt: a point (RTNORM), RETURN (RTNONE), a keyword of the pending
// ads_initget (RTKWORD), or with ads_initget bit 128 any other text (RTSTR); both texts are
// then what ads_getinput answers.
#pragma once

#include "host/select/sel_matrix.h"

#include <vector>

namespace planx::select {

struct DrawnVector {
    Vec3 from, to;
    int color = 0;
    bool highlight = false;
    bool from_grvecs = false;
};

struct DragStep {
    Vec3 cursor;   // the point handed to the callback
    Mat4 matrix;   // what the callback filled in
    int rc = 0;    // what it answered
};

const std::vector<DrawnVector>& sel_drawn_vectors();
const std::vector<DragStep>& sel_drag_steps();
void sel_clear_draw_logs();

}  // namespace planx::select
