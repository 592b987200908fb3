// The grid control's stand-in: a window of class "PlanxDataTable" holding columns and rows of
// cells (empty, text or number), one selected row, and the first row and column in view. User
// clicks reach the parent as WM_NOTIFY with the grid's event codes.
//
// Geometry: rows are the grid font's height + 4 pixels high (the font is 11 pixels unless
// WM_SETFONT says otherwise); the heading takes one such row per heading line.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "win/win_controls.h"
#include "win/win_sim.h"
#include "win/win_wnd.h"

namespace win {

using GridCell = std::variant<std::monostate, std::string, double>;

// Event codes, also the notification codes of WM_NOTIFY.
constexpr UINT kGridClick = 50;
constexpr UINT kGridDoubleClick = 51;
constexpr UINT_PTR kGridAppend = UINT_PTR(-2);

struct NMGRIDEVENT {
  NMHDR hdr;
  short shift = 0;
  long row = 0;
  long column = 0;
  long area = 0;
  long* result = nullptr;
};

class GridModel {
 public:
  void SetColumns(std::vector<GridColumn> columns) { columns_ = std::move(columns); }
  const std::vector<GridColumn>& Columns() const { return columns_; }

  void Reset();                                   // every row goes; columns stay
  long AddRow(long position, std::vector<GridCell> cells);  // position -2 (or past the end) appends
  long RowCount() const { return long(rows_.size()); }
  const std::vector<GridCell>& Row(long row) const { return rows_.at(std::size_t(row)); }
  std::string CellText(long row, long column) const;  // numbers as "%g"

  // The first selected row after start (-1 for the first), or -1.
  long GetSelect(long start) const;
  void SetSelected(long row, bool selected);

  long FirstVisibleRow() const { return firstRow_; }
  void SetFirstVisibleRow(long row);
  long FirstVisibleColumn() const { return firstColumn_; }
  void SetFirstVisibleColumn(long column);
  // Scrolls as little as needed to show the cell.
  void MakeVisible(long row, long column);

  void SetRedraw(bool on);
  bool Redraw() const { return redraw_; }
  int Repaints() const { return repaints_; }

  // Rows and columns that fit the window.
  long VisibleRows() const;
  long VisibleColumns() const;

 private:
  friend LRESULT GridProc(HWND, UINT, WPARAM, LPARAM);
  void changed();

  HWND hwnd_ = nullptr;
  std::vector<GridColumn> columns_;
  std::vector<std::vector<GridCell>> rows_;
  long selected_ = -1;
  long firstRow_ = 0;
  long firstColumn_ = 0;
  bool redraw_ = true;
  int repaints_ = 0;
};

LRESULT GridProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The model of a grid window, or null for any other window.
GridModel* Grid(HWND hwnd);

// Plays the user: a click or double-click at a cell and area of the grid; returns false when
// hwnd is no grid.
bool ClickGrid(HWND grid, long row, long column, long area, short shift = 0);
bool DoubleClickGrid(HWND grid, long row, long column, long area, short shift = 0);

}  // namespace win

// Grid events in a message map: memberFn(short shift, long row, long column, long area, long* result).
#define ON_GRID_EVENT(ctrlId, eventCode, memberFn)                                                      \
  AFX_MSGMAP_ENTRY{WM_NOTIFY, UINT(ctrlId), nullptr, [](CWnd* w, WPARAM, LPARAM lParam) -> LRESULT { \
    auto* e = reinterpret_cast<win::NMGRIDEVENT*>(lParam);                                              \
    static_cast<ThisClass*>(w)->memberFn(e->shift, e->row, e->column, e->area, e->result); return 0; }, \
    UINT(eventCode)},
