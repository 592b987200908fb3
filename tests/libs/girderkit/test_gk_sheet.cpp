// The "Steel" sheet and its pages: grid fill, heading clicks, Insert and Highlight, several
// sheets at once, and the settings kept between runs.
#include "libs/girderkit/gk_fixture.h"
#include "girderkit/gk_designation.h"
#include "nrvutil/nrv_registry.h"

namespace {

// A host-side window that keeps a copy of every inserted angle.
class Receiver : public CWnd {
 public:
  // The message carries only a pointer to the sender's record. Storing a copy lets the test
  // inspect the shape after the send has returned, without relying on how long the sender keeps
  // it.
  LRESULT OnInsertAngle(WPARAM, LPARAM shape) {
    angles.push_back(*reinterpret_cast<const Nrv_AngleProperties*>(shape));
    return 0;
  }
  LRESULT OnInsertTubing(WPARAM, LPARAM shape) {
    tubes.push_back(*reinterpret_cast<const Nrv_TubingProperties*>(shape));
    return 0;
  }
  std::vector<Nrv_AngleProperties> angles;
  std::vector<Nrv_TubingProperties> tubes;

 protected:
  DECLARE_MESSAGE_MAP()
};

// Registered ids are known only at run time, so these entries take the variables that hold them
// instead of constants.
BEGIN_MESSAGE_MAP(Receiver, CWnd)
  ON_REGISTERED_MESSAGE(nMsgInsertAngle, OnInsertAngle)
  ON_REGISTERED_MESSAGE(nMsgInsertTubing, OnInsertTubing)
END_MESSAGE_MAP()

std::string angleLine(double a, double b, double t, double weight) {
  // std::to_string writes six decimals, so 0.625 goes into the file as 0.625000. The cells still
  // show the short forms, because they are formatted from the parsed number.
  auto f = [](double v) { return std::to_string(v); };
  return f(a) + "," + f(b) + "," + f(t) + ",1," + f(weight) + ",1,1,1,1,1,1,1,1,1,1,1\n";
}

class GkSheet : public GirderkitFixture {
 protected:
  CSteelPropertySheet* open() {
    // The list of sheets has the newest first, so front() is the one just opened. It is null if no
    // sheet came up, which is why tests assert the result before using it.
    NrvSteel(nullptr);
    auto all = sheets();
    return all.empty() ? nullptr : all.front();
  }
  static win::GridModel* grid(CSteelPropertyPage& page) { return page.m_grid.Model(); }
  static HWND gridWindow(CSteelPropertyPage& page) { return page.m_grid.m_hWnd; }
  // The grid model is used without a null check, so the page must have been shown before its text
  // is read.
  static std::string text(CSteelPropertyPage& page, long row, long column = 0) {
    return grid(page)->CellText(row, column);
  }
};

TEST_F(GkSheet, OpensOnAnglesWithTheSixPagesInOrder) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetPageCount(), 6);
  const char* captions[] = {"Angles", "Channels", "S Beams", "W Beams", "Tubing", "Pipe"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet->GetPage(i)->GetCaption(), captions[i]);
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  // Masking first means that each bit of the constant must be set, while other style bits are free
  // to vary.
  EXPECT_EQ(sheet->GetStyle() & 0x90CF0000u, 0x90CF0000u);
  EXPECT_TRUE(sheet->GetExStyle() & WS_EX_APPWINDOW);
  EXPECT_EQ(sheet->SendMessage(1001), 1);
  ASSERT_NE(grid(sheet->m_anglePage), nullptr);
  EXPECT_EQ(grid(sheet->m_anglePage)->Columns().size(), 14u);
  EXPECT_EQ(text(sheet->m_anglePage, 0), "L 8 x 8 x 1");
  EXPECT_EQ(sheet->m_wBeamPage.m_hWnd, nullptr);  // pages fill when first shown
  // Activating a page creates its window and fills its grid, so this has to come before the grid
  // is read.
  sheet->SetActivePage(3);
  EXPECT_EQ(grid(sheet->m_wBeamPage)->Columns().size(), 29u);
  EXPECT_EQ(text(sheet->m_wBeamPage, 0), "W 36 x 300");
  // Filling the pages must leave no wait cursor behind: each one begun has been ended again.
  EXPECT_EQ(win::WaitCursorDepth(), 0);
}

