// The resizable property sheet and page: frames, placement of buttons, tab control and page,
// the minimum size, and the Apply/OK/Cancel states.
#include "libs/nrvui/nrvui_fixture.h"

namespace {

// Drives a two-page property sheet through creation, resizing, tab changes and its buttons. The
// fixture adds the pages but leaves creation to each test, so that flags or the Windows version
// can be set first. Creation records the starting rectangles, and later checks compare the
// controls with them or with a page rectangle worked out from the tab control. The Apply cases use
// sheets of their own because OK and Cancel can close the window.
class NrvSheet : public NrvUiFixture {
 protected:
  void SetUp() override {
    NrvUiFixture::SetUp();
    sheet.AddPage(&pageA);
    sheet.AddPage(&pageB);
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on, with hwnd still null
  // if Create failed.
  void create(DWORD flags = 0) {
    sheet.m_psh.dwFlags |= flags;
    ASSERT_TRUE(sheet.Create());
    hwnd = sheet.m_hWnd;
    // Buttons the sheet lacks, such as IDHELP without PSH_HASHELP, get an entry too, so loops over
    // base also visit ids that have no window.
    for (int id : {IDOK, IDCANCEL, int(ID_APPLY_NOW), IDHELP, int(AFX_IDC_TAB_CONTROL)})
      base[id] = ChildRect(hwnd, id);
    ::GetWindowRect(hwnd, &initial);
    ::GetClientRect(hwnd, &client);
  }
  // The deltas count from the initial size, not the current one: grow(100, 50) followed by grow(0,
  // 0) ends at the initial size.
  void grow(int dx, int dy) {
    ::SetWindowPos(hwnd, nullptr, 0, 0, initial.Width() + dx, initial.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
  }
  static CRect moved(CRect r, int dx, int dy) {
    r.OffsetRect(dx, dy);
    return r;
  }
  static CRect stretched(CRect r, int dx, int dy) {
    r.right += dx;
    r.bottom += dy;
    return r;
  }
  // Where the sheet puts the active page: inside the tab control, below its tab row.
  CRect expectedPage() const {
    // Read at the time of the call, so the result is right only after the resize under test.
    CRect tab = ChildRect(hwnd, int(AFX_IDC_TAB_CONTROL));
    const int h = win::kTabRowBottom;
    // The margins come to 4 pixels left and right, 2 below the tab row and 3 above the bottom
    // edge. A tab control 300 wide thus gives a page 292 wide.
    return CRect(tab.left + 4, tab.top + h + 2, tab.left + 4 + tab.Width() - 8, tab.top + h + 2 + (tab.bottom - (tab.top + h)) - 5);
  }

  // Only the address matters: tests check that this pointer reaches OnApplyChanges.
  int subject = 0;
  TestSheet sheet{&subject};
  TestPage pageA{kPageA}, pageB{kPageB};
  HWND hwnd = nullptr;
  std::map<int, CRect> base;
  CRect initial, client;
};

TEST_F(NrvSheet, ModalFrameBecomesASizingBorder) {
  create();
  EXPECT_TRUE(sheet.GetStyle() & WS_THICKFRAME);
  EXPECT_FALSE(sheet.GetStyle() & DS_MODALFRAME);
  EXPECT_FALSE(sheet.GetExStyle() & WS_EX_DLGMODALFRAME);
  EXPECT_FALSE(sheet.GetExStyle() & WS_EX_CLIENTEDGE);
}

TEST_F(NrvSheet, ASheetWithoutModalFrameGetsASunkenEdge) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 800, 600, nullptr, 0));
  // Created directly instead of through create(), because the style passed here has no
  // DS_MODALFRAME and that decides which border the sheet gets.
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE, 0));
  EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(sheet.GetStyle() & WS_THICKFRAME);
}

