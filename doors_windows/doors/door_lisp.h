// The door functions for programs and CLONE: NRV_PLANX_DOORADD adds doors and
// NRV_PLANX_DOORMOD changes selected doors, each from an argument list read by position (nil asks
// on the command line as the dialogs' pick buttons do).
#pragma once

#include "ads.h"
#include "doors_windows/doors/door_tool.h"

int nrv_planx_dooradd();
int nrv_planx_doormod();

// Reads DOORADD's twelve arguments into the record hung (mode 1, styles loaded); the
// placement groups that follow are left in api_args. imported: the style was imported. 1, or 0
// when the call must end (a style that cannot be loaded, a cancelled question, or a value out of
// its box's range, reported as -2024 with the argument's number).
int door_api_add_args(const resbuf* args, int* imported);
// Reads DOORMOD's arguments: the set of doors (kept to its doors in doors, loaded into the
// record), then eleven values. 1, or 0 when the call must end.
int door_api_mod_args(const resbuf* args, ads_name doors, int* imported);
