/*
 * Starts the stair tools first, then the roof tools.
 */
#include "stairs_roofs/st_register.h"

#include "stairs_roofs/roofs/roof_register.h"
#include "stairs_roofs/stairs/stair_register.h"

void stairs_roofs_register() {
    stairs_register();
    roofs_register();
}
