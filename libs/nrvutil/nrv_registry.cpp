// Nrv_Registry: typed per-user settings that write their defaults back.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "nrvutil/nrv_registry.h"

namespace {

// Reading asks for write access too, because a read may store its default; a key that grants only
// reading counts as unavailable.
constexpr DWORD kAccess = KEY_READ | KEY_WRITE;

// One handle closed when it goes out of scope.
class KeyHandle {
 public:
  // Takes over ownership of the key; a null handle is accepted and tests as false.
  explicit KeyHandle(HKEY key) : key_(key) {}
  ~KeyHandle() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same handle twice.
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_;
};

// Opens the key or creates it when absent, and returns null on failure. The caller has to close
// the handle.
HKEY createKey(HKEY parent, const char* name) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &key, &disposition) !=
      ERROR_SUCCESS)
    return nullptr;
  return key;
}

// "%ld %ld %ld %ld" read as far as it goes: each field that parses replaces its default.
void parsePosition(const char* text, long* fields, int count) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    // No digits were found, so this field and those after it keep their defaults: "10 20" replaces
    // left and top but leaves right and bottom.
    if (end == p) return;
    // A long can be wider than an int, so the value is clamped to make the later conversion in
    // GetWindowPosition exact.
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    fields[i] = v;
    p = end;
  }
}

}  // namespace

Nrv_Registry::Nrv_Registry(const CString& application) : m_application(application) {}
Nrv_Registry::Nrv_Registry(const Nrv_Registry& other) = default;
Nrv_Registry& Nrv_Registry::operator=(const Nrv_Registry& other) = default;
Nrv_Registry::~Nrv_Registry() = default;

// Software is opened but not created, whereas the two levels below it are created on demand. The
// parent handles close on return; the handle returned belongs to the caller.
HKEY Nrv_Registry::GetAppRegistryKey() {
  HKEY software = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, kAccess, &software) != ERROR_SUCCESS) return nullptr;
  KeyHandle softwareKey(software);
  KeyHandle company(createKey(software, "Norvo"));
  if (!company) return nullptr;
  return createKey(company.get(), m_application);
}

// The caller owns the returned handle. Asking for a section creates it, so even a read leaves the
// section key behind.
HKEY Nrv_Registry::GetSectionKey(const char* section) {
  if (!section) return nullptr;
  KeyHandle app(GetAppRegistryKey());
  if (!app) return nullptr;
  return createKey(app.get(), section);
}

// The inner block closes the key before WriteInt opens the section again. When the section cannot
// be opened, the default is returned without an attempt to store it. A negative default comes back
// as its unsigned equivalent, -1 as 4294967295.
UINT Nrv_Registry::GetInt(const char* section, const char* entry, int defaultValue) {
  bool found = false;
  DWORD value = 0;
  {
    KeyHandle key(GetSectionKey(section));
    if (!key) return UINT(defaultValue);
    BYTE data[4] = {0, 0, 0, 0};
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, data, &size) == ERROR_SUCCESS && type == REG_DWORD &&
        size == sizeof data) {
      std::memcpy(&value, data, sizeof value);
      found = true;
    }
  }
  if (found) return UINT(value);
  WriteInt(section, entry, defaultValue);
  return UINT(defaultValue);
}

// Queries twice, first for the size and then for the data. As in GetInt, the key is closed before
// the default is written, and a section that cannot be opened yields the default alone.
CString Nrv_Registry::GetString(const char* section, const char* entry, const char* defaultValue) {
  bool found = false;
  CString text;
  {
    KeyHandle key(GetSectionKey(section));
    if (!key) return CString(defaultValue);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      std::vector<BYTE> data(size + 1, 0);  // one zero beyond the data ends a text stored without it
      DWORD got = size;
      if (RegQueryValueEx(key.get(), entry, nullptr, &type, data.data(), &got) == ERROR_SUCCESS) {
        text = reinterpret_cast<const char*>(data.data());
        found = true;
      }
    }
  }
  if (found) return text;
  WriteString(section, entry, defaultValue);
  return CString(defaultValue);
}

BOOL Nrv_Registry::WriteInt(const char* section, const char* entry, int value) {
  KeyHandle key(GetSectionKey(section));
  if (!key) return FALSE;
  DWORD v = DWORD(value);
  BYTE data[4];
  std::memcpy(data, &v, sizeof data);
  return RegSetValueEx(key.get(), entry, 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
}

// A null entry is handled through the application key, because GetSectionKey would first create
// the very section that is to be deleted.
BOOL Nrv_Registry::WriteString(const char* section, const char* entry, const char* value) {
  if (!entry) {
    KeyHandle app(GetAppRegistryKey());
    if (!app || !section) return FALSE;
    return RegDeleteKey(app.get(), section) == ERROR_SUCCESS;
  }
  KeyHandle key(GetSectionKey(section));
  if (!key) return FALSE;
  if (!value) return RegDeleteValue(key.get(), entry) == ERROR_SUCCESS;
  // The stored size includes the terminating zero, as REG_SZ expects.
  return RegSetValueEx(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD(std::strlen(value) + 1)) == ERROR_SUCCESS;
}

// The fallback is filled in before the lookup, so the caller gets a usable rectangle and show
// state in either case.
BOOL Nrv_Registry::GetWindowPosition(const CString& section, CRect& rect, int& show) {
  CRect desktop;
  CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
  rect = desktop;
  // A quarter comes off each side: a desktop of 1920 by 1080 gives (480, 270)-(1440, 810), which
  // is half as wide and half as high.
  rect.DeflateRect(desktop.Width() / 4, desktop.Height() / 4);
  show = 1;
  CString text = GetString(section, "Position", "");
  if (text.IsEmpty()) return FALSE;
  // The centred rectangle supplies the fields that a shortened text does not.
  long fields[4] = {rect.left, rect.top, rect.right, rect.bottom};
  parsePosition(text, fields, 4);
  rect = CRect(int(fields[0]), int(fields[1]), int(fields[2]), int(fields[3]));
  show = int(GetInt(section, "Show", 1));
  return TRUE;
}

void Nrv_Registry::WriteWindowPosition(const CString& section, CWnd& window) {
  WINDOWPLACEMENT placement;
  // GetWindowPlacement requires the length to be set beforehand.
  placement.length = sizeof placement;
  if (!window.GetWindowPlacement(&placement)) return;
  // The normal position is the restored rectangle even while the window is maximized or minimized;
  // the show state is stored separately.
  const RECT& r = placement.rcNormalPosition;
  CString text;
  text.Format("%ld %ld %ld %ld", long(r.left), long(r.top), long(r.right), long(r.bottom));
  WriteString(section, "Position", text);
  WriteInt(section, "Show", int(placement.showCmd));
}
