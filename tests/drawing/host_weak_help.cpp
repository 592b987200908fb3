// The help call is reached through the command table; these tests never open help.
#include "ads.h"

extern "C" __attribute__((weak)) int ads_help(const char*, const char*, int) { return RTNORM; }