TEST_F(NrvSheet, ButtonsShiftTabGrowsPageFollows) {
  create();
  struct Case {
    // The second row returns to the initial size after growth, and the next two change one axis
    // each, so an error that accumulates or mixes the axes would show.
    int dx, dy;
  } cases[] = {{100, 50}, {0, 0}, {37, 0}, {0, 81}, {250, 120}};
  for (const Case& c : cases) {
    grow(c.dx, c.dy);
    for (int id : {IDOK, IDCANCEL, int(ID_APPLY_NOW)})
      EXPECT_EQ(ChildRect(hwnd, id), moved(base[id], c.dx, c.dy)) << id << " by " << c.dx << "," << c.dy;
    EXPECT_EQ(ChildRect(hwnd, int(AFX_IDC_TAB_CONTROL)), stretched(base[int(AFX_IDC_TAB_CONTROL)], c.dx, c.dy));
    EXPECT_EQ(ChildRect(hwnd, pageA.m_hWnd), expectedPage()) << c.dx << "," << c.dy;
  }
}

TEST_F(NrvSheet, InitialSizeLeavesEverythingInPlace) {
  create();
  CRect page = ChildRect(hwnd, pageA.m_hWnd);
  grow(0, 0);
  for (auto& [id, r] : base) EXPECT_EQ(ChildRect(hwnd, id), r) << id;
  EXPECT_EQ(ChildRect(hwnd, pageA.m_hWnd), page);
  EXPECT_EQ(page, expectedPage());
}

TEST_F(NrvSheet, NeverSmallerThanItsInitialSize) {
  create();
  grow(-100, -60);
  CRect now;
  ::GetWindowRect(hwnd, &now);
  EXPECT_EQ(now.Size(), initial.Size());
  // Zeroed first, so the sizes checked below must have been filled in by the sheet.
  MINMAXINFO info{};
  sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, initial.Width());
  EXPECT_EQ(info.ptMinTrackSize.y, initial.Height());
}

TEST_F(NrvSheet, WithoutApplyNowThereIsNoApplyButton) {
  // PSH_HASHELP adds the Help button, so three buttons remain to be checked for the shift.
  create(PSH_NOAPPLYNOW | PSH_HASHELP);
  EXPECT_EQ(::GetDlgItem(hwnd, int(ID_APPLY_NOW)), nullptr);
  EXPECT_FALSE(win::ClickDlgButton(hwnd, int(ID_APPLY_NOW)));
  grow(40, 30);
  for (int id : {IDOK, IDCANCEL, IDHELP}) EXPECT_EQ(ChildRect(hwnd, id), moved(base[id], 40, 30)) << id;
  EXPECT_EQ(sheet.applies, 0);
}

TEST_F(NrvSheet, HelpStaysPutWithoutHasHelp) {
  create();
  EXPECT_EQ(::GetDlgItem(hwnd, IDHELP), nullptr);
}

TEST_F(NrvSheet, MinimizingLeavesEveryControlWhereItWas) {
  create();
  // Growing first makes the test sensitive: a layout run for the minimized size would move the
  // controls away from these grown positions.
  grow(60, 40);
  std::map<int, CRect> before;
  for (auto& [id, r] : base) before[id] = ChildRect(hwnd, id);
  CRect pageGrid = ChildRect(pageA.m_hWnd, kPageGrid);
  sheet.ShowWindow(SW_MINIMIZE);
  // The page lays out its own controls, so it is sent the minimized message separately.
  pageA.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  for (auto& [id, r] : before) EXPECT_EQ(ChildRect(hwnd, id), r) << id;
  EXPECT_EQ(ChildRect(pageA.m_hWnd, kPageGrid), pageGrid);
}

