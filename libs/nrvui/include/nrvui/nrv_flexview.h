// The document/view side: a resizable form view, an MDI child frame that keeps a minimum size,
// and a scrolling view that hosts a resizable property sheet. A form view or sheet view in a
// CNSFlexMDIChildWnd fixes the frame's minimum size at its initial update.
#pragma once

#include "nrvui/nrv_flexsheet.h"

class NRVUI_API CNSFlexFormView : public CFormView {
  DECLARE_DYNAMIC(CNSFlexFormView)
 public:
  explicit CNSFlexFormView(UINT templateId);
  explicit CNSFlexFormView(LPCTSTR templateName);
  ~CNSFlexFormView() override;

  void AddFlexConstraint(UINT id, const CNSFlexHorizontalConstraint& horizontal,
                         const CNSFlexVerticalConstraint& vertical);
  void OnInitialUpdate() override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CNSFlexLayout* m_pLayout;
};

class NRVUI_API CNSFlexMDIChildWnd : public CMDIChildWnd {
  DECLARE_DYNCREATE(CNSFlexMDIChildWnd)
 public:
  CNSFlexMDIChildWnd();
  ~CNSFlexMDIChildWnd() override;

  LRESULT OnSetMinTrackSize(WPARAM, LPARAM);

 protected:
  void OnGetMinMaxInfo(MINMAXINFO* info);
  DECLARE_MESSAGE_MAP()

  int m_minTrackWidth = 0;
  int m_minTrackHeight = 0;
};

class NRVUI_API CNSFlexPropertySheetView : public CScrollView {
  DECLARE_DYNAMIC(CNSFlexPropertySheetView)
 public:
  explicit CNSFlexPropertySheetView(UINT selectPage = 0);
  ~CNSFlexPropertySheetView() override;

  // The hosted sheet, for adding pages and setting the subject before the initial update.
  CNSFlexPropertySheet* GetFlexPropertySheet() const { return m_pSheet; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  DECLARE_MESSAGE_MAP()

  CNSFlexPropertySheet* m_pSheet;
};
