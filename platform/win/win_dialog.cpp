// Dialogs and data exchange.
#include <cerrno>
#include <cstdlib>

#include "win/win_dialog.h"
#include "win_core.h"

// Builds dialogs from templates, runs them and moves values between controls and variables. Create
// and DoModal both lead to CreateFromTemplate, which makes the window and its items before sending
// WM_INITDIALOG, so OnInitDialog can fill the controls through UpdateData; OnOK reads them back
// before closing. The DDX functions find their control through PrepareCtrl, and a lookup or parse
// that fails leaves by the exception thrown in Fail.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND hwnd = ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
  if (!hwnd) Fail();
  return hwnd;
}

void CDataExchange::Fail() { throw CUserException(); }

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // An attached control is left as it is, so repeated exchanges in either direction do not attach
  // twice.
  if (control.m_hWnd) return;
  if (!control.Attach(dx->PrepareCtrl(id))) dx->Fail();
}

namespace {

CString controlText(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  CString text;
  if (wnd) wnd->GetWindowText(text);
  return text;
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND hwnd = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = controlText(hwnd);
  else ::SetWindowText(hwnd, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND hwnd = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CString text = controlText(hwnd);
    text.TrimLeft();
    text.TrimRight();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would reject good
    // input.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    // An empty text has to be tested by itself because strtol reads it as 0 without complaint. "
    // 42 " passes after trimming, while "12a" stops at the a. Fail throws, so value keeps its old
    // content; the range test matters where long is wider than int.
    if (text.IsEmpty() || *end || errno || v < INT32_MIN || v > INT32_MAX) dx->Fail();
    value = int(v);
  } else {
    CString text;
    text.Format("%d", value);
    ::SetWindowText(hwnd, text);
  }
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  HWND hwnd = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CString text = controlText(hwnd);
    text.TrimLeft();
    text.TrimRight();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Trailing text is refused, so "2.5mm" fails, while "1e3" is read as 1000.
    if (text.IsEmpty() || *end) dx->Fail();
    value = v;
  } else {
    CString text;
    // Fifteen digits show 0.1 as 0.1; seventeen would show 0.10000000000000001.
    text.Format("%.15g", value);
    ::SetWindowText(hwnd, text);
  }
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_strTemplateName(templateName), m_pParentWnd(parent) {}

const win::DialogTemplate* CDialog::Template() const {
  if (!m_strTemplateName.IsEmpty()) return win::FindDialogTemplate(m_strTemplateName.str());
  return win::FindDialogTemplate(m_nIDTemplate);
}

BOOL CDialog::CreateFromTemplate(HWND parent, DWORD removeStyle, DWORD addStyle) {
  const win::DialogTemplate* tmpl = Template();
  if (!tmpl) return FALSE;
  DWORD style = (tmpl->style & ~removeStyle) | addStyle;
  DWORD exStyle = tmpl->exStyle;
  CSize size = win::TemplateSize(*tmpl);
  CRect r(0, 0, size.cx, size.cy);
  DWORD frameStyle = style;
  // The template size is that of the client area, so the frame is added around it. The modal frame
  // bit is used for this calculation only; CreateEx below gets the plain exStyle.
  DWORD frameEx = exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  ::AdjustWindowRectEx(&r, frameStyle, FALSE, frameEx);
  int x = 0, y = 0;
  if (!(style & WS_CHILD)) {
    CRect around;
    ::GetWindowRect(parent ? parent : ::GetDesktopWindow(), &around);
    // Centres on the parent, or on the desktop without one: a parent from 100 to 500 and a dialog
    // 200 wide give x = 200. Child dialogs stay at 0, 0.
    x = around.left + (around.Width() - r.Width()) / 2;
    y = around.top + (around.Height() - r.Height()) / 2;
  }
  // Created hidden, so that nothing shows before the items exist and WM_INITDIALOG has run.
  if (!CreateEx(exStyle, "#32770", tmpl->caption.c_str(), style & ~WS_VISIBLE, x, y, r.Width(), r.Height(), parent,
                0, nullptr))
    return FALSE;
  // The handle is copied because a handler may destroy the window during initialisation; the
  // IsWindow tests below need the original value.
  HWND self = m_hWnd;
  win::CreateDialogItems(self, *tmpl);
  ::SendMessage(self, WM_INITDIALOG, 0, 0);
  if ((style & WS_VISIBLE) && ::IsWindow(self)) ::ShowWindow(self, SW_SHOW);
  return ::IsWindow(self);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  // Template() prefers a name over the number, so an old name would hide the new id.
  m_strTemplateName.Empty();
  return Create(parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
  m_strTemplateName = templateName;
  return Create(parent);
}

BOOL CDialog::Create(CWnd* parent) {
  // A null argument keeps the parent given to the constructor.
  if (parent) m_pParentWnd = parent;
  m_bModal = false;
  return CreateFromTemplate(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, 0, 0);
}

int CDialog::DoModal() {
  m_bModal = true;
  m_nModalResult = -1;
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!CreateFromTemplate(parent, WS_CHILD, WS_POPUP | WS_VISIBLE)) return -1;
  HWND self = m_hWnd;
  win::RunModalDriver(self);
  // The driver came back without a call to EndDialog, which counts as Cancel. The -1 result is
  // thus left for a dialog that could not be created.
  if (m_nModalResult == -1) m_nModalResult = IDCANCEL;
  ::DestroyWindow(self);
  m_bModal = false;
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  // Only records the result and hides the window; DoModal destroys it after the driver returns.
  m_nModalResult = result;
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Failed validation leaves the dialog open with its controls unchanged.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
