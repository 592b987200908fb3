// The layout engine: controls follow the owner's growth by fixed fractions per edge.
#include "nrv_flexlayout.h"

#include <array>
#include <cstring>

// Moves registered controls as their owner window grows. AddItem stores a control id with its own
// copies of the constraints, Capture records where each control stands, and Resize places the
// controls from those base rectangles. The owner's base size has to be set before the first
// Resize, since growth is measured from it.
CNSFlexLayoutItem::CNSFlexLayoutItem(UINT id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v)
    : m_id(id), m_horizontal(h.CopyMe()), m_vertical(v.CopyMe()) {}

CNSFlexLayout::~CNSFlexLayout() = default;

void CNSFlexLayout::AddItem(UINT id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v) {
  m_items.push_back(std::make_unique<CNSFlexLayoutItem>(id, h, v));
  // A late registration is captured at the next resize, from where its control stands then.
  m_captured = false;
}

bool CNSFlexLayout::Capture() {
  if (!m_owner || !m_owner->GetSafeHwnd()) return false;
  HWND owner = m_owner->GetSafeHwnd();
  for (auto& item : m_items) {
    // Capturing an item again would take its already moved rectangle as the base and add the
    // growth twice.
    if (item->m_captured) continue;
    HWND control = ::GetDlgItem(owner, int(item->m_id));
    // One missing control stops the whole resize; items captured so far keep their base, and the
    // next Resize tries again.
    if (!control) return false;
    CRect r;
    ::GetWindowRect(control, &r);
    if ((::GetVersion() & 0xFF) < 4) {
      // Ten characters hold "ComboBox" and its terminator; a longer name such as "ComboBoxEx32" is
      // cut to "ComboBoxE" and does not match.
      std::array<char, 10> cls{};
      ::GetClassName(control, cls.data(), int(cls.size()));
      if (std::strcmp(cls.data(), "ComboBox") == 0) {
        CRect dropped;
        ::SendMessage(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        r.bottom = r.top + dropped.Height();
      }
    }
    m_owner->ScreenToClient(&r);
    item->m_base = r;
    item->m_horizontal->Init(m_owner, m_baseWidth);
    item->m_vertical->Init(m_owner, m_baseHeight);
    item->m_captured = true;
  }
  m_captured = true;
  return true;
}

void CNSFlexLayout::Resize(int width, int height) {
  if (m_items.empty()) return;
  if (!m_captured && !Capture()) return;
  int dxi = width - m_baseWidth;
  int dyi = height - m_baseHeight;
  // Below the base size growth counts as 0, so controls stop at their base rectangles instead of
  // overlapping.
  float dx = float(dxi > 0 ? dxi : 0);
  float dy = float(dyi > 0 ? dyi : 0);
  HWND owner = m_owner->GetSafeHwnd();
  HDWP batch = ::BeginDeferWindowPos(int(m_items.size()));
  for (auto& item : m_items) {
    const CRect& b = item->m_base;
    // Working from the base avoids accumulated rounding: a fraction of 0.5 with 51 pixels of
    // growth gives 25 on each pass.
    int left = b.left + int(item->m_horizontal->GetLeft() * dx);
    int top = b.top + int(item->m_vertical->GetTop() * dy);
    int right = b.right + int(item->m_horizontal->GetRight() * dx);
    int bottom = b.bottom + int(item->m_vertical->GetBottom() * dy);
    // DeferWindowPos may return a different handle, so the result has to replace batch.
    batch = ::DeferWindowPos(batch, ::GetDlgItem(owner, int(item->m_id)), nullptr, left, top, right - left,
                             bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::EndDeferWindowPos(batch);
}
