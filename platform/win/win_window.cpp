// The window tree: creation, destruction, rectangles, Z order, show states and placement.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <unordered_map>

#include "win/win_sim.h"
#include "win/win_wnd.h"
#include "win_core.h"

namespace win::detail {
namespace {

// Holds all windows as nodes that refer to each other by handle. Functions look a handle up with
// Find(), and must do so again after sending a message, because a handler may have destroyed the
// window.
struct Tree {
  // Owns the live windows. Each node has its own allocation, so a Node pointer survives growth of
  // the map.
  std::unordered_map<HWND, std::unique_ptr<Node>> nodes;
  std::vector<std::unique_ptr<Node>> graveyard;  // freed when no message is being delivered
  // Only counts up, so a stale handle does not come to mean a newer window.
  std::uintptr_t nextHandle = 0x1000;
  CRect desktopRect{0, 0, 1024, 768};
  HWND desktop = nullptr;
  HWND focus = nullptr;
  // The object waiting for its window: set by SetCreatingWindow and taken by the next
  // CreateWindowEx.
  CWnd* creating = nullptr;
  // Wrapper objects made on demand by Temporary() for handles.
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaries;
  int cascade = 0;
};

Tree& tree() {
  static Tree& t = *new Tree;  // outlives every static window object
  if (!t.desktop) {
    auto node = std::make_unique<Node>();
    node->hwnd = reinterpret_cast<HWND>(t.nextHandle++);
    node->className = "#32769";
    node->style = WS_VISIBLE | WS_CLIPCHILDREN;
    node->rect = t.desktopRect;
    // Recorded before the classes are registered, so a call back into tree() from there would not
    // build a second desktop.
    t.desktop = node->hwnd;
    t.nodes.emplace(node->hwnd, std::move(node));
    RegisterStockClasses();
  }
  return t;
}

// Does nothing for a window without a parent, such as the desktop.
void unlink(Node& node) {
  if (Node* parent = Find(node.parent)) {
    auto& c = parent->children;
    c.erase(std::remove(c.begin(), c.end(), node.hwnd), c.end());
  }
}

// The order of children is the Z order, front meaning topmost. The handle is taken out first, so
// this serves both new and moved windows: in [A, B, C], putting C after A gives [A, C, B]. An
// unknown sibling sends the window to the bottom.
void insertZ(Node& parent, HWND hwnd, HWND after) {
  auto& c = parent.children;
  c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
  // The topmost values act just like HWND_TOP; no separate layer is kept for them.
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    c.insert(c.begin(), hwnd);
  } else if (after == HWND_BOTTOM) {
    c.push_back(hwnd);
  } else {
    auto it = std::find(c.begin(), c.end(), after);
    c.insert(it == c.end() ? c.end() : it + 1, hwnd);
  }
}

bool isTopLevel(const Node& node) { return node.parent == tree().desktop; }

// Windows that the user can size get their minimum and maximum tracking sizes applied.
bool tracksSize(const Node& node) {
  // Either it has a sizing frame, or it is a plain top-level window, neither popup nor child.
  return (node.style & WS_THICKFRAME) || (isTopLevel(node) && !(node.style & (WS_POPUP | WS_CHILD)));
}

// Called after the node has changed, with the client size from before. WM_SIZE goes out only if
// that size differs, so moving a window does not trigger a new layout.
void sendSizeMessages(HWND hwnd, const CSize& oldClient, bool moved) {
  Node* node = Find(hwnd);
  if (!node) return;
  CSize client = ClientRectOf(*node).Size();
  CPoint origin = node->rect.TopLeft();
  // Everything the two messages need is read before the first is sent, since the WM_MOVE handler
  // may destroy the window.
  UINT type = (node->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (node->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  if (moved) ::SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(unsigned(origin.x), unsigned(origin.y)));
  if (client != oldClient) ::SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(unsigned(client.cx), unsigned(client.cy)));
}

// The parent hears WM_DESTROY before its children go and WM_NCDESTROY after they are gone, so its
// handlers can still reach the children in the first and can drop their own state in the last.
void destroyTree(HWND hwnd) {
  if (!Find(hwnd)) return;
  // Makes DestroyWindow refuse a second call for this window from one of its own handlers.
  Find(hwnd)->destroying = true;
  ::SendMessage(hwnd, WM_DESTROY, 0, 0);
  Node* node = Find(hwnd);
  if (!node) return;
  // A copy, because each child removes itself from the parent's list as it is destroyed.
  std::vector<HWND> children = node->children;
  for (HWND child : children) destroyTree(child);
  ::SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  Tree& t = tree();
  auto it = t.nodes.find(hwnd);
  if (it == t.nodes.end()) return;
  unlink(*it->second);
  if (t.focus == hwnd) t.focus = nullptr;
  t.temporaries.erase(hwnd);
  // From here Find() no longer knows the window, yet its memory stays, since callers further up
  // the stack may still hold the Node pointer.
  t.graveyard.push_back(std::move(it->second));
  t.nodes.erase(it);
}

}  // namespace

