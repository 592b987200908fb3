// Message delivery, the trace, registered messages, deferred positioning and the system version.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "win/win_sim.h"
#include "win/win_wnd.h"
#include "win_core.h"

using namespace win::detail;

namespace {

// Delivers messages to windows and holds the state around delivery: the trace, registered message
// names, open position batches and the version. SendMessage goes to the C++ object bound to the
// window if there is one, otherwise to the class procedure, with DefWindowProc as the fallback.
// Sends can nest, and ReleaseGraveyard runs when the outermost one ends. DeferWindowPos only
// collects moves; EndDeferWindowPos places all the windows first and then sends WM_MOVE and
// WM_SIZE.
struct TraceState {
  bool on = false;
  std::vector<win::TraceRecord> records;
};

TraceState& traceState() {
  static auto& t = *new TraceState;  // outlives every static window object
  return t;
}

struct DeferEntry {
  HWND hwnd;
  HWND after;
  int x, y, cx, cy;
  UINT flags;
};

struct Batches {
  std::map<std::uintptr_t, std::vector<DeferEntry>> open;
  // Batch handles are these numbers cast to HDWP; starting at 1 keeps the first one apart from the
  // null that means failure.
  std::uintptr_t next = 1;
};

Batches& batches() {
  static auto& b = *new Batches;
  return b;
}

DWORD& version() {
  static DWORD v = 0x00000004;  // 4.0
  return v;
}

}  // namespace

namespace win::detail {
int& SendDepth() {
  static int depth = 0;
  return depth;
}
}  // namespace win::detail

namespace win {

void EnableTrace(bool on) { traceState().on = on; }
// This is the live list, which further traced sends and ClearTrace change under the caller;
// TraceOf returns a copy.
const std::vector<TraceRecord>& Trace() { return traceState().records; }
void ClearTrace() { traceState().records.clear(); }

std::vector<TraceRecord> TraceOf(HWND hwnd, UINT message) {
  std::vector<TraceRecord> out;
  for (const TraceRecord& r : traceState().records)
    if (r.kind == TraceRecord::Message && r.hwnd == hwnd && r.message == message) out.push_back(r);
  return out;
}

void SetVersion(DWORD v) { version() = v; }

}  // namespace win

// Goes round the C++ object and the trace, so an object can hand a message to its window class
// without getting it back.
LRESULT CallClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  if (node->proc) return node->proc(hwnd, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Node* node = Find(hwnd);
  if (!node) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETTEXT:
      node->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXT: return GetWindowText(hwnd, reinterpret_cast<char*>(lParam), int(wParam));
    case WM_GETTEXTLENGTH: return LRESULT(node->text.size());
    // wParam carries the height itself here, not a font handle. With 0 the window has no font of
    // its own, and CDC::FontHeight falls back to the dialog default.
    case WM_SETFONT:
      node->fontHeight = int(wParam);
      return 0;
    case WM_GETFONT: return LRESULT(node->fontHeight);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default: return 0;
  }
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Sends to a window that does not exist end here and leave no trace.
  Node* node = Find(hwnd);
  if (!node) return 0;

  // The receiver of WM_COPYDATA sees a copy that lives only during the call.
  COPYDATASTRUCT copy;
  std::vector<BYTE> bytes;
  if (msg == WM_COPYDATA && lParam) {
    const auto* src = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    copy.dwData = src->dwData;
    copy.cbData = src->cbData;
    if (src->lpData && src->cbData) {
      const auto* p = static_cast<const BYTE*>(src->lpData);
      bytes.assign(p, p + src->cbData);
    }
    copy.lpData = bytes.empty() ? nullptr : bytes.data();
    lParam = reinterpret_cast<LPARAM>(&copy);
  }

  TraceState& t = traceState();
  if (t.on) {
    win::TraceRecord r;
    r.hwnd = hwnd;
    r.message = msg;
    r.wParam = wParam;
    r.lParam = lParam;
    r.className = node->className;
    // The data is copied into the record because its lParam points to a local that is gone after
    // the call.
    if (msg == WM_COPYDATA && lParam) {
      r.copyTag = copy.dwData;
      r.payload = bytes;
    }
    // Recorded before delivery, so messages sent by the handler follow the one that caused them.
    t.records.push_back(std::move(r));
  }

  struct Depth {
    Depth() { ++SendDepth(); }
    ~Depth() {
      // Waits for the outermost send, since handlers further out on the stack may still be using
      // what is released.
      if (--SendDepth() == 0) ReleaseGraveyard();
    }
  } depth;  // also when a handler throws
  if (CWnd* wnd = node->permanent) return wnd->WindowProc(msg, wParam, lParam);
  return CallClassProc(hwnd, msg, wParam, lParam);
}

