// The library's entry: the hidden catalogue windows live from load to unload.
#include "girderkit/gk_sheet.h"
#include "win/win_dll.h"
#include "win/win_module.h"

namespace {

AFX_EXTENSION_MODULE girderkitModule;
CDynLinkLibrary* girderkitChain = nullptr;

// The window has no WS_VISIBLE style, so it is there only to receive messages. Creating it reads
// no file; the catalogue is loaded by the first search or change.
template <class Catalog>
void createCatalog(Catalog*& pointer) {
  pointer = new Catalog;
  pointer->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_MINIMIZE, CRect(0, 0, 1, 1), CWnd::GetDesktopWindow(), 0);
}

template <class Catalog>
void deleteCatalog(Catalog*& pointer) {
  // The window object is owned through the global pointer, and clearing it makes a second delete
  // harmless.
  delete pointer;
  pointer = nullptr;
}

}  // namespace

BOOL Girderkit_DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    if (!AfxInitExtensionModule(girderkitModule, instance)) return FALSE;
    createCatalog(pAngleCatalog);
    createCatalog(pChannelCatalog);
    createCatalog(pPipeCatalog);
    createCatalog(pSBeamCatalog);
    createCatalog(pTubingCatalog);
    createCatalog(pWBeamCatalog);
    // The pointer is null at the first attach, where delete does nothing; after that the old chain
    // entry is replaced.
    delete girderkitChain;
    girderkitChain = new CDynLinkLibrary(girderkitModule);
    AfxEnableControlContainer();
    gk::RegisterPageResources();
  } else if (reason == DLL_PROCESS_DETACH) {
    AfxTermExtensionModule(girderkitModule);
    deleteCatalog(pAngleCatalog);
    deleteCatalog(pChannelCatalog);
    deleteCatalog(pPipeCatalog);
    deleteCatalog(pSBeamCatalog);
    deleteCatalog(pTubingCatalog);
    deleteCatalog(pWBeamCatalog);
    delete girderkitChain;
    girderkitChain = nullptr;
  }
  return TRUE;
}

namespace {

// Loading the shared library attaches it; unloading detaches it.
struct Loader {
  // The address of the module record serves as the instance handle, and the destructor passes the
  // same one.
  Loader() { Girderkit_DllMain(reinterpret_cast<HINSTANCE>(&girderkitModule), DLL_PROCESS_ATTACH, nullptr); }
  ~Loader() { Girderkit_DllMain(reinterpret_cast<HINSTANCE>(&girderkitModule), DLL_PROCESS_DETACH, nullptr); }
};
// This must stay below girderkitModule and girderkitChain: objects in one source file are built in
// order and destroyed in reverse, so both exist whenever the loader runs.
const Loader loader;

}  // namespace