// Gives null for a null, unknown or destroyed handle; most functions here rest on that to reject
// bad handles.
Node* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  Tree& t = tree();
  auto it = t.nodes.find(hwnd);
  return it == t.nodes.end() ? nullptr : it->second.get();
}

Node& Desktop() { return *Find(tree().desktop); }

// The four numbers are the widths taken off each side, not a rectangle. Only one frame kind
// counts, the sizing frame before the dialog frame before the plain border; the client edge is
// added to it.
CRect NonClientInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  if (style & WS_THICKFRAME) frame = win::kThickFrame;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) frame = win::kDialogFrame;
  else if (style & WS_BORDER) frame = win::kBorder;
  // All bits of WS_CAPTION must be set, because it is made of WS_BORDER and WS_DLGFRAME and either
  // alone means no title bar.
  int caption = ((style & WS_CAPTION) == WS_CAPTION) ? win::kCaptionHeight : 0;
  int edge = (exStyle & WS_EX_CLIENTEDGE) ? win::kClientEdge : 0;
  return CRect(frame + edge, frame + caption + edge, frame + edge, frame + edge);
}

// In the window's own coordinates, so it starts at 0, 0. A minimized window has an empty client
// area, and a window smaller than its frame gets 0 rather than a negative size.
CRect ClientRectOf(const Node& node) {
  if (node.hwnd == tree().desktop) return CRect(0, 0, node.rect.Width(), node.rect.Height());
  if (node.style & WS_MINIMIZE) return CRect();
  CRect in = NonClientInsets(node.style, node.exStyle);
  int w = std::max(0, node.rect.Width() - in.left - in.right);
  int h = std::max(0, node.rect.Height() - in.top - in.bottom);
  return CRect(0, 0, w, h);
}

// Adds up positions on the way to the desktop, because each rect is relative to the parent's
// client area. With a top-level window at 100, 50 and insets of 4 left and 23 top, the origin is
// 104, 73; a frameless child at 10, 10 in it has 114, 83.
CPoint ClientOrigin(const Node& node) {
  if (node.hwnd == tree().desktop) return CPoint(0, 0);
  CPoint origin = node.rect.TopLeft();
  if (Node* parent = Find(node.parent)) {
    CPoint p = ClientOrigin(*parent);
    origin.Offset(p.x, p.y);
  }
  if (!(node.style & WS_MINIMIZE)) {
    CRect in = NonClientInsets(node.style, node.exStyle);
    origin.Offset(in.left, in.top);
  }
  return origin;
}

void SetCreatingWindow(CWnd* wnd) { tree().creating = wnd; }
// Also deletes the temporary wrapper for the handle, so pointers obtained earlier from Temporary()
// must not be used after this.
void AttachPermanent(HWND hwnd, CWnd* wnd) {
  if (Node* node = Find(hwnd)) node->permanent = wnd;
  tree().temporaries.erase(hwnd);
}
void DetachPermanent(HWND hwnd) {
  if (Node* node = Find(hwnd)) node->permanent = nullptr;
}
CWnd* Permanent(HWND hwnd) {
  Node* node = Find(hwnd);
  return node ? node->permanent : nullptr;
}

