// The library's resources: the splash dialog and its picture, built into the library.
#include "intro2_splash.h"
#include "win/win_sim.h"

// The picture file, embedded at build time.
asm(".section .rodata\n"
    ".balign 16\n"
    ".hidden intro2_splash_bmp\n"
    ".hidden intro2_splash_bmp_end\n"
    "intro2_splash_bmp:\n"
    ".incbin \"" INTRO2_SPLASH_BMP "\"\n"
    "intro2_splash_bmp_end:\n"
    ".previous\n");
extern "C" const BYTE intro2_splash_bmp[];
extern "C" const BYTE intro2_splash_bmp_end[];

void RegisterSplashResources() {
  win::DialogTemplate t;
  t.style = WS_POPUP | DS_MODALFRAME | DS_SETFONT;
  t.cx = 347;
  t.cy = 241;
  t.fontName = "MS Sans Serif";
  t.fontPoints = 8;
  win::RegisterDialogTemplate(kSplashTemplateName, std::move(t));
  win::RegisterBitmapResource(kSplashBitmap, intro2_splash_bmp, std::size_t(intro2_splash_bmp_end - intro2_splash_bmp));
}
