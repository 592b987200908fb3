// Documents, frames and views.
#include <algorithm>

#include "win/win_frame.h"
#include "win_core.h"

// Ties documents, frame windows and views together. A document and its views point at each other,
// and AddView, RemoveView and both destructors keep the two sides in step. Creating a view makes
// its window a child of the frame, joins it to the document and makes it the frame's active view.
// InitialUpdateFrame then sends WM_INITIALUPDATE down the window tree, which ends in OnUpdate for
// views that keep the default handlers. A frame stretches its first pane over the client area
// whenever its size changes, except when it is minimized.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

// ---- parent frames of any window

CFrameWnd* CWnd::GetParentFrame() const {
  // The walk starts at the parent, so a frame never gets itself as its parent frame. Ancestors
  // without a permanent C++ object are passed over.
  for (HWND hwnd = ::GetParent(m_hWnd); hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  // A frame starts from itself, so one with no frame above it is its own top level. Other windows
  // start from the nearest frame above and get null if there is none.
  CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                         : GetParentFrame();
  while (frame) {
    CFrameWnd* up = frame->GetParentFrame();
    if (!up) break;
    frame = up;
  }
  return frame;
}

// ---- documents

CDocument::~CDocument() {
  // The views live on; only their back pointers are cleared, so that ~CView does not call
  // RemoveView on a dead document.
  for (CView* view : views_) view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view) {
  // A view already listed is ignored, so it sits in the list once and hears of each update once.
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  views_.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  // Cleared only if it names this document, so a view that has since joined another one keeps that
  // link.
  if (view && view->m_pDocument == this) view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Works on a copy, so an OnUpdate that adds or removes views cannot invalidate the loop's
  // iterators.
  std::vector<CView*> views = views_;
  for (CView* view : views)
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

// ---- frames

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent) {
  CRect r(rect);
  // An all-zero rectangle asks for the default place and size.
  if (r.IsRectNull()) r = CRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  // With CW_USEDEFAULT on both sides Width() would come out as 0, so the marker itself is passed
  // on. The left edge decides for the height too.
  int w = r.left == CW_USEDEFAULT ? CW_USEDEFAULT : r.Width();
  int h = r.left == CW_USEDEFAULT ? CW_USEDEFAULT : r.Height();
  return CreateEx(0, className, title, style, r.left, r.top, w, h, parent ? parent->m_hWnd : nullptr, 0, nullptr);
}

CDocument* CFrameWnd::GetActiveDocument() { return activeView_ ? activeView_->GetDocument() : nullptr; }

void CFrameWnd::RecalcLayout() {
  // The pane is found by its control id; a frame without such a child is left as it is.
  HWND pane = ::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_FIRST));
  if (!pane) return;
  CRect client;
  GetClientRect(&client);
  ::SetWindowPos(pane, nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::OnSize(UINT type, int, int) {
  Default();
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // A handler of the initial update may destroy the frame, so the handle is kept in a local and
  // tested before the window is shown.
  HWND self = m_hWnd;
  SendMessageToDescendants(self, WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  if (makeVisible && ::IsWindow(self)) ::ShowWindow(self, SW_SHOW);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN) {
    for (const ACCEL& a : accelerators_) {
      if (a.key == msg->wParam) {
        // The 1 in the high word marks the command as coming from an accelerator, as WM_COMMAND
        // defines it.
        SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return TRUE;
      }
    }
  }
  return FALSE;
}

// The child, frame and caption styles are added to whatever the caller passes. Unlike in
// CFrameWnd::Create, an all-zero rectangle is taken as it is.
BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent) {
  CRect r(rect);
  return CreateEx(WS_EX_WINDOWEDGE, className, title, style | WS_CHILD | WS_THICKFRAME | WS_CAPTION, r.left, r.top,
                  r.Width(), r.Height(), parent ? parent->m_hWnd : nullptr, 0, nullptr);
}

// ---- views

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_MESSAGE(WM_INITIALUPDATE, HandleInitialUpdate)
END_MESSAGE_MAP()

CView::~CView() {
  // Leaves the document's list, so that a later UpdateAllViews does not call a dead view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  // Views show their border as a sunken edge.
  if (cs.style & LONG(WS_BORDER)) {
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~LONG(WS_BORDER);
  }
  return TRUE;
}

