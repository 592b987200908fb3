// The grid control's stand-in: rows of cells, selection, scrolling and events to the parent.
#include "platform/win/win_fixture.h"

namespace {

// Exercises the grid model directly and then its events as the parent window receives them. SetUp
// creates the host window first and the grid as its child, then fetches the model from the grid's
// window handle; the tests add rows through that model. Simulated clicks go to the grid's handle
// and come out in the host's handlers, which record them for comparison.
constexpr int kGridId = 1001;

class GridHost : public CWnd {
 public:
  void OnClick(short, long row, long column, long area, long*) { clicks.push_back({row, column, area}); }
  // The column is not recorded, so the middle element is 0 whatever cell was hit.
  void OnDouble(short, long row, long, long area, long*) { doubles.push_back({row, 0, area}); }
  std::vector<std::array<long, 3>> clicks, doubles;

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GridHost, CWnd)
  ON_GRID_EVENT(kGridId, win::kGridClick, OnClick)
  ON_GRID_EVENT(kGridId, win::kGridDoubleClick, OnDouble)
END_MESSAGE_MAP()

class WinGrid : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    win::DialogTemplate t;
    t.pixelUnits = true;
    t.style = WS_POPUP;
    t.cx = 400;
    t.cy = 300;
    win::DialogItem grid;
    grid.className = "PlanxDataTable";
    grid.id = kGridId;
    grid.x = 0;
    grid.y = 0;
    grid.cx = 200;
    grid.cy = 30 + 5 * 15;  // two heading lines and five rows of 15 pixels
    // The columns add up to 250 pixels in a grid 200 wide, so bringing the last one fully into
    // view means scrolling sideways.
    grid.gridColumns = {{"Size", 100, ""}, {"Weight\nLb.", 50, "0.00"}, {"Area", 50, ""}, {"Ix", 50, ""}};
    t.items = {grid};
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 400, 300, nullptr, 0));
    win::CreateDialogItems(host.m_hWnd, t);
    hwnd = ::GetDlgItem(host.m_hWnd, kGridId);
    model = win::Grid(hwnd);
    ASSERT_NE(model, nullptr);
  }
  void fill(int n) {
    for (int i = 0; i < n; ++i) model->AddRow(long(win::kGridAppend), {std::string("W ") + std::to_string(i), double(i)});
  }
  GridHost host;
  HWND hwnd = nullptr;
  win::GridModel* model = nullptr;
};

TEST_F(WinGrid, ColumnsComeFromTheResourceAndRowsFillThem) {
  ASSERT_EQ(model->Columns().size(), 4u);
  EXPECT_EQ(model->Columns()[1].heading, "Weight\nLb.");
  // A row index of -2 appends, and the return value is the index of the new row.
  EXPECT_EQ(model->AddRow(-2, {std::string("W 36 x 300"), 300.0}), 0);
  EXPECT_EQ(model->AddRow(-2, {}), 1);  // a blank separator row
  EXPECT_EQ(model->RowCount(), 2);
  EXPECT_EQ(model->CellText(0, 0), "W 36 x 300");
  // The cell text is the plain number and does not take on the "0.00" given for its column.
  EXPECT_EQ(model->CellText(0, 1), "300");
  EXPECT_EQ(model->CellText(0, 3), "");
  EXPECT_EQ(model->CellText(1, 0), "");
  // A row that does not exist reads as empty text instead of failing.
  EXPECT_EQ(model->CellText(5, 0), "");
  // Reset drops the rows but keeps the columns, so the grid can be refilled at once.
  model->Reset();
  EXPECT_EQ(model->RowCount(), 0);
  EXPECT_EQ(model->Columns().size(), 4u);
  EXPECT_EQ(win::Grid(host.m_hWnd), nullptr);
}

TEST_F(WinGrid, OneRowIsSelected) {
  fill(4);
  // A negative result means that no row is selected.
  EXPECT_LT(model->GetSelect(-1), 0);
  model->SetSelected(2, true);
  EXPECT_EQ(model->GetSelect(-1), 2);
  model->SetSelected(3, true);
  EXPECT_EQ(model->GetSelect(-1), 3);
  model->SetSelected(9, true);  // no such row
  EXPECT_EQ(model->GetSelect(-1), 3);
  model->Reset();
  EXPECT_LT(model->GetSelect(-1), 0);
}

TEST_F(WinGrid, MakeVisibleScrollsAsLittleAsNeeded) {
  fill(20);
  EXPECT_EQ(model->VisibleRows(), 5);
  // The cases share one scroll position and depend on their order. Five rows fit: row 3 is already
  // in view, row 7 needs 7 - 4 = 3 as first row, row 12 needs 8, row 2 scrolls back up to 2, and
  // row 19 needs 15. Column 3 fits once column 0 has scrolled out, since the other three take 150
  // pixels.
  struct Case {
    long row, column, firstRow, firstColumn;
  } cases[] = {{3, 0, 0, 0}, {7, 0, 3, 0}, {12, 3, 8, 1}, {2, 0, 2, 0}, {19, 3, 15, 1}};
  for (const Case& c : cases) {
    model->MakeVisible(c.row, c.column);
    EXPECT_EQ(model->FirstVisibleRow(), c.firstRow) << c.row;
    EXPECT_EQ(model->FirstVisibleColumn(), c.firstColumn) << c.row;
  }
  model->SetFirstVisibleRow(4);
  model->SetFirstVisibleColumn(2);
  EXPECT_EQ(model->FirstVisibleRow(), 4);
  EXPECT_EQ(model->FirstVisibleColumn(), 2);
}

TEST_F(WinGrid, RedrawOffCollectsOneRepaint) {
  int before = model->Repaints();
  model->SetRedraw(false);
  fill(10);
  model->SetRedraw(true);
  // Ten rows added while redraw is off cost a single repaint when it is turned on again.
  EXPECT_EQ(model->Repaints(), before + 1);
}

TEST_F(WinGrid, ClicksReachTheParentsEventMap) {
  EXPECT_TRUE(win::ClickGrid(hwnd, 3, 1, 1));
  EXPECT_TRUE(win::DoubleClickGrid(hwnd, 4, 0, 3));
  // The host is not a grid, so the click is refused and adds nothing to the lists checked below.
  EXPECT_FALSE(win::ClickGrid(host.m_hWnd, 0, 0, 0));
  ASSERT_EQ(host.clicks.size(), 1u);
  EXPECT_EQ(host.clicks[0], (std::array<long, 3>{3, 1, 1}));
  ASSERT_EQ(host.doubles.size(), 1u);
  EXPECT_EQ(host.doubles[0], (std::array<long, 3>{4, 0, 3}));
}

}  // namespace
