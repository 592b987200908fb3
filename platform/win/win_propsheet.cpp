// Property sheets and pages, with the behaviour of the property-sheet control.
#include <algorithm>

#include "win/win_propsheet.h"
#include "win_core.h"

namespace {

// Runs property sheets: a window with a tab control, a row of buttons and one child dialog per
// page. BuildSheet sizes the window by the page templates, adds tabs and buttons and activates the
// start page; other pages get their windows when first activated. Tab changes, PSM_ messages and
// button commands arrive in the sheet's DefWindowProc, which asks the pages before it switches,
// applies or cancels. While the window exists m_active is the index of the active page, or -1;
// before that nStartPage stands in for it.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

}  // namespace

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// ---- pages

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nIDCaption(captionId) {}
CPropertyPage::CPropertyPage(LPCTSTR templateName, UINT captionId)
    : CDialog(templateName), m_nIDCaption(captionId) {}

CString CPropertyPage::GetCaption() const {
  // A caption id wins over the template's own caption; with neither the caption is empty.
  if (m_nIDCaption) return CString(win::LoadResourceString(m_nIDCaption));
  const win::DialogTemplate* tmpl = Template();
  return tmpl ? CString(tmpl->caption) : CString();
}

void CPropertyPage::SetModified(BOOL changed) {
  // Set before the send, because the sheet answers at once by asking its pages whether they are
  // modified.
  m_bChanged = changed ? TRUE : FALSE;
  if (m_pSheet && m_pSheet->m_hWnd)
    ::SendMessage(m_pSheet->m_hWnd, changed ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(m_hWnd), 0);
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation follows directly on the page's creation, where the dialog's
  // initialization does the transfer to the controls. Later activations refresh them from the
  // members.
  if (m_bFirstSetActive) m_bFirstSetActive = false;
  else UpdateData(FALSE);
  return TRUE;
}

// FALSE, from a failed validation, keeps the page active and stops OK and Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  // Goes through OnOK, so a page that overrides only OnOK takes part in both OK and Apply.
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet) {
  m_pSheet = sheet;
  m_bFirstSetActive = true;
  // Takes off what a stand-alone dialog has and a child page must not. WS_VISIBLE goes too, so
  // that ActivatePage shows the page only after it has its place.
  const DWORD removed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE | WS_DISABLED;
  return CreateFromTemplate(sheet->m_hWnd, removed, WS_CHILD);
}

