#include "walls/wall_cmd.h"

#include "drawing/ent.h"
#include "doors/door.h"
