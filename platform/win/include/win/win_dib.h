// Device-independent bitmaps and palettes of the stand-in, the screen as an RGB frame buffer,
// painting, and bitmap resources. Bitmaps are 8 bits per pixel with a colour table, or 24
// bits; a window's device context draws into the frame buffer at its client area.
#pragma once

#include <cstdint>
#include <vector>

#include "win/win_gdi.h"
#include "win/win_wnd.h"

struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
using HGDIOBJ = void*;
using HANDLE = void*;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD BI_RGB = 0;

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {0, 0, 0};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
  bool operator==(const PALETTEENTRY&) const = default;
};

// The stand-in keeps the entries in a vector instead of a trailing array.
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  std::vector<PALETTEENTRY> palPalEntry;
};

// A bitmap resource of the module (see win::RegisterBitmapResource); null when there is none.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// BITMAP or DIBSECTION of a bitmap (by the size asked for); the bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);
BOOL DeleteObject(HGDIOBJ object);
// The colour table of the bitmap selected into a memory context; the entries copied.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
HPALETTE CreateHalftonePalette(HDC hdc);
BOOL UpdateWindow(HWND hwnd);

class CBitmap : public CObject {
 public:
  CBitmap() = default;
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  ~CBitmap() override;
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetBitmap(BITMAP* bitmap) const;
  int GetObject(int size, void* out) const { return ::GetObject(m_hObject, size, out); }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  HGDIOBJ m_hObject = nullptr;
};

class CPalette : public CObject {
 public:
  CPalette() = default;
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;
  ~CPalette() override;
  BOOL CreatePalette(const LOGPALETTE* palette);
  BOOL CreateHalftonePalette(CDC* dc);
  BOOL DeleteObject();
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  HGDIOBJ m_hObject = nullptr;
};

// The device context of a WM_PAINT: the window's, validated when it goes.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
};

#define ON_WM_PAINT() PLANX_MSG_ENTRY(WM_PAINT, self->OnPaint(); return 0;)

namespace win {

// Registers a bitmap resource from the bytes of a BMP file (uncompressed, 8 bits with a colour
// table or 24 bits); false when the file cannot be read as one.
bool RegisterBitmapResource(UINT id, const std::vector<BYTE>& bmpFile);
bool RegisterBitmapResource(UINT id, const BYTE* bmpFile, std::size_t size);

// The screen: desktop-sized, black until drawn on.
COLORREF ScreenPixel(int x, int y);
void ClearScreen();
// The entries of the palette realized last (empty when none was).
const std::vector<PALETTEENTRY>& RealizedPalette();
// Bitmaps and palettes not yet deleted.
int LiveGdiObjects();

struct GdiFaults {
  bool failCompatibleDC = false;
  bool failSelectBitmap = false;
};
void SetGdiFaults(GdiFaults faults);

}  // namespace win
