// Stock controls of the stand-in: the tab control's item record and notifications, and the
// calls that play the user on them.
#pragma once

#include "win/win_api.h"

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
constexpr UINT TCIF_TEXT = 0x0001;

struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
constexpr UINT TCN_SELCHANGE = UINT(-551);
constexpr UINT TCN_SELCHANGING = UINT(-552);

namespace win {

// Tab rows: items sit side by side from x = 2; each is as wide as its text (font model) plus 12,
// and the row spans y = 2 to kTabRowBottom. The display area below the row is the tab
// control's rectangle less 4 on the left and right, kTabRowBottom + 2 at the top and 3 at the
// bottom.
constexpr int kTabRowBottom = 20;

// Clicks a tab: the parent is asked (TCN_SELCHANGING; a TRUE answer keeps the old tab), then
// the selection moves and the parent hears TCN_SELCHANGE. Returns whether the selection moved.
bool ClickTab(HWND tab, int index);

}  // namespace win
