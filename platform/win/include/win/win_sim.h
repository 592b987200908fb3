// Controls of the stand-in that a real platform does not have: the desktop's size, the system
// version, the message trace, resources, the registry file and its failure injection, and the
// driver that plays the user inside modal loops. Tests and headless hosts use these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/win_api.h"

namespace win {

// One column of a grid control, as its dialog resource sets it.
struct GridColumn {
  std::string heading;  // lines separated by '\n'
  int width = 64;       // pixels
  std::string format;   // number format of the control; kept, not applied
};

// Desktop: the screen rectangle of the desktop window (default 0,0,1024,768).
void SetDesktopRect(const RECT& rect);
CRect DesktopRect();

// System version as GetVersion reports it; the low byte is the major version (default 4.0).
void SetVersion(DWORD version);

// Destroys every window left over (top-level windows first) and clears the trace.
void DestroyAllWindows();

// Non-client metrics of the window model, in pixels.
constexpr int kCaptionHeight = 18;
constexpr int kThickFrame = 4;
constexpr int kDialogFrame = 3;
constexpr int kBorder = 1;
constexpr int kClientEdge = 2;

// Message trace. Off until enabled; every SendMessage is recorded before it is delivered, and
// every applied position batch as one record.
struct TraceMove {
  HWND hwnd = nullptr;
  CRect rect;  // in the parent's client coordinates
};
struct TraceRecord {
  enum Kind { Message, Batch } kind = Message;
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string className;
  // WM_COPYDATA: the tag and the bytes as they were sent.
  UINT_PTR copyTag = 0;
  std::vector<BYTE> payload;
  std::vector<TraceMove> moves;  // Batch
};
void EnableTrace(bool on);
const std::vector<TraceRecord>& Trace();
void ClearTrace();
std::vector<TraceRecord> TraceOf(HWND hwnd, UINT message);

// How often a window was invalidated, and whether the last one asked for erasing.
int InvalidateCount(HWND hwnd);
bool LastInvalidateErased(HWND hwnd);

// Presses a button: the parent gets WM_COMMAND (id, BN_CLICKED) when the button is enabled.
// Returns false when the button is missing or disabled.
bool ClickButton(HWND button);
bool ClickDlgButton(HWND parent, int id);

// Modal loops. DoModal creates its window, runs the driver (which plays the user: clicks,
// typing, EndDialog) and returns the end code; a driver that does not end the loop makes it end
// with IDCANCEL. Without a driver the loop ends at once with IDCANCEL.
using ModalDriver = std::function<void(HWND dialog)>;
void SetModalDriver(ModalDriver driver);
void RunModalDriver(HWND dialog);

// Resources. Dialog templates are in dialog units, where a dialog unit is 1/4 of the horizontal
// and 1/8 of the vertical base unit (6 x 13 pixels in this model), or in pixels.
struct DialogItem {
  std::string className;  // "Button", "Static", "Edit", "ComboBox", "SysTabControl32", or any registered
  std::string text;
  int id = 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<GridColumn> gridColumns;  // the settings of a grid control ("PlanxDataTable")
  int fontHeight = 0;                   // pixels; 0 for the dialog font
};
struct DialogTemplate {
  std::string caption;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION;
  DWORD exStyle = 0;
  int cx = 0, cy = 0;
  std::string fontName = "MS Sans Serif";
  int fontPoints = 8;
  bool pixelUnits = false;  // sizes and item rectangles are pixels
  std::vector<DialogItem> items;
};
void RegisterDialogTemplate(UINT id, DialogTemplate tmpl);
void RegisterDialogTemplate(const std::string& name, DialogTemplate tmpl);
const DialogTemplate* FindDialogTemplate(UINT id);
const DialogTemplate* FindDialogTemplate(const std::string& name);
CRect DialogUnitsToPixels(int x, int y, int cx, int cy);
// The template's size in pixels.
CSize TemplateSize(const DialogTemplate& tmpl);
// Creates the template's controls as children of parent.
void CreateDialogItems(HWND parent, const DialogTemplate& tmpl);
void RegisterString(UINT id, std::string text);
std::string LoadResourceString(UINT id);

// Registry store. The file is read on first use and written after every change, so a second
// run reads what the first wrote. Default path: $PLANX_REGISTRY, else $HOME/.planx/registry.
void SetRegistryFile(const std::string& path);
std::string RegistryFile();
void ReloadRegistry();         // forget the store in memory; the next call reads the file again
int OpenRegistryKeyCount();    // handles not yet closed
struct RegistryFaults {
  std::string failOpenKey;     // a key path (case-insensitive, e.g. "Software"): opening or creating it fails
  bool failCreate = false;     // creating a missing key fails
  bool failQuery = false;
  bool failSet = false;
  bool failDelete = false;
  bool failSave = false;       // the file cannot be written (the store in memory still changes)
};
void SetRegistryFaults(RegistryFaults faults);
// Lookups for tests: the value's type and bytes, or false when the key or value is missing.
bool RegistryValue(const std::string& keyPath, const std::string& name, DWORD* type, std::vector<BYTE>* data);
bool RegistryKeyExists(const std::string& keyPath);

}  // namespace win