TEST_F(GkSheet, AngleRowsAreGroupedUnderOneDesignation) {
  // Three 4 x 4 angles form one group, and the 4 x 3 and 3 x 3 angles stand alone. Five records
  // make six rows, because a blank row closes the group of three; there is none between the two
  // single angles.
  write("zqAngles.txt", angleLine(4, 4, 0.75, 18.5) + angleLine(4, 4, 0.625, 15.7) + angleLine(4, 4, 0.5, 12.8) +
                            angleLine(4, 3, 0.5, 11.1) + angleLine(3, 3, 0.5, 9.4));
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  CSteelPropertyPage& page = sheet->m_anglePage;
  ASSERT_EQ(grid(page)->RowCount(), 6);
  CDC dc(gridWindow(page));
  const int prefix = dc.GetTextExtent(CString("L 4 x 4 x ")).cx;
  // The padding is the prefix width divided by the width of a space, rounded up. A prefix of 25
  // with spaces of 10 would need (25 + 9) / 10 = 3 spaces, so that the thickness starts at or just
  // after the prefix's end.
  const std::string pad(std::size_t((prefix + dc.GetTextExtent(CString(" ")).cx - 1) / dc.GetTextExtent(CString(" ")).cx), ' ');
  const std::vector<std::string> want = {"L 4 x 4 x 3/4", pad + "5/8", pad + "1/2", "", "L 4 x 3 x 1/2", "L 3 x 3 x 1/2"};
  for (long r = 0; r < 6; ++r) EXPECT_EQ(text(page, r), want[std::size_t(r)]) << r;
  EXPECT_EQ(text(page, 3, 2), "");  // the blank row is blank throughout
  EXPECT_EQ(text(page, 1, 2), "15.7");
  // Rows and records are numbered apart. Blank row 3 has no record, so row 4 maps to record 3, and
  // rows outside the grid give -1 as well. Callers must check for -1 before indexing the
  // catalogue.
  EXPECT_EQ(page.RecordFromRow(3), -1);
  EXPECT_EQ(page.RecordFromRow(4), 3);
  EXPECT_EQ(page.RecordFromRow(6), -1);
  EXPECT_EQ(page.RecordFromRow(-1), -1);
}

TEST_F(GkSheet, HeadingClickWithABlankRowSelectedLeavesNoSelection) {
  write("zqAngles.txt", angleLine(4, 4, 0.75, 18.5) + angleLine(4, 4, 0.625, 15.7) + angleLine(3, 3, 0.5, 9.4) +
                            angleLine(3, 3, 0.25, 4.9));
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  CSteelPropertyPage& page = sheet->m_anglePage;
  // Two groups of two put the blank row at 2. It stands for no record, so the sort has nothing to
  // select again afterwards.
  win::ClickGrid(gridWindow(page), 2, 0, 3);  // the blank row
  ASSERT_EQ(grid(page)->GetSelect(-1), 2);
  grid(page)->SetFirstVisibleRow(1);
  // Row -1 addresses the heading. The click sorts the weights upward, which brings 4.9 to the top.
  ASSERT_TRUE(win::ClickGrid(gridWindow(page), -1, 2, 1));  // "Weight/Ft": ascending now
  EXPECT_LT(grid(page)->GetSelect(-1), 0);
  // The scroll position is kept even though the selection is dropped.
  EXPECT_EQ(grid(page)->FirstVisibleRow(), 1);
  EXPECT_EQ(grid(page)->CellText(0, 2), "4.9");
}

TEST_F(GkSheet, FirstRecordWithZeroKeysContinuesTheEmptyGroup) {
  // Grouping compares each record with the previous dimensions, which start at zero. A first
  // record of 0 x 0 therefore looks like a continuation: the angle shows only its thickness and
  // the tube an empty cell.
  write("zqTubing.txt", "0,0,0.5,1,0,0,0,0,0,0,0,0,0,0\n");
  write("zqAngles.txt", angleLine(0, 0, 0.5, 1) + angleLine(0, 0, 0.25, 1));
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(text(sheet->m_anglePage, 0), "1/2");
  EXPECT_EQ(text(sheet->m_anglePage, 1), "1/4");
  sheet->SetActivePage(4);
  EXPECT_EQ(text(sheet->m_tubingPage, 0), "");
}

