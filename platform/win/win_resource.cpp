// Resources of the stand-in: dialog templates, the string table and the modal driver.
#include <map>

#include "win/win_grid.h"
#include "win/win_sim.h"
#include "win_core.h"

namespace {

// Numbered and named templates are kept apart, so an id and a name cannot clash. Registering again
// under the same id or name replaces the old entry.
struct Resources {
  std::map<UINT, win::DialogTemplate> byId;
  std::map<std::string, win::DialogTemplate> byName;
  std::map<UINT, std::string> strings;
  win::ModalDriver driver;
};

Resources& resources() {
  static auto& r = *new Resources;
  return r;
}

}  // namespace

namespace win {

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl) { resources().byId[id] = std::move(tmpl); }
void RegisterDialogTemplate(const std::string& name, DialogTemplate tmpl) {
  resources().byName[detail::Lower(name)] = std::move(tmpl);
}

// The pointer leads into the map and stays good while other ids are added; registering the same id
// again changes what it points to.
const DialogTemplate* FindDialogTemplate(UINT id) {
  auto& m = resources().byId;
  auto it = m.find(id);
  return it == m.end() ? nullptr : &it->second;
}

const DialogTemplate* FindDialogTemplate(const std::string& name) {
  auto& m = resources().byName;
  auto it = m.find(detail::Lower(name));
  return it == m.end() ? nullptr : &it->second;
}

// A horizontal unit is 6/4 pixel and a vertical one 13/8, rounded down. A 50 by 14 item becomes 75
// by 22. The size is converted apart from the position, so equal items stay equal wherever they
// stand.
CRect DialogUnitsToPixels(int x, int y, int cx, int cy) {
  const int baseX = 6, baseY = 13;
  int left = x * baseX / 4, top = y * baseY / 8;
  return CRect(left, top, left + cx * baseX / 4, top + cy * baseY / 8);
}

CSize TemplateSize(const DialogTemplate& tmpl) {
  if (tmpl.pixelUnits) return CSize(tmpl.cx, tmpl.cy);
  return DialogUnitsToPixels(0, 0, tmpl.cx, tmpl.cy).Size();
}

// Items are created in template order, which also becomes their Z order, the first on top.
void CreateDialogItems(HWND parent, const DialogTemplate& tmpl) {
  for (const DialogItem& item : tmpl.items) {
    CRect r = tmpl.pixelUnits ? CRect(item.x, item.y, item.x + item.cx, item.y + item.cy)
                              : DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
    // Columns travel as the creation parameter and point into the template, so they need not be
    // copied for the call.
    const void* params = item.gridColumns.empty() ? nullptr : &item.gridColumns;
    HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                  r.left, r.top, r.Width(), r.Height(), parent, UINT_PTR(item.id), nullptr,
                                  const_cast<void*>(params));
    // The height itself is passed where a font handle would go; 0 leaves the control's font alone.
    if (control && item.fontHeight) SendMessage(control, WM_SETFONT, WPARAM(item.fontHeight), TRUE);
  }
}

void RegisterString(UINT id, std::string text) { resources().strings[id] = std::move(text); }

// An unknown id gives an empty string, the same as a registered empty text.
std::string LoadResourceString(UINT id) {
  auto& m = resources().strings;
  auto it = m.find(id);
  return it == m.end() ? std::string() : it->second;
}

void SetModalDriver(ModalDriver driver) { resources().driver = std::move(driver); }

void RunModalDriver(HWND dialog) {
  // A copy, so that a driver may replace itself while it runs.
  ModalDriver driver = resources().driver;
  if (driver) driver(dialog);
}

}  // namespace win
