// The page's handle on its grid control: the operations the pages use, over the stand-in's
// grid model.
#pragma once

#include <vector>

#include "girderkit/gk_export.h"
#include "win/win_grid.h"

class GIRDERKIT_API CDatatbl : public CWnd {
 public:
  void SetRedraw(BOOL on);
  void ResetRows();
  // Appends a row (position -2); a row with fewer cells than columns is padded with empty ones.
  void AppendRow(std::vector<win::GridCell> cells);
  long GetRowCount() const;
  long GetSelect() const;  // the first selected row, negative when none
  void SelectRow(long row);
  long GetFirstVisibleRow() const;
  void SetFirstVisibleRow(long row);
  long GetFirstVisibleColumn() const;
  void SetFirstVisibleColumn(long column);
  long GetColumnCount() const;
  void MakeCellVisible(long row, long column);
  win::GridModel* Model() const { return win::Grid(m_hWnd); }
};
