// A clean windowing stand-in per test: no windows, no trace, version 4, and a registry in a
// fresh temporary file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "win/win.h"

// Resets the global state of the windowing layer around each test, since windows, faults, version
// and modal driver would otherwise leak into the next one. SetUp clears it again as well, and a
// derived fixture must call this SetUp before it creates windows of its own. Static helpers size
// and measure windows in client coordinates.
class WinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    win::DestroyAllWindows();
    win::SetDesktopRect(CRect(0, 0, 1024, 768));
    win::SetVersion(4);
    win::SetRegistryFaults({});
    win::SetModalDriver(nullptr);
    static int counter = 0;
    // The process id keeps parallel runs apart, and the counter separates the tests within one
    // run. A leftover file of the same name is removed before use.
    registryPath_ = std::filesystem::temp_directory_path() /
                    ("planx-registry-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove(registryPath_);
    win::SetRegistryFile(registryPath_.string());
    win::EnableTrace(true);
  }
  void TearDown() override {
    // Tracing stops first, so the destruction of leftover windows is not recorded.
    win::EnableTrace(false);
    win::DestroyAllWindows();
    win::SetRegistryFaults({});
    win::SetModalDriver(nullptr);
    win::SetVersion(4);
    std::filesystem::remove(registryPath_);
  }

  // Resizes a window so that its client area gets the given size.
  static void ResizeClient(HWND hwnd, int cx, int cy) {
    // The wanted client area is widened by the frame of the window's own styles, because
    // SetWindowPos takes the outer size.
    CRect r(0, 0, cx, cy);
    ::AdjustWindowRectEx(&r, DWORD(::GetWindowLong(hwnd, GWL_STYLE)), FALSE, DWORD(::GetWindowLong(hwnd, GWL_EXSTYLE)));
    ::SetWindowPos(hwnd, nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A control's rectangle in its parent's client coordinates.
  static CRect ChildRect(HWND parent, int id) {
    CRect r;
    HWND child = ::GetDlgItem(parent, id);
    // A missing control gives a rectangle that no real layout expects, so the comparison fails
    // visibly.
    if (!child) return CRect(-1, -1, -1, -1);
    ::GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(parent, &a);
    ::ScreenToClient(parent, &b);
    return CRect(a.x, a.y, b.x, b.y);
  }

  static CRect ChildRect(HWND parent, HWND child) {
    CRect r;
    ::GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(parent, &a);
    ::ScreenToClient(parent, &b);
    return CRect(a.x, a.y, b.x, b.y);
  }

  std::filesystem::path registryPath_;
};

// Lets a failed comparison print the coordinates.
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
