// Edge constraints and the six stock constraints.
#include "nrvui/nrv_flexconstraint.h"

// Holds the fractions that tell the layout how far each edge of a control follows the owner's
// growth. The layout copies a constraint through CopyMe, calls Init on the copy at capture and
// then reads the fractions at each resize.
const CNSFlexHorizontalConstraint& CNSFlexHorizontalConstraint::operator=(const CNSFlexHorizontalConstraint& other) {
  m_left = other.m_left;
  m_right = other.m_right;
  return *this;
}

// A derived class has to override this, or the copy is a plain base object without its Init.
CNSFlexHorizontalConstraint* CNSFlexHorizontalConstraint::CopyMe() const { return new CNSFlexHorizontalConstraint(*this); }
CNSFlexHorizontalConstraint::~CNSFlexHorizontalConstraint() = default;
void CNSFlexHorizontalConstraint::Init(const CWnd*, int) {}

const CNSFlexVerticalConstraint& CNSFlexVerticalConstraint::operator=(const CNSFlexVerticalConstraint& other) {
  m_top = other.m_top;
  m_bottom = other.m_bottom;
  return *this;
}

CNSFlexVerticalConstraint* CNSFlexVerticalConstraint::CopyMe() const { return new CNSFlexVerticalConstraint(*this); }
CNSFlexVerticalConstraint::~CNSFlexVerticalConstraint() = default;
void CNSFlexVerticalConstraint::Init(const CWnd*, int) {}

const CNSFlexHorizontalConstraint NSFlexHorizontallyFixed(0.0f, 0.0f);
const CNSFlexHorizontalConstraint NSFlexShiftRight(1.0f, 1.0f);
// With 100 pixels of growth the left edge stays and the right edge moves 100, so the control
// widens.
const CNSFlexHorizontalConstraint NSFlexExpandRight(0.0f, 1.0f);
const CNSFlexVerticalConstraint NSFlexVerticallyFixed(0.0f, 0.0f);
const CNSFlexVerticalConstraint NSFlexShiftDown(1.0f, 1.0f);
const CNSFlexVerticalConstraint NSFlexExpandDown(0.0f, 1.0f);
