#include "program/planx_register.h"

#include "doors_windows/dw_register.h"
#include "drafting/dr_register.h"
#include "drawing/drawing_register.h"
#include "navigator/nav_register.h"
#include "openings/op_register.h"
#include "records/rec_register.h"
#include "stairs_roofs/st_register.h"
#include "views/views_register.h"
#include "walls/wall_register.h"

void planx_register() {
    drawing_register();
    walls_register();
    doors_windows_register();
    openings_register();
    stairs_roofs_register();
    drafting_register();
    records_register();
    views_register();
    navigator_register();
}