UINT RegisterWindowMessage(LPCSTR name) {
  static auto& ids = *new std::map<std::string, UINT>;
  static UINT next = 0xC000;
  if (!name || !*name) return 0;
  // Names that differ only in case share one id.
  std::string key = Lower(name);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  // Ids run from 0xC000 to 0xFFFF, the range Windows sets aside for registered messages. Once they
  // are used up new names get 0, while known names are still found above.
  if (next > 0xFFFF) return 0;
  ids.emplace(key, next);
  return next++;
}

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return nullptr;
  Batches& b = batches();
  std::uintptr_t id = b.next++;
  // Indexing the map opens the batch; the count only reserves room and sets no limit.
  b.open[id].reserve(std::size_t(count));
  return reinterpret_cast<HDWP>(id);
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Batches& b = batches();
  auto it = b.open.find(reinterpret_cast<std::uintptr_t>(batch));
  // An unknown, ended or abandoned batch gives null, so a caller can chain the returned handles
  // and test the last one.
  if (it == b.open.end()) return nullptr;
  if (!IsWindow(hwnd) || hwnd == GetDesktopWindow()) {
    b.open.erase(it);  // one bad window abandons the whole batch
    return nullptr;
  }
  it->second.push_back(DeferEntry{hwnd, insertAfter, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  Batches& b = batches();
  auto it = b.open.find(reinterpret_cast<std::uintptr_t>(batch));
  if (it == b.open.end()) return FALSE;
  std::vector<DeferEntry> entries = std::move(it->second);
  // Removed before any message goes out, so handlers may work with batches of their own, and
  // ending this handle again returns FALSE.
  b.open.erase(it);

  struct Moved {
    HWND hwnd;
    CRect oldRect;
    CSize oldClient;
  };
  std::vector<Moved> moved;
  win::TraceRecord record;
  record.kind = win::TraceRecord::Batch;
  for (const DeferEntry& e : entries) {
    Moved m{e.hwnd, {}, {}};
    // Stores the old rectangle and client size for the comparison below. A window that cannot be
    // placed is skipped and the others still move.
    if (!Place(e.hwnd, e.after, e.x, e.y, e.cx, e.cy, e.flags, &m.oldRect, &m.oldClient)) continue;
    moved.push_back(m);
  }
  for (const Moved& m : moved)
    if (Node* n = Find(m.hwnd)) record.moves.push_back(win::TraceMove{m.hwnd, n->rect});
  if (traceState().on) traceState().records.push_back(std::move(record));
  // All windows stand in their new places before any of them hears of it.
  for (const Moved& m : moved) {
    // Looked up afresh, as a handler called for an earlier window may have destroyed this one.
    Node* n = Find(m.hwnd);
    if (!n) continue;
    // Both values are taken before sending, because the WM_MOVE handler may destroy the window.
    CRect now = n->rect;
    CSize client = ClientRectOf(*n).Size();
    if (now.TopLeft() != m.oldRect.TopLeft())
      SendMessage(m.hwnd, WM_MOVE, 0, MAKELPARAM(unsigned(now.left), unsigned(now.top)));
    if (client != m.oldClient)
      SendMessage(m.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(unsigned(client.cx), unsigned(client.cy)));
  }
  return TRUE;
}

DWORD GetVersion() { return version(); }

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    default: return RGB(0, 0, 0);
  }
}
