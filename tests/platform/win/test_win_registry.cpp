// The per-user registry: typed values, case-insensitive names, the file that outlives a run, and
// injected failures.
#include <fstream>
#include <vector>

#include "platform/win/win_fixture.h"

namespace {

// Checks the registry calls against both the values in memory and the file behind them. The
// fixture gives each test a fresh file; ReloadRegistry drops what is in memory and reads that file
// again, which is how a later run is played. Injected faults replace one another as a whole and
// are reset with an empty set. Keys that were opened have to be closed, and some tests count the
// open handles at their end to prove it.
class WinRegistry : public WinFixture {
 protected:
  // Creates the key along with any missing parents. The caller owns the handle and must close it;
  // a failure is reported but does not stop the test, and then the result is null.
  HKEY create(const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
};

TEST_F(WinRegistry, TypedValuesReadBackAsStored) {
  HKEY key = create("Software\\Planx\\Test");
  const DWORD number = 0x12345678;
  const char text[] = "hello";
  const BYTE blob[] = {0, 1, 2, 255};
  // The size of "Text" is 6 because the terminator is stored with it. "Empty" has no data at all,
  // but still has to exist and keep its type.
  struct Case {
    const char* name;
    DWORD type;
    const BYTE* data;
    DWORD size;
  } cases[] = {{"Number", REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4},
               {"Text", REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text},
               {"Blob", REG_BINARY, blob, sizeof blob},
               {"Empty", REG_SZ, nullptr, 0}};
  for (const Case& c : cases) ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, c.data, c.size), ERROR_SUCCESS);
  for (const Case& c : cases) {
    DWORD type = 0, size = 0;
    // A null buffer asks for the type and size alone, and the size is then used to allocate the
    // vector for the second query.
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    std::vector<BYTE> data(size);
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(data, std::vector<BYTE>(c.data, c.data + c.size)) << c.name;
  }
  BYTE small[2];
  DWORD size = sizeof small;
  // Two bytes cannot hold the four of the DWORD, so the call fails and reports the size needed in
  // size.
  EXPECT_EQ(RegQueryValueEx(key, "number", nullptr, nullptr, small, &size), ERROR_MORE_DATA);  // any case
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(win::OpenRegistryKeyCount(), 0);
}

TEST_F(WinRegistry, ASecondRunReadsWhatTheFirstWrote) {
  HKEY key = create("Software\\Norvo\\Detail\\Settings");
  const char text[] = "10 20 300 400";
  RegSetValueEx(key, "Position", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  RegCloseKey(key);
  win::ReloadRegistry();  // a new process
  // Key names match in any mix of case, also after they have been through the file.
  EXPECT_TRUE(win::RegistryKeyExists("SOFTWARE\\norvo\\DETAIL\\settings"));
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(win::RegistryValue("Software\\Norvo\\Detail\\Settings", "position", &type, &data));
  EXPECT_EQ(type, REG_SZ);
  // The terminator is part of the stored data: 13 characters make 14 bytes.
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string(text, sizeof text));
}

TEST_F(WinRegistry, AFreshProfileHasOnlySoftware) {
  EXPECT_TRUE(win::RegistryKeyExists("Software"));
  HKEY key = nullptr;
  // Opening never creates a key, unlike RegCreateKeyEx, and leaves the handle null.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Norvo", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
}

TEST_F(WinRegistry, ADamagedFileLosesOnlyItsBadLines) {
  {
    // The inner scope closes the stream, so the whole text is in the file before the reload.
    std::ofstream out(registryPath_);
    // Reading has to go on past bad lines, yet a key line that fails must not leave the previous
    // key in force, or B and C would end up under Software.
    out << "planx-registry 1\nkey 536f667477617265\nvalue 4 41 01000000\nvalue x y z\nkey zz\nvalue 4 42 02000000\n"
           "garbage\nvalue 4 43 03000000\n";
  }
  win::ReloadRegistry();
  EXPECT_TRUE(win::RegistryValue("Software", "A", nullptr, nullptr));
  EXPECT_FALSE(win::RegistryValue("Software", "B", nullptr, nullptr));  // under a key that did not read
  EXPECT_FALSE(win::RegistryValue("Software", "C", nullptr, nullptr));
}

TEST_F(WinRegistry, KeysWithSubkeysAreNotDeleted) {
  // A comes into being as the parent of B. The handle is closed at once, since just the keys
  // matter here.
  RegCloseKey(create("Software\\A\\B"));
  HKEY software = create("Software");
  // A can go only after its subkey B has gone; deleting it once more then finds nothing.
  EXPECT_EQ(RegDeleteKey(software, "A"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(software, "A\\B"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(software, "A"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(software, "A"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(software);
}

TEST_F(WinRegistry, HandlesOfADeletedKeyFail) {
  HKEY key = create("Software\\Gone");
  HKEY software = create("Software");
  ASSERT_EQ(RegDeleteKey(software, "Gone"), ERROR_SUCCESS);
  DWORD v = 1;
  // Deleting a key does not close the handles to it: they stay open, refuse writes and still have
  // to be closed.
  EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
  RegCloseKey(key);
  RegCloseKey(software);
}

TEST_F(WinRegistry, InjectedFailures) {
  DWORD v = 5;
  struct Case {
    const char* what;
    win::RegistryFaults faults;
    long open, create, set;
  } cases[] = {
      {"open", {"Software", false, false, false, false, false}, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"create", {"", true, false, false, false, false}, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"set", {"", false, false, true, false, false}, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // In the "open" case the denied path also blocks creating a key beneath it, while setting a
    // value elsewhere still works.
    win::SetRegistryFaults(c.faults);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), c.open) << c.what;
    if (key) RegCloseKey(key);
    key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              c.create)
        << c.what;
    if (key) {
      // A key left behind would turn the create of a following case into a mere open.
      RegDeleteKey(HKEY_CURRENT_USER, "Software\\New");
      RegCloseKey(key);
    }
    EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), c.set) << c.what;
  }
  win::SetRegistryFaults({});
  EXPECT_EQ(win::OpenRegistryKeyCount(), 0);
}

TEST_F(WinRegistry, AFailedSaveKeepsTheOldFile) {
  DWORD v = 1;
  // This value is saved before the fault is set, so the file already holds it when the next save
  // fails.
  RegSetValueEx(HKEY_CURRENT_USER, "Kept", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  win::RegistryFaults faults;
  faults.failSave = true;
  win::SetRegistryFaults(faults);
  RegSetValueEx(HKEY_CURRENT_USER, "Lost", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  EXPECT_TRUE(win::RegistryValue("", "Lost", nullptr, nullptr));  // in memory
  win::SetRegistryFaults({});
  // Memory is replaced by the old file, so the value that never reached it disappears.
  win::ReloadRegistry();
  EXPECT_TRUE(win::RegistryValue("", "Kept", nullptr, nullptr));
  EXPECT_FALSE(win::RegistryValue("", "Lost", nullptr, nullptr));
}

}  // namespace
