// A resizable dialog whose OK and Apply hand its data to OnApplyChanges.
#pragma once

#include "nrvui/nrv_flexconstraint.h"
#include "win/win_dialog.h"

class CNSFlexLayout;

class NRVUI_API CNSFlexDialog : public CDialog {
  DECLARE_DYNAMIC(CNSFlexDialog)
 public:
  explicit CNSFlexDialog(UINT templateId, CWnd* parent = nullptr, void* subject = nullptr);
  explicit CNSFlexDialog(LPCTSTR templateName, CWnd* parent = nullptr, void* subject = nullptr);
  ~CNSFlexDialog() override;

  void AddFlexConstraint(UINT id, const CNSFlexHorizontalConstraint& horizontal,
                         const CNSFlexVerticalConstraint& vertical);
  void* GetSubject() const { return m_pSubject; }
  // Stores the flag and enables or disables the Apply button (0x3021) when there is one.
  void SetModified(BOOL modified);
  BOOL IsModified() const { return m_bModified; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  virtual BOOL OnApplyChanges(void* subject);
  virtual void SetSubject(void* subject);

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnApply();
  DECLARE_MESSAGE_MAP()

  CNSFlexLayout* m_pLayout;
  int m_minTrackWidth = 0;
  int m_minTrackHeight = 0;
  BOOL m_bModified = FALSE;
  void* m_pSubject;
};
