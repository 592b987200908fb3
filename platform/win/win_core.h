// Internal: the window tree behind the flat calls. Only the stand-in's own sources use it.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "win/win_api.h"

class CWnd;

namespace win::detail {

struct Node {
  HWND hwnd = nullptr;
  std::string className;
  WNDPROC proc = nullptr;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  HWND parent = nullptr;   // tree parent; the desktop for top-level windows
  HWND owner = nullptr;    // top-level windows only
  std::vector<HWND> children;  // Z order, topmost first
  CRect rect;              // window rectangle in the parent's client coordinates
  CRect normal;            // restored rectangle, same coordinates
  bool destroying = false;
  CWnd* permanent = nullptr;
  int invalidates = 0;
  bool lastErase = false;
  int fontHeight = 0;      // pixels; 0 takes the dialog font of the model
  std::any classData;      // per-class state of the stock controls
};

Node* Find(HWND hwnd);
Node& Desktop();
// Screen position of the window's client origin.
CPoint ClientOrigin(const Node& node);
// Insets of the non-client area for a style.
CRect NonClientInsets(DWORD style, DWORD exStyle);
CRect ClientRectOf(const Node& node);

// The class library attaches its permanent object to a window with these.
void SetCreatingWindow(CWnd* wnd);
void AttachPermanent(HWND hwnd, CWnd* wnd);
void DetachPermanent(HWND hwnd);
CWnd* Permanent(HWND hwnd);
CWnd* Temporary(HWND hwnd);

// Destroyed windows are kept until no message is being delivered, so that callers up the stack
// never see freed state.
void ReleaseGraveyard();
int& SendDepth();
bool Place(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, CRect* oldRect,
           CSize* oldClient);

// The procedure of a stock class, or null.
WNDPROC ClassProc(const std::string& className);
void RegisterStockClasses();

std::string Lower(std::string text);
int DialogFontHeight();

}  // namespace win::detail
