// The "Steel" sheet: six pages, its rectangle and active page kept in the registry.
#include <algorithm>

#include "girderkit/gk_sheet.h"
#include "nrvutil/nrv_registry.h"
#include "win/win_module.h"

namespace {

constexpr int kPageCount = 6;
constexpr UINT kLargeIcon = 148;
constexpr UINT kSmallIcon = 150;

// The sheet being created by NrvSteel, until its window goes (and with it the sheet).
CSteelPropertySheet* creating = nullptr;

// A stored rectangle that lies off the desktop (another monitor, a smaller screen) comes back
// onto it, at most desktop-sized.
CRect onDesktop(CRect r) {
  CRect desk = win::DesktopRect();
  int w = std::min(r.Width(), desk.Width());
  int h = std::min(r.Height(), desk.Height());
  if (w <= 0 || h <= 0) return r;
  int left = std::clamp(int(r.left), int(desk.left), int(desk.right) - w);
  int top = std::clamp(int(r.top), int(desk.top), int(desk.bottom) - h);
  return CRect(left, top, left + w, top + h);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSteelPropertySheet, CNSFlexPropertySheet)

BEGIN_MESSAGE_MAP(CSteelPropertySheet, CNSFlexPropertySheet)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_MESSAGE(1001, OnMessage1001)
END_MESSAGE_MAP()

CSteelPropertySheet::CSteelPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CNSFlexPropertySheet(caption, parent, selectPage, nullptr) {
  AddPage(&m_anglePage);
  AddPage(&m_channelPage);
  AddPage(&m_sBeamPage);
  AddPage(&m_wBeamPage);
  AddPage(&m_tubingPage);
  AddPage(&m_pipePage);
}

CSteelPropertySheet::~CSteelPropertySheet() = default;

BOOL CSteelPropertySheet::OnInitDialog() {
  HINSTANCE resources = AfxGetResourceHandle();
  SetIcon(LoadIcon(resources, MAKEINTRESOURCE(kLargeIcon)), TRUE);
  SetIcon(LoadIcon(resources, MAKEINTRESOURCE(kSmallIcon)), FALSE);
  BOOL result = CNSFlexPropertySheet::OnInitDialog();

  Nrv_Registry registry("Detail");
  CRect rect;
  int show = SW_SHOWNORMAL;
  if (registry.GetWindowPosition("Settings", rect, show)) {
    rect = onDesktop(rect);
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
  }
  int tab = int(registry.GetInt("Settings", "Tab", 0));
  SetActivePage(std::clamp(tab, 0, kPageCount - 1));
  return result;
}

void CSteelPropertySheet::OnDestroy() {
  Nrv_Registry registry("Detail");
  registry.WriteWindowPosition("Settings", *this);
  registry.WriteInt("Settings", "Tab", GetActiveIndex());
  Default();
}

void CSteelPropertySheet::OnSize(UINT type, int cx, int cy) {
  CNSFlexPropertySheet::OnSize(type, cx, cy);
  Invalidate(FALSE);
}

LRESULT CSteelPropertySheet::OnMessage1001(WPARAM, LPARAM) { return 1; }

void CSteelPropertySheet::PostNcDestroy() {
  CNSFlexPropertySheet::PostNcDestroy();
  if (creating == this) creating = nullptr;
  delete this;
}

void NrvSteel(CWnd* parent) {
  auto* sheet = new CSteelPropertySheet("Steel", nullptr, 0);
  const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  creating = sheet;
  BOOL created = sheet->Create(parent, style, 0);
  bool alive = creating == sheet;
  creating = nullptr;
  if (!created) {
    // A sheet whose window never came has nobody else to delete it; one whose window came and
    // went has deleted itself.
    if (alive && !sheet->m_hWnd) delete sheet;
    return;
  }
  sheet->ModifyStyleEx(0, WS_EX_APPWINDOW, 0);
}
