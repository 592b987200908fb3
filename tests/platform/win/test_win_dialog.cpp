// Dialogs with data exchange, and the stock property sheet's own page handling.
#include "platform/win/win_fixture.h"

namespace {

// Checks how values travel between a dialog's members and its edit controls, and how a property
// sheet creates, activates and applies its pages. SetUp registers the templates by id, and the
// dialogs and pages are later created from them, so it has to run before any Create or DoModal.
// The modal tests install a driver callback that plays the user while DoModal runs, then check the
// results once it has returned.
enum : UINT { kDialog = 900, kPage1 = 901, kPage2 = 902 };
enum : int { kName = 10, kCount = 11, kRatio = 12 };

win::DialogItem edit(int id, int y) {
  win::DialogItem item;
  item.className = "Edit";
  item.id = id;
  item.x = 5;
  item.y = y;
  item.cx = 80;
  item.cy = 12;
  return item;
}

class ValuesDialog : public CDialog {
 public:
  ValuesDialog() : CDialog(UINT(kDialog)) {}
  // One routine serves both directions: creating the dialog fills the controls from the members,
  // and UpdateData(TRUE) reads the controls back into them.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kName, name);
    DDX_Text(dx, kCount, count);
    DDX_Text(dx, kRatio, ratio);
  }
  // These starting values must survive an exchange that fails and a dialog that is cancelled.
  CString name = "W 36";
  int count = 12;
  double ratio = 0.5;
};

class CountingPage : public CPropertyPage {
 public:
  explicit CountingPage(UINT id) : CPropertyPage(id) {}
  BOOL OnApply() override {
    ++applies;
    return CPropertyPage::OnApply();
  }
  BOOL OnSetActive() override {
    ++activations;
    return CPropertyPage::OnSetActive();
  }
  int applies = 0;
  int activations = 0;
};

class WinDialog : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    win::DialogTemplate t;
    t.caption = "Values";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.cx = 120;
    t.cy = 60;
    t.items = {edit(kName, 5), edit(kCount, 20), edit(kRatio, 35)};
    win::RegisterDialogTemplate(kDialog, t);
    for (UINT id : {UINT(kPage1), UINT(kPage2)}) {
      win::DialogTemplate p;
      p.caption = id == kPage1 ? "One" : "Two";
      p.cx = 100;
      p.cy = 50;
      p.items = {edit(kName, 5)};
      win::RegisterDialogTemplate(id, p);
    }
  }
  static CString text(HWND dlg, int id) {
    CString s;
    CWnd::FromHandle(::GetDlgItem(dlg, id))->GetWindowText(s);
    return s;
  }
};

TEST_F(WinDialog, DataExchangeFillsControlsAndReadsThemBack) {
  ValuesDialog dlg;
  ASSERT_TRUE(dlg.Create(UINT(kDialog)));
  EXPECT_EQ(text(dlg.m_hWnd, kName), "W 36");
  EXPECT_EQ(text(dlg.m_hWnd, kCount), "12");
  EXPECT_EQ(text(dlg.m_hWnd, kRatio), "0.5");
  ::SetWindowText(::GetDlgItem(dlg.m_hWnd, kCount), " 40 ");
  ::SetWindowText(::GetDlgItem(dlg.m_hWnd, kRatio), "2.25");
  // Blanks around a number are ignored, so " 40 " reads as 40.
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.count, 40);
  EXPECT_EQ(dlg.ratio, 2.25);
}

TEST_F(WinDialog, NumbersThatDoNotReadFailTheExchange) {
  // Nothing at all, trailing letters, no digits, and a number beyond the range of int: each must
  // fail the exchange and leave count at 12.
  const char* bad[] = {"", "12x", "x", "99999999999"};
  for (const char* text : bad) {
    ValuesDialog dlg;
    ASSERT_TRUE(dlg.Create(UINT(kDialog)));
    ::SetWindowText(::GetDlgItem(dlg.m_hWnd, kCount), text);
    EXPECT_FALSE(dlg.UpdateData(TRUE)) << text;
    EXPECT_EQ(dlg.count, 12) << text;
  }
}

TEST_F(WinDialog, ModalDialogEndsWithWhatTheUserPressed) {
  struct Case {
    int button;
    int expected;
  } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {0, IDCANCEL}};
  for (const Case& c : cases) {
    ValuesDialog dlg;
    // The template has no buttons: the driver presses them by sending their commands.
    win::SetModalDriver([&](HWND h) {
      ::SetWindowText(::GetDlgItem(h, kName), "changed");
      // With button 0 no command is sent, so the driver returns without ending the dialog, and
      // DoModal must still come back with IDCANCEL.
      if (c.button) ::SendMessage(h, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
    });
    EXPECT_EQ(dlg.DoModal(), c.expected);
    EXPECT_EQ(dlg.name, c.button == IDOK ? "changed" : "W 36");
    EXPECT_EQ(dlg.m_hWnd, nullptr);
  }
}

TEST_F(WinDialog, StockSheetAppliesEveryShownPage) {
  CPropertySheet sheet("Sheet");
  CountingPage one(kPage1), two(kPage2);
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  win::SetModalDriver([&](HWND h) {
    // A page gets its window when it is first shown, so the second has none before SetActivePage.
    EXPECT_EQ(two.m_hWnd, nullptr);
    sheet.SetActivePage(1);
    // Marking a page modified enables the Apply button, and applying disables it again.
    one.SetModified(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, int(ID_APPLY_NOW))));
    win::ClickDlgButton(h, int(ID_APPLY_NOW));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, int(ID_APPLY_NOW))));
    win::ClickDlgButton(h, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // Apply and OK each apply both pages, including the one never marked modified, which makes 2
  // apiece.
  EXPECT_EQ(one.applies, 2);
  EXPECT_EQ(two.applies, 2);
  EXPECT_EQ(one.activations, 1);
  EXPECT_EQ(two.activations, 1);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(WinDialog, TabsCarryThePageCaptions) {
  CPropertySheet sheet("Sheet");
  // The second page takes its caption from string 77 instead of the template's "Two". The string
  // is registered after the page is constructed, so its text has to be fetched later than that.
  CPropertyPage one(kPage1), two(kPage2, 77);
  win::RegisterString(77, "From the string table");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  ASSERT_TRUE(sheet.Create());
  CTabCtrl* tab = sheet.GetTabControl();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetItemCount(), 2);
  CRect first, second;
  ASSERT_TRUE(tab->GetItemRect(0, &first));
  ASSERT_TRUE(tab->GetItemRect(1, &second));
  // A tab is 11 pixels per character plus 12 wide: "One" runs from 2 to 47, and the 21 characters
  // of the other caption take 243.
  EXPECT_EQ(first, CRect(2, 2, 2 + 3 * 11 + 12, win::kTabRowBottom));  // "One" by the font model
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(second.Width(), 21 * 11 + 12);
  EXPECT_FALSE(tab->GetItemRect(2, &first));
}

}  // namespace
