#include "host/db/db_fine.h"

#include "ads.h"
