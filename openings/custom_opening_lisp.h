// The LISP-callable forms of the custom-opening tool's Add and Modify, without dialogs:
// NRV_PLANX_OPENINGADD (fourteen settings, then placement groups) and NRV_PLANX_OPENINGMOD (a
// selection set, then thirteen settings).
#pragma once

#include "ads.h"
#include "openings/custom_opening_work.h"

int nrv_planx_openingadd();
int nrv_planx_openingmod();

// Reads the fourteen settings of OPENINGADD from the list into the record; api_places becomes the
// rest of the list. 0 when a keyword prompt was cancelled or a size the edit box would refuse was
// given (after the error naming the argument).
int custom_opening_add_args(custom_opening_work& rec, const resbuf* args);
// Reads settings 2 to 14 of OPENINGMOD (args at the second). 0 when a keyword prompt was
// cancelled or a size was refused, as for OPENINGADD.
int custom_opening_mod_args(custom_opening_work& rec, const resbuf* args);
