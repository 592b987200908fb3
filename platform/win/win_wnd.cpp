// Run-time classes, command targets and the window object with its message maps.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "win/win_dialog.h"
#include "win/win_wnd.h"
#include "win_core.h"

// ---- run-time classes

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

namespace {
// Built on first use, so a CRuntimeClassRegistration in another file can run before this file's
// own statics are set up. The map is allocated and never deleted, so it also stays usable while
// other statics are being destroyed at exit.
std::map<std::string, const CRuntimeClass*>& classNames() {
  static auto& m = *new std::map<std::string, const CRuntimeClass*>;
  return m;
}
}  // namespace

// Walks the base chain comparing descriptor addresses, not names, so each class needs exactly one
// CRuntimeClass object. A class counts as derived from itself, and a null base gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

// Finds only classes for which a CRuntimeClassRegistration was constructed. The null test comes
// first because building the std::string key from a null pointer is undefined.
const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  auto& m = classNames();
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

// Stores the pointer, not a copy, so the descriptor must outlive the map. A second registration
// under the same name replaces the first.
CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls) {
  classNames()[cls->m_lpszClassName] = cls;
}

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", &CObject::classCObject, nullptr};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &classCCmdTarget; }
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The null base function ends the chain: the loops in OnWndMsg and OnCommand stop after this
  // map.
  static const AFX_MSGMAP map{nullptr, {}};
  return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// ---- the current message, for Default()

namespace {

// A stack rather than a single slot, because a handler may send further messages before it
// returns. The back element is the innermost message being handled, which is the one Default()
// needs.
std::vector<MSG>& currentMessages() {
  static auto& stack = *new std::vector<MSG>;
  return stack;
}

// Ties the push and the pop to a scope, so the stack stays balanced when a handler returns early
// or throws.
struct CurrentMessage {
  CurrentMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    currentMessages().push_back(MSG{hwnd, msg, wParam, lParam});
  }
  ~CurrentMessage() { currentMessages().pop_back(); }
};

// Owns the CDC objects handed out by GetDC, grouped by window handle, until ReleaseDC erases them.
std::map<HWND, std::vector<std::unique_ptr<CDC>>>& deviceContexts() {
  static auto& m = *new std::map<HWND, std::vector<std::unique_ptr<CDC>>>;
  return m;
}

}  // namespace

// ---- the window object

const CRuntimeClass CWnd::classCWnd = {"CWnd", &CCmdTarget::classCCmdTarget, nullptr};
static const CRuntimeClassRegistration planx_rtc_CWnd(&CWnd::classCWnd);
const CRuntimeClass* CWnd::GetRuntimeClass() const { return &classCWnd; }

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // Links to the base map through a function instead of a pointer, so the order in which maps are
  // initialised does not matter.
  static const AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, {}};
  return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Only the object permanently mapped to the handle destroys the window. Messages sent from here
  // reach CWnd's own virtuals, since the derived part is already gone.
  if (m_hWnd && win::detail::Permanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  // When WM_NCDESTROY has gone through WindowProc, m_hWnd is null by now and this does nothing.
  // Otherwise it removes the mapping, which would be left pointing at a dead object.
  if (m_hWnd && win::detail::Permanent(m_hWnd) == this) win::detail::DetachPermanent(m_hWnd);
}