TEST_F(NrvSheet, PagesAreMadeOnFirstActivationAndFitTheGrownSheet) {
  create();
  EXPECT_NE(pageA.m_hWnd, nullptr);
  EXPECT_EQ(pageB.m_hWnd, nullptr);
  CRect gridA = ChildRect(pageA.m_hWnd, kPageGrid);
  grow(100, 50);
  EXPECT_EQ(ChildRect(pageA.m_hWnd, kPageGrid), stretched(gridA, 100, 50));
  ASSERT_TRUE(sheet.SetActivePage(1));
  ASSERT_NE(pageB.m_hWnd, nullptr);
  EXPECT_EQ(ChildRect(hwnd, pageB.m_hWnd), expectedPage());
  // Page B had no window at the initial size, so the expected grid starts from its template
  // rectangle, 5 + 290 = 295 and 30 + 115 = 145. It ends at 395 and 195 although the page was made
  // in a sheet already grown.
  EXPECT_EQ(ChildRect(pageB.m_hWnd, kPageGrid), stretched(CRect(5, 30, 295, 145), 100, 50));
  EXPECT_FALSE(pageA.IsWindowVisible());
  EXPECT_TRUE(pageB.IsWindowVisible());
}

TEST_F(NrvSheet, APageThatRefusesToLeaveKeepsItsTab) {
  create();
  pageA.failExchange = true;
  HWND tab = ::GetDlgItem(hwnd, int(AFX_IDC_TAB_CONTROL));
  EXPECT_FALSE(win::ClickTab(tab, 1));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  // The second click succeeds once the exchange does, so a refusal leaves nothing behind that
  // blocks later changes.
  pageA.failExchange = false;
  EXPECT_TRUE(win::ClickTab(tab, 1));
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  EXPECT_NE(pageB.m_hWnd, nullptr);
}

TEST_F(NrvSheet, ApplyOkCancelStates) {
  enum Action { Apply, Ok, Cancel };
  // A failed exchange expects no apply call, because the pages' data is collected before
  // OnApplyChanges runs. The cancel row sets both the refusal and the failing exchange to show
  // that neither holds the sheet open.
  struct Case {
    const char* what;
    Action action;
    BOOL applyResult;
    bool failExchange;
    // The last two are compared only when open is true; in rows that close the sheet their values
    // have no effect.
    bool open, applyEnabled, modified;
    int applies;
  } cases[] = {
      {"apply accepted", Apply, TRUE, false, true, false, false, 1},
      {"apply refused", Apply, FALSE, false, true, true, true, 1},
      {"apply, exchange fails", Apply, TRUE, true, true, true, true, 0},
      {"ok accepted", Ok, TRUE, false, false, false, false, 1},
      {"ok refused", Ok, FALSE, false, true, true, true, 1},
      {"ok, exchange fails", Ok, TRUE, true, true, true, true, 0},
      {"cancel", Cancel, FALSE, true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    TestSheet s(&subject);
    TestPage a(kPageA), b(kPageB);
    s.AddPage(&a);
    s.AddPage(&b);
    ASSERT_TRUE(s.Create());
    HWND h = s.m_hWnd;
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, int(ID_APPLY_NOW)))) << c.what;
    // Apply starts disabled, and a click on it has an effect only after a page reports a change.
    a.SetModified(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, int(ID_APPLY_NOW)))) << c.what;
    // Set after creation, so the failures concern only the button click.
    s.applyResult = c.applyResult;
    a.failExchange = c.failExchange;
    int id = c.action == Apply ? int(ID_APPLY_NOW) : c.action == Ok ? IDOK : IDCANCEL;
    EXPECT_TRUE(win::ClickDlgButton(h, id)) << c.what;
    EXPECT_EQ(bool(::IsWindow(h)), c.open) << c.what;
    if (c.open) {
      EXPECT_EQ(bool(::IsWindowEnabled(::GetDlgItem(h, int(ID_APPLY_NOW)))), c.applyEnabled) << c.what;
      EXPECT_EQ(bool(a.IsModified()), c.modified) << c.what;
    }
    EXPECT_EQ(s.applies, c.applies) << c.what;
    if (c.applies) {
      EXPECT_EQ(s.lastSubject, &subject) << c.what;
    }
  }
}

TEST_F(NrvSheet, SetSubjectReplacesWhatApplyReceives) {
  create();
  int other = 0;
  sheet.SetSubject(&other);
  EXPECT_EQ(sheet.GetSubject(), &other);
  win::ClickDlgButton(hwnd, int(ID_APPLY_NOW));  // disabled: nothing modified
  EXPECT_EQ(sheet.applies, 0);
  // Page B has no window yet, but its flag alone enables Apply, and an accepted apply clears it
  // again.
  pageB.SetModified(TRUE);  // a page not yet shown
  win::ClickDlgButton(hwnd, int(ID_APPLY_NOW));
  EXPECT_EQ(sheet.lastSubject, &other);
  EXPECT_FALSE(pageB.IsModified());
}

