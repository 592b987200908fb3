// The grid operations of the pages.
#include "girderkit/gk_datatbl.h"

// Like the other operations here, this passes the call on to the grid's model and does nothing
// while there is none.
void CDatatbl::SetRedraw(BOOL on) {
  if (auto* m = Model()) m->SetRedraw(on != FALSE);
}
void CDatatbl::ResetRows() {
  if (auto* m = Model()) m->Reset();
}
void CDatatbl::AppendRow(std::vector<win::GridCell> cells) {
  // The kGridAppend value takes the place of a row number. The cells are moved on, and without a
  // model they are dropped.
  if (auto* m = Model()) m->AddRow(long(win::kGridAppend), std::move(cells));
}
long CDatatbl::GetRowCount() const {
  auto* m = Model();
  return m ? m->RowCount() : 0;
}
long CDatatbl::GetSelect() const {
  auto* m = Model();
  // Without a model the answer is -1, since 0 would name the first row. The counts and first
  // visible positions answer 0 instead.
  return m ? m->GetSelect(-1) : -1;
}
void CDatatbl::SelectRow(long row) {
  if (auto* m = Model()) m->SetSelected(row, true);
}
long CDatatbl::GetFirstVisibleRow() const {
  auto* m = Model();
  return m ? m->FirstVisibleRow() : 0;
}
void CDatatbl::SetFirstVisibleRow(long row) {
  if (auto* m = Model()) m->SetFirstVisibleRow(row);
}
long CDatatbl::GetFirstVisibleColumn() const {
  auto* m = Model();
  return m ? m->FirstVisibleColumn() : 0;
}
void CDatatbl::SetFirstVisibleColumn(long column) {
  if (auto* m = Model()) m->SetFirstVisibleColumn(column);
}
long CDatatbl::GetColumnCount() const {
  auto* m = Model();
  return m ? long(m->Columns().size()) : 0;
}
void CDatatbl::MakeCellVisible(long row, long column) {
  if (auto* m = Model()) m->MakeVisible(row, column);
}
