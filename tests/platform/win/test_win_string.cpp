// The class library's string and arrays, where they go beyond std::string.
#include "platform/win/win_fixture.h"

namespace {

// Covers the edges of the string, array and module helpers: odd lengths, null text, wide
// characters, indexes out of range, and calls that come in pairs. These are plain tests without
// the window fixture, so nothing is reset between them.
TEST(WinString, ConstructorsAndWideText) {
  const unsigned short wide[] = {'A', 0xE9, 0x263A, 0xD83D, 0xDE00, 'z', 0};
  // 0xE9 fits in one byte and is kept. 0x263A becomes one question mark, and the surrogate pair
  // 0xD83D 0xDE00 becomes one more, not two.
  EXPECT_EQ(CString(wide), CString("A\xE9??z"));
  EXPECT_EQ(CString('x', 3), "xxx");
  // A negative count gives empty text, and a length beyond the terminator stops at it.
  EXPECT_EQ(CString('x', -1), "");
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString("ab", 10), "ab");
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
}

TEST(WinString, PiecesStayInsideTheText) {
  CString s("a,b,c");
  EXPECT_EQ(s.Find(','), 1);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Left(99), "a,b,c");
  EXPECT_EQ(s.Mid(4), "c");
  EXPECT_EQ(s.Mid(9), "");
  EXPECT_EQ(s.Right(2), ",c");
  // Index 5 equals the length, so even the position of the terminator is out of bounds.
  EXPECT_THROW(s.GetAt(5), std::out_of_range);
  CString f;
  f.Format("%ld %s", 12L, "x");
  EXPECT_EQ(f, "12 x");
  EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
}

TEST(WinArray, IndexesOutsideTheArrayThrow) {
  CArray<double, double> a;
  a.SetSize(3);
  EXPECT_EQ(a.GetSize(), 3);
  // SetSize fills new elements with zero.
  EXPECT_EQ(a[2], 0.0);
  EXPECT_THROW(a[3], std::out_of_range);
  EXPECT_THROW(a[-1], std::out_of_range);
  CWordArray w;
  w.Add(1);
  w.InsertAt(0, 5);
  // Inserting at 0 pushes the 1 up to index 1.
  EXPECT_EQ(w[0], 5);
  w.RemoveAt(0);
  EXPECT_EQ(w.GetSize(), 1);
}

}  // namespace

namespace {

TEST(WinModule, ExtensionModulesIconsAndTheWaitCursor) {
  AFX_EXTENSION_MODULE module;
  EXPECT_TRUE(AfxInitExtensionModule(module, nullptr));
  EXPECT_TRUE(module.bInitialized);
  AfxTermExtensionModule(module);
  EXPECT_FALSE(module.bInitialized);
  HICON big = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(148));
  HICON small = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(150));
  EXPECT_NE(big, nullptr);
  EXPECT_NE(big, small);
  CCmdTarget target;
  int before = win::WaitCursorCount();
  target.BeginWaitCursor();
  EXPECT_EQ(win::WaitCursorDepth(), 1);
  target.EndWaitCursor();
  EXPECT_EQ(win::WaitCursorDepth(), 0);
  // The depth falls back to 0, but the count of waits begun keeps growing, hence the comparison
  // with before.
  EXPECT_EQ(win::WaitCursorCount(), before + 1);
}

}  // namespace
