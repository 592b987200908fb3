// Procedures of the stock window classes: buttons, statics, edits, combo boxes, tab controls
// and dialogs.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "win/win_controls.h"
#include "win/win_grid.h"
#include "win/win_sim.h"
#include "win_core.h"

using namespace win::detail;

namespace {

// Supplies the window procedures of the stock classes and a registry that finds them by
// lower-cased class name. tabProc and comboProc look up the window's node, fetch their state from
// its classData, and pass messages they do not handle to DefWindowProc. ClickTab drives a tab
// control from outside with the same messages and notifies the parent around the change. For tabs,
// cursel is -1 just while the list is empty.
struct TabState {
  std::vector<std::string> items;
  int cursel = -1;
};

struct ComboState {
  int droppedHeight = 100;
};

TabState& tabState(Node& node) {
  // Created on first use. classData holds a single type, so a node that already carries another
  // class's state must not come here: the cast would give a null pointer.
  if (!node.classData.has_value()) node.classData = TabState{};
  return *std::any_cast<TabState>(&node.classData);
}

ComboState& comboState(Node& node) {
  if (!node.classData.has_value()) node.classData = ComboState{};
  return *std::any_cast<ComboState>(&node.classData);
}

int textWidth(const std::string& text, int fontHeight) {
  // Each character counts as one font height wide, so "Main" at height 11 is 44 pixels.
  return int(std::lround(double(text.size()) * fontHeight * 1.0));
}

LRESULT tabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  TabState& tab = tabState(*node);
  // Taken before the switch, so during an insert it is still the old number of items.
  const int count = int(tab.items.size());
  switch (msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      // Positions outside the list are pulled to its ends: 99 with three tabs inserts at 3.
      int at = std::clamp(int(wParam), 0, count);
      std::string text = (item && (item->mask & TCIF_TEXT) && item->pszText) ? item->pszText : "";
      tab.items.insert(tab.items.begin() + at, text);
      // The first tab becomes the selected one. Later inserts at or before the selection move the
      // index along, so the same tab stays selected: with cursel 1, an insert at 0 makes it 2.
      if (tab.cursel < 0) tab.cursel = 0;
      else if (at <= tab.cursel && count > 0) tab.cursel++;
      return at;
    }
    case TCM_DELETEALLITEMS:
      tab.items.clear();
      tab.cursel = -1;
      return TRUE;
    case TCM_GETCURSEL: return tab.cursel;
    case TCM_SETCURSEL: {
      int index = int(wParam);
      if (index < 0 || index >= count) return -1;
      // The caller gets the previous index. The parent is not notified here; ClickTab does that
      // itself.
      int old = tab.cursel;
      tab.cursel = index;
      return old;
    }
    case TCM_GETITEMRECT: {
      int index = int(wParam);
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (index < 0 || index >= count || !rect) return FALSE;
      int height = node->fontHeight ? node->fontHeight : DialogFontHeight();
      int x = 2;
      // Tabs stand side by side from x = 2, each its text width plus 12. At height 11, "Main"
      // spans 2 to 58 and the next tab starts at 58.
      for (int i = 0; i < index; ++i) x += textWidth(tab.items[std::size_t(i)], height) + 12;
      int w = textWidth(tab.items[std::size_t(index)], height) + 12;
      *rect = CRect(x, 2, x + w, win::kTabRowBottom);
      return TRUE;
    }
    case TCM_ADJUSTRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return 0;
      // A nonzero wParam turns a display area into the window rectangle around it; zero goes the
      // other way, from window to display area.
      int s = wParam ? -1 : 1;
      rect->left += s * 4;
      rect->top += s * (win::kTabRowBottom + 2);
      rect->right -= s * 4;
      rect->bottom -= s * 3;
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  ComboState& combo = comboState(*node);
  switch (msg) {
    case CB_SETDROPPEDHEIGHT_PLANX:
      combo.droppedHeight = std::max(0, int(wParam));
      return TRUE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      CRect r;
      GetWindowRect(hwnd, &r);
      // The list height is added below the closed box: a box from 50 to 70 with the default 100
      // gives a bottom of 170.
      r.bottom = r.top + r.Height() + combo.droppedHeight;
      *rect = r;
      return TRUE;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

std::map<std::string, WNDPROC>& classes() {
  static auto& c = *new std::map<std::string, WNDPROC>;  // outlives every static window object
  return c;
}

}  // namespace

namespace win::detail {

int DialogFontHeight() { return 11; }  // MS Sans Serif 8 at 96 pixels per inch

void RegisterStockClasses() {
  auto& c = classes();
  // emplace leaves an entry that already exists alone. The keys are in lower case because
  // ClassProc lowers the name before it searches.
  c.emplace("systabcontrol32", &tabProc);
  c.emplace("combobox", &comboProc);
  c.emplace("planxdatatable", &win::GridProc);
  for (const char* name : {"button", "static", "edit", "listbox", "#32770", "planxwnd"}) c.emplace(name, &DefWindowProc);
}

WNDPROC ClassProc(const std::string& className) {
  auto& c = classes();
  auto it = c.find(Lower(className));
  // An unregistered class gets DefWindowProc, not null.
  return it == c.end() ? &DefWindowProc : it->second;
}

}  // namespace win::detail

BOOL RegisterClassName(const char* className, WNDPROC proc) {
  if (!className || !*className) return FALSE;
  GetDesktopWindow();  // the stock classes first
  // Assignment replaces the procedure already stored under the name, so a stock class can be
  // overridden.
  classes()[Lower(className)] = proc ? proc : &DefWindowProc;
  return TRUE;
}

namespace win {

bool ClickTab(HWND tab, int index) {
  Node* node = Find(tab);
  if (!node || index < 0 || index >= SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)) return false;
  HWND parent = node->parent;
  NMHDR hdr{tab, node->id, TCN_SELCHANGING};
  // A nonzero answer is the parent's veto: the selection stays and TCN_SELCHANGE is not sent.
  if (SendMessage(parent, WM_NOTIFY, node->id, reinterpret_cast<LPARAM>(&hdr))) return false;
  // Done before TCN_SELCHANGE, so a handler that asks for the current tab sees the new one.
  SendMessage(tab, TCM_SETCURSEL, WPARAM(index), 0);
  hdr.code = TCN_SELCHANGE;
  SendMessage(parent, WM_NOTIFY, node->id, reinterpret_cast<LPARAM>(&hdr));
  return true;
}

}  // namespace win