TEST_F(GkSheet, ContinuationPaddingStopsForAFontWithoutWidth) {
  // A font that measures zero would never reach 40, so padding must give up after one space
  // instead of looping forever.
  EXPECT_EQ(gk::PadToWidth(40, [](const CString&) { return 0; }), " ");
  // Spaces are added until the width is reached: 10 and 20 fall short of 25, 30 does not. A width
  // of 0 is met at once and needs none.
  EXPECT_EQ(gk::PadToWidth(25, [](const CString& s) { return s.GetLength() * 10; }), "   ");
  EXPECT_EQ(gk::PadToWidth(0, [](const CString& s) { return s.GetLength() * 10; }), "");
}

TEST_F(GkSheet, CellsFollowTheColumnTables) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  sheet->SetActivePage(1);
  // C 15 x 50: web 0.716 as a number, as sixteenths and halved.
  CSteelPropertyPage& c = sheet->m_channelPage;
  EXPECT_EQ(text(c, 0, 0), "C 15 x 50");
  EXPECT_EQ(text(c, 0, 3), "0.716");
  // 0.716 x 16 = 11.456, shown as 11/16. Half the web is 0.358, and 0.358 x 16 = 5.728 is nearest
  // to 6/16, shown reduced as 3/8.
  EXPECT_EQ(text(c, 0, 4), "11/16");
  EXPECT_EQ(text(c, 0, 5), "3/8");
  EXPECT_EQ(text(c, 0, 14), "50");
  EXPECT_EQ(grid(c)->Columns()[17].heading, "d / A(f)");
  sheet->SetActivePage(5);
  CSteelPropertyPage& p = sheet->m_pipePage;
  EXPECT_EQ(text(p, 0, 0), "Standard");
  EXPECT_EQ(text(p, 0, 1), "1/2");
  EXPECT_EQ(grid(p)->Columns()[10].format, "b");
  sheet->SetActivePage(4);
  EXPECT_EQ(text(sheet->m_tubingPage, 0, 0), "8 x 8");
  // A tubing designation has no thickness in it, so further rows of the same size leave the first
  // cell empty.
  EXPECT_EQ(text(sheet->m_tubingPage, 1, 0), "");
}

TEST_F(GkSheet, DoubleClickSendsTheRowsOwnRecordToHostWindows) {
  write("zqAngles.txt", angleLine(4, 4, 0.75, 18.5) + angleLine(4, 4, 0.625, 15.7) + angleLine(3, 3, 0.5, 9.4));
  Receiver host;
  // The host window must exist before the double-click, since the shape is sent only at that
  // moment.
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Host", WS_POPUP, 0, 0, 100, 100, nullptr, 0));
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  HWND g = gridWindow(sheet->m_anglePage);
  // Row 1 shows only a thickness, but it must send its own record (0.625, 15.7) and not the one
  // that heads the group.
  ASSERT_TRUE(win::DoubleClickGrid(g, 1, 5, 3));  // a continuation row
  ASSERT_EQ(host.angles.size(), 1u);
  EXPECT_EQ(host.angles[0].getValue(2, FALSE), 0.625);
  EXPECT_EQ(host.angles[0].getValue(4, FALSE), 15.7);
  win::DoubleClickGrid(g, 2, 0, 4);  // the blank row
  win::DoubleClickGrid(g, 0, 0, 1);  // not a cell area
  EXPECT_EQ(host.angles.size(), 1u);
  // Blank row 2 shifts the rows, so row 3 is record 2, the 3 x 3 angle.
  win::DoubleClickGrid(g, 3, 0, 4);
  ASSERT_EQ(host.angles.size(), 2u);
  EXPECT_EQ(host.angles[1].getValue(0, FALSE), 3);
}

