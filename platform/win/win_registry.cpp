// The per-user registry: a tree of keys with typed values under HKEY_CURRENT_USER, read from
// its file on first use and written back after every change.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "win/win_sim.h"
#include "win_core.h"

using win::detail::Lower;

namespace {

// The name keeps the spelling of the last write, while the map that holds the value is keyed by
// the lower-case form. Setting "Size" over "SIZE" therefore replaces the one value and its
// spelling too.
struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Shared between the parent's subkey map and every open handle, so a key taken out of the tree
// lives on until its last handle is closed.
struct Key {
  std::string name;
  std::string path;  // from HKEY_CURRENT_USER, as first created
  std::map<std::string, std::shared_ptr<Key>> subkeys;  // by lower-case name
  std::map<std::string, Value> values;                  // by lower-case name
  // Set by RegDeleteKey just before the key leaves the tree. The Reg functions that use an open
  // handle's key test it first and answer ERROR_KEY_DELETED.
  bool deleted = false;
};

// Calls arrive with a handle, resolve() loads the file if needed and turns the handle into a Key,
// and a change to the tree is followed by save(). The faults are consulted along the way to make
// chosen steps fail.
struct Store {
  bool loaded = false;
  std::string file;
  // True once a caller has named the file. load() then keeps that path instead of working out the
  // default, also after a reload.
  bool fileSet = false;
  // Null until load() has run, so code that walks the tree must load first.
  std::shared_ptr<Key> root;
  // HKEY_CURRENT_USER is not entered here; resolve() maps it straight to the root.
  std::map<std::uintptr_t, std::shared_ptr<Key>> handles;
  std::uintptr_t nextHandle = 0x100;
  win::RegistryFaults faults;
};

Store& store() {
  static auto& s = *new Store;  // outlives every static user
  return s;
}

// An environment variable that is set but empty counts as unset, and the last resort is a file in
// the current directory.
std::string defaultFile() {
  if (const char* env = std::getenv("PLANX_REGISTRY"); env && *env) return env;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.planx/registry";
  return "planx-registry";
}

// Empty parts are dropped, so leading, trailing and doubled separators do no harm: "\A\\B\" gives
// A and B. An empty path gives no parts, which leaves callers at the key they started from.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string join(const std::string& base, const std::string& name) { return base.empty() ? name : base + "\\" + name; }

// Turns text into two digits a byte, "Ab" into "4162", so that spaces and line breaks in names or
// data cannot split a line of the file. Empty input becomes "-" because load() reads fields
// separated by blanks and would lose an empty one.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Taken as unsigned so that bytes from 0x80 up still give indexes from 0 to 15.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// Reverses hex(), and accepts upper-case digits as well. After a false result the output may hold
// the bytes decoded before the bad digit, so callers must drop it.
bool unhex(const std::string& text, std::string* out) {
  out->clear();
  if (text == "-") return true;
  if (text.size() % 2) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = nib(text[i]), lo = nib(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    *out += char(hi * 16 + lo);
  }
  return true;
}

// Overwrites a subkey already stored under the same lower-case name, so look the name up before
// calling.
std::shared_ptr<Key> makeKey(Key& parent, const std::string& name) {
  auto key = std::make_shared<Key>();
  key->name = name;
  key->path = join(parent.path, name);
  parent.subkeys[Lower(name)] = key;
  return key;
}

// Needs the root in place and does not load by itself, because load() calls it for each key line.
// It neither saves nor looks at the faults.
std::shared_ptr<Key> createPath(const std::string& path) {
  std::shared_ptr<Key> key = store().root;
  for (const std::string& part : splitPath(path)) {
    auto it = key->subkeys.find(Lower(part));
    key = it == key->subkeys.end() ? makeKey(*key, part) : it->second;
  }
  return key;
}

void load() {
  Store& s = store();
  if (s.loaded) return;
  s.loaded = true;
  if (!s.fileSet) s.file = defaultFile();
  s.root = std::make_shared<Key>();
  makeKey(*s.root, "Software");  // every profile has it
  std::ifstream in(s.file);
  std::string line;
  // The heading line matches neither prefix and falls through unread. Values that come before the
  // first key line would go to the root.
  std::shared_ptr<Key> current = s.root;
  while (std::getline(in, line)) {
    if (line.rfind("key ", 0) == 0) {
      std::string path;
      // A null key makes the loop skip the values that follow; otherwise they would land in the
      // key read before.
      current = unhex(line.substr(4), &path) ? createPath(path) : nullptr;
    } else if (!current) {
      continue;  // values of a key that did not read
    } else if (line.rfind("value ", 0) == 0) {
      std::istringstream fields(line.substr(6));
      DWORD type = 0;
      std::string name, data;
      if (!(fields >> type >> name >> data)) continue;
      Value v;
      v.type = type;
      std::string bytes;
      if (!unhex(name, &v.name) || !unhex(data, &bytes)) continue;
      v.data.assign(bytes.begin(), bytes.end());
      // When a name occurs twice in a key, the later line wins.
      current->values[Lower(v.name)] = std::move(v);
    }
  }
}

// Writes a key before its subkeys, each with its full path, so load() can rebuild the tree line by
// line. The root has an empty path and is written as "key -", which reads back as the root.
void writeKey(std::ostream& out, const Key& key) {
  out << "key " << hex(key.path) << "\n";
  for (const auto& [lower, v] : key.values)
    out << "value " << v.type << " " << hex(v.name) << " " << hex(std::string(v.data.begin(), v.data.end())) << "\n";
  for (const auto& [lower, sub] : key.subkeys) writeKey(out, *sub);
}

// Writes the whole tree to a temporary file beside the real one and then renames it, so a write
// that fails halfway leaves the previous file as it was. Nothing is reported to the caller.
void save() {
  Store& s = store();
  if (s.faults.failSave) return;
  std::error_code ec;
  std::filesystem::path path(s.file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return;
    out << "planx-registry 1\n";
    writeKey(out, *s.root);
    if (!out.flush()) return;
  }
  // The block above has ended by now, so the stream is closed before its file is renamed.
  std::filesystem::rename(tmp, path, ec);
}

// Loads before looking up, which is why the Reg functions that begin here need no load() of their
// own. Null means the handle is unknown or already closed.
std::shared_ptr<Key> resolve(HKEY key) {
  load();
  Store& s = store();
  if (key == HKEY_CURRENT_USER) return s.root;
  auto it = s.handles.find(reinterpret_cast<std::uintptr_t>(key));
  return it == s.handles.end() ? nullptr : it->second;
}

// Opening the same key twice gives two handles, and closing one leaves the other usable.
HKEY newHandle(std::shared_ptr<Key> key) {
  Store& s = store();
  std::uintptr_t id = s.nextHandle++;
  s.handles[id] = std::move(key);
  return reinterpret_cast<HKEY>(id);
}

// Compares the full path without regard to case; an empty failOpenKey turns the fault off.
bool faultsOpen(const std::string& path) {
  const std::string& f = store().faults.failOpenKey;
  return !f.empty() && Lower(f) == Lower(path);
}

// A null name and an empty one mean the same value, the key's unnamed one.
std::string valueName(LPCSTR name) { return name ? name : ""; }

}  // namespace

long RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, DWORD, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::shared_ptr<Key> k = resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (k->deleted) return ERROR_KEY_DELETED;
  // With no subkey the loop does not run, and the caller gets a second handle to the same key.
  for (const std::string& part : splitPath(subKey ? subKey : "")) {
    auto it = k->subkeys.find(Lower(part));
    if (it == k->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    k = it->second;
    // Tested at each step down, so a fault set on a key also blocks the way to everything below
    // it. The key the walk starts from is not tested.
    if (faultsOpen(k->path)) return ERROR_ACCESS_DENIED;
  }
  *result = newHandle(k);
  return ERROR_SUCCESS;
}

// Walks like RegOpenKeyEx but makes each missing part on the way, so a single call can create
// several levels.
long RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, DWORD, void*, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::shared_ptr<Key> k = resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (k->deleted) return ERROR_KEY_DELETED;
  bool created = false;
  for (const std::string& part : splitPath(subKey ? subKey : "")) {
    std::string path = join(k->path, part);
    // Tested before the lookup, so the fault also applies to a key that does not exist yet.
    if (faultsOpen(path)) return ERROR_ACCESS_DENIED;
    auto it = k->subkeys.find(Lower(part));
    if (it == k->subkeys.end()) {
      if (store().faults.failCreate) return ERROR_ACCESS_DENIED;
      k = makeKey(*k, part);
      created = true;
    } else {
      k = it->second;
    }
  }
  // One save after the walk covers all the levels that were made; merely opening existing keys
  // writes nothing.
  if (created) save();
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = newHandle(k);
  return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  load();
  return store().handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// The size goes both ways: room in the buffer on entry, length of the value on return. For a
