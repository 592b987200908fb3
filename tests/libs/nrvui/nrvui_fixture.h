// Templates and small derived windows shared by the NrvUi tests.
#pragma once

#include "nrvui/nrv_flexdialog.h"
#include "nrvui/nrv_flexsheet.h"
#include "nrvui/nrv_flexview.h"
#include "platform/win/win_fixture.h"

// Registers in-memory dialog templates before each test and supplies a page and a sheet whose
// answers a test can script. The templates are measured in pixels, so the rectangles a test
// expects follow from the numbers here by plain addition. The page and the sheet count the calls
// they receive, and their public flags make a data exchange or an Apply fail on demand.
enum : UINT {
  kLayoutDialog = 500,   // 400 x 300 pixels
  kApplyDialog = 501,    // with an Apply button and an edit
  kPageA = 600,          // 300 x 150 pixels each
  kPageB = 601,
  kFormTemplate = 700,   // 300 x 200 pixels
};
enum : int { kButton = 10, kGrid = 11, kLabel = 12, kCentred = 13, kCombo = 14, kEdit = 20, kPageGrid = 21, kFormGrid = 30 };

inline win::DialogItem Item(const char* cls, int id, int x, int y, int cx, int cy) {
  win::DialogItem item;
  item.className = cls;
  item.id = id;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

class NrvUiFixture : public WinFixture {
 protected:
  // A derived fixture that overrides SetUp has to call this one before it creates a window,
  // because the templates are registered here.
  void SetUp() override {
    WinFixture::SetUp();
    win::DialogTemplate layout;
    layout.pixelUnits = true;
    layout.style = WS_POPUP | WS_CAPTION;
    layout.cx = 400;
    layout.cy = 300;
    layout.items = {Item("Button", kButton, 320, 260, 70, 30), Item("Static", kGrid, 10, 10, 380, 240),
                    Item("Static", kLabel, 20, 260, 50, 20), Item("Static", kCentred, 100, 100, 50, 20),
                    Item("ComboBox", kCombo, 200, 260, 80, 20)};
    win::RegisterDialogTemplate(kLayoutDialog, layout);

    // The copy keeps pixelUnits and the 400 x 300 size; only the style and the items are replaced.
    win::DialogTemplate apply = layout;
    apply.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
    apply.items = {Item("Edit", kEdit, 10, 10, 100, 20), Item("Button", IDOK, 200, 260, 60, 25),
                   Item("Button", IDCANCEL, 265, 260, 60, 25), Item("Button", int(ID_APPLY_NOW), 330, 260, 60, 25)};
    win::RegisterDialogTemplate(kApplyDialog, apply);

    for (UINT id : {UINT(kPageA), UINT(kPageB)}) {
      win::DialogTemplate page;
      page.pixelUnits = true;
      page.caption = id == kPageA ? "Angles" : "Channels";
      page.cx = 300;
      page.cy = 150;
      page.items = {Item("Edit", kEdit, 5, 5, 100, 20), Item("Static", kPageGrid, 5, 30, 290, 115)};
      win::RegisterDialogTemplate(id, page);
    }

    win::DialogTemplate form;
    form.pixelUnits = true;
    form.style = WS_CHILD;
    form.cx = 300;
    form.cy = 200;
    form.items = {Item("Static", kFormGrid, 10, 10, 280, 180)};
    win::RegisterDialogTemplate(kFormTemplate, form);
  }
};

// A page that counts document updates and can refuse its data exchange.
class TestPage : public CNSFlexPropertyPage {
 public:
  // The constraint is registered before the page has a window. A page grown by 100 x 50 should
  // show its grid at 390 x 165 instead of 290 x 115.
  explicit TestPage(UINT id) : CNSFlexPropertyPage(id) {
    AddFlexConstraint(kPageGrid, NSFlexExpandRight, NSFlexExpandDown);
  }
  void OnUpdate(CView*, LPARAM hint, CObject*) override {
    ++updates;
    lastHint = hint;
  }
  void DoDataExchange(CDataExchange* dx) override {
    // Only the saving direction fails, so a page with failExchange set can still load its
    // controls.
    if (dx->m_bSaveAndValidate && failExchange) dx->Fail();
  }
  int updates = 0;
  LPARAM lastHint = 0;
  bool failExchange = false;
};

class TestSheet : public CNSFlexPropertySheet {
 public:
  explicit TestSheet(void* subject = nullptr, CWnd* parent = nullptr) : CNSFlexPropertySheet("Steel", parent, 0, subject) {}
  BOOL OnApplyChanges(void* subject) override {
    // Counted before the answer is given, so refused calls are included.
    ++applies;
    lastSubject = subject;
    return applyResult;
  }
  int applies = 0;
  void* lastSubject = nullptr;
  BOOL applyResult = TRUE;
};
