#include "program/planx_register.h"

#include "app/drawing_register.h"

void planx_register() {
    drawing_register();
    planx_register_tools();
}
