// Device contexts by the font model.
#include <cmath>

#include "win/win_gdi.h"
#include "win_core.h"

// Measures text by arithmetic and records fills instead of drawing them. The height comes from the
// selected font, else the window, else the dialog default, and the width is the character count
// times height and width factor. Point sizes come in tenths at 96 dpi: 80 gives 80 * 96 / 720 =
// 10.67, rounded to 11 pixels.
BOOL CFont::CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC*) {
  height_ = int(std::lround(pointSizeTenths * 96.0 / 720.0));
  widthFactor_ = 1.0;
  face_ = faceName ? faceName : "";
  return height_ > 0;
}

BOOL CFont::CreateModelFont(int heightPixels, double widthFactor, LPCTSTR faceName) {
  height_ = heightPixels;
  widthFactor_ = widthFactor;
  face_ = faceName ? faceName : "";
  return height_ > 0;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = font_;
  font_ = font;
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = brush_;
  brush_ = brush;
  return old;
}

int CDC::FontHeight() const {
  if (font_) return font_->Height();
  // A height of 0 means that the window has no font of its own.
  if (auto* node = win::detail::Find(window_); node && node->fontHeight) return node->fontHeight;
  return win::detail::DialogFontHeight();
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  // Null text counts as no characters, but the result still has a full line's height.
  if (!text || count < 0) count = 0;
  double factor = font_ ? font_->WidthFactor() : 1.0;
  int h = FontHeight();
  // Ten characters at height 11 and factor 0.5 give a width of 55, whatever the letters are.
  return CSize(int(std::lround(count * 1.0 * h * factor)), h);
}

int CDC::GetClipBox(LPRECT rect) const {
  if (!rect) return 0;
  if (hasClip_) *rect = clip_;
  else if (!GetClientRect(window_, rect)) *rect = CRect();
  return 1;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD) {
  // The raster operation is ignored; without a brush the fill is recorded as white.
  fills_.push_back(Fill{CRect(x, y, x + width, y + height), brush_ ? brush_->Color() : RGB(255, 255, 255)});
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size) {
  if (!hdc || !size) return FALSE;
  *size = CDC::FromHandle(hdc)->GetTextExtent(text, count);
  return TRUE;
}