// ---- the sheet

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_strCaption(win::LoadResourceString(captionId)), m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
  // The window is destroyed only while its handle still belongs to this object.
  if (m_hWnd && win::detail::Permanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  // The sheet keeps the bare pointer and does not delete pages, so a page must stay alive while it
  // is listed.
  pages_.push_back(page);
  page->m_pSheet = this;
  m_psh.nPages = UINT(pages_.size());
  if (m_tab.m_hWnd) {
    CString caption = page->GetCaption();
    TCITEM item;
    item.mask = TCIF_TEXT;
    // pszText needs a writable buffer, so the caption is copied into a string that lives until the
    // send returns.
    std::string text = caption.str();
    item.pszText = text.data();
    m_tab.SendMessage(TCM_INSERTITEM, WPARAM(pages_.size() - 1), reinterpret_cast<LPARAM>(&item));
  }
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = pages_[std::size_t(index)];
  if (page->m_hWnd) page->DestroyWindow();
  pages_.erase(pages_.begin() + index);
  m_psh.nPages = UINT(pages_.size());
  // Keeps the index on the same page: with page 2 active, removing page 0 makes it 1. Removing the
  // active page leaves none active.
  if (m_active == index) m_active = -1;
  else if (m_active > index) m_active--;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return (index >= 0 && index < GetPageCount()) ? pages_[std::size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : int(it - pages_.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  return m_hWnd ? GetPage(m_active) : GetPage(int(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_active : int(m_psh.nStartPage); }

CTabCtrl* CPropertySheet::GetTabControl() const {
  return m_tab.m_hWnd ? const_cast<CTabCtrl*>(&m_tab) : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR title, UINT) {
  m_strCaption = title;
  if (m_hWnd) SetWindowText(title);
}

BOOL CPropertySheet::SetActivePage(int index) {
  // Without a window the choice is only kept as the start page for BuildSheet, and no page is
  // asked.
  if (!m_hWnd) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    m_psh.nStartPage = UINT(index);
    return TRUE;
  }
  return BOOL(SendMessage(PSM_SETCURSEL, WPARAM(index), 0));
}

BOOL CPropertySheet::ActivatePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page || !m_hWnd) return FALSE;
  // Returns before OnKillActive, so choosing the page already shown does not validate it.
  if (index == m_active && page->m_hWnd) return TRUE;
  if (CPropertyPage* old = GetPage(m_active); old && old->m_hWnd) {
    if (!old->OnKillActive()) {
      // The old page refused to leave, so the tab is set back to it.
      m_tab.SetCurSel(m_active);
      return FALSE;
    }
    old->ShowWindow(SW_HIDE);
  }
  // Creating the page runs its handlers, which may close the sheet. The saved handle can be tested
  // without touching members.
  HWND self = m_hWnd;
  if (!page->m_hWnd && !page->CreatePage(this)) return FALSE;
  if (!::IsWindow(self)) return FALSE;
  m_active = index;
  m_tab.SetCurSel(index);
  CRect display;
  m_tab.GetWindowRect(&display);
  ScreenToClient(&display);
  // Narrows the tab control's rectangle, now in the sheet's client coordinates, to the area below
  // the tabs.
  m_tab.AdjustRect(FALSE, &display);
  page->SetWindowPos(nullptr, display.left, display.top, display.Width(), display.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
  // Called once the page has its place but before it is shown, so refreshed values are there from
  // the start. The handler may destroy the page, hence the test that follows.
  page->OnSetActive();
  if (page->m_hWnd) page->ShowWindow(SW_SHOW);
  return TRUE;
}

void CPropertySheet::UpdateApplyButton() {
  bool any = std::any_of(pages_.begin(), pages_.end(), [](const CPropertyPage* p) { return p->IsModified(); });
  ::EnableWindow(::GetDlgItem(m_hWnd, int(ID_APPLY_NOW)), any ? TRUE : FALSE);
}

BOOL CPropertySheet::BuildSheet(CWnd* parent, DWORD style, DWORD exStyle) {
  if (m_hWnd) return FALSE;
  // A null parent keeps the one given to the constructor.
  m_pParentWnd = parent ? parent : m_pParentWnd;
  int pw = 0, ph = 0;
  for (CPropertyPage* page : pages_) {
    if (const win::DialogTemplate* t = page->Template()) {
      CSize r = win::TemplateSize(*t);
      // Width and height are maximized apart, so the result may match no single page: 200 by 100
      // and 150 by 180 give 200 by 180.
      pw = std::max(pw, int(r.cx));
      ph = std::max(ph, int(r.cy));
    }
  }
  int buttonCount = 2 + ((m_psh.dwFlags & PSH_NOAPPLYNOW) ? 0 : 1) + ((m_psh.dwFlags & PSH_HASHELP) ? 1 : 0);
  // Gaps lie only between buttons: three of them take 3 * 75 + 2 * 6 = 237.
  int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
  // Wide enough for both the widest page and the buttons. A page 200 wide needs 208, so with three
  // buttons 237 wins and the right edge is at 244.
  CRect tabRect(kMargin, kMargin, kMargin + std::max(pw + 8, buttonsWidth), kMargin + ph + win::kTabRowBottom + 5);
  int buttonTop = tabRect.bottom + kMargin;
  CSize client(tabRect.right + kMargin, buttonTop + kButtonHeight + kMargin);

  HWND parentHwnd = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  CRect frame(0, 0, client.cx, client.cy);
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0));
  int x = 0, y = 0;
  if (!(style & WS_CHILD)) {
    CRect around;
    ::GetWindowRect(parentHwnd ? parentHwnd : ::GetDesktopWindow(), &around);
    // Centred over the parent, or over the desktop without one. A child sheet stays at 0, 0.
    x = around.left + (around.Width() - frame.Width()) / 2;
    y = around.top + (around.Height() - frame.Height()) / 2;
  }
  // Created hidden, and shown at the end if the style asks for it, once tabs, pages and buttons
  // are in place.
  if (!CreateEx(exStyle, "#32770", m_strCaption, style & ~WS_VISIBLE, x, y, frame.Width(), frame.Height(),
                parentHwnd, 0, nullptr))
    return FALSE;
  HWND self = m_hWnd;

  // The frame may have changed at creation: fit the window to the client area again.
  CRect fit(0, 0, client.cx, client.cy);
  ::AdjustWindowRectEx(&fit, GetStyle(), FALSE, GetExStyle());
  ::SetWindowPos(self, nullptr, 0, 0, fit.Width(), fit.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!::IsWindow(self)) return FALSE;

  HWND tab = ::CreateWindowEx(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, tabRect.left,
                              tabRect.top, tabRect.Width(), tabRect.Height(), self, AFX_IDC_TAB_CONTROL, nullptr,
                              nullptr);
  m_tab.Attach(tab);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    std::string text = pages_[i]->GetCaption().str();
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    m_tab.SendMessage(TCM_INSERTITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }

  struct Button {
    int id;
    const char* text;
    bool present;
  };
  const Button buttons[] = {{IDOK, "OK", true},
                            {IDCANCEL, "Cancel", true},
                            {int(ID_APPLY_NOW), "&Apply", !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                            {IDHELP, "Help", (m_psh.dwFlags & PSH_HASHELP) != 0}};
  // Aligns the row with the tab control's right edge; absent buttons take no room. A page 400 wide
  // puts that edge at 415, so three buttons start at 415 - 237 = 178.
  int bx = tabRect.right - buttonsWidth;
  for (const Button& b : buttons) {
    if (!b.present) continue;
    // Apply starts disabled, and UpdateApplyButton enables it once a page is modified.
    DWORD bstyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == int(ID_APPLY_NOW) ? WS_DISABLED : 0);
    ::CreateWindowEx(0, "Button", b.text, bstyle, bx, buttonTop, kButtonWidth, kButtonHeight, self, UINT_PTR(b.id),
                     nullptr, nullptr);
    bx += kButtonWidth + kButtonGap;
  }

  // A start index past the end falls back to the last page: 7 of 3 pages becomes 2. The inner max
  // keeps the bounds in order when there are no pages.
  int start = std::clamp(int(m_psh.nStartPage), 0, std::max(0, GetPageCount() - 1));
  if (GetPageCount() > 0) ActivatePage(start);
  if (!::IsWindow(self)) return FALSE;
  // The order matters to OnInitDialog, which runs from the send below and finds the start page,
  // the tabs and the buttons already there.
  UpdateApplyButton();
  ::SendMessage(self, WM_INITDIALOG, 0, 0);
  if ((style & WS_VISIBLE) && ::IsWindow(self)) ::ShowWindow(self, SW_SHOW);
  return ::IsWindow(self);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  // -1 stands for the default style, the same one that DoModal uses.
  if (style == DWORD(-1)) style = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE;
  // EndDialog reads this to choose between destroying the window and hiding it.
  m_bModeless = TRUE;
  m_psh.dwFlags |= PSH_MODELESS;
  return BuildSheet(parent, style, exStyle);
}

