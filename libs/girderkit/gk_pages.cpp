// The shape pages: grid fill with designations, heading clicks, Insert and Highlight.
#include <algorithm>
#include <cmath>

#include "girderkit/gk_designation.h"
#include "girderkit/gk_pages.h"
#include "nrvutil/nrv_string.h"

namespace {

using gk::Cell;
using gk::Designation;

CString fraction(double v, int denominator) {
  Nrv_String s;
  s.MakeFraction(v, denominator);
  return s;
}

CString decimal(double v) {
  Nrv_String s;
  s.MakeFloatingDecimal(v);
  return s;
}

// Two numbers that place a record in a size group: neighbouring records with equal keys share one
// designation prefix. The comparison is exact, so nearly equal doubles start a new group.
struct Keys {
  double a = 0.0;
  double b = 0.0;
  bool operator==(const Keys&) const = default;
};

// Keys are read unscaled. Channel rounds value 4 to the nearest whole number, so 2.6 becomes
// trunc(3.1) = 3 and groups with 3.2. WBeam asks for value 26, which is not stored: its getValue
// works it out by rounding value 5.
template <class Family, class Record>
Keys groupKeys(const Record& r) {
  constexpr Designation d = Family::kDesignation;
  if constexpr (d == Designation::Channel) return {r.getValue(0, FALSE), std::trunc(r.getValue(4, FALSE) + 0.5)};
  else if constexpr (d == Designation::SBeam) return {r.getValue(3, FALSE), 0.0};
  else if constexpr (d == Designation::WBeam) return {r.getValue(0, FALSE), r.getValue(26, FALSE)};
  else return {r.getValue(0, FALSE), r.getValue(1, FALSE)};
}

// Gives the part of the designation that a whole group shares. Except for tubing, it ends in a
// blank, because FillGrid appends the suffix directly and also measures this text to indent
// continuation rows.
template <class Family, class Record>
CString prefix(const Record& r) {
  constexpr Designation d = Family::kDesignation;
  if constexpr (d == Designation::Angle)
    return "L " + fraction(r.getValue(0, FALSE), 512) + " x " + fraction(r.getValue(1, FALSE), 512) + " x ";
  else if constexpr (d == Designation::Channel) return "C " + decimal(r.getValue(0, FALSE)) + " ";
  else if constexpr (d == Designation::SBeam) return "S " + decimal(r.getValue(0, FALSE)) + " ";
  else if constexpr (d == Designation::WBeam) return "W " + decimal(r.getValue(0, FALSE)) + " ";
  else return decimal(r.getValue(0, FALSE)) + " x " + decimal(r.getValue(1, FALSE));
}

// Brings its own leading "x " except for the angle, whose prefix already ends in one. With
// decimals printed as 8 and 31, "W 8 " and "x 31" join to "W 8 x 31".
template <class Family, class Record>
CString suffix(const Record& r) {
  constexpr Designation d = Family::kDesignation;
  if constexpr (d == Designation::Angle) return fraction(r.getValue(2, FALSE), 512);
  else if constexpr (d == Designation::Tubing) return CString();
  else return "x " + decimal(r.getValue(1, FALSE));
}

template <class Record>
win::GridCell cell(const gk::Column& c, const Record& r, const CString& designation) {
  switch (c.cell) {
    case Cell::Designation: return designation.str();
    case Cell::Strength:
      // Tested at compile time, so a record type without a strength member still compiles and gets
      // an empty cell.
      if constexpr (requires { r.strength; }) return r.strength.str();
      return std::monostate{};
    case Cell::Number: return r.getValue(c.value, FALSE);
    case Cell::Fraction: return fraction(r.getValue(c.value, FALSE), c.denominator).str();
    case Cell::HalfFraction: return fraction(r.getValue(c.value, FALSE) * 0.5, c.denominator).str();
  }
  return std::monostate{};
}

}  // namespace

// The static belongs to the template instance, so each family has its own list. It holds pages
// from construction to destruction, whether or not they have a window.
template <class Family>
std::vector<CSteelShapePage<Family>*>& CSteelShapePage<Family>::pages() {
  static std::vector<CSteelShapePage*> list;
  return list;
}

template <class Family>
CSteelShapePage<Family>::CSteelShapePage()
    : CSteelPropertyPage(Family::resources.dialog, Family::resources.grid) {
  gk::RegisterPageResources();
  pages().push_back(this);
}

