#include "views/mat_state.h"

std::string mat_file_path;
control_handle matbylayer_handle;
control_handle sldshow_handle;
