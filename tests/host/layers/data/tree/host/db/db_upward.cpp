// The database reaching the session above it.
#include "host/db/db_fine.h"
#include "host/session/host_state.h"
