// A program file reaching into the host.
#include "ads.h"
#include "host/db/db_drawing.h"
