// A property sheet and page that the user can resize. The sheet keeps its buttons in the lower
// right corner, stretches its tab control, re-places the active page inside it and never gets
// smaller than its initial size; OK and Apply hand the pages' data to OnApplyChanges.
#pragma once

#include "nrvui/nrv_flexconstraint.h"
#include "win/win_frame.h"
#include "win/win_propsheet.h"

class CNSFlexLayout;

// Private messages: re-place the active page (sheet), take the current size as the minimum
// tracking size (frame). Both are sent with wParam and lParam 0 and answered with 1.
constexpr UINT NSFlexMsgPlacePage = 0x1400;
constexpr UINT NSFlexMsgSetMinTrackSize = 0x1401;

class NRVUI_API CNSFlexPropertySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CNSFlexPropertySheet)
 public:
  CNSFlexPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0, void* subject = nullptr);
  CNSFlexPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0, void* subject = nullptr);
  ~CNSFlexPropertySheet() override;

  void* GetSubject() const { return m_pSubject; }
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  // Applies the pages' data to the subject; FALSE keeps the sheet open.
  virtual BOOL OnApplyChanges(void* subject);
  virtual void SetSubject(void* subject);

  LRESULT OnPageSetActive(WPARAM, LPARAM);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnApply();
  void OnOK();
  void OnCancel();
  DECLARE_MESSAGE_MAP()

  CNSFlexLayout* m_pLayout;
  int m_minTrackWidth = 0;
  int m_minTrackHeight = 0;
  void* m_pSubject;
};

class NRVUI_API CNSFlexPropertyPage : public CPropertyPage {
  DECLARE_DYNAMIC(CNSFlexPropertyPage)
 public:
  explicit CNSFlexPropertyPage(UINT templateId, UINT captionId = 0);
  explicit CNSFlexPropertyPage(LPCTSTR templateName, UINT captionId = 0);
  ~CNSFlexPropertyPage() override;

  // Registers a control with the page's layout; may be called before the page window exists.
  void AddFlexConstraint(UINT id, const CNSFlexHorizontalConstraint& horizontal,
                         const CNSFlexVerticalConstraint& vertical);
  // The active document and view of the page's frame, when that is an MDI child or in-place frame.
  CDocument* GetDocument() const;
  CView* GetView() const;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // The page's share of the document's update; nothing here.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CNSFlexLayout* m_pLayout;
};
