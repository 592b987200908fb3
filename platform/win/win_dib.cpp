// Bitmaps, palettes, the frame buffer and painting.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "win/win_dib.h"
#include "win/win_sim.h"
#include "win_core.h"

namespace {

// Keeps bitmaps, palettes and a frame buffer in memory and paints from one to the other.
// RegisterBitmapResource decodes a BMP file into a Bitmap, LoadImage copies it and returns a
// handle, and a CBitmap holding that handle is selected into a memory CDC, from which StretchBlt
// writes to the buffer that ScreenPixel reads. A handle is the address of the stored object but is
// looked up in the maps, so one that is not there is refused instead of followed. at() does not
// check its coordinates; its caller must.
struct Bitmap {
  int width = 0;
  int height = 0;
  int bits = 8;                    // 8 or 24
  std::vector<RGBQUAD> colors;     // 8 bits: the colour table
  std::vector<BYTE> indexes;       // 8 bits: top row first
  std::vector<COLORREF> pixels;    // 24 bits: top row first
  COLORREF at(int x, int y) const {
    std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
    if (bits == 8) {
      BYTE index = indexes[i];
      if (index >= colors.size()) return 0;
      const RGBQUAD& c = colors[index];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    return pixels[i];
  }
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
};

// Owns the objects behind the handles. Resources are kept apart from loaded bitmaps, so
// DeleteObject cannot remove a resource.
struct Gdi {
  std::map<HGDIOBJ, std::unique_ptr<Bitmap>> bitmaps;
  std::map<HGDIOBJ, std::unique_ptr<Palette>> palettes;
  std::map<UINT, Bitmap> resources;
  std::vector<COLORREF> screen;
  CRect screenRect;
  std::vector<PALETTEENTRY> realized;
  win::GdiFaults faults;
};

Gdi& gdi() {
  // Left allocated on purpose of order: static CBitmap and CPalette objects may be destroyed at
  // exit and still look into these maps.
  static auto& g = *new Gdi;
  return g;
}

Bitmap* bitmapOf(HGDIOBJ h) {
  auto it = gdi().bitmaps.find(h);
  return it == gdi().bitmaps.end() ? nullptr : it->second.get();
}

Palette* paletteOf(HGDIOBJ h) {
  auto it = gdi().palettes.find(h);
  return it == gdi().palettes.end() ? nullptr : it->second.get();
}

std::vector<COLORREF>& screen() {
  Gdi& g = gdi();
  CRect desk = win::DesktopRect();
  // A changed desktop rectangle gives a new black buffer and loses what was painted. Call screen()
  // before reading screenRect, since the two are brought into step here.
  if (!(desk == g.screenRect)) {
    g.screenRect = desk;
    g.screen.assign(std::size_t(std::max(0, desk.Width())) * std::size_t(std::max(0, desk.Height())), 0);
  }
  return g.screen;
}

std::uint32_t le(const BYTE* p, int n) {
  std::uint32_t v = 0;
  // Reads little-endian numbers by starting at the last byte: 36 00 00 00 in hex gives 0x36, which
  // is 54. With n above 4 the high bytes would be shifted out.
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

HANDLE LoadImage(HINSTANCE, LPCSTR name, UINT type, int, int, UINT) {
  if (type != IMAGE_BITMAP) return nullptr;
  // The name pointer carries a resource number, not text; values above 0xFFFF are refused below.
  UINT id = UINT(reinterpret_cast<UINT_PTR>(name));
  auto it = gdi().resources.find(id);
  if (id > 0xFFFF || it == gdi().resources.end()) return nullptr;
  // Each load gets a copy of its own, so deleting it leaves the resource ready for the next load.
  auto copy = std::make_unique<Bitmap>(it->second);
  // Taken before the move, which empties copy.
  HGDIOBJ h = copy.get();
  gdi().bitmaps.emplace(h, std::move(copy));
  return h;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  const Bitmap* b = bitmapOf(object);
  if (!b || !out) return 0;
  BITMAP bm;
  bm.bmWidth = b->width;
  bm.bmHeight = b->height;
  bm.bmBitsPixel = WORD(b->bits);
  // Rows are counted in whole groups of four bytes: 5 pixels take 8 bytes at 8 bits and 16 bytes
  // at 24 bits.
  bm.bmWidthBytes = ((b->width * b->bits + 31) / 32) * 4;
  bm.bmBits = b->bits == 8 ? const_cast<BYTE*>(b->indexes.data()) : static_cast<void*>(const_cast<COLORREF*>(b->pixels.data()));
  // The size tells which structure the caller wants; a size that matches neither returns 0 and
  // writes nothing.
  if (size == int(sizeof(DIBSECTION))) {
    DIBSECTION ds;
    ds.dsBm = bm;
    ds.dsBmih.biWidth = b->width;
    ds.dsBmih.biHeight = b->height;
    ds.dsBmih.biBitCount = WORD(b->bits);
    ds.dsBmih.biClrUsed = DWORD(b->bits == 8 ? b->colors.size() : 0);
    *static_cast<DIBSECTION*>(out) = ds;
    return int(sizeof(DIBSECTION));
  }
  if (size == int(sizeof(BITMAP))) {
    *static_cast<BITMAP*>(out) = bm;
    return int(sizeof(BITMAP));
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (gdi().bitmaps.erase(object) || gdi().palettes.erase(object)) return TRUE;
  return FALSE;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !dc->IsMemory() || !dc->SelectedBitmap() || !colors) return 0;
  const Bitmap* b = bitmapOf(dc->SelectedBitmap()->m_hObject);
  // Also turns away 24-bit bitmaps, whose colour table is empty.
  if (!b || start >= b->colors.size()) return 0;
  // Cut to what is left of the table: 16 colours from start 10 give 6, however many were asked
  // for. The test above keeps the subtraction from wrapping.
  UINT n = std::min<UINT>(count, UINT(b->colors.size()) - start);
  std::copy_n(b->colors.begin() + start, n, colors);
  return n;
}

HPALETTE CreateHalftonePalette(HDC) {
  auto p = std::make_unique<Palette>();
  // A 6 x 6 x 6 colour cube and forty greys.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p->entries.push_back({BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
  // The cube takes 216 entries, so these forty make 256. Dividing by 39 makes the last grey
  // exactly 255; the second is 6.
  for (int i = 0; i < 40; ++i) {
    BYTE v = BYTE(i * 255 / 39);
    p->entries.push_back({v, v, v, 0});
  }
  HGDIOBJ h = p.get();
  gdi().palettes.emplace(h, std::move(p));
  return static_cast<HPALETTE>(h);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!::IsWindow(hwnd)) return FALSE;
  ::SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::Attach(HGDIOBJ object) {
  // An object that already holds a handle refuses another, since overwriting it would lose the
  // only reference it has for deletion.
  if (m_hObject || !bitmapOf(object)) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CBitmap::Detach() {
  // The caller takes over the handle, and the destructor then has nothing to delete.
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CBitmap::DeleteObject() {
  if (!m_hObject) return FALSE;
  ::DeleteObject(Detach());
  return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return ::GetObject(m_hObject, int(sizeof(BITMAP)), bitmap); }

CPalette::~CPalette() { DeleteObject(); }

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
  // The entry count is checked against the array because that many entries are copied below.
  if (m_hObject || !palette || palette->palVersion != 0x300 || palette->palNumEntries > palette->palPalEntry.size())
    return FALSE;
  auto p = std::make_unique<Palette>();
  p->entries.assign(palette->palPalEntry.begin(), palette->palPalEntry.begin() + palette->palNumEntries);
  m_hObject = p.get();
  gdi().palettes.emplace(m_hObject, std::move(p));
  return TRUE;
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) {
  // The old palette must be deleted first, or its handle would be lost.
  if (m_hObject) return FALSE;
  m_hObject = ::CreateHalftonePalette(dc ? dc->GetSafeHdc() : nullptr);
  return m_hObject != nullptr;
}

BOOL CPalette::DeleteObject() {
  if (!m_hObject) return FALSE;
  ::DeleteObject(m_hObject);
  m_hObject = nullptr;
  return TRUE;
}

int CPalette::GetEntryCount() const {
  const Palette* p = paletteOf(m_hObject);
  return p ? int(p->entries.size()) : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
  const Palette* p = paletteOf(m_hObject);
  if (!p || !entries || start >= p->entries.size()) return 0;
  UINT n = std::min<UINT>(count, UINT(p->entries.size()) - start);
  std::copy_n(p->entries.begin() + start, n, entries);
  return n;
}

CPaintDC::CPaintDC(CWnd* wnd) : CDC(wnd ? wnd->m_hWnd : nullptr) {}
CPaintDC::~CPaintDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
  // A failure switched on through SetGdiFaults leaves the context as it was.
  if (gdi().faults.failCompatibleDC) return FALSE;
  memory_ = true;
  window_ = nullptr;
  return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // Returned for the first selection so that callers can follow the usual pattern of putting the
  // old bitmap back; selecting it again clears bitmap_.
  static CBitmap stock;  // what a fresh memory context holds
  if (!memory_ || !bitmap) return nullptr;
  // The stock bitmap has no handle and skips these tests, so putting it back works even while
  // selection faults are on.
  if (bitmap != &stock && (!bitmapOf(bitmap->m_hObject) || gdi().faults.failSelectBitmap)) return nullptr;
  CBitmap* old = bitmap_ ? bitmap_ : &stock;
  // Only the pointer is kept, so the CBitmap must outlive its selection.
  bitmap_ = bitmap == &stock ? nullptr : bitmap;
  return old;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
  static CPalette stock;  // the default palette
  CPalette* old = palette_ ? palette_ : &stock;
  palette_ = palette == &stock ? nullptr : palette;
  return old;
}

UINT CDC::RealizePalette() {
  const Palette* p = palette_ ? paletteOf(palette_->m_hObject) : nullptr;
  if (!p) return 0;
  // Only a window context changes the realized palette; a memory context just reports the number
  // of entries.
  if (!memory_) gdi().realized = p->entries;
  return UINT(p->entries.size());
}

int CDC::SetMapMode(int mode) {
  int old = mapMode_;
  mapMode_ = mode;
  return old;
}

// Only the text mapping mode is modelled: device and logical units are the same.
void CDC::DPtoLP(LPPOINT, int) const {}
void CDC::DPtoLP(SIZE*) const {}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
  // Zero and negative sizes are refused, which also keeps width and height from being zero
  // divisors in the mapping below.
  if (rop != SRCCOPY || !source || !source->memory_ || !source->bitmap_ || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
    return FALSE;
  const Bitmap* b = bitmapOf(source->bitmap_->m_hObject);
  win::detail::Node* node = win::detail::Find(window_);
  // The target has to be a context of an existing window; copies into a memory context are not
  // done.
  if (!b || memory_ || !node) return FALSE;
  std::vector<COLORREF>& fb = screen();
  const CRect desk = gdi().screenRect;
  const CPoint origin = win::detail::ClientOrigin(*node);
  const CRect client = win::detail::ClientRectOf(*node);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      int cx = x + i, cy = y + j;
      // Pixels outside the client area, and then outside the desktop, are skipped one by one, so a
      // fully clipped copy still returns TRUE.
      if (cx < 0 || cy < 0 || cx >= client.Width() || cy >= client.Height()) continue;
      // The buffer starts at the desktop's corner, which need not be 0: with desk.left at -100,
      // screen x 20 is column 120.
      int px = origin.x + cx - desk.left, py = origin.y + cy - desk.top;
      if (px < 0 || py < 0 || px >= desk.Width() || py >= desk.Height()) continue;
      // Nearest source pixel of the destination pixel's centre.
      int bx = sx + int((long long)(2 * i + 1) * sw / (2LL * width));
      // Working from pixel centres, 2 source rows stretched to 4 are read as 0, 0, 1, 1. The
      // product is 64 bits wide, so large sizes do not overflow it.
      int by = sy + int((long long)(2 * j + 1) * sh / (2LL * height));
      // Where the source rectangle reaches past the bitmap, the screen keeps its old pixels.
      if (bx < 0 || by < 0 || bx >= b->width || by >= b->height) continue;
      fb[std::size_t(py) * std::size_t(desk.Width()) + std::size_t(px)] = b->at(bx, by);
    }
  }
  return TRUE;
}

namespace win {

bool RegisterBitmapResource(UINT id, const std::vector<BYTE>& file) { return RegisterBitmapResource(id, file.data(), file.size()); }

bool RegisterBitmapResource(UINT id, const BYTE* p, std::size_t size) {
  // The 14-byte file header and 40-byte info header must be there before the fixed offsets below
  // are read.
  if (!p || size < 54 || p[0] != 'B' || p[1] != 'M') return false;
  const std::uint32_t offset = le(p + 10, 4);
  const std::uint32_t headerSize = le(p + 14, 4);
  const std::int32_t width = std::int32_t(le(p + 18, 4));
  const std::int32_t rawHeight = std::int32_t(le(p + 22, 4));
  const int bits = int(le(p + 28, 2));
  const std::uint32_t compression = le(p + 30, 4);
  std::uint32_t used = le(p + 46, 4);
  // The limits are tested before the height is negated and before sizes are multiplied, so neither
  // can overflow.
  if (headerSize < 40 || width <= 0 || width > 16384 || rawHeight == 0 || rawHeight < -16384 || rawHeight > 16384 ||
      compression != BI_RGB || (bits != 8 && bits != 24))
    return false;
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  Bitmap b;
  b.width = width;
  b.height = height;
  b.bits = bits;
  if (bits == 8) {
    // In the file, zero stands for the full table of 256 colours.
    if (used == 0) used = 256;
    // Checked before the table is read: with a 40-byte header, 256 colours end at byte 1078.
    if (used > 256 || 14 + std::size_t(headerSize) + 4 * std::size_t(used) > size) return false;
    const BYTE* table = p + 14 + headerSize;
    for (std::uint32_t i = 0; i < used; ++i) b.colors.push_back({table[4 * i], table[4 * i + 1], table[4 * i + 2], 0});
  }
  const std::size_t stride = ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4;
  // The offset is compared first, because size - offset would wrap around if it were larger.
  if (offset > size || stride * std::size_t(height) > size - offset) return false;
  for (int row = 0; row < height; ++row) {
    // Rows are stored bottom-up unless the height is negative.
    int fileRow = rawHeight > 0 ? height - 1 - row : row;
    // For a bottom-up file of height 3, row 0 comes from file row 2. Stepping by stride passes
    // over the padding at the end of each row.
    const BYTE* r = p + offset + stride * std::size_t(fileRow);
    for (int x = 0; x < width; ++x) {
      // The 24-bit pixels lie in the file as blue, green, red, hence the reversed indexes in the
      // other branch.
      if (bits == 8) b.indexes.push_back(r[x]);
      else b.pixels.push_back(RGB(r[3 * x + 2], r[3 * x + 1], r[3 * x]));
    }
  }
  // Stored only after the checks have passed, so a bad file leaves an earlier resource with this
  // id in place. A good one replaces it, while bitmaps already loaded keep their own copy.
  gdi().resources[id] = std::move(b);
  return true;
}

COLORREF ScreenPixel(int x, int y) {
  std::vector<COLORREF>& fb = screen();
  const CRect desk = gdi().screenRect;
  int px = x - desk.left, py = y - desk.top;
  // Points off the desktop read as 0, the same as black.
  if (px < 0 || py < 0 || px >= desk.Width() || py >= desk.Height()) return 0;
  return fb[std::size_t(py) * std::size_t(desk.Width()) + std::size_t(px)];
}

void ClearScreen() {
  std::fill(screen().begin(), screen().end(), 0);
  gdi().realized.clear();
}

const std::vector<PALETTEENTRY>& RealizedPalette() { return gdi().realized; }

// Counts objects that still await DeleteObject; registered resources are not included.
int LiveGdiObjects() { return int(gdi().bitmaps.size() + gdi().palettes.size()); }

void SetGdiFaults(GdiFaults faults) { gdi().faults = faults; }

}  // namespace win
