// State of the drafting tools that the load set-up, the drawing-info record and shutdown keep.
#pragma once

#include "core/clone_props.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// CLONE's saved current properties: STR1 layer, STR2 colour, STR3 linetype, REAL thickness.
extern nlist_ptr clone_saved_props;
// The keynote file chosen last.
extern std::string keynote_file_name;
// The text angle of elevation points (UCS, radians): the last one answered while the program runs.
extern double elevpt_text_angle;
// The last multiple-parallel-line template.
extern std::string mparl_last_template;
// XYBOX and XYLINE: polylines or lines, the rectangle's X length and the line's X and Y
// distances, kept while the program runs.
struct xy_aid_state {
    bool polylines = false;
    double box_x = 1.0;
    double line_x = 1.0, line_y = 1.0;
};
extern xy_aid_state xy_aid;

// Everything above back to its start, the saved properties released (a part of the program
// session).
void dr_state_reset();
