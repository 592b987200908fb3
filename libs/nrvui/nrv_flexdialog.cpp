// The resizable dialog.
#include "nrvui/nrv_flexdialog.h"

#include "nrv_flexlayout.h"

// Lets a dialog grow from its initial size and passes its data on when OK or Apply is pressed.
// OnInitDialog records the minimum and base sizes, after which OnSize drives the layout that
// AddFlexConstraint filled. OK and Apply share one sequence, UpdateData and then OnApplyChanges
// with the subject, and stop at the first step that fails.
IMPLEMENT_DYNAMIC(CNSFlexDialog, CDialog)

BEGIN_MESSAGE_MAP(CNSFlexDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_COMMAND(ID_APPLY_NOW, OnApply)
END_MESSAGE_MAP()

CNSFlexDialog::CNSFlexDialog(UINT templateId, CWnd* parent, void* subject)
    : CDialog(templateId, parent), m_pLayout(new CNSFlexLayout(this)), m_pSubject(subject) {}

CNSFlexDialog::CNSFlexDialog(LPCTSTR templateName, CWnd* parent, void* subject)
    : CDialog(templateName, parent), m_pLayout(new CNSFlexLayout(this)), m_pSubject(subject) {}

CNSFlexDialog::~CNSFlexDialog() {
  delete m_pLayout;
  m_pLayout = nullptr;
}

void CNSFlexDialog::AddFlexConstraint(UINT id, const CNSFlexHorizontalConstraint& horizontal,
                                      const CNSFlexVerticalConstraint& vertical) {
  m_pLayout->AddItem(id, horizontal, vertical);
}

void CNSFlexDialog::SetModified(BOOL modified) {
  m_bModified = modified;
  if (HWND apply = ::GetDlgItem(m_hWnd, int(ID_APPLY_NOW))) ::EnableWindow(apply, modified);
}

BOOL CNSFlexDialog::OnApplyChanges(void*) { return TRUE; }
void CNSFlexDialog::SetSubject(void* subject) { m_pSubject = subject; }

BOOL CNSFlexDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect window;
  GetWindowRect(&window);
  // The minimum is taken from the outer window, as ptMinTrackSize expects, while the layout gets
  // the client size because OnSize reports that.
  m_minTrackWidth = window.Width();
  m_minTrackHeight = window.Height();
  CRect client;
  GetClientRect(&client);
  m_pLayout->SetBaseSize(client.Width(), client.Height());
  SetModified(FALSE);
  return TRUE;
}

void CNSFlexDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Minimizing reports a size that has nothing to do with the layout, so the controls are left
  // where they are.
  if (type != SIZE_MINIMIZED) m_pLayout->Resize(cx, cy);
  if ((::GetVersion() & 0xFF) < 4) Invalidate(TRUE);
}

void CNSFlexDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  CDialog::OnGetMinMaxInfo(info);
  info->ptMinTrackSize.x = m_minTrackWidth;
  info->ptMinTrackSize.y = m_minTrackHeight;
}

void CNSFlexDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A derived class returns FALSE here to keep the dialog open.
  if (!OnApplyChanges(m_pSubject)) return;
  EndDialog(IDOK);
}

void CNSFlexDialog::OnApply() {
  if (!UpdateData(TRUE)) return;
  if (!OnApplyChanges(m_pSubject)) return;
  // Reached only after a successful apply; a refused one leaves the modified flag and the button
  // as they were.
  SetModified(FALSE);
}
