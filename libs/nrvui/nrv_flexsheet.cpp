// The resizable property sheet and page.
#include "nrvui/nrv_flexsheet.h"

#include "nrv_flexlayout.h"

namespace {

// The low byte of GetVersion is the major version: 3.51 yields 3 and counts as old, 4.0 does not.
bool oldWindows() { return (::GetVersion() & 0xFF) < 4; }

}  // namespace

// ---- sheet

IMPLEMENT_DYNAMIC(CNSFlexPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CNSFlexPropertySheet, CPropertySheet)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(NSFlexMsgPlacePage, OnPageSetActive)
  ON_COMMAND(ID_APPLY_NOW, OnApply)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CNSFlexPropertySheet::CNSFlexPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, void* subject)
    : CPropertySheet(captionId, parent, selectPage), m_pLayout(new CNSFlexLayout(this)), m_pSubject(subject) {}

CNSFlexPropertySheet::CNSFlexPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage, void* subject)
    : CPropertySheet(caption, parent, selectPage), m_pLayout(new CNSFlexLayout(this)), m_pSubject(subject) {}

// The sheet owns its layout engine; the subject pointer is only borrowed and is left alone here.
CNSFlexPropertySheet::~CNSFlexPropertySheet() {
  delete m_pLayout;
  m_pLayout = nullptr;
}

BOOL CNSFlexPropertySheet::OnApplyChanges(void*) { return TRUE; }
void CNSFlexPropertySheet::SetSubject(void* subject) { m_pSubject = subject; }

int CNSFlexPropertySheet::OnCreate(LPCREATESTRUCT cs) {
  if (CPropertySheet::OnCreate(cs) == -1) return -1;
  // A sizing border instead of the modal frame; a sheet without the modal frame gets a sunken edge.
  if (GetStyle() & DS_MODALFRAME) ModifyStyle(DS_MODALFRAME, WS_THICKFRAME);
  if (GetExStyle() & WS_EX_DLGMODALFRAME) ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
  else ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  return 0;
}

// The base call comes first so that the buttons and the tab control exist with their initial size.
// That size then serves twice: the window rectangle becomes the smallest tracking size, the client
// rectangle the base the layout stretches from.
BOOL CNSFlexPropertySheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  CRect window;
  GetWindowRect(&window);
  // A nonzero m_minTrackWidth also marks the sheet as initialised; OnPageSetActive and OnSize test
  // it before touching the tab control.
  m_minTrackWidth = window.Width();
  m_minTrackHeight = window.Height();
  CRect client;
  GetClientRect(&client);
  m_pLayout->SetBaseSize(client.Width(), client.Height());
  m_pLayout->AddItem(IDOK, NSFlexShiftRight, NSFlexShiftDown);
  m_pLayout->AddItem(IDCANCEL, NSFlexShiftRight, NSFlexShiftDown);
  // Apply and Help are registered only when the sheet's flags say they exist, because the layout's
  // Capture reports failure for a missing control.
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) m_pLayout->AddItem(ID_APPLY_NOW, NSFlexShiftRight, NSFlexShiftDown);
  if (m_psh.dwFlags & PSH_HASHELP) m_pLayout->AddItem(IDHELP, NSFlexShiftRight, NSFlexShiftDown);
  m_pLayout->AddItem(AFX_IDC_TAB_CONTROL, NSFlexExpandRight, NSFlexExpandDown);
  return TRUE;
}

// A minimized sheet keeps its last layout. Otherwise the layout moves the registered controls
// first, and the page is then fitted to the tab control's new rectangle.
void CNSFlexPropertySheet::OnSize(UINT type, int cx, int cy) {
  CPropertySheet::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED) return;
  m_pLayout->Resize(cx, cy);
  // The active page is not a layout item, so it has to be placed by hand after each resize.
  OnPageSetActive(0, 0);
  if (oldWindows() && m_minTrackWidth != 0) {
    HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    if (tab) ::InvalidateRect(tab, nullptr, TRUE);
  }
}

