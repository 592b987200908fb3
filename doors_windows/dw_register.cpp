#include "doors_windows/dw_register.h"

#include "doors_windows/dw_state.h"
#include "drawing/style_ops.h"

void doors_windows_register() {
    style_kind_register(STYLE_DOOR, {.current_style = &door_current_style});
    style_kind_register(STYLE_WINDOW, {.current_style = &window_current_style});
}
