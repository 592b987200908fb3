// The resizable form view, the MDI child frame with a minimum size and the sheet view.
#include <algorithm>

#include "nrvui/nrv_flexview.h"

#include "nrv_flexlayout.h"

namespace {

// Makes the frame's current size its minimum, so the callers fit the frame to its content
// beforehand. Frames of another class are left alone.
void fixFrameMinimum(const CWnd* view) {
  CFrameWnd* frame = view->GetParentFrame();
  if (frame && frame->IsKindOf(RUNTIME_CLASS(CNSFlexMDIChildWnd))) frame->SendMessage(NSFlexMsgSetMinTrackSize, 0, 0);
}

}  // namespace

// ---- form view

IMPLEMENT_DYNAMIC(CNSFlexFormView, CFormView)

BEGIN_MESSAGE_MAP(CNSFlexFormView, CFormView)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CNSFlexFormView::CNSFlexFormView(UINT templateId) : CFormView(templateId), m_pLayout(new CNSFlexLayout(this)) {}
CNSFlexFormView::CNSFlexFormView(LPCTSTR templateName)
    : CFormView(templateName), m_pLayout(new CNSFlexLayout(this)) {}

// The layout engine belongs to the view and goes with it.
CNSFlexFormView::~CNSFlexFormView() {
  delete m_pLayout;
  m_pLayout = nullptr;
}

void CNSFlexFormView::AddFlexConstraint(UINT id, const CNSFlexHorizontalConstraint& horizontal,
                                        const CNSFlexVerticalConstraint& vertical) {
  m_pLayout->AddItem(id, horizontal, vertical);
}

int CNSFlexFormView::OnCreate(LPCREATESTRUCT cs) {
  if (CFormView::OnCreate(cs) == -1) return -1;
  m_pLayout->SetBaseSize(cs->cx, cs->cy);
  return 0;
}

void CNSFlexFormView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) m_pLayout->Resize(cx, cy);
}

// The frame is fitted to the template before its size is recorded as the minimum. The base call,
// which sends the first OnUpdate, follows when the frame has its final size.
void CNSFlexFormView::OnInitialUpdate() {
  ResizeParentToFit(FALSE);
  fixFrameMinimum(this);
  CFormView::OnInitialUpdate();
}

// ---- MDI child frame

IMPLEMENT_DYNCREATE(CNSFlexMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CNSFlexMDIChildWnd, CMDIChildWnd)
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(NSFlexMsgSetMinTrackSize, OnSetMinTrackSize)
END_MESSAGE_MAP()

CNSFlexMDIChildWnd::CNSFlexMDIChildWnd() = default;
CNSFlexMDIChildWnd::~CNSFlexMDIChildWnd() = default;

// Takes the size the frame has at this moment, so the message must be sent after the frame has
// been fitted.
LRESULT CNSFlexMDIChildWnd::OnSetMinTrackSize(WPARAM, LPARAM) {
  CRect window;
  GetWindowRect(&window);
  m_minTrackWidth = window.Width();
  m_minTrackHeight = window.Height();
  return 1;
}

// The limits replace those of the base class, hence the base call first.
void CNSFlexMDIChildWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
  CMDIChildWnd::OnGetMinMaxInfo(info);
  info->ptMinTrackSize.x = m_minTrackWidth;
  info->ptMinTrackSize.y = m_minTrackHeight;
}

// ---- sheet view

IMPLEMENT_DYNAMIC(CNSFlexPropertySheetView, CScrollView)

BEGIN_MESSAGE_MAP(CNSFlexPropertySheetView, CScrollView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CNSFlexPropertySheetView::CNSFlexPropertySheetView(UINT selectPage)
    : m_pSheet(new CNSFlexPropertySheet("", this, selectPage, nullptr)) {}

CNSFlexPropertySheetView::~CNSFlexPropertySheetView() {
  delete m_pSheet;
  m_pSheet = nullptr;
}

BOOL CNSFlexPropertySheetView::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the view from painting over the sheet, which is its child window and covers its area.
  cs.style |= LONG(WS_CLIPCHILDREN);
  return CScrollView::PreCreateWindow(cs);
}

void CNSFlexPropertySheetView::OnInitialUpdate() {
  if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_SYSMENU, 0)) return;
  m_pSheet->ModifyStyle(WS_SYSMENU, 0);
  CRect sheet;
  m_pSheet->GetWindowRect(&sheet);
  // The sheet's created size becomes the scroll range and, through GetTotalSize, the lower bound
  // that OnSize applies to the sheet.
  SetScrollSizes(MM_TEXT, sheet.Size());
  if (GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  ResizeParentToFit(FALSE);
  fixFrameMinimum(this);
}

void CNSFlexPropertySheetView::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  // Size messages also arrive before OnInitialUpdate has created the sheet, hence the handle test.
  if (type == SIZE_MINIMIZED || !m_pSheet->GetSafeHwnd()) return;
  CRect window;
  GetWindowRect(&window);
  CSize total = GetTotalSize();
  // The sheet grows with the view but never shrinks below the scroll size. With a total of 400 by
  // 300 and a view window of 500 by 280, it becomes 500 by 300 and the view scrolls vertically.
  m_pSheet->SetWindowPos(nullptr, 0, 0, std::max(int(total.cx), window.Width()), std::max(int(total.cy), window.Height()),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The view has no input of its own, so the focus passes on to the sheet.
void CNSFlexPropertySheetView::OnSetFocus(CWnd*) {
  if (m_pSheet->GetSafeHwnd()) m_pSheet->SetFocus();
}

// Passes a document update on to the pages. The window test leaves out pages not shown yet, whose
// OnInitDialog calls OnUpdate itself; the class test makes the cast valid.
void CNSFlexPropertySheetView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
    CPropertyPage* page = m_pSheet->GetPage(i);
    if (page->GetSafeHwnd() && page->IsKindOf(RUNTIME_CLASS(CNSFlexPropertyPage)))
      static_cast<CNSFlexPropertyPage*>(page)->OnUpdate(sender, hint, hintObject);
  }
}

// Offers the message to each enclosing frame from the inside out until one consumes it. In help
// mode nothing is translated here.
BOOL CNSFlexPropertySheetView::PreTranslateMessage(MSG* msg) {
  CFrameWnd* top = GetTopLevelFrame();
  if (top && top->m_bHelpMode) return FALSE;
  for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame())
    if (frame->PreTranslateMessage(msg)) return TRUE;
  return FALSE;
}
