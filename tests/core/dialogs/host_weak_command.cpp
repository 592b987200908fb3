// The pickers reach the coordinate-system code through the table readers, which can drive the
// host's UCS command; these tests never do, and the host has no command interpreter here.
#include "ads.h"

extern "C" __attribute__((weak)) int ads_command(int, ...) { return RTERROR; }