// Prefers the permanent object, so callers get the real derived instance where there is one, and
// falls back to a temporary wrapper. Yields null for a handle that is not a window.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!::IsWindow(hwnd)) return nullptr;
  if (CWnd* perm = win::detail::Permanent(hwnd)) return perm;
  return win::detail::Temporary(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return win::detail::Permanent(hwnd); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::SendMessageToDescendants(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent) {
  for (HWND child = ::GetTopWindow(hwnd); child;) {
    // Saved before sending, because the handler may destroy the child and its sibling link with
    // it.
    HWND next = ::GetNextSibling(child);
    // onlyPermanent filters the sending alone; the recursion below still descends through children
    // that have no permanent object.
    if (!onlyPermanent || FromHandlePermanent(child)) ::SendMessage(child, msg, wParam, lParam);
    if (::IsWindow(child)) {
      if (deep && ::GetTopWindow(child)) SendMessageToDescendants(child, msg, wParam, lParam, deep, onlyPermanent);
      // A child that survived is asked again, since handlers may have added, removed or reordered
      // siblings. If both the child and the saved sibling are gone, the walk ends early.
      if (::IsWindow(child)) next = ::GetNextSibling(child);
    }
    child = ::IsWindow(next) ? next : nullptr;
  }
}

BOOL CWnd::Attach(HWND hwnd) {
  // Keeps the mapping one to one: an object holds at most one handle, and a handle has at most one
  // permanent object.
  if (!::IsWindow(hwnd) || m_hWnd || win::detail::Permanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  win::detail::AttachPermanent(hwnd, this);
  return TRUE;
}

// Gives up the handle without destroying the window; the caller gets it back, or null if there was
// none. A mapping that belongs to another object is left alone.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd && win::detail::Permanent(hwnd) == this) win::detail::DetachPermanent(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? Attach(::GetDlgItem(parent->m_hWnd, int(id))) : FALSE;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
  // WS_CHILD is forced on, and the caller's last argument is dropped: null is passed as the
  // creation parameter.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns edges into position and size: a rect of (10, 20, 110, 70) becomes x 10, y 20, width 100,
  // height 50.
  CRect r(rect);
  return CreateEx(exStyle, className, windowName, style, r.left, r.top, r.Width(), r.Height(),
                  parent ? parent->m_hWnd : nullptr, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT_PTR id, LPVOID param) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = LONG(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = reinterpret_cast<HMENU>(id);
  cs.lpCreateParams = param;
  // An override may edit cs or refuse the creation, so the call below reads every value from cs
  // and not from the parameters.
  if (!PreCreateWindow(cs)) return FALSE;
  // The returned handle is not stored in m_hWnd here; this object is announced to the window layer
  // for the duration of the create call. It is cleared afterwards on success and failure alike, so
  // that a later window is not taken for this one.
  win::detail::SetCreatingWindow(this);
  HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, reinterpret_cast<UINT_PTR>(cs.hMenu), nullptr, cs.lpCreateParams);
  win::detail::SetCreatingWindow(nullptr);
  return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Records the message for Default(). Its destructor touches only the shared stack, so it still
  // works after PostNcDestroy has deleted this object.
  CurrentMessage current(m_hWnd, message, wParam, lParam);
  LRESULT result = 0;
  if (message == WM_NCDESTROY) {
    // Copied first because a handler may clear m_hWnd, for instance through Detach. The mapping is
    // dropped only after the handlers have run, so they can still use the window.
    HWND hwnd = m_hWnd;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    win::detail::DetachPermanent(hwnd);
    m_hWnd = nullptr;
    PostNcDestroy();  // may delete this object: nothing below touches it
    return result;
  }
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Searches from the most derived map towards the base and stops at the first match, so a base
// class handler does not run as well. FALSE makes WindowProc fall back to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      *result = 0;
      return TRUE;
    }
    return FALSE;
  }
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY& entry : map->entries) {
      // Command entries are matched by control id in OnCommand, never by message number here.
      if (entry.message == WM_COMMAND) continue;
      if (entry.message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // A notification must match both the sender's id and the code; one with a null header
        // matches nothing.
        if (message != WM_NOTIFY || !hdr || hdr->idFrom != entry.id || hdr->code != entry.code) continue;
        *result = entry.handler(this, wParam, lParam);
        return TRUE;
      }
      // A registered entry points to its message number, which is read at each dispatch. Zero
      // means no number has been assigned yet, so the entry cannot match.
      if (entry.registered ? (*entry.registered == 0 || *entry.registered != message) : entry.message != message)
        continue;
      *result = entry.handler(this, wParam, lParam);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  // The low word is the id and the high word the code: 0x00010065 gives id 101 and code 1, which
  // is accepted, while 0x00020065 has code 2 and returns FALSE.
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  if (code != BN_CLICKED && code != 1) return FALSE;  // clicks and menu items (0), accelerators (1)
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY& entry : map->entries) {
      if (entry.message == WM_COMMAND && entry.id == id) {
        // The handler's return value is ignored; finding an entry is enough to count the command
        // as handled.
        entry.handler(this, 0, 0);
        return TRUE;
      }
    }
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::CallClassProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  if (currentMessages().empty()) return 0;
  const MSG& m = currentMessages().back();
  // Replays the arguments as they arrived, whatever the handler did to its own copies, but on this
  // object's window. They are passed by value, which matters because nested messages can grow the
  // vector and invalidate m.
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Does nothing by default, so a heap object that should die with its window must override this and
// delete itself.
void CWnd::PostNcDestroy() {}
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
  // Both corners are converted separately, and rect must not be null.
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPRECT rect) const {
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  CRect r(*rect);
  ::MoveWindow(m_hWnd, r.left, r.top, r.Width(), r.Height(), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // A null insertAfter becomes a null handle, which is HWND_TOP, so the window is raised unless
  // flags contain SWP_NOZORDER.
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
DWORD CWnd::GetStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  DWORD style = GetStyle();
  // add wins over remove when both name a bit. Style 0x5 with remove 0x1 and add 0x2 gives 0x6.
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(changed));
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call exists
  // to apply the caller's flags, such as SWP_FRAMECHANGED.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  DWORD style = GetExStyle();
  DWORD changed = (style & ~remove) | add;
  // As in ModifyStyle, FALSE means nothing changed, and the caller's flags are then not applied
  // either.
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, LONG(changed));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindowOwner(m_hWnd)); }

