// The window tree: creation and destruction messages, rectangles, Z order, show states,
// placement and tracking sizes.
#include <vector>

#include "platform/win/win_fixture.h"

namespace {

// Creates real trees of windows and compares messages, rectangles and order with exact values. The
// helpers makeTop and makeChild build the windows, and messagesTo filters the trace for one of
// them. Message tests clear the trace after their setup so that just the step under test is seen.
// Screen positions are worked out from the window position, the frame widths of the style and the
// child's offset in the client area.
class WinTree : public WinFixture {};

class TrackLimits : public CWnd {
 protected:
  // Answers the size query with a smallest size of 200 x 100 and a largest of 400 x 300.
  void OnGetMinMaxInfo(MINMAXINFO* info) {
    info->ptMinTrackSize = {200, 100};
    info->ptMaxTrackSize = {400, 300};
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TrackLimits, CWnd)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

std::vector<UINT> messagesTo(HWND hwnd) {
  std::vector<UINT> out;
  // The trace also holds records of other kinds, such as batches, so the kind is checked along
  // with the window.
  for (const auto& r : win::Trace())
    if (r.kind == win::TraceRecord::Message && r.hwnd == hwnd) out.push_back(r.message);
  return out;
}

HWND makeTop(DWORD style = WS_OVERLAPPEDWINDOW, int x = 10, int y = 20, int cx = 300, int cy = 200) {
  return ::CreateWindowEx(0, nullptr, "top", style, x, y, cx, cy, nullptr, 0, nullptr, nullptr);
}

HWND makeChild(HWND parent, int id, int x = 0, int y = 0, int cx = 50, int cy = 20) {
  // For a child window the menu parameter carries the control id.
  return ::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent, UINT_PTR(id), nullptr, nullptr);
}

TEST_F(WinTree, CreationSendsItsMessagesInOrder) {
  win::ClearTrace();
  HWND top = makeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // WM_SHOWWINDOW ends the list because the window is created with WS_VISIBLE.
  std::vector<UINT> expected{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  EXPECT_EQ(messagesTo(top), expected);
  EXPECT_TRUE(::IsWindowVisible(top));
}

TEST_F(WinTree, DestructionReachesParentBeforeChildrenAndFreesLast) {
  HWND top = makeTop();
  HWND child = makeChild(top, 5);
  HWND grandchild = makeChild(child, 6);
  win::ClearTrace();
  ::DestroyWindow(top);
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& r : win::Trace())
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) seen.emplace_back(r.hwnd, r.message);
  // WM_DESTROY travels down while the children still exist; WM_NCDESTROY comes back up, so a
  // window gets its last message after its children have had theirs.
  std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},        {child, WM_DESTROY},
                                              {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                              {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(::IsWindow(top));
  EXPECT_FALSE(::IsWindow(grandchild));
}

TEST_F(WinTree, ChildNeedsAParent) {
  EXPECT_EQ(::CreateWindowEx(0, "Button", "", WS_CHILD, 0, 0, 1, 1, nullptr, 1, nullptr, nullptr), nullptr);
}

TEST_F(WinTree, ClientRectFollowsTheFrameStyle) {
  // The left border is also the width of the right and bottom ones, while the top adds 18 for a
  // caption. With WS_CAPTION that is 3 and 3 + 18 = 21, leaving a client area of 200 - 6 = 194 by
  // 150 - 21 - 3 = 126.
  struct Case {
    DWORD style, exStyle;
    int left, top;  // client origin inside the window
  } cases[] = {
      {WS_POPUP, 0, 0, 0},
      {WS_POPUP | WS_BORDER, 0, 1, 1},
      {WS_POPUP | WS_CAPTION, 0, 3, 21},
      {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 4, 22},
      {WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_CLIENTEDGE, 6, 24},
      {WS_POPUP, WS_EX_DLGMODALFRAME, 3, 3},
  };
  for (const Case& c : cases) {
    HWND w = ::CreateWindowEx(c.exStyle, nullptr, "", c.style, 100, 100, 200, 150, nullptr, 0, nullptr, nullptr);
    CRect client;
    ::GetClientRect(w, &client);
    POINT origin{0, 0};
    ::ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x - 100, c.left) << c.style;
    EXPECT_EQ(origin.y - 100, c.top) << c.style;
    EXPECT_EQ(client.Width(), 200 - 2 * c.left) << c.style;
    EXPECT_EQ(client.Height(), 150 - c.top - c.left) << c.style;
    ::DestroyWindow(w);
  }
}

