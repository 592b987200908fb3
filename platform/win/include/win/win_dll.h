// Reasons with which a shared library's entry function is called. The stand-in calls a
// library's entry from a static object of the library: attach when it is loaded, detach when
// it is unloaded.
#pragma once

#include "win/win_types.h"

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;
