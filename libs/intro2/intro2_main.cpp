// The library's exports and entry: one splash window at a time.
#include "intro2/intro2.h"
#include "intro2_splash.h"
#include "win/win_dll.h"
#include "win/win_module.h"

namespace {

AFX_EXTENSION_MODULE intro2Module;
CDynLinkLibrary* intro2Chain = nullptr;
HINSTANCE instance = nullptr;
CSplashDialog* splash = nullptr;

}  // namespace

HINSTANCE Intro2Instance() { return instance; }

extern "C" void showSplashWindow() {
  // A second call replaces the window shown before instead of leaving it on screen.
  destroySplashWindow();
  splash = new CSplashDialog;
  splash->Create(kSplashTemplateName, nullptr);
  splash->ShowWindow(SW_SHOW);
  UpdateWindow(splash->m_hWnd);
}

extern "C" void destroySplashWindow() {
  if (!splash) return;
  splash->DestroyWindow();
  delete splash;
  splash = nullptr;
}

BOOL Intro2_DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    if (!AfxInitExtensionModule(intro2Module, module)) return FALSE;
    delete intro2Chain;
    intro2Chain = new CDynLinkLibrary(intro2Module);
    instance = module;
    RegisterSplashResources();
  } else if (reason == DLL_PROCESS_DETACH) {
    // A window left shown would outlive the code that answers its messages.
    destroySplashWindow();
    AfxTermExtensionModule(intro2Module);
    delete intro2Chain;
    intro2Chain = nullptr;
  }
  return TRUE;
}

namespace {

struct Loader {
  Loader() { Intro2_DllMain(reinterpret_cast<HINSTANCE>(&intro2Module), DLL_PROCESS_ATTACH, nullptr); }
  ~Loader() { Intro2_DllMain(reinterpret_cast<HINSTANCE>(&intro2Module), DLL_PROCESS_DETACH, nullptr); }
};
const Loader loader;

}  // namespace
