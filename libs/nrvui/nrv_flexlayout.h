// The layout engine owned by every resizable window of NrvUi (internal to the library).
#pragma once

#include <memory>
#include <vector>

#include "nrvui/nrv_flexconstraint.h"

class CNSFlexLayoutItem {
 public:
  CNSFlexLayoutItem(UINT id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v);

  UINT m_id;
  CRect m_base;           // in the owner's client coordinates, set at capture
  bool m_captured = false;
  std::unique_ptr<CNSFlexHorizontalConstraint> m_horizontal;
  std::unique_ptr<CNSFlexVerticalConstraint> m_vertical;
};

class CNSFlexLayout {
 public:
  explicit CNSFlexLayout(CWnd* owner) : m_owner(owner) {}
  virtual ~CNSFlexLayout();
  CNSFlexLayout(const CNSFlexLayout&) = delete;
  CNSFlexLayout& operator=(const CNSFlexLayout&) = delete;

  void SetBaseSize(int width, int height) {
    m_baseWidth = width;
    m_baseHeight = height;
  }
  int GetBaseWidth() const { return m_baseWidth; }
  int GetBaseHeight() const { return m_baseHeight; }
  void AddItem(UINT id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v);
  // Lays the controls out for the owner's new client size, in one deferred batch.
  void Resize(int width, int height);
  // Records the base rectangle of every item not yet captured; false when a control is missing.
  bool Capture();
  bool IsCaptured() const { return m_captured; }
  int GetItemCount() const { return int(m_items.size()); }

 private:
  CWnd* m_owner;
  int m_baseWidth = 0;
  int m_baseHeight = 0;
  std::vector<std::unique_ptr<CNSFlexLayoutItem>> m_items;
  bool m_captured = false;
};