// Repeated calls give the same object. The tree owns it and deletes it when the window is
// destroyed or gets a permanent object.
CWnd* Temporary(HWND hwnd) {
  Tree& t = tree();
  auto it = t.temporaries.find(hwnd);
  if (it != t.temporaries.end()) return it->second.get();
  auto wnd = std::make_unique<CWnd>();
  wnd->m_hWnd = hwnd;
  CWnd* raw = wnd.get();
  t.temporaries.emplace(hwnd, std::move(wnd));
  return raw;
}

// Frees the destroyed nodes, so call it only when nobody can still hold a Node pointer;
// DestroyWindow checks SendDepth() for that.
void ReleaseGraveyard() { tree().graveyard.clear(); }

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace win::detail

using namespace win::detail;

namespace win {

// Both copies must change together: placement reads desktopRect, while the desktop's client area
// comes from its node.
void SetDesktopRect(const RECT& rect) {
  Tree& t = tree();
  t.desktopRect = rect;
  Desktop().rect = rect;
}

CRect DesktopRect() { return tree().desktopRect; }

void DestroyAllWindows() {
  // Fetches the list anew each time round, since the handlers that run may destroy or create other
  // windows.
  for (;;) {
    Node& desk = Desktop();
    if (desk.children.empty()) break;
    ::DestroyWindow(desk.children.front());
  }
  tree().focus = nullptr;
  tree().cascade = 0;
  ClearTrace();
}

int InvalidateCount(HWND hwnd) {
  Node* node = Find(hwnd);
  return node ? node->invalidates : 0;
}

bool LastInvalidateErased(HWND hwnd) {
  Node* node = Find(hwnd);
  return node && node->lastErase;
}

// Sends the parent the command a real click would cause. True means the message was sent, whatever
// the parent made of it.
bool ClickButton(HWND button) {
  Node* node = Find(button);
  if (!node || (node->style & WS_DISABLED)) return false;
  HWND parent = node->parent;
  ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(node->id, BN_CLICKED), LPARAM(button));
  return true;
}

