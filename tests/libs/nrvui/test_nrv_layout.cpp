// The layout engine, seen through a resizable dialog: edges follow the growth beyond the base
// size by their fractions, in one batch; smaller windows show the base layout.
#include "libs/nrvui/nrvui_fixture.h"

namespace {

// Checks where controls end up when a dialog with registered constraints is resized. Each
// constraint holds one fraction per edge, and an edge moves by that fraction of the growth beyond
// the template size. The shared dialog registers its constraints first and is created afterwards;
// tests then resize it and compare child rectangles or count the batches in the trace. Tests that
// need other constraints build a dialog of their own.
class Centred : public CNSFlexHorizontalConstraint {
 public:
  // Equal fractions keep the width: at 100 pixels of growth both edges move 50, so 100..150
  // becomes 150..200.
  Centred() : CNSFlexHorizontalConstraint(0.5f, 0.5f) {}
  // Cloning as Centred keeps the Init override, which a copy of the base type would lose.
  CNSFlexHorizontalConstraint* CopyMe() const override { return new Centred(*this); }
  void Init(const CWnd*, int baseWidth) override { seenBase = baseWidth; }
  // Static because SetUp passes a temporary, which is gone by the time a test could ask it what
  // Init received.
  static int seenBase;
};
int Centred::seenBase = 0;

class NrvLayout : public NrvUiFixture {
 protected:
  void SetUp() override {
    NrvUiFixture::SetUp();
    dlg.AddFlexConstraint(kButton, NSFlexShiftRight, NSFlexShiftDown);
    dlg.AddFlexConstraint(kGrid, NSFlexExpandRight, NSFlexExpandDown);
    dlg.AddFlexConstraint(kLabel, NSFlexHorizontallyFixed, NSFlexVerticallyFixed);
    dlg.AddFlexConstraint(kCentred, Centred(), NSFlexShiftDown);
    ASSERT_TRUE(dlg.Create(kLayoutDialog));
  }
  // Counts since the last ClearTrace, so a test clears the trace just before the resize it
  // measures.
  int batches() const {
    int n = 0;
    for (const auto& r : win::Trace()) n += r.kind == win::TraceRecord::Batch ? 1 : 0;
    return n;
  }
  CNSFlexDialog dlg{kLayoutDialog};
};

TEST_F(NrvLayout, EdgesFollowGrowthAndShrinkingShowsTheBase) {
  struct Case {
    int cx, cy;
    // Rectangles are left, top, right, bottom. In the first row the growth is 100 x 50, so the
    // button goes from (320, 260) to (420, 310) while the grid moves only its right and bottom
    // edges. The last row is wider but lower than the base: width still adds 50, height adds
    // nothing, so the axes are limited separately.
    CRect button, grid, label, centred;
  } cases[] = {
      {500, 350, {420, 310, 490, 340}, {10, 10, 490, 300}, {20, 260, 70, 280}, {150, 150, 200, 170}},
      {350, 280, {320, 260, 390, 290}, {10, 10, 390, 250}, {20, 260, 70, 280}, {100, 100, 150, 120}},
      {501, 300, {421, 260, 491, 290}, {10, 10, 491, 250}, {20, 260, 70, 280}, {150, 100, 200, 120}},  // 50.5 -> 50
      {400, 300, {320, 260, 390, 290}, {10, 10, 390, 250}, {20, 260, 70, 280}, {100, 100, 150, 120}},
      {450, 250, {370, 260, 440, 290}, {10, 10, 440, 250}, {20, 260, 70, 280}, {125, 100, 175, 120}},
  };
  for (const Case& c : cases) {
    ResizeClient(dlg.m_hWnd, c.cx, c.cy);
    EXPECT_EQ(ChildRect(dlg.m_hWnd, kButton), c.button) << c.cx << "x" << c.cy;
    EXPECT_EQ(ChildRect(dlg.m_hWnd, kGrid), c.grid) << c.cx << "x" << c.cy;
    EXPECT_EQ(ChildRect(dlg.m_hWnd, kLabel), c.label) << c.cx << "x" << c.cy;
    EXPECT_EQ(ChildRect(dlg.m_hWnd, kCentred), c.centred) << c.cx << "x" << c.cy;
  }
  EXPECT_EQ(Centred::seenBase, 400);  // Init saw the base width at capture
}

TEST_F(NrvLayout, EveryResizeIsOneBatch) {
  win::ClearTrace();
  ResizeClient(dlg.m_hWnd, 480, 320);
  EXPECT_EQ(batches(), 1);
  for (const auto& r : win::Trace())
    if (r.kind == win::TraceRecord::Batch) {
      // One move per constraint registered in SetUp, including the fixed label; the combo box has
      // no constraint and is not among them.
      EXPECT_EQ(r.moves.size(), 4u);
    }
}

TEST_F(NrvLayout, MinimizingLeavesControlsInPlace) {
  ResizeClient(dlg.m_hWnd, 500, 350);
  // The message carries a size of 0 x 0. Treated as a real size it would put the button back at
  // its base position (320, 260).
  dlg.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(ChildRect(dlg.m_hWnd, kButton), CRect(420, 310, 490, 340));
}

TEST_F(NrvLayout, NothingRegisteredIgnoresResizes) {
  CNSFlexDialog plain(kLayoutDialog);
  ASSERT_TRUE(plain.Create(kLayoutDialog));
  win::ClearTrace();
  ResizeClient(plain.m_hWnd, 500, 350);
  EXPECT_EQ(batches(), 0);
  EXPECT_EQ(ChildRect(plain.m_hWnd, kButton), CRect(320, 260, 390, 290));
}

TEST_F(NrvLayout, AMissingControlStopsAllLayoutQuietly) {
  CNSFlexDialog missing(kLayoutDialog);
  missing.AddFlexConstraint(kButton, NSFlexShiftRight, NSFlexShiftDown);
  // No item has the id 999. The button's own constraint is valid, yet it must not move either.
  missing.AddFlexConstraint(999, NSFlexShiftRight, NSFlexShiftDown);
  ASSERT_TRUE(missing.Create(kLayoutDialog));
  win::ClearTrace();
  ResizeClient(missing.m_hWnd, 500, 350);
  // A second resize shows that layout stays off after the first attempt.
  ResizeClient(missing.m_hWnd, 520, 350);
  EXPECT_EQ(batches(), 0);
  EXPECT_EQ(ChildRect(missing.m_hWnd, kButton), CRect(320, 260, 390, 290));
}

TEST_F(NrvLayout, TheLaterOfTwoRegistrationsDecides) {
  CNSFlexDialog twice(kLayoutDialog);
  twice.AddFlexConstraint(kButton, NSFlexShiftRight, NSFlexShiftDown);
  twice.AddFlexConstraint(kButton, NSFlexHorizontallyFixed, NSFlexVerticallyFixed);
  ASSERT_TRUE(twice.Create(kLayoutDialog));
  win::ClearTrace();
  ResizeClient(twice.m_hWnd, 500, 350);
  // The batch proves that layout ran, so the unmoved button is the work of the fixed constraint
  // and not of a skipped layout.
  EXPECT_EQ(batches(), 1);
  EXPECT_EQ(ChildRect(twice.m_hWnd, kButton), CRect(320, 260, 390, 290));
}

TEST_F(NrvLayout, ADestroyedControlAbandonsTheBatch) {
  ResizeClient(dlg.m_hWnd, 450, 300);  // captured
  ::DestroyWindow(::GetDlgItem(dlg.m_hWnd, kLabel));
  // With the batch applied the button would be at (420, 310); it keeps the 50 pixels of shift from
  // the resize to 450 x 300.
  ResizeClient(dlg.m_hWnd, 500, 350);
  EXPECT_EQ(ChildRect(dlg.m_hWnd, kButton), CRect(370, 260, 440, 290));  // stays where the last layout put it
}

TEST_F(NrvLayout, OldWindowsMeasureComboBoxesDroppedDown) {
  // Set before the dialog is created, so creation, capture and layout all see the old version.
  win::SetVersion(3);
  CNSFlexDialog old(kLayoutDialog);
  old.AddFlexConstraint(kCombo, NSFlexHorizontallyFixed, NSFlexShiftDown);
  ASSERT_TRUE(old.Create(kLayoutDialog));
  int invalidated = win::InvalidateCount(old.m_hWnd);
  ResizeClient(old.m_hWnd, 400, 310);
  // The client is 10 higher than the base, so the top goes from 260 to 270, and 270 + 120 gives
  // the bottom of 390.
  EXPECT_EQ(ChildRect(old.m_hWnd, kCombo), CRect(200, 270, 280, 390));  // 20 high + 100 of drop-down
  EXPECT_GT(win::InvalidateCount(old.m_hWnd), invalidated);
  EXPECT_TRUE(win::LastInvalidateErased(old.m_hWnd));
}

TEST_F(NrvLayout, ConstraintsCopyTheirFractions) {
  CNSFlexHorizontalConstraint h(0.25f, 0.75f), copy;
  copy = h;
  EXPECT_EQ(copy.GetLeft(), 0.25f);
  EXPECT_EQ(copy.GetRight(), 0.75f);
  // CopyMe returns a new object that the caller owns. Reading it through the base class checks
  // that the fractions came along.
  std::unique_ptr<CNSFlexVerticalConstraint> clone(NSFlexExpandDown.CopyMe());
  EXPECT_EQ(clone->GetTop(), 0.0f);
  EXPECT_EQ(clone->GetBottom(), 1.0f);
  // A fraction of 0 leaves an edge where it is and 1 moves it by the whole growth. Equal values
  // therefore shift a control, while 0 and 1 stretch it.
  struct {
    const CNSFlexHorizontalConstraint& c;
    float l, r;
  } hs[] = {{NSFlexHorizontallyFixed, 0, 0}, {NSFlexShiftRight, 1, 1}, {NSFlexExpandRight, 0, 1}};
  for (auto& x : hs) EXPECT_TRUE(x.c.GetLeft() == x.l && x.c.GetRight() == x.r);
  struct {
    const CNSFlexVerticalConstraint& c;
    float t, b;
  } vs[] = {{NSFlexVerticallyFixed, 0, 0}, {NSFlexShiftDown, 1, 1}, {NSFlexExpandDown, 0, 1}};
  for (auto& x : vs) EXPECT_TRUE(x.c.GetTop() == x.t && x.c.GetBottom() == x.b);
}

}  // namespace