TEST_F(GkSheet, HighlightAnswersWhetherTheShapeWasShown) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  Nrv_TubingProperties tube;
  // The dimensions are given the other way round from the catalogue, so the page has to accept a
  // crossed match to find the tube.
  tube.setValue(0, 4);  // stored as 6 x 4
  tube.setValue(1, 6);
  tube.setValue(2, 0.25);
  // The tubing page has not been shown: nobody answers.
  EXPECT_EQ(sheet->m_tubingPage.m_hWnd, nullptr);
  sheet->SetActivePage(4);
  CSteelPropertyPage& page = sheet->m_tubingPage;
  // The answer is 1 when the shape was found and selected, and 0 when it was not.
  EXPECT_EQ(page.SendMessage(nMsgHighlightTubing, 0, reinterpret_cast<LPARAM>(&tube)), 1);
  long row = grid(page)->GetSelect(-1);
  int record = page.RecordFromRow(row);
  ASSERT_GE(record, 0);
  EXPECT_EQ(pTubingCatalog->m_catalog[record].getValue(0, FALSE), 6);
  EXPECT_EQ(pTubingCatalog->m_catalog[record].getValue(2, FALSE), 0.25);
  // The selected row must also be scrolled into view: at or after the first visible row and before
  // first plus visible count.
  EXPECT_GE(row, grid(page)->FirstVisibleRow());
  EXPECT_LT(row, grid(page)->FirstVisibleRow() + grid(page)->VisibleRows());
  // No catalogue tube is 0.3 thick. The failed search must leave the earlier selection where it
  // was.
  tube.setValue(2, 0.3);
  EXPECT_EQ(page.SendMessage(nMsgHighlightTubing, 0, reinterpret_cast<LPARAM>(&tube)), 0);
  EXPECT_EQ(grid(page)->GetSelect(-1), row);
}

TEST_F(GkSheet, HeadingClickResortsAndKeepsSelectionAndScroll) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  sheet->SetActivePage(3);
  CSteelPropertyPage& page = sheet->m_wBeamPage;
  HWND g = gridWindow(page);
  win::ClickGrid(g, 5, 2, 3);
  long selected = grid(page)->GetSelect(-1);
  ASSERT_EQ(selected, 5);
  // This is a copy, not a reference: sorting reorders the catalogue in place, and the old index
  // would then name another beam.
  Nrv_WBeamProperties chosen = pWBeamCatalog->m_catalog[page.RecordFromRow(selected)];
  grid(page)->SetFirstVisibleRow(3);
  grid(page)->SetFirstVisibleColumn(2);
  // The first click on a heading sorts upward and the second reverses it, so click 1 is the
  // descending one.
  for (int click = 0; click < 2; ++click) {
    ASSERT_TRUE(win::ClickGrid(g, -1, 2, 1));  // "Depth"
    bool descending = pWBeamCatalog->m_sortDescending[0] != 0;
    EXPECT_EQ(descending, click == 1);
    // Grid column 2 is stored as sort column 3. The two numberings differ and must not be mixed.
    EXPECT_EQ(pWBeamCatalog->m_sortColumns[0], 3);
    int record = page.RecordFromRow(grid(page)->GetSelect(-1));
    ASSERT_GE(record, 0);
    // The selection follows the beam, not the row number, so it is checked by depth and weight
    // after each sort.
    EXPECT_TRUE(pWBeamCatalog->m_catalog[record].sameSize(chosen));
    EXPECT_EQ(grid(page)->FirstVisibleRow(), 3);
    EXPECT_EQ(grid(page)->FirstVisibleColumn(), 2);
    // Redrawing must be on again once the grid has been refilled, or the new rows would stay
    // unseen.
    EXPECT_TRUE(grid(page)->Redraw());
  }
}

