#include "host/console/console_app.h"
