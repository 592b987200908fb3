// Nrv_sendCommand: hands a command text to a window of another component as WM_COPYDATA.
#pragma once

#include "nrvutil/nrv_export.h"
#include "win/win_wnd.h"

// Tag of the command data (COPYDATASTRUCT::dwData).
constexpr UINT_PTR kNrvCommandTag = 1;

// Sends command, with its terminating zero, to target; a null or window-less target is ignored.
NRVUTIL_API void Nrv_sendCommand(CWnd* target, const CString& command);