TEST_F(GkSheet, TwoSheetsAreIndependentAndAResortRefillsBoth) {
  // Three different sizes give three single rows with no blank ones, so row and record numbers
  // agree here.
  write("zqTubing.txt", "8,8,0.5,48,0,0,0,0,0,0,0,0,0,0\n6,6,0.5,35,0,0,0,0,0,0,0,0,0,0\n4,4,0.5,21,0,0,0,0,0,0,0,0,0,0\n");
  Receiver host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Host", WS_POPUP, 0, 0, 100, 100, nullptr, 0));
  NrvSteel(nullptr);
  NrvSteel(nullptr);
  auto all = sheets();
  ASSERT_EQ(all.size(), 2u);
  // The newest sheet comes first in the list, so the one opened first is at index 1.
  CSteelPropertySheet* first = all[1];
  CSteelPropertySheet* second = all[0];
  // Both tubing pages have to be shown once, since a grid is filled only then. Changing the page
  // in one sheet must not move the other.
  first->SetActivePage(4);
  second->SetActivePage(4);
  second->SetActivePage(2);
  EXPECT_EQ(first->GetActiveIndex(), 4);
  EXPECT_EQ(second->GetActiveIndex(), 2);
  second->SetActivePage(4);
  // Row 0 is 8 x 8 and row 2 is 4 x 4. The different choices show later whether the selections
  // stay apart.
  win::ClickGrid(gridWindow(second->m_tubingPage), 0, 0, 3);
  win::ClickGrid(gridWindow(first->m_tubingPage), 2, 0, 3);
  // Sorting on weight in the first sheet reverses the shared catalogue.
  ASSERT_TRUE(win::ClickGrid(gridWindow(first->m_tubingPage), -1, 3, 1));
  // The weights 48, 35, 21 become 21, 35, 48, so 4 x 4 moves from record 2 to record 0 and 8 x 8
  // goes the other way.
  EXPECT_EQ(pTubingCatalog->m_catalog[0].getValue(0, FALSE), 4);
  // The second sheet's rows follow, so its double-click still sends the shape it shows.
  EXPECT_EQ(text(second->m_tubingPage, 0), "4 x 4");
  win::DoubleClickGrid(gridWindow(second->m_tubingPage), 0, 0, 3);
  ASSERT_EQ(host.tubes.size(), 1u);
  EXPECT_EQ(host.tubes[0].getValue(0, FALSE), 4);
  // Each sheet keeps its own selection: the first had 4 x 4, the second 8 x 8.
  int firstSel = first->m_tubingPage.RecordFromRow(grid(first->m_tubingPage)->GetSelect(-1));
  int secondSel = second->m_tubingPage.RecordFromRow(grid(second->m_tubingPage)->GetSelect(-1));
  ASSERT_GE(firstSel, 0);
  ASSERT_GE(secondSel, 0);
  EXPECT_EQ(pTubingCatalog->m_catalog[firstSel].getValue(0, FALSE), 4);
  EXPECT_EQ(pTubingCatalog->m_catalog[secondSel].getValue(0, FALSE), 8);
  ::DestroyWindow(first->m_hWnd);
  // Destroying one sheet takes only that one off the list.
  EXPECT_EQ(sheets().size(), 1u);
}

TEST_F(GkSheet, PositionAndTabPersistAcrossRuns) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  CRect created;
  sheet->GetWindowRect(&created);
  // The sheet is moved before it is maximised, so that the rectangle to be remembered is the
  // normal one and not the maximised one.
  sheet->MoveWindow(100, 80, created.Width() + 60, created.Height() + 40);
  sheet->SetActivePage(4);
  ::ShowWindow(sheet->m_hWnd, SW_MAXIMIZE);
  ::DestroyWindow(sheet->m_hWnd);

  // A second run: the library and the registry are read afresh.
  win::ReloadRegistry();
  // Dropping the library's state as well means that the next sheet can know the position and tab
  // only from what was stored.
  reload();
  sheet = open();
  ASSERT_NE(sheet, nullptr);
  CRect again;
  sheet->GetWindowRect(&again);
  EXPECT_EQ(again, CRect(100, 80, 100 + created.Width() + 60, 80 + created.Height() + 40));
  EXPECT_FALSE(sheet->IsZoomed());
  EXPECT_EQ(sheet->GetActiveIndex(), 4);
  // The stored tab's page must be filled on opening, without anyone switching to it.
  EXPECT_GT(grid(sheet->m_tubingPage)->RowCount(), 0);
}

