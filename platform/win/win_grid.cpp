// The grid control's stand-in.
#include <algorithm>
#include <cstdio>

#include "win/win_grid.h"
#include "win_core.h"

using namespace win::detail;

namespace win {

namespace {

// Keeps a grid's rows, selection and scroll position in a GridModel stored in the window's node,
// and counts repaints instead of drawing. GridProc makes the model on the first message and takes
// the columns from the creation parameter; Grid hands the model to callers. Changes to the content
// or position count as repaints only while redraw is on. ClickGrid and DoubleClickGrid just notify
// the parent and leave the model alone.
int lines(const std::string& heading) { return 1 + int(std::count(heading.begin(), heading.end(), '\n')); }

}  // namespace

void GridModel::changed() {
  if (redraw_) ++repaints_;
}

void GridModel::Reset() {
  rows_.clear();
  // The columns and the horizontal scroll position survive a reset.
  selected_ = -1;
  firstRow_ = 0;
  changed();
}

long GridModel::AddRow(long position, std::vector<GridCell> cells) {
  // Each row gets one cell per column: short input is padded, surplus cells are dropped. CellText
  // relies on this when it indexes a row.
  cells.resize(columns_.size());
  long at = (position < 0 || position > RowCount()) ? RowCount() : position;
  rows_.insert(rows_.begin() + at, std::move(cells));
  // A row inserted at or above the selected one pushes it down: with row 2 selected, an insert at
  // 2 makes it 3. No selection, -1, is below any position and stays.
  if (selected_ >= at) ++selected_;
  changed();
  return at;
}

std::string GridModel::CellText(long row, long column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= long(columns_.size())) return {};
  const GridCell& cell = rows_[std::size_t(row)][std::size_t(column)];
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  if (const auto* number = std::get_if<double>(&cell)) {
    char buffer[64];
    // Six significant digits at most, so 1234567 reads 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", *number);
    return buffer;
  }
  return {};
}

// The start row is excluded: pass -1 to find the selection, and pass the row found to get -1,
// which ends a loop.
long GridModel::GetSelect(long start) const { return (selected_ > start) ? selected_ : -1; }

void GridModel::SetSelected(long row, bool selected) {
  if (row < 0 || row >= RowCount()) return;
  if (selected) selected_ = row;
  else if (selected_ == row) selected_ = -1;
  changed();
}

void GridModel::SetFirstVisibleRow(long row) {
  // Without rows the upper bound is held at 0, since clamp needs bounds in order.
  firstRow_ = std::clamp(row, 0L, std::max(0L, RowCount() - 1));
  changed();
}

void GridModel::SetFirstVisibleColumn(long column) {
  firstColumn_ = std::clamp(column, 0L, std::max(0L, long(columns_.size()) - 1));
  changed();
}

long GridModel::VisibleRows() const {
  Node* node = Find(hwnd_);
  if (!node) return 0;
  int rowHeight = (node->fontHeight ? node->fontHeight : DialogFontHeight()) + 4;
  int heading = 1;
  for (const GridColumn& c : columns_) heading = std::max(heading, lines(c.heading));
  // The heading takes as many row heights as its tallest caption has lines. A client height of
  // 200, a font of 16 and two heading lines leave 200 - 40 = 160, which is 8 rows of 20.
  int height = ClientRectOf(*node).Height() - heading * rowHeight;
  return std::max(1L, long(height / rowHeight));
}

long GridModel::VisibleColumns() const {
  Node* node = Find(hwnd_);
  if (!node) return 0;
  int width = ClientRectOf(*node).Width();
  long n = 0;
  for (std::size_t c = std::size_t(firstColumn_); c < columns_.size() && width >= columns_[c].width; ++c, ++n)
    width -= columns_[c].width;
  // A column wider than the window still counts as one, so MakeVisible stops at the latest when
  // the wanted column is the first.
  return std::max(1L, n);
}

void GridModel::MakeVisible(long row, long column) {
  if (row >= 0 && row < RowCount()) {
    long rows = VisibleRows();
    // Scrolls no further than needed: with 10 rows visible from row 0, row 12 makes row 3 the
    // first and stands at the bottom.
    if (row < firstRow_) firstRow_ = row;
    else if (row >= firstRow_ + rows) firstRow_ = row - rows + 1;
  }
  if (column >= 0 && column < long(columns_.size())) {
    if (column < firstColumn_) firstColumn_ = column;
    while (column >= firstColumn_ + VisibleColumns()) ++firstColumn_;
  }
  changed();
}

void GridModel::SetRedraw(bool on) {
  bool was = redraw_;
  redraw_ = on;
  if (on && !was) ++repaints_;  // one repaint for everything that changed meanwhile
}

LRESULT GridProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  if (!node->classData.has_value()) {
    GridModel model;
    model.hwnd_ = hwnd;
    node->classData = std::move(model);
  }
  if (msg == WM_CREATE && lParam) {
    // The creation parameter must point to a vector of GridColumn, as the cast below cannot check
    // it.
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs->lpCreateParams)
      std::any_cast<GridModel>(&node->classData)->SetColumns(*static_cast<const std::vector<GridColumn>*>(cs->lpCreateParams));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

GridModel* Grid(HWND hwnd) {
  Node* node = Find(hwnd);
  // Other classes may keep other data in the node, so the class name is tested, in any case of
  // letters, before the cast.
  if (!node || Lower(node->className) != "planxdatatable") return nullptr;
  if (!node->classData.has_value()) GridProc(hwnd, WM_NULL, 0, 0);
  return std::any_cast<GridModel>(&node->classData);
}

namespace {

bool fire(HWND grid, UINT code, long row, long column, long area, short shift) {
  Node* node = Find(grid);
  if (!node || !Grid(grid)) return false;
  long result = 0;
  NMGRIDEVENT e;
  e.hdr = NMHDR{grid, node->id, code};
  e.shift = shift;
  e.row = row;
  e.column = column;
  e.area = area;
  e.result = &result;
  // The send returns only after the handler has run, so the event and its result slot may live on
  // the stack. The result is not read back.
  SendMessage(node->parent, WM_NOTIFY, node->id, reinterpret_cast<LPARAM>(&e));
  return true;
}

}  // namespace

bool ClickGrid(HWND grid, long row, long column, long area, short shift) {
  return fire(grid, kGridClick, row, column, area, shift);
}

bool DoubleClickGrid(HWND grid, long row, long column, long area, short shift) {
  return fire(grid, kGridDoubleClick, row, column, area, shift);
}

}  // namespace win
