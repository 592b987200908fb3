// The class library's window object and its message maps. A window object made by Create or
// Attach is permanent: messages to its window go through its map, from its own class up the
// chain of base maps, and fall back to the window's default procedure. FromHandle gives a
// temporary object for any other window; temporaries live until their window is destroyed.
#pragma once

#include <vector>

#include "win/win_api.h"
#include "win/win_array.h"
#include "win/win_controls.h"
#include "win/win_gdi.h"
#include "win/win_object.h"
#include "win/win_string.h"

// Ties window objects to windows and sends their messages to member functions. A class that
// declares a map has a static table of entries plus a link to its base class's table; a lookup
// starts from the virtual GetMessageMap and follows those links upwards. The macros write the
// tables: BEGIN_MESSAGE_MAP opens one, the ON_ macros add entries whose lambdas unpack the
// parameters and call the handler, and END_MESSAGE_MAP closes it. CWnd holds the window handle
// that its methods work on.
class CWnd;
class CFrameWnd;
class CDataExchange;

using AFX_PMSG = LRESULT (*)(CWnd* wnd, WPARAM wParam, LPARAM lParam);

// A WM_COMMAND or WM_NOTIFY entry is tied to an id as well as a message, and WM_NOTIFY to a code
// too; the other macros leave these at 0.
struct AFX_MSGMAP_ENTRY {
  UINT message = 0;
  UINT id = 0;                     // WM_COMMAND and WM_NOTIFY entries: the control or command id
  // The address is stored, not the number, because a registered message gets its number at run
  // time; such entries leave message at 0.
  const UINT* registered = nullptr;  // registered messages: the variable holding the id
  AFX_PMSG handler = nullptr;
  UINT code = 0;                   // WM_NOTIFY entries: the notification code
};

// The base is a function rather than a pointer to its map, so the base table needn't exist yet
// when this one is built.
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)() = nullptr;
  std::vector<AFX_MSGMAP_ENTRY> entries;
};

class CCmdTarget : public CObject {
 public:
  static const CRuntimeClass classCCmdTarget;
  const CRuntimeClass* GetRuntimeClass() const override;
  static const AFX_MSGMAP* GetThisMessageMap();
  // Virtual, so that a call through a base pointer yields the map of the object's own class; the
  // static function above is what a derived map links to.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The wait cursor, shown from Begin to End (see win_module.h).
  void BeginWaitCursor();
  void EndWaitCursor();
};

// Leaves the class in its protected section, so members written after it are protected unless an
// access label follows.
#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;

// The table is a local static, built on the first call and shared by all objects of the class.
// ThisClass must be defined here because the entry macros cast to it. The braces stay open until
// END_MESSAGE_MAP, so only entries can stand between the two.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
    using ThisClass = theClass;                                                    \
    static const AFX_MSGMAP messageMap{&baseClass::GetThisMessageMap, {

#define END_MESSAGE_MAP() \
  }};                     \
  return &messageMap;     \
  }

// The cast to ThisClass is unchecked and relies on the map being reached only from objects of that
// class or one derived from it. The lambda captures nothing, which lets it convert to the plain
// function pointer AFX_PMSG.
#define PLANX_MSG_ENTRY(msg, body) \
  AFX_MSGMAP_ENTRY{msg, 0, nullptr, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
    [[maybe_unused]] auto* self = static_cast<ThisClass*>(w); (void)wParam; (void)lParam; body }},

#define ON_WM_CREATE() PLANX_MSG_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
#define ON_WM_DESTROY() PLANX_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return 0;)
// An lParam of 0x00020003 reaches OnSize as cx 3 and cy 2; both words are unsigned, so each lies
// between 0 and 65535.
#define ON_WM_SIZE() PLANX_MSG_ENTRY(WM_SIZE, self->OnSize(UINT(wParam), LOWORD(WPARAM(lParam)), HIWORD(WPARAM(lParam))); return 0;)
#define ON_WM_GETMINMAXINFO() PLANX_MSG_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
#define ON_WM_ERASEBKGND() PLANX_MSG_ENTRY(WM_ERASEBKGND, return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));)
#define ON_WM_SETFOCUS() PLANX_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_COPYDATA() PLANX_MSG_ENTRY(WM_COPYDATA, return self->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<COPYDATASTRUCT*>(lParam));)
#define ON_MESSAGE(msg, memberFn) PLANX_MSG_ENTRY(msg, return self->memberFn(wParam, lParam);)
#define ON_COMMAND(cmdId, memberFn) \
  AFX_MSGMAP_ENTRY{WM_COMMAND, UINT(cmdId), nullptr, [](CWnd* w, WPARAM, LPARAM) -> LRESULT { \
    static_cast<ThisClass*>(w)->memberFn(); return 0; }},
// Notifications from a child control: memberFn(NMHDR*, LRESULT*).
#define ON_NOTIFY(notifyCode, ctrlId, memberFn) \
  AFX_MSGMAP_ENTRY{WM_NOTIFY, UINT(ctrlId), nullptr, [](CWnd* w, WPARAM, LPARAM lParam) -> LRESULT { \
    LRESULT result = 0; static_cast<ThisClass*>(w)->memberFn(reinterpret_cast<NMHDR*>(lParam), &result); \
    return result; }, UINT(notifyCode)},
// Takes the address of the variable, so it must be an object that lives as long as the table, not
// a constant expression.
#define ON_REGISTERED_MESSAGE(idVariable, memberFn) \
  AFX_MSGMAP_ENTRY{0, 0, &(idVariable), [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
    return static_cast<ThisClass*>(w)->memberFn(wParam, lParam); }},

class CWnd : public CCmdTarget {
 public:
  static const CRuntimeClass classCWnd;
  const CRuntimeClass* GetRuntimeClass() const override;

  HWND m_hWnd = nullptr;

  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  static CWnd* GetDesktopWindow();
  static CWnd* GetFocus();
  // Sends to every descendant of hwnd, each window before its children (deep: all levels),
  // optionally only to windows with a permanent object.
  static void SendMessageToDescendants(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep,
                                       BOOL onlyPermanent);

  HWND GetSafeHwnd() const { return m_hWnd; }
  // Lets a CWnd object be passed where an HWND is wanted; an object that was never given a window
  // yields null.
  operator HWND() const { return GetSafeHwnd(); }
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd) { return Attach(hwnd); }
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, UINT_PTR id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Virtual so that a class can supply its own default handling beneath the map, as CPropertySheet
  // does.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void PostNcDestroy();
  virtual void DoDataExchange(CDataExchange* dx);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Starts from this object's own window and, unless told otherwise, goes through all levels and
  // includes windows without a permanent object.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                BOOL onlyPermanent = FALSE) const {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
  }

  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const;
  CWnd* SetFocus();
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  HICON SetIcon(HICON icon, BOOL big);
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

 protected:
  // The current message's default processing.
  LRESULT Default();
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // These handlers aren't virtual: a map entry calls through ThisClass, so a class's own version
  // is chosen by name when its map is compiled, and it has to call the base version itself if it
  // wants it.
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSetFocus(CWnd* oldWnd);
  BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);

 private:
  HICON icons_[2] = {nullptr, nullptr};
};
