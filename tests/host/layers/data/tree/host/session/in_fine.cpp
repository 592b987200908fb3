#include "host/db/db_fine.h"
#include "host/include/ads.h"
