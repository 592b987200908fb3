// The common base of the six shape pages: the grid bound to its dialog control and growing
// with the page, and the map from catalogue records to grid rows.
#pragma once

#include "girderkit/gk_datatbl.h"
#include "nrvui/nrv_flexsheet.h"

class GIRDERKIT_API CSteelPropertyPage : public CNSFlexPropertyPage {
  DECLARE_DYNCREATE(CSteelPropertyPage)
 public:
  CSteelPropertyPage(UINT templateId = 0, UINT gridId = 0);
  ~CSteelPropertyPage() override;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  // The catalogue record shown in the row, or -1 for a row that shows none.
  int RecordFromRow(long row) const;
  // Hands the row's shape to the host; nothing here.
  virtual void InsertRow(long row);

  CDatatbl m_grid;
  DWORD m_gridId;
  CWordArray m_recordRows;

 protected:
  DECLARE_MESSAGE_MAP()
};
