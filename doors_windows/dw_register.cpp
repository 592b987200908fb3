#include "doors_windows/dw_register.h"

#include "doors_windows/doors/door_style_ops.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_style_ops.h"
#include "drawing/style_ops.h"

void doors_windows_register() {
    style_kind_register(STYLE_DOOR, door_style_ops());
    style_kind_register(STYLE_WINDOW, window_style_ops());
}