// Handles NSFlexMsgPlacePage and is also called directly by OnSize. It fits the selected page into
// the tab control below the row of tabs, and returns 1 even when there is nothing to place.
LRESULT CNSFlexPropertySheet::OnPageSetActive(WPARAM, LPARAM) {
  if (m_minTrackWidth == 0) return 1;
  HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
  if (!tab) return 1;
  CRect r;
  ::GetWindowRect(tab, &r);
  // SetWindowPos takes the page's position in the sheet's client coordinates, while GetWindowRect
  // delivers screen coordinates.
  ScreenToClient(&r);
  int sel = int(::SendMessage(tab, TCM_GETCURSEL, 0, 0));
  // No selection (-1) or one beyond the pages places nothing.
  CPropertyPage* page = GetPage(sel);
  if (!page || !page->m_hWnd) return 1;
  CRect item;
  ::SendMessage(tab, TCM_GETITEMRECT, WPARAM(sel), reinterpret_cast<LPARAM>(&item));
  // The item rectangle is relative to the tab control, so its bottom is the height taken up by the
  // tabs.
  int h = item.bottom;
  // With a tab control at (10, 10)-(310, 210) and h of 20, the page goes to (14, 32) with a size
  // of 292 by 175, which leaves a margin of 4 at each side and 3 at the bottom.
  page->SetWindowPos(nullptr, r.left + 4, r.top + h + 2, r.Width() - 8, (r.bottom - (r.top + h)) - 5,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

// Both limits are zero until OnInitDialog has measured the window.
void CNSFlexPropertySheet::OnGetMinMaxInfo(MINMAXINFO* info) {
  CPropertySheet::OnGetMinMaxInfo(info);
  info->ptMinTrackSize.x = m_minTrackWidth;
  info->ptMinTrackSize.y = m_minTrackHeight;
}

BOOL CNSFlexPropertySheet::OnEraseBkgnd(CDC* dc) {
  CBrush brush;
  brush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  CBrush* old = dc->SelectObject(&brush);
  CRect clip;
  dc->GetClipBox(&clip);
  dc->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
  // The old brush must go back into the device context before the new one is deleted, since a
  // selected GDI object may not be deleted.
  dc->SelectObject(old);
  brush.DeleteObject();
  return TRUE;
}

// The active page's fields are transferred first, and a failed validation stops the apply.
// OnApplyChanges can also refuse by returning FALSE; the pages then keep their modified state.
void CNSFlexPropertySheet::OnApply() {
  CPropertyPage* page = GetActivePage();
  if (page && page->m_hWnd && !page->UpdateData(TRUE)) return;
  if (!OnApplyChanges(m_pSubject)) return;
  for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->SetModified(FALSE);
}

// Takes the same two checks as OnApply; if either fails, the sheet stays open.
void CNSFlexPropertySheet::OnOK() {
  CPropertyPage* page = GetActivePage();
  if (page && page->m_hWnd && !page->UpdateData(TRUE)) return;
  if (!OnApplyChanges(m_pSubject)) return;
  EndDialog(IDOK);
}

void CNSFlexPropertySheet::OnCancel() { EndDialog(IDCANCEL); }

// When the sheet sits inside a view, that view sees the message first. CNSFlexPropertySheetView
// hands it on to its frames, so their accelerators work while a page control has the focus.
BOOL CNSFlexPropertySheet::PreTranslateMessage(MSG* msg) {
  CWnd* parent = GetParent();
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CView)) && parent->PreTranslateMessage(msg)) return TRUE;
  return CPropertySheet::PreTranslateMessage(msg);
}

// ---- page

IMPLEMENT_DYNAMIC(CNSFlexPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CNSFlexPropertyPage, CPropertyPage)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CNSFlexPropertyPage::CNSFlexPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_pLayout(new CNSFlexLayout(this)) {}

CNSFlexPropertyPage::CNSFlexPropertyPage(LPCTSTR templateName, UINT captionId)
    : CPropertyPage(templateName, captionId), m_pLayout(new CNSFlexLayout(this)) {}

CNSFlexPropertyPage::~CNSFlexPropertyPage() {
  delete m_pLayout;
  m_pLayout = nullptr;
}

void CNSFlexPropertyPage::AddFlexConstraint(UINT id, const CNSFlexHorizontalConstraint& horizontal,
                                            const CNSFlexVerticalConstraint& vertical) {
  m_pLayout->AddItem(id, horizontal, vertical);
}

namespace {

// Only an MDI child or an in-place frame counts as a document's frame. A page whose parent frame
// is of another kind, such as the MDI main frame, gets null, and so do GetDocument and GetView.
CFrameWnd* documentFrame(const CWnd* wnd) {
  CFrameWnd* frame = wnd->GetParentFrame();
  if (frame && (frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) || frame->IsKindOf(RUNTIME_CLASS(COleIPFrameWnd))))
    return frame;
  return nullptr;
}

}  // namespace

CDocument* CNSFlexPropertyPage::GetDocument() const {
  CFrameWnd* frame = documentFrame(this);
  return frame ? frame->GetActiveDocument() : nullptr;
}

CView* CNSFlexPropertyPage::GetView() const {
  CFrameWnd* frame = documentFrame(this);
  return frame ? frame->GetActiveView() : nullptr;
}

void CNSFlexPropertyPage::OnUpdate(CView*, LPARAM, CObject*) {}

int CNSFlexPropertyPage::OnCreate(LPCREATESTRUCT cs) {
  m_pLayout->SetBaseSize(cs->cx, cs->cy);
  if (CPropertyPage::OnCreate(cs) == -1) return -1;
  return 0;
}

// Pages are created when first shown, and CNSFlexPropertySheetView::OnUpdate skips those without a
// window. A page tied to a document therefore fetches its first update here.
BOOL CNSFlexPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (GetDocument()) OnUpdate(nullptr, 0, nullptr);
  return TRUE;
}

BOOL CNSFlexPropertyPage::OnSetActive() { return CPropertyPage::OnSetActive() ? TRUE : FALSE; }

void CNSFlexPropertyPage::OnSize(UINT type, int cx, int cy) {
  CPropertyPage::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) m_pLayout->Resize(cx, cy);
  if (oldWindows()) Invalidate(TRUE);
}
