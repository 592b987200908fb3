#include "openings/op_register.h"

#include "drawing/style_ops.h"
#include "openings/op_state.h"

void openings_register() { style_kind_register(STYLE_CASING, {.current_style = &casing_current_style}); }
