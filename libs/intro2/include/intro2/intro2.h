// Intro2: a splash picture in a captionless window centred on the screen.
#pragma once

#include "win/win_types.h"

#define INTRO2_API __attribute__((visibility("default")))

extern "C" {
// Shows the splash window (replacing one that is still shown) and paints it at once.
INTRO2_API void showSplashWindow();
// Removes the splash window; nothing happens when none is shown.
INTRO2_API void destroySplashWindow();
}

// The library's entry, called by the library itself when it is loaded and unloaded.
INTRO2_API BOOL Intro2_DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
