// The shape pages' base.
#include "girderkit/gk_page.h"

IMPLEMENT_DYNCREATE(CSteelPropertyPage, CNSFlexPropertyPage)

// An empty map of its own, chained to the base's.
const AFX_MSGMAP* CSteelPropertyPage::GetMessageMap() const { return GetThisMessageMap(); }
const AFX_MSGMAP* CSteelPropertyPage::GetThisMessageMap() {
  static const AFX_MSGMAP messageMap{&CNSFlexPropertyPage::GetThisMessageMap, {}};
  return &messageMap;
}

CSteelPropertyPage::CSteelPropertyPage(UINT templateId, UINT gridId)
    : CNSFlexPropertyPage(templateId, 0), m_gridId(gridId) {
  AddFlexConstraint(gridId, NSFlexExpandRight, NSFlexExpandDown);
}

CSteelPropertyPage::~CSteelPropertyPage() = default;

void CSteelPropertyPage::DoDataExchange(CDataExchange* dx) {
  CNSFlexPropertyPage::DoDataExchange(dx);
  // Ties m_grid to the control; until the first exchange it has no window, which OnSetActive has
  // to allow for.
  DDX_Control(dx, int(m_gridId), m_grid);
}

// Reads the grid's placement before the base activates the page and restores it afterwards, so a
// move made by the base does not last. Without a grid window there is nothing to restore.
BOOL CSteelPropertyPage::OnSetActive() {
  WINDOWPLACEMENT placement;
  bool have = m_grid.m_hWnd && m_grid.GetWindowPlacement(&placement);
  BOOL result = CNSFlexPropertyPage::OnSetActive();
  if (have) {
    const RECT& r = placement.rcNormalPosition;
    m_grid.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  }
  return result;
}

// The position in m_recordRows is the record's index and the entry is its grid row. With {0, 2,
// 3}, row 2 gives record 1, while row 1 is not listed and gives -1.
int CSteelPropertyPage::RecordFromRow(long row) const {
  for (int i = 0; i < m_recordRows.GetSize(); ++i)
    if (long(m_recordRows[i]) == row) return i;
  return -1;
}

void CSteelPropertyPage::InsertRow(long) {}