TEST_F(WinTree, ChildRectanglesAreInTheParentsClientArea) {
  HWND top = makeTop(WS_POPUP | WS_CAPTION, 100, 50);
  HWND child = makeChild(top, 7, 10, 20, 30, 40);
  CRect r;
  ::GetWindowRect(child, &r);
  // Window origin, frame and offset add up: 100 + 3 + 10 = 113 and 50 + 21 + 20 = 91. ChildRect
  // takes the first two off again.
  EXPECT_EQ(r, CRect(113, 91, 143, 131));
  EXPECT_EQ(ChildRect(top, 7), CRect(10, 20, 40, 60));
  EXPECT_EQ(::GetDlgItem(top, 7), child);
  EXPECT_EQ(::GetParent(child), top);
}

TEST_F(WinTree, ChildrenStackInCreationOrderAndZOrderChanges) {
  HWND top = makeTop();
  HWND a = makeChild(top, 1), b = makeChild(top, 2), c = makeChild(top, 3);
  // A new child goes below its siblings, so the first one created stays on top.
  EXPECT_EQ(::GetTopWindow(top), a);
  EXPECT_EQ(::GetNextSibling(a), b);
  ::SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(::GetTopWindow(top), c);
  ::SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The second argument names the window to be placed behind, so c lands directly after b.
  EXPECT_EQ(::GetNextSibling(b), c);
  HWND later = makeTop();
  EXPECT_EQ(::GetTopWindow(::GetDesktopWindow()), later);  // new top-level windows come on top
}

TEST_F(WinTree, PlacementKeepsTheNormalRectangleThroughMaximizeAndMinimize) {
  HWND top = makeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
  WINDOWPLACEMENT wp;
  ::ShowWindow(top, SW_MAXIMIZE);
  ASSERT_TRUE(::GetWindowPlacement(top, &wp));
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 310, 220));
  CRect client;
  ::GetClientRect(top, &client);
  // A maximized window's client area fills the whole desktop that the fixture sets.
  EXPECT_EQ(client.Size(), CSize(1024, 768));
  ::ShowWindow(top, SW_MINIMIZE);
  ::GetWindowPlacement(top, &wp);
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMINIMIZED));
  EXPECT_TRUE(::IsIconic(top));
  // Minimizing from the maximized state must not store the maximized rectangle as the normal one.
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 310, 220));
  ::ShowWindow(top, SW_RESTORE);
  CRect r;
  ::GetWindowRect(top, &r);
  // SW_RESTORE returns to the normal rectangle, although the window was maximized before it was
  // minimized.
  EXPECT_EQ(r, CRect(10, 20, 310, 220));
  EXPECT_EQ(win::TraceOf(top, WM_SIZE).back().wParam, WPARAM(SIZE_RESTORED));
}

TEST_F(WinTree, SizingWindowsObeyTheirTrackingSizes) {
  TrackLimits w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_THICKFRAME, 0, 0, 300, 200, nullptr, 0));
  // A size below the minimum is raised, one inside the limits is kept, and one above the maximum
  // is cut.
  struct Case {
    int cx, cy, wantX, wantY;
  } cases[] = {{100, 50, 200, 100}, {250, 150, 250, 150}, {900, 900, 400, 300}};
  for (const Case& c : cases) {
    w.SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(c.wantX, c.wantY)) << c.cx << "x" << c.cy;
  }
  // A plain child has no tracking size.
  HWND child = makeChild(w.m_hWnd, 1);
  ::SetWindowPos(child, nullptr, 0, 0, 5, 5, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(ChildRect(w.m_hWnd, 1).Size(), CSize(5, 5));
}

TEST_F(WinTree, TextExtentFollowsTheFontModel) {
  HWND top = makeTop();
  CDC dc(top);
  EXPECT_EQ(dc.GetTextExtent("W 36 x"), CSize(6 * 11, 11));  // the dialog font: 11 pixels high
  CFont font;
  font.CreateModelFont(10, 0.8, "Simplex");
  dc.SelectObject(&font);
  // The width is the height times the factor: 10 * 0.8 = 8.
  EXPECT_EQ(dc.GetTextExtent(" "), CSize(8, 10));  // a blank is as wide as any character
  // Empty text has no width but keeps the height of the font.
  EXPECT_EQ(dc.GetTextExtent(""), CSize(0, 10));
  CFont grid;
  // The size is in tenths of a point: 8.3 points at 96 dots per inch are 8.3 * 96 / 72, about 11
  // pixels.
  grid.CreatePointFont(83, "MS Sans Serif");
  EXPECT_EQ(grid.Height(), 11);
}

}  // namespace
