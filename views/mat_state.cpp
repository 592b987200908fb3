/*
 * Defines the shared material and slide-show state and returns it to its empty start.
 */
#include "views/mat_state.h"

#include "views/mat_load.h"

std::string mat_file_path;
control_handle matbylayer_handle;
control_handle sldshow_handle;

void mat_state_reset() {
    mat_file_path.clear();
    matbylayer_handle = {};
    sldshow_handle = {};
    mat_list.clear();
    layer_mat_list.clear();
}
