// Edge constraints: the fractions of the owner window's growth (beyond its base size) that are
// added to a control's edges. Derived constraints may compute their fractions in Init.
#pragma once

#include "nrvui/nrv_export.h"
#include "win/win_wnd.h"

class NRVUI_API CNSFlexHorizontalConstraint {
 public:
  CNSFlexHorizontalConstraint(float left = 0.0f, float right = 0.0f) : m_left(left), m_right(right) {}
  CNSFlexHorizontalConstraint(const CNSFlexHorizontalConstraint& other) = default;
  const CNSFlexHorizontalConstraint& operator=(const CNSFlexHorizontalConstraint& other);

  virtual CNSFlexHorizontalConstraint* CopyMe() const;
  virtual ~CNSFlexHorizontalConstraint();
  // Called once when the layout captures the control, with the owner's base width.
  virtual void Init(const CWnd* owner, int baseWidth);

  float GetLeft() const { return m_left; }
  float GetRight() const { return m_right; }

 protected:
  void SetLeft(float left) { m_left = left; }
  void SetRight(float right) { m_right = right; }

 private:
  float m_left;
  float m_right;
};

class NRVUI_API CNSFlexVerticalConstraint {
 public:
  CNSFlexVerticalConstraint(float top = 0.0f, float bottom = 0.0f) : m_top(top), m_bottom(bottom) {}
  CNSFlexVerticalConstraint(const CNSFlexVerticalConstraint& other) = default;
  const CNSFlexVerticalConstraint& operator=(const CNSFlexVerticalConstraint& other);

  virtual CNSFlexVerticalConstraint* CopyMe() const;
  virtual ~CNSFlexVerticalConstraint();
  // Called once when the layout captures the control, with the owner's base height.
  virtual void Init(const CWnd* owner, int baseHeight);

  float GetTop() const { return m_top; }
  float GetBottom() const { return m_bottom; }

 protected:
  void SetTop(float top) { m_top = top; }
  void SetBottom(float bottom) { m_bottom = bottom; }

 private:
  float m_top;
  float m_bottom;
};

NRVUI_API extern const CNSFlexHorizontalConstraint NSFlexHorizontallyFixed;  // (0, 0)
NRVUI_API extern const CNSFlexHorizontalConstraint NSFlexShiftRight;         // (1, 1)
NRVUI_API extern const CNSFlexHorizontalConstraint NSFlexExpandRight;        // (0, 1)
NRVUI_API extern const CNSFlexVerticalConstraint NSFlexVerticallyFixed;      // (0, 0)
NRVUI_API extern const CNSFlexVerticalConstraint NSFlexShiftDown;            // (1, 1)
NRVUI_API extern const CNSFlexVerticalConstraint NSFlexExpandDown;           // (0, 1)
