// The window tool's LISP-callable functions NRV_PLANX_WINADD and NRV_PLANX_WINMOD, which programs
// and CLONE call to add and change windows without dialogs. Arguments are read by position: a
// value of the expected type sets the parameter, nil asks for it on the command line, a value of
// another type is passed over and an argument left off keeps what the record holds.
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_work.h"

// The LISP handlers; both give LISP no value.
int nrv_planx_winadd();
int nrv_planx_winmod();

// WINADD's ten arguments into the record (style, height, width, spring, header mode, header
// value, offset mode, offset, offset in wall, justification); api_places takes what follows
// them. imported is 1 when the style was imported from its file now. 0 when the style cannot be
// made current or a question is cancelled.
int window_winadd_args(window_work& rec, resbuf* args, int* imported);
// WINMOD's arguments: the window inserts of the selection set (the first argument; without one
// the alert) into selection, the record loaded from them, then the values after it. 0 to stop.
int window_winmod_args(window_work& rec, const resbuf* args, ads_name selection, int* imported);
// WINMOD's arguments after the selection set (style, height, width, spring, header mode, header
// value, offset in wall, mirror X, mirror Y) into the record, which holds the selection's values.
// "*VARIES*" as the style keeps the windows' own styles. 0 as for WINADD.
int window_winmod_values(window_work& rec, const resbuf* args, int* imported);
