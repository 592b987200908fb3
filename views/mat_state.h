// State of the materials and slide-show tools kept with the drawing-info record.
#pragma once

#include <string>

// A remembered control-record handle.
struct control_handle {
    std::string handle;  // empty when none
    int valid = 0;
};

// The material file of the rendering add-on.
extern std::string mat_file_path;
// The MATBYLAYER and SLDSHOWS control records last read or written.
extern control_handle matbylayer_handle;
extern control_handle sldshow_handle;

// The file, the handles and the material lists back to their start, the lists released (a part
// of the program session).
void mat_state_reset();