BOOL CView::CreateView(CFrameWnd* frame, CDocument* doc, UINT id, DWORD style) {
  if (!frame || !frame->m_hWnd) return FALSE;
  CRect client;
  frame->GetClientRect(&client);
  if (!CreateEx(0, nullptr, "", style | WS_CHILD, client, frame, id)) return FALSE;
  // Linked only once the window exists: a failed creation leaves neither document nor frame
  // pointing at this view, and handlers that run during creation do not see this link yet.
  if (doc) doc->AddView(this);
  frame->SetActiveView(this);
  return TRUE;
}

LRESULT CView::HandleInitialUpdate(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

// The first update has no sender and no hint, so an OnUpdate that narrows its work by the hint
// must take zero as a full refresh.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

const SIZE CScrollView::sizeDefault = {0, 0};

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
  mapMode_ = mapMode;
  total_ = total;
  // Defaults: a tenth of the total per page, a tenth of that per line.
  page_ = (page.cx == 0 && page.cy == 0) ? CSize(total.cx / 10, total.cy / 10) : CSize(page);
  // Both parts must be zero for a default to apply. A total of 800 by 600 gives a page of 80 by 60
  // and a line of 8 by 6; a total below 100 gives a line of 0.
  line_ = (line.cx == 0 && line.cy == 0) ? CSize(page_.cx / 10, page_.cy / 10) : CSize(line);
}

void CScrollView::ResizeParentToFit(BOOL shrinkOnly) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  CRect client;
  GetClientRect(&client);
  // Positive when the content is larger than the window. Content 500 wide in a client area of 400
  // gives 100, which shrinkOnly cuts to 0; content 300 wide gives -100 and passes.
  int dx = total_.cx - client.Width();
  int dy = total_.cy - client.Height();
  if (shrinkOnly) {
    dx = std::min(dx, 0);
    dy = std::min(dy, 0);
  }
  CRect f;
  frame->GetWindowRect(&f);
  // Changing the frame by the view's difference fits only while the view fills the frame's client
  // area.
  frame->SetWindowPos(nullptr, 0, 0, f.Width() + dx, f.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}
CFormView::CFormView(LPCTSTR templateName) : m_strTemplateName(templateName) {}

const win::DialogTemplate* CFormView::Template() const {
  // A template name, when there is one, wins over the id.
  if (!m_strTemplateName.IsEmpty()) return win::FindDialogTemplate(m_strTemplateName.str());
  return win::FindDialogTemplate(m_nIDTemplate);
}

BOOL CFormView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       void*) {
  const win::DialogTemplate* tmpl = Template();
  if (!tmpl) return FALSE;
  CRect size(CPoint(0, 0), win::TemplateSize(*tmpl));
  // Made at the template's size; a requested border becomes the sunken edge afterwards.
  bool border = (style & WS_BORDER) != 0;
  if (!CreateEx(tmpl->exStyle, className ? className : "#32770", windowName, (style | WS_CHILD) & ~WS_BORDER, 0, 0,
                size.Width(), size.Height(), parent ? parent->m_hWnd : nullptr, id, nullptr))
    return FALSE;
  if (border) ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  // The calls below run handlers that may destroy the window, so they use this copy, and the final
  // IsWindow turns such a loss into a failure.
  HWND self = m_hWnd;
  win::CreateDialogItems(self, *tmpl);
  // The template's size becomes the scroll total, which ResizeParentToFit measures the frame
  // against.
  SetScrollSizes(MM_TEXT, size.Size());
  CRect r(rect);
  ::SetWindowPos(self, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  return ::IsWindow(self);
}

BOOL CFormView::CreateView(CFrameWnd* frame, CDocument* doc, UINT id) {
  if (!frame || !frame->m_hWnd) return FALSE;
  CRect client;
  frame->GetClientRect(&client);
  if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, client, frame, id)) return FALSE;
  if (doc) doc->AddView(this);
  frame->SetActiveView(this);
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  // The controls are filled before the base class calls OnUpdate, so an override of OnUpdate finds
  // them with their values.
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}
