// Property sheets and pages. The sheet window plays the property-sheet control itself: it makes
// the tab control (id 0x3020) with one tab per page, the OK, Cancel, Apply (0x3021, unless
// PSH_NOAPPLYNOW; disabled until a page is modified) and Help (with PSH_HASHELP) buttons, and
// creates each page's window the first time the page becomes active.
//
// Geometry: the tab control stands at (7, 7) of the sheet's client area, sized so that its
// display area (see win_controls.h) holds the largest page template, and at least as wide as
// the button row; the buttons, 75 x 23 and
// 6 apart, stand in one row 7 below the tab control, right-aligned with it, in the order OK,
// Cancel, Apply, Help; the client area ends 7 beyond the tab control and the button row. An
// activated page is placed over the tab control's display area.
#pragma once

#include <vector>

#include "win/win_controls.h"
#include "win/win_dialog.h"

struct PROPSHEETHEADER {
  DWORD dwSize = sizeof(PROPSHEETHEADER);
  DWORD dwFlags = PSH_PROPSHEETPAGE;
  HWND hwndParent = nullptr;
  LPCSTR pszCaption = nullptr;
  UINT nPages = 0;
  UINT nStartPage = 0;
};

class CPropertySheet;

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  int GetItemCount() const { return int(SendMessage(TCM_GETITEMCOUNT)); }
  int GetCurSel() const { return int(SendMessage(TCM_GETCURSEL)); }
  int SetCurSel(int item) { return int(SendMessage(TCM_SETCURSEL, WPARAM(item))); }
  BOOL GetItemRect(int item, LPRECT rect) const {
    return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(rect)));
  }
  void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, WPARAM(larger), reinterpret_cast<LPARAM>(rect)); }
};

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  explicit CPropertyPage(UINT templateId = 0, UINT captionId = 0);
  explicit CPropertyPage(LPCTSTR templateName, UINT captionId = 0);

  // Marks the page changed; the sheet's Apply button is enabled while any page is changed.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bChanged; }
  CString GetCaption() const;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  void OnOK() override;
  void OnCancel() override;

 protected:
  friend class CPropertySheet;
  // Creates the page window as a child of the sheet, at the template's size.
  BOOL CreatePage(CPropertySheet* sheet);

  UINT m_nIDCaption = 0;
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bChanged = FALSE;
  bool m_bFirstSetActive = true;
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  PROPSHEETHEADER m_psh;

  CPropertySheet() = default;
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return int(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  CTabCtrl* GetTabControl() const;
  void SetTitle(LPCTSTR title, UINT style = 0);

  // Modeless creation; style -1 takes the default popup style of a sheet.
  using CWnd::Create;
  virtual BOOL Create(CWnd* parent = nullptr, DWORD style = DWORD(-1), DWORD exStyle = 0);
  virtual int DoModal();
  void EndDialog(int result);
  int GetEndCode() const { return m_nModalResult; }
  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL BuildSheet(CWnd* parent, DWORD style, DWORD exStyle);
  BOOL ActivatePage(int index);
  void UpdateApplyButton();
  LRESULT HandleInitDialog(WPARAM, LPARAM);

  std::vector<CPropertyPage*> pages_;
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  BOOL m_bModeless = FALSE;
  int m_nModalResult = -1;
  int m_active = -1;
  CTabCtrl m_tab;

  DECLARE_MESSAGE_MAP()
};
