// The dialog, form view, MDI child frame and sheet view: the minimum-size handshake, the sheet
// view's sizing and document updates, key translation, and the dialog's Apply.
#include "libs/nrvui/nrvui_fixture.h"

namespace {

// Follows sizes and updates between a frame, the view in it and, for the sheet view, the property
// sheet inside that view. On its initial update a view fits the frame to its content and sends the
// fitted size, which the library's own frame class then reports as its minimum. Plain MDI frames
// serve as the counterpart without that minimum. The remaining tests cover document updates
// reaching pages, keys passed up to the main frame, and the dialog's OK and Apply.
class TestFormView : public CNSFlexFormView {
 public:
  TestFormView() : CNSFlexFormView(UINT(kFormTemplate)) { AddFlexConstraint(kFormGrid, NSFlexExpandRight, NSFlexExpandDown); }
};

class TestSheetView : public CNSFlexPropertySheetView {
 public:
  // An empty body satisfies the pure virtual in MFC's CView; the view paints nothing of its own.
  void OnDraw(CDC*) override {}
};

class TestDialog : public CNSFlexDialog {
 public:
  TestDialog() : CNSFlexDialog(UINT(kApplyDialog)) {}
  BOOL OnApplyChanges(void*) override {
    // Refused calls are counted too, as the result is returned afterwards.
    ++applies;
    return applyResult;
  }
  int applies = 0;
  BOOL applyResult = TRUE;
};

class NrvViews : public NrvUiFixture {
 protected:
  // The main frame comes first because the MDI client is created as its child, and the document
  // frames are in turn created inside the client.
  void SetUp() override {
    NrvUiFixture::SetUp();
    ASSERT_TRUE(mainFrame.Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 740)));
    ASSERT_TRUE(mdiClient.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 980, 700, mainFrame.m_hWnd, 1));
  }
  MINMAXINFO minMax(CWnd& w) {
    MINMAXINFO info{};
    // Preset to -1 so that a minimum of 0 can be told from a field nobody wrote.
    info.ptMinTrackSize = {-1, -1};
    w.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
  }
  CSize windowSize(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r.Size();
  }
  CSize clientSize(const CWnd& w) {
    CRect r;
    w.GetClientRect(&r);
    return r.Size();
  }

  CFrameWnd mainFrame;
  CWnd mdiClient;
  CDocument doc;
};

TEST_F(NrvViews, AFrameThatNeverHeardTheViewHasNoMinimum) {
  CNSFlexMDIChildWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Doc", WS_VISIBLE, CRect(0, 0, 400, 300), &mdiClient));
  MINMAXINFO info = minMax(frame);
  EXPECT_EQ(info.ptMinTrackSize.x, 0);
  EXPECT_EQ(info.ptMinTrackSize.y, 0);
}

