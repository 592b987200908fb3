// The splash window: placement on the desktop, its palette, and the picture in the frame buffer.
#include <fstream>
#include <iterator>

#include "intro2/intro2.h"
#include "platform/win/win_fixture.h"
#include "win/win_dib.h"
#include "win/win_dll.h"

namespace {

// The shipped picture, decoded here independently of the stand-in.
struct Picture {
  int width = 0, height = 0;
  std::vector<BYTE> file;
  std::vector<PALETTEENTRY> table;
  COLORREF at(int x, int y) const {
    // Bytes 10 to 13 of a bitmap file hold the start of the pixels, lowest byte first.
    const std::size_t offset = file[10] | (file[11] << 8) | (file[12] << 16) | (std::size_t(file[13]) << 24);
    // Each row is padded to a multiple of four bytes: 522 pixels take (522 + 3) / 4 * 4 = 524.
    const std::size_t stride = (std::size_t(width) + 3) / 4 * 4;
    // Rows are stored bottom up, so the top line, y = 0, is the last one in the file. x and y must
    // lie inside the picture, as nothing checks them here.
    BYTE index = file[offset + std::size_t(height - 1 - y) * stride + std::size_t(x)];
    return RGB(table[index].peRed, table[index].peGreen, table[index].peBlue);
  }
};

Picture shipped() {
  Picture p;
  std::ifstream in(std::string(PLANX_SOURCE_DIR) + "/support/intro2/splash.bmp", std::ios::binary);
  p.file.assign(std::istreambuf_iterator<char>(in), {});
  // The headers take 54 bytes and the 256 colours four bytes each, 1024. A missing or short file
  // returns a width of 0 and no colours, so tests check the width before using at().
  if (p.file.size() < 54 + 1024) return p;
  p.width = p.file[18] | (p.file[19] << 8);
  p.height = p.file[22] | (p.file[23] << 8);
  for (int i = 0; i < 256; ++i) {
    const BYTE* q = &p.file[54 + 4 * std::size_t(i)];
    // The file keeps each colour as blue, green, red, so the order is turned round here.
    p.table.push_back({q[2], q[1], q[0], 0});
  }
  return p;
}

std::vector<HWND> splashWindows() {
  std::vector<HWND> found;
  // Walks the desktop's children and keeps the visible ones. The tests open no other window, so
  // the splash window should be the only entry.
  for (HWND h = ::GetTopWindow(::GetDesktopWindow()); h; h = ::GetNextSibling(h))
    if (::IsWindowVisible(h)) found.push_back(h);
  return found;
}

class Splash : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    win::ClearScreen();
    win::SetGdiFaults({});
    // Counted after the base setup, so that a later difference comes from the splash window alone.
    baseline = win::LiveGdiObjects();
  }
  void TearDown() override {
    // The window has to go before the base teardown. A test that already removed it loses nothing,
    // as a second destroy does nothing.
    destroySplashWindow();
    win::SetGdiFaults({});
    WinFixture::TearDown();
  }
  int baseline = 0;
};

TEST_F(Splash, ThePictureIsOurs) {
  Picture p = shipped();
  EXPECT_EQ(p.width, 522);
  EXPECT_EQ(p.height, 392);
  // at() reads one byte per pixel straight from the file, which holds only for 8-bit uncompressed
  // pictures.
  EXPECT_EQ(p.file[28], 8);  // bits per pixel
  EXPECT_EQ(p.file[30], 0);  // uncompressed
}

