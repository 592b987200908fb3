// The quick switchboard of automatic layering: on or off, the listing the current menu uses, and
// one group's layer made the host's current layer.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"

#include <string>

// The command's working record, hung while its dialog runs.
struct al_set_record : work_record {
    nlist_ptr groups;             // group names of the listing shown
    nlist* chosen = nullptr;      // the group chosen on OK
    int autolayer = 0;            // toggle1
    int set_current = 1;          // toggle2
    std::string path;             // the listing shown, upper case
};

// C:NRV_PLANX_ALSET.
int cmd_alset();