TEST_F(NrvViews, FormViewFitsItsFrameAndFixesTheMinimum) {
  CNSFlexMDIChildWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Doc", WS_VISIBLE, CRect(0, 0, 600, 500), &mdiClient));
  auto* view = new TestFormView;
  ASSERT_TRUE(view->CreateView(&frame, &doc));
  // Cleared here so that the count below covers the initial update alone.
  win::ClearTrace();
  frame.InitialUpdateFrame(&doc);
  EXPECT_EQ(win::TraceOf(frame.m_hWnd, NSFlexMsgSetMinTrackSize).size(), 1u);
  EXPECT_EQ(clientSize(*view), CSize(300, 200));  // the template's size exactly
  CSize fitted = windowSize(frame);
  MINMAXINFO info = minMax(frame);
  EXPECT_EQ(info.ptMinTrackSize.x, fitted.cx);
  EXPECT_EQ(info.ptMinTrackSize.y, fitted.cy);
  // Asks for 50 pixels less each way; the frame is expected to hold the fitted size.
  frame.SetWindowPos(nullptr, 0, 0, fitted.cx - 50, fitted.cy - 50, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(windowSize(frame), fitted);  // cannot shrink below the fitted size
  frame.SetWindowPos(nullptr, 0, 0, fitted.cx + 50, fitted.cy + 40, SWP_NOMOVE | SWP_NOZORDER);
  // From the template, the grid's right edge is 290 + 50 = 340 and its bottom 190 + 40 = 230.
  EXPECT_EQ(ChildRect(view->m_hWnd, kFormGrid), CRect(10, 10, 340, 230));  // grown with the view
  view->DestroyWindow();
  delete view;
}

TEST_F(NrvViews, FormViewInAPlainFrameSendsNoMinimum) {
  CMDIChildWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Doc", WS_VISIBLE, CRect(0, 0, 600, 500), &mdiClient));
  TestFormView view;
  ASSERT_TRUE(view.CreateView(&frame, &doc));
  win::ClearTrace();
  frame.InitialUpdateFrame(&doc);
  // The view still fits the frame to 300 x 200 but does not send the message to a frame of another
  // class.
  EXPECT_TRUE(win::TraceOf(frame.m_hWnd, NSFlexMsgSetMinTrackSize).empty());
  EXPECT_EQ(clientSize(view), CSize(300, 200));
  CSize fitted = windowSize(frame);
  frame.SetWindowPos(nullptr, 0, 0, fitted.cx - 50, fitted.cy - 50, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(windowSize(frame), CSize(fitted.cx - 50, fitted.cy - 50));  // only the platform's own minimum
}

class SheetViewTest : public NrvViews {
 protected:
  // A template so that a test can choose a frame that keeps a minimum or one that does not. The
  // frame belongs to the test and is created here.
  template <class Frame>
  void open(Frame& frame) {
    ASSERT_TRUE(frame.Create(nullptr, "Doc", WS_VISIBLE, CRect(0, 0, 700, 600), &mdiClient));
    // The sheet object exists before the view has a window, so the pages are added first and are
    // there when the sheet's window is made.
    view.GetFlexPropertySheet()->AddPage(&pageA);
    view.GetFlexPropertySheet()->AddPage(&pageB);
    ASSERT_TRUE(view.CreateView(&frame, &doc));
    frame.InitialUpdateFrame(&doc);
    sheet = view.GetFlexPropertySheet();
    ASSERT_NE(sheet->m_hWnd, nullptr);
    // Measured after the initial update, when the sheet has its window; the sizing tests add to or
    // subtract from this value.
    initialSheet = windowSize(*sheet);
  }
  TestPage pageA{kPageA}, pageB{kPageB};
  TestSheetView view;
  CNSFlexPropertySheet* sheet = nullptr;
  CSize initialSheet;
};

TEST_F(SheetViewTest, SheetIsAChildThatCarriesTheSunkenEdge) {
  CNSFlexMDIChildWnd frame;
  open(frame);
  EXPECT_EQ(sheet->GetParent(), &view);
  EXPECT_TRUE(sheet->GetStyle() & WS_CHILD);
  EXPECT_FALSE(sheet->GetStyle() & WS_SYSMENU);
  EXPECT_TRUE(sheet->GetExStyle() & WS_EX_CLIENTEDGE);
  // The edge sits on the sheet and not on the view, so the view's client area can equal the
  // sheet's window size exactly.
  EXPECT_FALSE(view.GetExStyle() & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(view.GetStyle() & WS_CLIPCHILDREN);
  EXPECT_EQ(view.GetTotalSize(), initialSheet);
  EXPECT_EQ(view.GetMapMode(), MM_TEXT);
  EXPECT_EQ(clientSize(view), initialSheet);
  MINMAXINFO info = minMax(frame);
  EXPECT_EQ(CSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y), windowSize(frame));
}

TEST_F(SheetViewTest, AnEnlargedViewGivesTheSheetItsWindowSize) {
  CNSFlexMDIChildWnd frame;
  open(frame);
  CSize f = windowSize(frame);
  frame.SetWindowPos(nullptr, 0, 0, f.cx + 120, f.cy + 80, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(windowSize(*sheet), windowSize(view));
  EXPECT_EQ(windowSize(*sheet), CSize(initialSheet.cx + 120, initialSheet.cy + 80));
}

TEST_F(SheetViewTest, ASmallerViewScrollsOverTheSheet) {
  // In the library's frame the minimum would stop the shrinking, and the view could not become
  // smaller than the sheet.
  CMDIChildWnd frame;  // no minimum from the view
  open(frame);
  CSize f = windowSize(frame);
  frame.SetWindowPos(nullptr, 0, 0, f.cx - 100, f.cy - 60, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(windowSize(view), CSize(initialSheet.cx - 100, initialSheet.cy - 60));
  EXPECT_EQ(windowSize(*sheet), initialSheet);
}

TEST_F(SheetViewTest, DocumentUpdatesReachOnlyPagesThatWereShown) {
  CNSFlexMDIChildWnd frame;
  open(frame);
  EXPECT_EQ(pageA.GetDocument(), &doc);  // the page finds its frame's document
  EXPECT_EQ(pageA.GetView(), &view);
  EXPECT_EQ(pageA.updates, 1);  // at its initialisation
  doc.UpdateAllViews(nullptr, 42);
  EXPECT_EQ(pageA.updates, 2);
  EXPECT_EQ(pageA.lastHint, 42);
  // Page B has no window yet and misses this update; it gets its first one when it is activated.
  EXPECT_EQ(pageB.updates, 0);
  sheet->SetActivePage(1);
  EXPECT_EQ(pageB.updates, 1);
  doc.UpdateAllViews(nullptr, 7);
  // Page A is hidden now but still receives updates, since it has been shown before.
  EXPECT_EQ(pageA.updates, 3);
  EXPECT_EQ(pageB.updates, 2);
}

TEST_F(SheetViewTest, FramesTranslateKeysUnlessInContextHelp) {
  CNSFlexMDIChildWnd frame;
  open(frame);
  mainFrame.AddAccelerator('K', 0x8001);
  // Aimed at a button inside the sheet, while the accelerator belongs to the main frame, so the
  // key has to be passed up through the frames.
  MSG key{::GetDlgItem(sheet->m_hWnd, IDOK), WM_KEYDOWN, 'K', 0};
  win::ClearTrace();
  EXPECT_TRUE(sheet->PreTranslateMessage(&key));
  auto commands = win::TraceOf(mainFrame.m_hWnd, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 0x8001);
  MSG other{key.hwnd, WM_KEYDOWN, 'Q', 0};
  EXPECT_FALSE(sheet->PreTranslateMessage(&other));
  mainFrame.m_bHelpMode = TRUE;
  // The same key that was translated above is now left alone, so the help mode of the main frame
  // is what makes the difference.
  EXPECT_FALSE(sheet->PreTranslateMessage(&key));
}

TEST_F(SheetViewTest, FocusGoesToTheSheet) {
  CNSFlexMDIChildWnd frame;
  open(frame);
  view.SetFocus();
  EXPECT_EQ(::GetFocus(), sheet->m_hWnd);
}

TEST_F(NrvViews, DialogModifiedFlagDrivesItsApplyButton) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(UINT(kApplyDialog)));
  HWND apply = ::GetDlgItem(dlg.m_hWnd, int(ID_APPLY_NOW));
  EXPECT_FALSE(::IsWindowEnabled(apply));  // disabled at initialisation
  dlg.SetModified(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(apply));
  dlg.applyResult = FALSE;
  win::ClickButton(apply);
  EXPECT_TRUE(dlg.IsModified());
  dlg.applyResult = TRUE;
  win::ClickButton(apply);
  EXPECT_FALSE(dlg.IsModified());
  EXPECT_FALSE(::IsWindowEnabled(apply));
  // Both clicks reached the hook; the refused one kept the flag and left the button enabled for
  // the second.
  EXPECT_EQ(dlg.applies, 2);

  CNSFlexDialog bare{UINT(kLayoutDialog)};
  ASSERT_TRUE(bare.Create(UINT(kLayoutDialog)));
  bare.SetModified(TRUE);  // no Apply button: only the flag
  EXPECT_TRUE(bare.IsModified());
}

TEST_F(NrvViews, DialogOkNeedsTheApplyHook) {
  struct Case {
    BOOL applyResult;
    int expected;
  } cases[] = {{TRUE, IDOK}, {FALSE, IDCANCEL}};
  for (const Case& c : cases) {
    TestDialog dlg;
    dlg.applyResult = c.applyResult;
    bool stillOpenAfterOk = false;
    // DoModal returns only when the dialog ends, so the clicks come from this driver while it
    // runs. The captured locals outlive the call.
    win::SetModalDriver([&](HWND h) {
      win::ClickDlgButton(h, IDOK);
      stillOpenAfterOk = ::IsWindowVisible(h);
      // After a refused OK the dialog is still open, and Cancel ends it, which is why that row
      // expects IDCANCEL. Cancel does not call the hook, so applies stays at 1.
      if (stillOpenAfterOk) win::ClickDlgButton(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), c.expected);
    EXPECT_EQ(stillOpenAfterOk, !c.applyResult);
    EXPECT_EQ(dlg.applies, 1);
  }
}

TEST_F(NrvViews, DialogKeepsItsInitialSizeAsMinimum) {
  // This dialog registers no constraints, so the minimum size does not depend on having any.
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(UINT(kApplyDialog)));
  CSize initial = windowSize(dlg);
  dlg.SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(windowSize(dlg), initial);
}

}  // namespace
