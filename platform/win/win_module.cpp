// Extension modules, icons and the wait cursor.
#include "win/win_module.h"

namespace {

// Marks extension modules as initialized or not, turns numeric resource ids into icon handles, and
// tracks the wait cursor by two numbers: the depth, which EndWaitCursor lowers again, and the
// count, which only grows.
int& depth() {
  static int d = 0;
  return d;
}

int& count() {
  static int c = 0;
  return c;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HINSTANCE instance) {
  module.hModule = instance;
  module.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module) { module.bInitialized = FALSE; }
void AfxEnableControlContainer() {}
HINSTANCE AfxGetResourceHandle() { return reinterpret_cast<HINSTANCE>(UINT_PTR(0x400000)); }

HICON LoadIcon(HINSTANCE, LPCSTR name) {
  UINT_PTR id = reinterpret_cast<UINT_PTR>(name);
  // Ids from 1 to 0xFFFF get a handle of their own, so 5 gives 0x10005. Anything larger is a
  // pointer to a name and gives null.
  return (id != 0 && id <= 0xFFFF) ? reinterpret_cast<HICON>(0x10000 + id) : nullptr;
}

void CCmdTarget::BeginWaitCursor() {
  ++depth();
  ++count();
}

void CCmdTarget::EndWaitCursor() {
  // An end without a matching begin leaves the depth at 0.
  if (depth() > 0) --depth();
}

namespace win {
int WaitCursorDepth() { return depth(); }
int WaitCursorCount() { return count(); }
}  // namespace win
