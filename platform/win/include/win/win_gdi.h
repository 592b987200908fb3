// Device contexts, fonts and brushes of the stand-in. Nothing is drawn: a device context
// measures text by the font model and records the fills made through it.
//
// Font model: every character advances 1.0 x height x width factor; the text box is that width
// by the height (a blank has the same width).
#pragma once

#include <string>
#include <vector>

#include "win/win_geom.h"
#include "win/win_object.h"
#include "win/win_string.h"

struct HDC__;
using HDC = HDC__*;

class CDC;
class CBitmap;
class CPalette;

class CFont : public CObject {
 public:
  // Height in pixels from tenths of a point at 96 pixels per inch, rounded.
  BOOL CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* dc = nullptr);
  BOOL CreateModelFont(int heightPixels, double widthFactor, LPCTSTR faceName);
  int Height() const { return height_; }
  double WidthFactor() const { return widthFactor_; }
  const std::string& FaceName() const { return face_; }

 private:
  int height_ = 0;
  double widthFactor_ = 1.0;
  std::string face_;
};

class CBrush : public CObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { color_ = color; valid_ = true; return TRUE; }
  BOOL DeleteObject() { valid_ = false; return TRUE; }
  COLORREF Color() const { return color_; }
  bool Valid() const { return valid_; }

 private:
  COLORREF color_ = 0;
  bool valid_ = false;
};

class CDC : public CObject {
 public:
  struct Fill {
    CRect rect;
    COLORREF color = 0;
  };
  CDC() = default;
  explicit CDC(HWND window) : window_(window) {}

  HDC GetSafeHdc() const { return reinterpret_cast<HDC>(const_cast<CDC*>(this)); }
  operator HDC() const { return GetSafeHdc(); }
  static CDC* FromHandle(HDC hdc) { return reinterpret_cast<CDC*>(hdc); }

  CFont* SelectObject(CFont* font);
  CBrush* SelectObject(CBrush* brush);
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  int FontHeight() const;

  int GetClipBox(LPRECT rect) const;
  void SetClipBox(const RECT& rect) { clip_ = rect; hasClip_ = true; }
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  const std::vector<Fill>& Fills() const { return fills_; }
  HWND Window() const { return window_; }

  // Bitmaps and palettes (see win_dib.h). A window's context draws into the screen's frame
  // buffer at the window's client area; a memory context holds the bitmap selected into it.
  BOOL CreateCompatibleDC(CDC* dc);
  bool IsMemory() const { return memory_; }
  CBitmap* SelectObject(CBitmap* bitmap);
  CBitmap* SelectedBitmap() const { return bitmap_; }
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  CPalette* SelectedPalette() const { return palette_; }
  UINT RealizePalette();
  int SetMapMode(int mode);
  int GetMapMode() const { return mapMode_; }
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(SIZE* size) const;
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);

 private:
  HWND window_ = nullptr;
  bool memory_ = false;
  CBitmap* bitmap_ = nullptr;
  CPalette* palette_ = nullptr;
  int mapMode_ = MM_TEXT;
  CFont* font_ = nullptr;
  CBrush* brush_ = nullptr;
  CRect clip_;
  bool hasClip_ = false;
  std::vector<Fill> fills_;
};

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size);