// 4-byte value, a null buffer gives size 4 and success, while a 2-byte buffer gives size 4 and
// ERROR_MORE_DATA with nothing copied. The type is filled in for all these outcomes.
long RegQueryValueEx(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::shared_ptr<Key> k = resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (k->deleted) return ERROR_KEY_DELETED;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (store().faults.failQuery) return ERROR_ACCESS_DENIED;
  auto it = k->values.find(Lower(valueName(name)));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  if (type) *type = v.type;
  DWORD length = DWORD(v.data.size());
  if (!data) {
    if (size) *size = length;
    return ERROR_SUCCESS;
  }
  if (*size < length) {
    *size = length;
    return ERROR_MORE_DATA;
  }
  std::copy(v.data.begin(), v.data.end(), data);
  *size = length;
  return ERROR_SUCCESS;
}

// Replaces type and data together and does not check that they fit each other. A size of 0 stores
// an empty value.
long RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::shared_ptr<Key> k = resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (k->deleted) return ERROR_KEY_DELETED;
  if (size && !data) return ERROR_INVALID_PARAMETER;
  if (store().faults.failSet) return ERROR_ACCESS_DENIED;
  Value v;
  v.name = valueName(name);
  v.type = type;
  if (size) v.data.assign(data, data + size);
  k->values[Lower(v.name)] = std::move(v);
  save();
  return ERROR_SUCCESS;
}

long RegDeleteValue(HKEY key, LPCSTR name) {
  std::shared_ptr<Key> k = resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (k->deleted) return ERROR_KEY_DELETED;
  if (store().faults.failDelete) return ERROR_ACCESS_DENIED;
  if (!k->values.erase(Lower(valueName(name)))) return ERROR_FILE_NOT_FOUND;
  save();
  return ERROR_SUCCESS;
}

long RegDeleteKey(HKEY key, LPCSTR subKey) {
  std::shared_ptr<Key> k = resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (k->deleted) return ERROR_KEY_DELETED;
  std::vector<std::string> parts = splitPath(subKey ? subKey : "");
  // Without a subkey name there is no parent to remove from, so a handle cannot be used to delete
  // its own key.
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<Key> parent = k;
  // Stops one short of the end: for "A\B\C" it walks to B, and C is looked up below as the key to
  // delete.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto it = parent->subkeys.find(Lower(parts[i]));
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    parent = it->second;
  }
  auto it = parent->subkeys.find(Lower(parts.back()));
  if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
  if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;  // only a key without subkeys goes
  if (store().faults.failDelete) return ERROR_ACCESS_DENIED;
  // Must come before the erase, which ends the iterator and may free the key. Handles still open
  // on it see the flag.
  it->second->deleted = true;
  parent->subkeys.erase(it);
  save();
  return ERROR_SUCCESS;
}

namespace win {

// Only notes the path and forgets the old tree; the new file is read on the next use.
void SetRegistryFile(const std::string& path) {
  Store& s = store();
  s.file = path;
  s.fileSet = true;
  ReloadRegistry();
}

// Loads first because the default path is not worked out until then.
std::string RegistryFile() {
  load();
  return store().file;
}

// Drops the tree without saving. Handles from before become invalid, and since nextHandle carries
// on, their numbers are not given out again.
void ReloadRegistry() {
  Store& s = store();
  s.loaded = false;
  s.root.reset();
  s.handles.clear();
}

int OpenRegistryKeyCount() { return int(store().handles.size()); }

void SetRegistryFaults(RegistryFaults faults) { store().faults = std::move(faults); }

// Looks at the tree directly, untouched by faults and without opening a handle. An empty path
// names the root, which exists.
bool RegistryKeyExists(const std::string& keyPath) {
  load();
  std::shared_ptr<Key> k = store().root;
  for (const std::string& part : splitPath(keyPath)) {
    auto it = k->subkeys.find(Lower(part));
    if (it == k->subkeys.end()) return false;
    k = it->second;
  }
  return true;
}

// Either output may be null, and neither is written when the key or value is missing.
bool RegistryValue(const std::string& keyPath, const std::string& name, DWORD* type, std::vector<BYTE>* data) {
  load();
  std::shared_ptr<Key> k = store().root;
  for (const std::string& part : splitPath(keyPath)) {
    auto it = k->subkeys.find(Lower(part));
    if (it == k->subkeys.end()) return false;
    k = it->second;
  }
  auto it = k->values.find(Lower(name));
  if (it == k->values.end()) return false;
  if (type) *type = it->second.type;
  if (data) *data = it->second.data;
  return true;
}

}  // namespace win
