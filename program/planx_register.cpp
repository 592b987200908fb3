/*
 * Runs the drawing layer's registration before the tools', since a braced list evaluates in order.
 */
#include "program/planx_register.h"

#include "app/drawing_register.h"

reg_status planx_register() { return reg_all({drawing_register(), planx_register_tools()}); }
