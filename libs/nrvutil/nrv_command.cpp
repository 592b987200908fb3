// Nrv_sendCommand.
#include "nrvutil/nrv_command.h"

// The length counts the terminating zero. SendMessage returns only after the receiver has handled
// the data, so the pointer into command stays valid throughout.
void Nrv_sendCommand(CWnd* target, const CString& command) {
  if (!target || !target->GetSafeHwnd()) return;
  COPYDATASTRUCT data;
  data.dwData = kNrvCommandTag;
  data.cbData = DWORD(command.GetLength() + 1);
  data.lpData = const_cast<char*>(static_cast<const char*>(command));
  HWND hwnd = target->GetSafeHwnd();
  ::SendMessage(hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&data));
}