TEST_F(NrvSheet, NoTabSelectionPlacesNothing) {
  create();
  // Moves the page off its initial place, so that staying put differs from a return to the start.
  grow(30, 30);
  CRect page = ChildRect(hwnd, pageA.m_hWnd);
  HWND tab = ::GetDlgItem(hwnd, int(AFX_IDC_TAB_CONTROL));
  ::SendMessage(tab, TCM_DELETEALLITEMS, 0, 0);
  ASSERT_EQ(::SendMessage(tab, TCM_GETCURSEL, 0, 0), -1);
  // Placement is answered with 1 even when no tab is selected, so the page's rectangle is what
  // tells whether it was moved.
  EXPECT_EQ(sheet.SendMessage(NSFlexMsgPlacePage), 1);
  grow(60, 60);  // every resize places the page too
  EXPECT_EQ(ChildRect(hwnd, pageA.m_hWnd), page);
}

TEST_F(NrvSheet, PlacementBeforeInitialisationDoesNothing) {
  // Never created, so it has neither a window nor a tab control when the page activation arrives.
  TestSheet fresh;
  EXPECT_EQ(fresh.OnPageSetActive(0, 0), 1);
}

TEST_F(NrvSheet, APageInAPlainSheetHasNoDocument) {
  create();
  EXPECT_EQ(pageA.GetDocument(), nullptr);
  EXPECT_EQ(pageA.GetView(), nullptr);
  EXPECT_EQ(pageA.updates, 0);
}

TEST_F(NrvSheet, ErasingPaintsTheClipBoxInTheFaceColour) {
  create();
  CDC dc(hwnd);
  // Smaller than the client area, which tells a fill of the clip box from a fill of the whole
  // window.
  dc.SetClipBox(CRect(5, 6, 50, 60));
  EXPECT_EQ(sheet.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc())), TRUE);
  ASSERT_EQ(dc.Fills().size(), 1u);
  EXPECT_EQ(dc.Fills()[0].rect, CRect(5, 6, 50, 60));
  EXPECT_EQ(dc.Fills()[0].color, ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(NrvSheet, OldWindowsInvalidateTheTabControlAfterLayout) {
  // Has to precede create(), so that the sheet is set up under the old version as well.
  win::SetVersion(3);
  create();
  HWND tab = ::GetDlgItem(hwnd, int(AFX_IDC_TAB_CONTROL));
  int before = win::InvalidateCount(tab);
  grow(20, 20);
  EXPECT_GT(win::InvalidateCount(tab), before);
  EXPECT_TRUE(win::LastInvalidateErased(tab));
}

TEST_F(NrvSheet, RunTimeClassesCarryTheirNames) {
  EXPECT_STREQ(sheet.GetRuntimeClass()->m_lpszClassName, "CNSFlexPropertySheet");
  EXPECT_TRUE(sheet.IsKindOf(RUNTIME_CLASS(CPropertySheet)));
  EXPECT_STREQ(pageA.GetRuntimeClass()->m_lpszClassName, "CNSFlexPropertyPage");
  EXPECT_EQ(CRuntimeClass::FromName("CNSFlexMDIChildWnd")->m_pBaseClass, RUNTIME_CLASS(CMDIChildWnd));
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CNSFlexMDIChildWnd)->CreateObject());
  EXPECT_TRUE(made && made->IsKindOf(RUNTIME_CLASS(CNSFlexMDIChildWnd)));
  // The class has run-time type information but cannot be created by name, so CreateObject gives
  // null, unlike the MDI child frame above.
  EXPECT_EQ(RUNTIME_CLASS(CNSFlexDialog)->CreateObject(), nullptr);
}

}  // namespace
