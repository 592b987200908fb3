// Dialogs and their data exchange. A dialog is made from a registered template (see
// win_sim.h); DoModal plays the user through the modal driver instead of running a loop.
#pragma once

#include "win/win_sim.h"
#include "win/win_wnd.h"

// Thrown by a failed data exchange; UpdateData answers FALSE.
class CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND PrepareCtrl(int id);
  [[noreturn]] void Fail();
};

// Binds the control with the id to the window object (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Copies between the control's text and the value; a number that does not read fails.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, double& value);

constexpr UINT WM_INITIALUPDATE = 0x0364;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);

  // Modeless creation from the constructor's template (or the one given).
  using CWnd::Create;
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
  BOOL Create(CWnd* parent = nullptr);
  virtual int DoModal();
  void EndDialog(int result);
  int GetEndCode() const { return m_nModalResult; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  const win::DialogTemplate* Template() const;
  // Creates the dialog window from the template with the given style bits changed, its
  // controls, and sends WM_INITDIALOG.
  BOOL CreateFromTemplate(HWND parent, DWORD removeStyle, DWORD addStyle);
  LRESULT HandleInitDialog(WPARAM, LPARAM);

  UINT m_nIDTemplate = 0;
  CString m_strTemplateName;
  CWnd* m_pParentWnd = nullptr;
  int m_nModalResult = -1;
  bool m_bModal = false;

  DECLARE_MESSAGE_MAP()
};