template <class Family>
CSteelShapePage<Family>::~CSteelShapePage() {
  auto& list = pages();
  // A pointer left behind would be followed by the next heading click in a page of the same
  // family.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

template <class Family>
BOOL CSteelShapePage<Family>::OnInitDialog() {
  // The base handler runs the data exchange that binds m_grid, so it has to come before the fill.
  CSteelPropertyPage::OnInitDialog();
  FillGrid();
  return TRUE;
}

template <class Family>
bool CSteelShapePage<Family>::isOpen() const {
  return m_hWnd && m_grid.m_hWnd && ::IsWindow(m_grid.m_hWnd);
}

template <class Family>
int CSteelShapePage<Family>::recordOf(long row) const {
  // Pipe rows have no blank separators, so row and record numbers coincide. The other families go
  // through m_recordRows, and a separator row yields -1.
  if constexpr (Family::kDesignation == Designation::None) {
    auto* catalog = Family::catalog();
    return (catalog && row >= 0 && row < catalog->m_catalog.GetSize()) ? int(row) : -1;
  } else {
    return RecordFromRow(row);
  }
}

template <class Family>
long CSteelShapePage<Family>::rowOf(int record) const {
  if constexpr (Family::kDesignation == Designation::None) return record;
  else return (record >= 0 && record < m_recordRows.GetSize()) ? long(m_recordRows[record]) : -1;
}

template <class Family>
void CSteelShapePage<Family>::FillGrid() {
  constexpr bool kWBeam = Family::kDesignation == Designation::WBeam;
  constexpr bool kPipe = Family::kDesignation == Designation::None;
  constexpr bool kTubing = Family::kDesignation == Designation::Tubing;
  if (kWBeam) BeginWaitCursor();
  m_grid.ResetRows();
  auto* catalog = Family::catalog();
  if (catalog) catalog->LoadCatalog();
  const int count = catalog ? catalog->m_catalog.GetSize() : 0;
  const std::vector<gk::Column>& columns = Family::columns();
  // Sized up front because the loop writes by record index. A null catalogue gives a count of 0
  // and so an empty grid.
  if (!kPipe) m_recordRows.SetSize(count);

  auto measure = [this](const CString& text) {
    CDC* dc = m_grid.GetDC();
    int width = dc ? int(dc->GetTextExtent(text).cx) : 0;
    if (dc) m_grid.ReleaseDC(dc);
    return width;
  };

  Keys remembered;
  int prefixWidth = 0;
  bool continuation = false;
  // A blank row is added only after a group of two or more records. Keys A, A, B, B, C, D give
  // rows A, A, blank, B, B, blank, C, D, so m_recordRows becomes 0, 1, 3, 4, 6, 7. Grouping looks
  // only at the previous record, so after a sort on another column equal keys that lie apart form
  // separate groups.
  for (int i = 0; i < count; ++i) {
    const Record& r = catalog->m_catalog[i];
    CString designation;
    if constexpr (!kPipe) {
      Keys keys = groupKeys<Family>(r);
      if (keys == remembered) {
        // Continuation rows show blanks in place of the prefix. Tubing has no suffix to line up,
        // so its designation stays empty there.
        if (!kTubing) designation = gk::PadToWidth(prefixWidth, measure);
        continuation = true;
      } else {
        if (continuation) m_grid.AppendRow({});
        designation = prefix<Family>(r);
        if (!kTubing) prefixWidth = measure(designation);
        remembered = keys;
        continuation = false;
      }
      designation += suffix<Family>(r);
    }
    std::vector<win::GridCell> cells;
    cells.reserve(columns.size());
    for (const gk::Column& c : columns) cells.push_back(cell(c, r, designation));
    m_grid.AppendRow(std::move(cells));
    // Taken after the append, so separator rows are already counted. The row is kept in 16 bits,
    // which holds numbers up to 65535.
    if (!kPipe) m_recordRows[i] = WORD(m_grid.GetRowCount() - 1);
  }
  if (kWBeam) EndWaitCursor();
}

// Must run before the sort, while rows and record numbers still describe the old order. The
// selected record is copied by value because its index will not survive the sort; no selection or
// a separator row leaves hasRecord false.
template <class Family>
typename CSteelShapePage<Family>::View CSteelShapePage<Family>::captureView() const {
  View v;
  v.firstColumn = m_grid.GetFirstVisibleColumn();
  v.firstRow = m_grid.GetFirstVisibleRow();
  int record = recordOf(m_grid.GetSelect());
  auto* catalog = Family::catalog();
  if (record >= 0 && catalog && record < catalog->m_catalog.GetSize()) {
    v.hasRecord = true;
    v.record = catalog->m_catalog[record];
  }
  return v;
}

template <class Family>
void CSteelShapePage<Family>::restoreView(const View& v) {
  m_grid.SetRedraw(FALSE);
  FillGrid();
  m_grid.SetRedraw(TRUE);
  m_grid.SetFirstVisibleColumn(v.firstColumn);
  if (v.hasRecord) {
    // The catalogue needs no null test here: hasRecord is set only when captureView found one. The
    // lookup goes by size, since the record may now have another index.
    int found = Family::catalog()->FindSameSize(v.record);
    if (found >= 0) m_grid.SelectRow(rowOf(found));
  }
  // Set last, so that it has the final say on scrolling. It is a row position, not a record: the
  // view stays at the same height while the selection follows its shape.
  m_grid.SetFirstVisibleRow(v.firstRow);
}

template <class Family>
void CSteelShapePage<Family>::OnGridClick(short, long row, long column, long area, long*) {
  // Area 1 is the heading, which sorts; a click elsewhere just selects.
  if (area != 1) {
    m_grid.SelectRow(row);
    return;
  }
  auto* catalog = Family::catalog();
  const std::vector<gk::Column>& columns = Family::columns();
  if (!catalog || column < 0 || column >= long(columns.size())) return;
  const gk::Column& c = columns[std::size_t(column)];
  // SortCatalog takes -1 for the designation keys, as that column has no single value index.
  const int key = c.cell == Cell::Designation ? -1 : c.value;

  // Every open page of the family shows the shared catalogue: each keeps its own view across
  // the re-sort, so that its rows never map to another shape.
  std::vector<std::pair<CSteelShapePage*, View>> open;
  for (CSteelShapePage* page : pages())
    if (page->isOpen()) open.emplace_back(page, page->captureView());
  catalog->SortCatalog(key, FALSE);
  for (auto& [page, view] : open) page->restoreView(view);
}

template <class Family>
void CSteelShapePage<Family>::OnGridDblClick(short, long row, long, long area, long*) {
  // Only these two areas insert, so a double click on a heading hands nothing over.
  if (area == 3 || area == 4) InsertRow(row);
}

template <class Family>
void CSteelShapePage<Family>::InsertRow(long row) {
  int record = recordOf(row);
  auto* catalog = Family::catalog();
  if (record < 0 || !catalog || record >= catalog->m_catalog.GetSize()) return;
  // Receivers get a pointer to this local copy, so changes they make do not reach the catalogue.
  // It is valid only until the send returns; a receiver that keeps the shape must copy it.
  Record copy(catalog->m_catalog[record]);
  CWnd::SendMessageToDescendants(::GetDesktopWindow(), Family::insertMessage(), 0, reinterpret_cast<LPARAM>(&copy),
                                 TRUE, TRUE);
}

// Answers 1 when the shape was found and selected, 0 for a null shape, a missing catalogue or an
// unknown size. The current first column is passed on so that only the row needs to scroll.
template <class Family>
LRESULT CSteelShapePage<Family>::OnHighlight(WPARAM, LPARAM shape) {
  auto* catalog = Family::catalog();
  if (!catalog || !shape) return 0;
  int found = catalog->FindSameSize(*reinterpret_cast<const Record*>(shape));
  if (found < 0) return 0;
  long row = rowOf(found);
  m_grid.SelectRow(row);
  m_grid.MakeCellVisible(row, m_grid.GetFirstVisibleColumn());
  return 1;
}

// The member bodies exist only in this source, so a new family needs its own instantiation here.
template class CSteelShapePage<gk::AngleFamily>;
template class CSteelShapePage<gk::ChannelFamily>;
template class CSteelShapePage<gk::SBeamFamily>;
template class CSteelShapePage<gk::WBeamFamily>;
template class CSteelShapePage<gk::TubingFamily>;
template class CSteelShapePage<gk::PipeFamily>;

// The template has no message map or runtime class of its own, so both chains name
// CSteelPropertyPage as the base, while the handlers are inherited from the template.
#define GIRDERKIT_PAGE_IMPL(name, family, highlightMsg)                 \
  IMPLEMENT_DYNCREATE(name, CSteelPropertyPage)                         \
  name::name() = default;                                               \
  name::~name() = default;                                              \
  BEGIN_MESSAGE_MAP(name, CSteelPropertyPage)                           \
  ON_REGISTERED_MESSAGE(highlightMsg, OnHighlight)                      \
  ON_GRID_EVENT(gk::family::resources.grid, win::kGridClick, OnGridClick) \
  ON_GRID_EVENT(gk::family::resources.grid, win::kGridDoubleClick, OnGridDblClick) \
  END_MESSAGE_MAP()

GIRDERKIT_PAGE_IMPL(CAnglePage, AngleFamily, nMsgHighlightAngle)
GIRDERKIT_PAGE_IMPL(CChannelPage, ChannelFamily, nMsgHighlightChannel)
GIRDERKIT_PAGE_IMPL(CSBeamPage, SBeamFamily, nMsgHighlightSBeam)
GIRDERKIT_PAGE_IMPL(CWBeamPage, WBeamFamily, nMsgHighlightWBeam)
GIRDERKIT_PAGE_IMPL(CTubingPage, TubingFamily, nMsgHighlightTubing)
GIRDERKIT_PAGE_IMPL(CPipePage, PipeFamily, nMsgHighlightPipe)