CWnd* CWnd::GetTopLevelParent() const {
  // Climbs until the parent is the desktop. If the chain runs out first, hwnd becomes null and so
  // does the result.
  HWND hwnd = m_hWnd;
  HWND desktop = ::GetDesktopWindow();
  while (hwnd && ::GetAncestorParent(hwnd) != desktop) hwnd = ::GetAncestorParent(hwnd);
  return FromHandle(hwnd);
}

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLength(m_hWnd);
  // One extra byte holds the terminator and is cut off again below: a text of 5 needs a buffer of
  // 6.
  std::string buffer(std::size_t(n) + 1, '\0');
  ::GetWindowText(m_hWnd, buffer.data(), n + 1);
  buffer.resize(std::size_t(n));
  text = CString(std::move(buffer));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const { return ::GetWindowPlacement(m_hWnd, placement); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) { return ::SetWindowPlacement(m_hWnd, placement); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  // Slot 1 holds the big icon and slot 0 the small one. The previous icon is returned and not
  // destroyed here.
  HICON old = icons_[big ? 1 : 0];
  icons_[big ? 1 : 0] = icon;
  return old;
}

CDC* CWnd::GetDC() {
  if (!m_hWnd) return nullptr;
  auto& list = deviceContexts()[m_hWnd];
  // Each call makes a new CDC owned by the list. The unique_ptr keeps the returned address valid
  // when the vector grows.
  list.push_back(std::make_unique<CDC>(m_hWnd));
  return list.back().get();
}

int CWnd::ReleaseDC(CDC* dc) {
  // Looks only under the current handle, so a CDC must be released while the object still holds
  // the window it came from. An unknown pointer returns 0; a known one is destroyed, and dc
  // dangles afterwards.
  auto it = deviceContexts().find(m_hWnd);
  if (it == deviceContexts().end()) return 0;
  auto& list = it->second;
  auto found = std::find_if(list.begin(), list.end(), [dc](const auto& p) { return p.get() == dc; });
  if (found == list.end()) return 0;
  list.erase(found);
  if (list.empty()) deviceContexts().erase(it);
  return 1;
}

// This and the handlers below ignore their typed parameters: Default() replays the original
// message, so an override that passes changed arguments to the base does not alter the default
// processing.
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return BOOL(Default()); }
