// The working record of the running picker or list dialog, reached by its callbacks.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"

#include <string>

struct picker_state {
    ads_hdlg dlg = BAD_DIALOG;
    nlist* items = nullptr;  // the rows offered
    std::string choice;
    int flags = 0;
    int allow_by = 0;
    int allow_unknown = 0;
    int free_entry = 0;
};
extern picker_state* picker_ctx;
