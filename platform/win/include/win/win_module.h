// Library-level services of the class library: extension modules, the resource handle, icons
// and the wait cursor. In the stand-in a module is always found and initialises at once.
#pragma once

#include "win/win_wnd.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HINSTANCE hModule = nullptr;
};

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HINSTANCE instance);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module);
void AfxEnableControlContainer();

// Joins an extension module to the chain searched for resources and run-time classes.
class CDynLinkLibrary : public CCmdTarget {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& module) : module_(&module) {}
  AFX_EXTENSION_MODULE* Module() const { return module_; }

 private:
  AFX_EXTENSION_MODULE* module_;
};

HINSTANCE AfxGetResourceHandle();
inline LPCSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCSTR>(UINT_PTR(id)); }
// Any integer resource gives an icon handle of its own; named resources give none.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

namespace win {
// How many wait cursors are shown at the moment (BeginWaitCursor not yet ended), and how many
// were ever begun.
int WaitCursorDepth();
int WaitCursorCount();
}  // namespace win