bool ClickDlgButton(HWND parent, int id) { return ClickButton(::GetDlgItem(parent, id)); }

}  // namespace win

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT_PTR idOrMenu, HINSTANCE instance, LPVOID param) {
  Tree& t = tree();
  CWnd* creating = t.creating;
  // Cleared at once, so that windows created from within this window's handlers do not claim the
  // object, and neither does a later call if this one fails.
  t.creating = nullptr;
  std::string cls = className ? className : "";
  if (cls.empty()) cls = "PlanxWnd";
  Node* parentNode = Find(parent);
  if ((style & WS_CHILD) && !parentNode) return nullptr;

  auto node = std::make_unique<Node>();
  node->hwnd = reinterpret_cast<HWND>(t.nextHandle++);
  node->className = cls;
  node->proc = ClassProc(cls);
  node->text = windowName ? windowName : "";
  // Visibility and the minimized or maximized state are held back here and applied at the end,
  // where ShowWindow also sends the messages that belong to them.
  node->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  node->exStyle = exStyle;
  if (Lower(cls) == "#32770" && (style & DS_MODALFRAME)) node->exStyle |= WS_EX_DLGMODALFRAME;
  if (style & WS_CHILD) {
    node->parent = parent;
    node->id = UINT(idOrMenu);
  } else {
    node->parent = t.desktop;
    HWND owner = parent;
    // An owner must be a top-level window, so a child given as parent is followed upwards: a
    // button inside a frame makes the frame the owner. The desktop counts as no owner.
    while (Node* o = Find(owner)) {
      if (o->parent == t.desktop || o->hwnd == t.desktop) break;
      owner = o->parent;
    }
    node->owner = (owner == t.desktop) ? nullptr : owner;
  }
  // Each such window is placed 26 pixels further down and right, from 32 to 214, and the ninth
  // starts over at 32. The given y is ignored, as the height is below when the width is left to
  // the system.
  if (x == CW_USEDEFAULT) {
    int step = 26 * (t.cascade++ % 8);
    x = t.desktopRect.left + 32 + step;
    y = t.desktopRect.top + 32 + step;
  }
  if (width == CW_USEDEFAULT) {
    width = t.desktopRect.Width() * 3 / 4;
    height = t.desktopRect.Height() * 3 / 4;
  }
  node->rect = CRect(x, y, x + std::max(0, width), y + std::max(0, height));
  // The rectangle that restoring from a minimized or maximized state goes back to.
  node->normal = node->rect;
  HWND hwnd = node->hwnd;
  Node& parentRef = *Find(node->parent);
  // Children stack in creation order (the first on top), new top-level windows go on top.
  insertZ(parentRef, hwnd, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
  t.nodes.emplace(hwnd, std::move(node));

  // Joined before the first message and after the node is in the map, which AttachPermanent needs
  // to find it.
  if (creating) {
    creating->m_hWnd = hwnd;
    AttachPermanent(hwnd, creating);
  }
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = LONG(style);
  cs.lpszName = windowName;
  cs.lpszClass = cls.c_str();
  cs.dwExStyle = exStyle;
  // Either handler can refuse the window, with 0 for WM_NCCREATE or -1 for WM_CREATE. WM_CREATE is
  // not sent after a refused WM_NCCREATE.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A handler may have destroyed the window without refusing it.
  if (!Find(hwnd)) return nullptr;
  {
    Node& n = *Find(hwnd);
    CSize client = ClientRectOf(n).Size();
    // Sent without comparing sizes, unlike in sendSizeMessages, so a new window hears its size
    // even when the client area is empty.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(unsigned(client.cx), unsigned(client.cy)));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(unsigned(n.rect.left), unsigned(n.rect.top)));
  }
  if (!Find(hwnd)) return nullptr;
  if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  else if (style & WS_MINIMIZE) {
    // A window that is to stay hidden only gets the bit, since SW_SHOWMINIMIZED would make it
    // visible.
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else if (Node* n = Find(hwnd)) n->style |= WS_MINIMIZE;
  }
  // Skipped when one of the calls above has already shown the window.
  if ((style & WS_VISIBLE) && Find(hwnd) && !(Find(hwnd)->style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : nullptr;
}

// Refuses the desktop and a window already on its way out. A visible window is hidden first, so
// WM_SHOWWINDOW comes before WM_DESTROY.
BOOL DestroyWindow(HWND hwnd) {
  Node* node = Find(hwnd);
  if (!node || hwnd == tree().desktop || node->destroying) return FALSE;
  if (node->style & WS_VISIBLE) ShowWindow(hwnd, SW_HIDE);
  destroyTree(hwnd);
  // Inside a message the nodes have to wait, as the handler's callers may still be using them.
  if (SendDepth() == 0) ReleaseGraveyard();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }
HWND GetDesktopWindow() { return tree().desktop; }

// For a child the parent, for other windows the owner, which may be null. GetAncestorParent gives
// the place in the tree instead, so a top-level window's answer there is the desktop.
HWND GetParent(HWND hwnd) {
  Node* node = Find(hwnd);
  if (!node) return nullptr;
  if (node->style & WS_CHILD) return node->parent;
  return node->owner;
}

HWND GetAncestorParent(HWND hwnd) {
  Node* node = Find(hwnd);
  return node ? node->parent : nullptr;
}

HWND GetWindowOwner(HWND hwnd) {
  Node* node = Find(hwnd);
  return node ? node->owner : nullptr;
}

HWND GetTopWindow(HWND parent) {
  Node* node = Find(parent ? parent : tree().desktop);
  return (node && !node->children.empty()) ? node->children.front() : nullptr;
}

// The next window below this one in Z order, or null at the bottom.
HWND GetNextSibling(HWND hwnd) {
  Node* node = Find(hwnd);
  if (!node) return nullptr;
  Node* parent = Find(node->parent);
  if (!parent) return nullptr;
  auto& c = parent->children;
  auto it = std::find(c.begin(), c.end(), hwnd);
  return (it == c.end() || it + 1 == c.end()) ? nullptr : *(it + 1);
}

// Looks at direct children only; if an id occurs twice, the one higher in Z order is returned.
HWND GetDlgItem(HWND parent, int id) {
  Node* node = Find(parent);
  if (!node) return nullptr;
  for (HWND child : node->children) {
    Node* c = Find(child);
    if (c && int(c->id) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Node* node = Find(hwnd);
  return node ? int(node->id) : 0;
}

// Returns the number of characters copied, without the terminator. "Button" into a buffer of 4
// gives "But" and 3.
int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize) {
  Node* node = Find(hwnd);
  if (!node || !buffer || bufferSize <= 0) return 0;
  int n = std::min(int(node->className.size()), bufferSize - 1);
  std::copy_n(node->className.data(), n, buffer);
  buffer[n] = '\0';
  return n;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  DWORD style = node->style;
  if (index == GWL_STYLE) return LONG(style);
  if (index == GWL_EXSTYLE) return LONG(node->exStyle);
  if (index == GWL_ID) return LONG(node->id);
  return 0;
}

// Sends no messages and leaves the rectangle alone. As insets are worked out from the style on
// each call, a changed border shows in the next client rectangle. An index not handled here
// changes nothing and returns 0.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  LONG old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    // Visibility and the minimized/maximized states belong to ShowWindow.
    const DWORD kept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
    node->style = (DWORD(value) & ~kept) | (node->style & kept);
  } else if (index == GWL_EXSTYLE) {
    node->exStyle = DWORD(value);
  } else if (index == GWL_ID) {
    node->id = UINT(value);
  }
  return old;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Node* node = Find(hwnd);
  if (!node || !rect) return FALSE;
  CRect r = node->rect;
  if (hwnd != tree().desktop) {
    // The stored rect is relative to the parent's client area, so that area's screen origin is
    // added.
    if (Node* parent = Find(node->parent)) {
      CPoint p = ClientOrigin(*parent);
      r.OffsetRect(p.x, p.y);
    }
  }
  *rect = r;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Node* node = Find(hwnd);
  if (!node || !rect) return FALSE;
  *rect = ClientRectOf(*node);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Node* node = Find(hwnd);
  if (!node || !point) return FALSE;
  CPoint o = ClientOrigin(*node);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Node* node = Find(hwnd);
  if (!node || !point) return FALSE;
  CPoint o = ClientOrigin(*node);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

// The way back from client to window size: with insets of 4, 23, 4, 4 a 100 by 50 client needs a
// window of 108 by 77. The menu argument is ignored.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  CRect in = NonClientInsets(style, exStyle);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

namespace win::detail {

// Moves and sizes one window without sending messages; returns the old rectangle and client size.
bool Place(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, CRect* oldRect,
           CSize* oldClient) {
  Node* node = Find(hwnd);
  if (!node || hwnd == tree().desktop) return false;
  *oldRect = node->rect;
  *oldClient = ClientRectOf(*node).Size();
  CRect r = node->rect;
  // The position is settled first and the size then measured from the new corner, so either can be
  // left out by its flag.
  if (!(flags & SWP_NOMOVE)) r = CRect(x, y, x + r.Width(), y + r.Height());
  if (!(flags & SWP_NOSIZE)) r = CRect(r.left, r.top, r.left + std::max(0, cx), r.top + std::max(0, cy));
  node->rect = r;
  // Only a window in its normal state updates this, so a maximized or minimized one still knows
  // where to return.
  if (!(node->style & (WS_MINIMIZE | WS_MAXIMIZE))) node->normal = r;
  if (!(flags & SWP_NOZORDER)) {
    if (Node* parent = Find(node->parent)) insertZ(*parent, hwnd, insertAfter);
  }
  return true;
}

}  // namespace win::detail

// Limits the size, places the window without messages, then shows or hides it, and only then
// reports the move and size, so handlers find the final rectangle in place.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Node* node = Find(hwnd);
  if (!node || hwnd == tree().desktop) return FALSE;
  if (!(flags & SWP_NOSIZE) && tracksSize(*node) && !(node->style & WS_MINIMIZE)) {
    MINMAXINFO info{};
    CRect desk = tree().desktopRect;
    CRect in = NonClientInsets(node->style, node->exStyle);
    // The default maximum puts the frame outside the desktop, so the client area fills it exactly.
    info.ptMaxSize = {LONG(desk.Width() + in.left + in.right), LONG(desk.Height() + in.top + in.bottom)};
    info.ptMaxPosition = {LONG(-in.left), LONG(-in.top)};
    info.ptMinTrackSize = {112, 27};
    info.ptMaxTrackSize = info.ptMaxSize;
    // The handler may change the limits in place; what it leaves there is used below.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // std::clamp needs its upper bound not to be below the lower one, so the minimum wins if they
    // conflict: with minimum 300 and maximum 200, a width of 250 becomes 300.
    cx = std::clamp(cx, int(info.ptMinTrackSize.x), std::max(int(info.ptMinTrackSize.x), int(info.ptMaxTrackSize.x)));
    cy = std::clamp(cy, int(info.ptMinTrackSize.y), std::max(int(info.ptMinTrackSize.y), int(info.ptMaxTrackSize.y)));
  }
  CRect oldRect;
  CSize oldClient;
  // Place looks the window up afresh, which catches one destroyed while answering the size
  // question.
  if (!Place(hwnd, insertAfter, x, y, cx, cy, flags, &oldRect, &oldClient)) return FALSE;
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  Node* moved = Find(hwnd);
  if (!moved) return TRUE;
  if (!(flags & SWP_NOREDRAW) && moved->rect != oldRect) InvalidateRect(hwnd, nullptr, TRUE);
  sendSizeMessages(hwnd, oldClient, moved->rect.TopLeft() != oldRect.TopLeft());
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

namespace {

// The state is WS_MINIMIZE, WS_MAXIMIZE or 0 for normal. Asking for the state the window is
// already in does nothing.
void applyState(HWND hwnd, DWORD state) {
  Node* node = Find(hwnd);
  if (!node) return;
  CRect oldRect = node->rect;
  CSize oldClient = ClientRectOf(*node).Size();
  DWORD oldState = node->style & (WS_MINIMIZE | WS_MAXIMIZE);
  if (oldState == state) return;
  node->style = (node->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
  if (state == WS_MAXIMIZE) {
    CRect area = (node->parent == tree().desktop) ? tree().desktopRect : ClientRectOf(*Find(node->parent));
    CRect in = NonClientInsets(node->style, node->exStyle);
    // The frame ends up outside the area. For a 1024 by 768 desktop and insets of 4, 23, 4, 4 the
    // rect is -4, -23, 1028, 772, which leaves a client area of exactly 1024 by 768. A child fills
    // its parent's client area in the same way.
    node->rect = CRect(area.left - in.left, area.top - in.top, area.right + in.right, area.bottom + in.bottom);
  } else if (state == WS_MINIMIZE) {
    CRect area = (node->parent == tree().desktop) ? tree().desktopRect : ClientRectOf(*Find(node->parent));
    // A strip at the lower left corner; node->normal is left untouched for the way back.
    node->rect = CRect(area.left, area.bottom - 28, area.left + 160, area.bottom);
  } else {
    node->rect = node->normal;
  }
  sendSizeMessages(hwnd, oldClient, node->rect.TopLeft() != oldRect.TopLeft());
  // A window leaving the minimized state always hears its new size.
  Node* after = Find(hwnd);
  // A minimized client area counts as empty, so the sizes match only if the new one is empty too,
  // and then sendSizeMessages has sent no WM_SIZE.
  if (after && oldState == WS_MINIMIZE && ClientRectOf(*after).Size() == oldClient) {
    CSize c = ClientRectOf(*after).Size();
    UINT type = state == WS_MAXIMIZE ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(unsigned(c.cx), unsigned(c.cy)));
  }
}

void setVisible(HWND hwnd, bool visible) {
  Node* node = Find(hwnd);
  if (!node || bool(node->style & WS_VISIBLE) == visible) return;
  // Sent only on a real change and before the bit is altered, so a handler still sees the old
  // visibility. The node is looked up again afterwards.
  SendMessage(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  if ((node = Find(hwnd))) {
    if (visible) node->style |= WS_VISIBLE;
    else node->style &= ~WS_VISIBLE;
  }
}

}  // namespace

// The result is whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Node* node = Find(hwnd);
  if (!node) return FALSE;
  BOOL wasVisible = (node->style & WS_VISIBLE) ? TRUE : FALSE;
  switch (cmd) {
    case SW_HIDE: setVisible(hwnd, false); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      applyState(hwnd, WS_MINIMIZE);
      // SW_MINIMIZE keeps a hidden window hidden; the other two commands show it.
      if (cmd != SW_MINIMIZE || wasVisible) setVisible(hwnd, true);
      break;
    case SW_SHOWMAXIMIZED:
      applyState(hwnd, WS_MAXIMIZE);
      setVisible(hwnd, true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      applyState(hwnd, 0);
      setVisible(hwnd, true);
      break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
      setVisible(hwnd, true);
      break;
  }
  return wasVisible;
}

// True only if the window and all its ancestors are visible, so a child of a hidden parent is not,
// even with its own bit set.
BOOL IsWindowVisible(HWND hwnd) {
  for (Node* node = Find(hwnd); node; node = Find(node->parent)) {
    if (!(node->style & WS_VISIBLE)) return FALSE;
    if (node->hwnd == tree().desktop) break;
  }
  return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Node* node = Find(hwnd);
  return node && (node->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Node* node = Find(hwnd);
  return node && (node->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Node* node = Find(hwnd);
  if (!node) return FALSE;
  BOOL wasDisabled = (node->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable) node->style &= ~WS_DISABLED;
  else node->style |= WS_DISABLED;
  // Enabling a disabled window compares true with false and sends the message; enabling an enabled
  // one compares false with false and sends nothing.
  if (bool(wasDisabled) != !enable) SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Node* node = Find(hwnd);
  return node && !(node->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Node* node = Find(hwnd);
  if (!node || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  placement->showCmd = (node->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                       : (node->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  // The restored rectangle, even while the window is minimized or maximized, so that saving a
  // placement keeps it.
  placement->rcNormalPosition = node->normal;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  Node* node = Find(hwnd);
  if (!node || !placement) return FALSE;
  CRect r = placement->rcNormalPosition;
  // A window in its normal state moves at once, with size limits and messages. Otherwise the
  // rectangle is only stored, and takes effect when the window is restored, perhaps by the
  // ShowWindow below.
  if (!(node->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    node->normal = r;
  }
  ShowWindow(hwnd, int(placement->showCmd));
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  Node* node = Find(hwnd);
  if (!node) return FALSE;
  node->text = text ? text : "";
  return TRUE;
}

// Cuts the text to leave room for the terminator and returns the count without it;
// GetWindowTextLength gives the full length.
int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize) {
  Node* node = Find(hwnd);
  if (!node || !buffer || bufferSize <= 0) return 0;
  int n = std::min(int(node->text.size()), bufferSize - 1);
  std::copy_n(node->text.data(), n, buffer);
  buffer[n] = '\0';
  return n;
}

int GetWindowTextLength(HWND hwnd) {
  Node* node = Find(hwnd);
  return node ? int(node->text.size()) : 0;
}

HWND SetFocus(HWND hwnd) {
  Tree& t = tree();
  HWND old = t.focus;
  if (hwnd && !Find(hwnd)) return nullptr;
  if (old == hwnd) return old;
  // Changed before either message, so GetFocus already gives the new window inside both handlers.
  // A null handle just takes the focus away.
  t.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND GetFocus() { return tree().focus; }

// Paints nothing and ignores the rectangle: it counts the request and keeps the erase flag for
// InvalidateCount and LastInvalidateErased.
BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL erase) {
  Node* node = Find(hwnd);
  if (!node) return FALSE;
  node->invalidates++;
  node->lastErase = erase != FALSE;
  return TRUE;
}