TEST_F(GkSheet, StoredTabAndPositionOutsideTheDesktopAreClamped) {
  Nrv_Registry registry("Detail");
  struct Case {
    int tab;
    const char* position;
    int wantTab;
    CPoint wantTopLeft;
  };
  // The position holds left, top, right and bottom. A 500 x 400 sheet too far out is pulled back
  // to 1024 - 500 = 524 and 768 - 400 = 368; negative corners go to 0, and the size is kept. Tabs
  // are held to 0 through 5.
  const Case cases[] = {{9, "3000 2000 3500 2400", 5, CPoint(524, 368)},
                        {-3, "-900 -700 -400 -300", 0, CPoint(0, 0)},
                        {2, "10 20 510 420", 2, CPoint(10, 20)}};
  for (const Case& c : cases) {
    // A sheet stores its own tab and position when it is destroyed, so each case must write its
    // settings after the previous sheet has gone and before the next one opens.
    registry.WriteInt("Settings", "Tab", c.tab);
    registry.WriteString("Settings", "Position", c.position);
    CSteelPropertySheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CRect r;
    sheet->GetWindowRect(&r);
    EXPECT_EQ(sheet->GetActiveIndex(), c.wantTab) << c.tab;
    EXPECT_EQ(r.TopLeft(), c.wantTopLeft) << c.position;
    EXPECT_EQ(r.Width(), 500);
    ::DestroyWindow(sheet->m_hWnd);
  }
}

// The catalogues outlive the sheet. Removing the file between the two openings proves that the
// second fill comes from memory.
TEST_F(GkSheet, AReopenedSheetFillsFromTheLoadedCatalogues) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  const long rows = grid(sheet->m_anglePage)->RowCount();
  ::DestroyWindow(sheet->m_hWnd);
  EXPECT_TRUE(sheets().empty());
  std::filesystem::remove(steel_ / "zqAngles.txt");  // read once: not needed again
  sheet = open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(grid(sheet->m_anglePage)->RowCount(), rows);
}

TEST_F(GkSheet, AMissingCatalogueShowsAnEmptyGrid) {
  // No catalogue file was written, so the page opens with no rows. A highlight request then
  // answers 0, and a heading click is still handled without adding rows.
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(grid(sheet->m_anglePage)->RowCount(), 0);
  Nrv_AngleProperties a;
  EXPECT_EQ(sheet->m_anglePage.SendMessage(nMsgHighlightAngle, 0, reinterpret_cast<LPARAM>(&a)), 0);
  EXPECT_TRUE(win::ClickGrid(gridWindow(sheet->m_anglePage), -1, 0, 1));
  EXPECT_EQ(grid(sheet->m_anglePage)->RowCount(), 0);
}

TEST_F(GkSheet, PagesGrowTheirGridsWithTheSheet) {
  shipped();
  CSteelPropertySheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  CSteelPropertyPage& page = sheet->m_anglePage;
  CRect before = ChildRect(page.m_hWnd, 1022);
  CRect picture = ChildRect(page.m_hWnd, 1011);
  CRect r;
  sheet->GetWindowRect(&r);
  sheet->MoveWindow(r.left, r.top, r.Width() + 100, r.Height() + 100);
  CRect after = ChildRect(page.m_hWnd, 1022);
  EXPECT_GT(win::InvalidateCount(sheet->m_hWnd), 0);
  // The resize asks for a repaint without erasing the background first.
  EXPECT_FALSE(win::LastInvalidateErased(sheet->m_hWnd));
  // The grid's top left corner stays put while its right and bottom edges take up the full 100 of
  // growth.
  EXPECT_EQ(after, CRect(before.left, before.top, before.right + 100, before.bottom + 100));
  EXPECT_EQ(ChildRect(page.m_hWnd, 1011), picture);
  // Leaving the page and coming back must not add the growth a second time.
  sheet->SetActivePage(1);
  sheet->SetActivePage(0);
  EXPECT_EQ(ChildRect(page.m_hWnd, 1022), after);
}

}  // namespace