int CPropertySheet::DoModal() {
  m_bModeless = FALSE;
  m_nModalResult = -1;
  if (!BuildSheet(m_pParentWnd, WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE, 0))
    return -1;
  HWND self = m_hWnd;
  win::RunModalDriver(self);
  // Still -1 when the driver returned without a call of EndDialog, which counts as a cancel.
  if (m_nModalResult == -1) m_nModalResult = IDCANCEL;
  ::DestroyWindow(self);
  return m_nModalResult;
}

void CPropertySheet::EndDialog(int result) {
  // Stored before the window goes, as the object may not exist afterwards.
  m_nModalResult = result;
  if (!m_hWnd) return;
  if (m_bModeless) ::DestroyWindow(m_hWnd);  // may delete this object
  else ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }
LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }
BOOL CPropertySheet::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(m_tab.m_hWnd);
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* page = GetPage(m_active);
      return reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr);
    }
    case PSM_SETCURSEL: return ActivatePage(int(wParam));
    case PSM_CHANGED:
    case PSM_UNCHANGED: UpdateApplyButton(); return 0;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (!hdr || hdr->hwndFrom != m_tab.m_hWnd) break;
      if (hdr->code == TCN_SELCHANGING) {
        CPropertyPage* page = GetPage(m_active);
        // TRUE tells the tab control to keep the present tab, FALSE lets the change go on to
        // TCN_SELCHANGE.
        return (page && page->m_hWnd && !page->OnKillActive()) ? TRUE : FALSE;
      }
      if (hdr->code == TCN_SELCHANGE) {
        int sel = m_tab.GetCurSel();
        CPropertyPage* old = GetPage(m_active);
        // The old page has already agreed to leave.
        if (old && old->m_hWnd) old->ShowWindow(SW_HIDE);
        int previous = m_active;
        // With no active page ActivatePage does not call OnKillActive a second time. If the new
        // page cannot be shown, the old index is put back.
        m_active = -1;
        if (!ActivatePage(sel)) m_active = previous;
        return 0;
      }
      break;
    }
    case WM_COMMAND: {
      UINT id = LOWORD(wParam);
      if (HIWORD(wParam) > 1) break;  // notifications of controls, not commands
      if (id == IDOK || id == ID_APPLY_NOW) {
        CPropertyPage* active = GetPage(m_active);
        // The active page moves its controls into its members first, so the OnApply calls below
        // work with current data. A refusal leaves the sheet open.
        if (active && active->m_hWnd && !active->OnKillActive()) return 0;
        // Pages never activated have no window and nothing to apply. The first refusal ends the
        // loop, but pages before it have already applied.
        for (CPropertyPage* page : pages_)
          if (page->m_hWnd && !page->OnApply()) return 0;
        if (id == IDOK) {
          EndDialog(IDOK);
        } else {
          // The flags are cleared first, so that UpdateApplyButton finds no modified page and
          // disables the button.
          for (CPropertyPage* page : pages_) page->m_bChanged = FALSE;
          UpdateApplyButton();
        }
        return 0;
      }
      if (id == IDCANCEL) {
        // Two passes: every page with a window must agree before the first one is reset, so a
        // refusal leaves all of them untouched.
        for (CPropertyPage* page : pages_)
          if (page->m_hWnd && !page->OnQueryCancel()) return 0;
        for (CPropertyPage* page : pages_)
          if (page->m_hWnd) page->OnReset();
        EndDialog(IDCANCEL);
        return 0;
      }
      break;
    }
    // Closing takes the same path as the Cancel button, so the pages can refuse it.
    case WM_CLOSE: SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return 0;
    default: break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