TEST_F(Splash, CentredOnTheDesktopAtThePicturesSize) {
  struct Case {
    CRect desktop;
    CRect window;
  };
  // The spare space is halved: (1024 - 522) / 2 = 251 and (768 - 392) / 2 = 188. An odd remainder
  // is cut, so 1023 wide gives 250.5 and so 250.
  const Case cases[] = {{CRect(0, 0, 1024, 768), CRect(251, 188, 773, 580)},
                        {CRect(0, 0, 800, 600), CRect(139, 104, 661, 496)},
                        {CRect(0, 0, 1023, 767), CRect(250, 187, 772, 579)}};
  for (const Case& c : cases) {
    win::SetDesktopRect(c.desktop);
    showSplashWindow();
    auto windows = splashWindows();
    ASSERT_EQ(windows.size(), 1u);
    CRect r;
    ::GetWindowRect(windows[0], &r);
    EXPECT_EQ(r, c.window) << c.desktop;
    DWORD style = DWORD(::GetWindowLong(windows[0], GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    // WS_CAPTION is made of two bits, one of them the plain border, so the whole mask is compared;
    // a border alone is allowed.
    EXPECT_FALSE((style & WS_CAPTION) == WS_CAPTION);
    destroySplashWindow();
  }
}

TEST_F(Splash, PaintsThePictureWithItsPalette) {
  Picture p = shipped();
  ASSERT_EQ(p.width, 522);
  showSplashWindow();
  auto windows = splashWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(win::RealizedPalette(), p.table);

  CRect client;
  ::GetClientRect(windows[0], &client);
  POINT origin{0, 0};
  ::ClientToScreen(windows[0], &origin);
  // The window, not the client area, has the picture's size: the picture is drawn reduced.
  EXPECT_LT(client.Width(), 522);
  const int w = client.Width(), h = client.Height();
  for (auto [x, y] : {std::pair{0, 0}, {w / 2, h / 2}, {w - 1, h - 1}, {100, 150}, {300, 140}, {w - 1, 0}}) {
    // Takes the source pixel under the middle of the screen pixel. With a client width of 520, x =
    // 519 gives 1039 x 522 / 1040 = 521, the picture's last column.
    int bx = int((2LL * x + 1) * 522 / (2LL * w));
    int by = int((2LL * y + 1) * 392 / (2LL * h));
    EXPECT_EQ(win::ScreenPixel(origin.x + x, origin.y + y), p.at(bx, by)) << x << "," << y;
  }
  // Nothing is drawn outside the window.
  EXPECT_EQ(win::ScreenPixel(origin.x - 5, origin.y), 0u);
  // Unpainted pixels read 0 because the setup cleared the screen.
  EXPECT_EQ(win::ScreenPixel(0, 0), 0u);
}

TEST_F(Splash, DestroyWithoutAWindowDoesNothing) {
  destroySplashWindow();
  destroySplashWindow();
  EXPECT_TRUE(splashWindows().empty());
  showSplashWindow();
  destroySplashWindow();
  destroySplashWindow();
  EXPECT_TRUE(splashWindows().empty());
  EXPECT_EQ(win::LiveGdiObjects(), baseline);
}

TEST_F(Splash, ASecondShowReplacesTheFirstWindow) {
  showSplashWindow();
  auto first = splashWindows();
  ASSERT_EQ(first.size(), 1u);
  showSplashWindow();
  auto second = splashWindows();
  ASSERT_EQ(second.size(), 1u);
  // Fails only if the first handle is still a window and differs from the second. The same handle
  // value may be used again for the new window.
  EXPECT_FALSE(::IsWindow(first[0]) && first[0] != second[0]);
  destroySplashWindow();
  EXPECT_TRUE(splashWindows().empty());
  EXPECT_EQ(win::LiveGdiObjects(), baseline);
}

TEST_F(Splash, APictureOfMoreThan256ColoursGetsAHalftonePalette) {
  // A 24-bit picture of 4 x 2 pixels in place of the library's own.
  std::vector<BYTE> bmp(54 + 2 * 12, 0);
  // Writes the lowest n bytes of v, lowest first, as the bitmap headers need. A row of 4 pixels
  // takes 12 bytes, already a multiple of four, so the file is 54 + 2 x 12 bytes with no padding.
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bmp[at + std::size_t(i)] = BYTE(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, std::uint32_t(bmp.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 4, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (std::size_t i = 54; i < bmp.size(); ++i) bmp[i] = 0x80;
  ASSERT_TRUE(win::RegisterBitmapResource(134, bmp));
  showSplashWindow();
  const auto& palette = win::RealizedPalette();
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[0], (PALETTEENTRY{0, 0, 0, 0}));
  // Black at 0 and white at 215 fit a 6 x 6 x 6 colour cube, whose 216 colours end at index 215.
  EXPECT_EQ(palette[215], (PALETTEENTRY{255, 255, 255, 0}));
  auto windows = splashWindows();
  ASSERT_EQ(windows.size(), 1u);
  CRect r;
  ::GetWindowRect(windows[0], &r);
  // A 4 x 2 picture centres at (1024 - 4) / 2 = 510 and (768 - 2) / 2 = 383.
  EXPECT_EQ(r, CRect(510, 383, 514, 385));
  destroySplashWindow();
  // The library's own picture comes back with a new load.
  Intro2_DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
  showSplashWindow();
  EXPECT_EQ(win::RealizedPalette(), shipped().table);
}

TEST_F(Splash, AFailedMemoryContextPaintsNothing) {
  win::SetGdiFaults({true, false});
  showSplashWindow();
  auto windows = splashWindows();
  // The window itself still appears; only the painting is given up.
  ASSERT_EQ(windows.size(), 1u);
  POINT origin{10, 10};
  ::ClientToScreen(windows[0], &origin);
  EXPECT_EQ(win::ScreenPixel(origin.x, origin.y), 0u);
  destroySplashWindow();
  win::SetGdiFaults({false, true});
  showSplashWindow();
  // The point from the first window can be used again, because the same picture on the same
  // desktop lands in the same place.
  EXPECT_EQ(win::ScreenPixel(origin.x, origin.y), 0u);
}

}  // namespace
