// Nrv_Registry: the key chain, defaults written back, the stored types it accepts and the
// window position.
#include <cstring>

#include "nrvutil/nrv_registry.h"
#include "platform/win/win_fixture.h"

namespace {

// The path under HKEY_CURRENT_USER that the fixture's reg reaches for the section "Settings": the
// application name given to the constructor comes before the section name.
const char* const kSettings = "Software\\Norvo\\Detail\\Settings";

class NrvRegistry : public WinFixture {
 protected:
  Nrv_Registry reg{"Detail"};

  // A missing value fails the running test under its name and yields type 0, so the caller's
  // comparison still runs and reports as well.
  DWORD storedType(const char* name) {
    DWORD type = 0;
    EXPECT_TRUE(win::RegistryValue(kSettings, name, &type, nullptr)) << name;
    return type;
  }
  // Returns the stored bytes as they are, terminator included, so an expected text must be built
  // with a length that counts the zero.
  std::string storedText(const char* name) {
    std::vector<BYTE> data;
    win::RegistryValue(kSettings, name, nullptr, &data);
    return std::string(data.begin(), data.end());
  }
  // Goes straight to the Windows API so that a test can plant a type and size of its choosing.
  // RegCreateKeyEx opens the key when it already exists, so repeated calls add values beside the
  // earlier ones.
  void storeRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
};

TEST_F(NrvRegistry, FirstReadCreatesTheChainAndStoresTheDefault) {
  EXPECT_EQ(reg.GetInt("Settings", "Tab", 0), 0u);
  EXPECT_EQ(storedType("Tab"), REG_DWORD);
  EXPECT_EQ(reg.GetString("Settings", "DataFilePath", "\\Planx\\steel\\"), "\\Planx\\steel\\");
  EXPECT_EQ(storedType("DataFilePath"), REG_SZ);
  // The path has 13 characters, and the stored size of 14 shows that the terminator is written
  // with the text.
  EXPECT_EQ(storedText("DataFilePath"), std::string("\\Planx\\steel\\", 14));  // with its zero
  // The default is now 9 while the stored value is 0, so a result of 0 can come only from the
  // registry.
  EXPECT_EQ(reg.GetInt("Settings", "Tab", 9), 0u);  // now found
  // The reads above open a chain of keys, and the count shows that they closed them all again.
  EXPECT_EQ(win::OpenRegistryKeyCount(), 0);
}

TEST_F(NrvRegistry, KeyChainUnderHkcu) {
  struct Case {
    const char* app;
    const char* section;
    const char* path;
  } cases[] = {{"Detail", "Settings", "Software\\Norvo\\Detail\\Settings"},
               {"Other", "Grid", "Software\\Norvo\\Other\\Grid"},
               {"Detail", "Deep\\Er", "Software\\Norvo\\Detail\\Deep\\Er"}};
  // A section name may itself hold a backslash: "Deep\Er" makes two levels below the application
  // key.
  for (const Case& c : cases) {
    Nrv_Registry r(c.app);
    EXPECT_TRUE(r.WriteInt(c.section, "n", 3));
    EXPECT_TRUE(win::RegistryValue(c.path, "n", nullptr, nullptr)) << c.path;
  }
}

// A failure at the first link of the chain makes reads fall back to the caller's default and
// writes return FALSE, and leaves neither a company key nor an open handle behind.
TEST_F(NrvRegistry, WithoutSoftwareNothingIsReadOrWritten) {
  win::RegistryFaults faults;
  faults.failOpenKey = "Software";
  win::SetRegistryFaults(faults);
  EXPECT_EQ(reg.GetInt("Settings", "Tab", 4), 4u);
  EXPECT_EQ(reg.GetString("Settings", "Path", "d"), "d");
  EXPECT_FALSE(reg.WriteInt("Settings", "Tab", 1));
  EXPECT_FALSE(reg.WriteString("Settings", "Path", "x"));
  win::SetRegistryFaults({});
  EXPECT_FALSE(win::RegistryKeyExists("Software\\Norvo"));
  EXPECT_EQ(win::OpenRegistryKeyCount(), 0);
}

TEST_F(NrvRegistry, AMissingCompanyKeyThatCannotBeMadeGivesDefaults) {
  win::RegistryFaults faults;
  faults.failCreate = true;
  win::SetRegistryFaults(faults);
  // The default cannot be stored here because no key can be made, yet the caller still receives
  // it.
  EXPECT_EQ(reg.GetInt("Settings", "Tab", 2), 2u);
  win::SetRegistryFaults({});
  EXPECT_FALSE(win::RegistryKeyExists("Software\\Norvo"));
}

// Both type and size must match. "ab" with its zero takes 3 bytes and would fit a four-byte
// buffer, "abcdefgh" takes 9 and would not, and the four binary bytes hold a plain 5 but have the
// wrong type. All of these give the default 7.
TEST_F(NrvRegistry, GetIntAcceptsOnlyAFourByteDword) {
  const DWORD five = 5;
  const WORD shortValue = 0x0101;
  const char shortText[] = "ab";
  const char longText[] = "abcdefgh";
  struct Case {
    const char* name;
    DWORD type;
    const void* data;
    DWORD size;
    UINT expected;
  } cases[] = {
      {"Dword", REG_DWORD, &five, 4, 5},
      {"ShortText", REG_SZ, shortText, 3, 7},  // would read as a garbage number
      {"LongText", REG_SZ, longText, 9, 7},
      {"TwoBytes", REG_BINARY, &shortValue, 2, 7},
      {"FourBinary", REG_BINARY, &five, 4, 7},
  };
  for (const Case& c : cases) {
    storeRaw(c.name, c.type, c.data, c.size);
    EXPECT_EQ(reg.GetInt("Settings", c.name, 7), c.expected) << c.name;
    EXPECT_EQ(storedType(c.name), REG_DWORD) << c.name;  // what could not be read now holds the default
  }
}

// The stored size bounds the text, since registry data need not end in a zero: three bytes without
// a terminator give "abc". An inner zero ends the text early, so "ab", zero, "cd" gives "ab". A
// value of no bytes counts as found and gives an empty text, not the default.
TEST_F(NrvRegistry, GetStringStopsAtTheDataEvenWithoutAZero) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
    const char* expected;
  } cases[] = {{"Text", REG_SZ, std::string("abc\0", 4), "abc"},
               {"NoZero", REG_BINARY, "abc", "abc"},
               {"Inner", REG_SZ, std::string("ab\0cd\0", 6), "ab"},
               {"Empty", REG_SZ, "", ""}};
  for (const Case& c : cases) {
    storeRaw(c.name, c.type, c.bytes.data(), DWORD(c.bytes.size()));
    EXPECT_EQ(reg.GetString("Settings", c.name, "default"), c.expected) << c.name;
  }
}

TEST_F(NrvRegistry, WriteStringDeletesWithNulls) {
  reg.WriteString("Settings", "A", "1");
  reg.WriteString("Settings", "B", "2");
  // A null text deletes the one value, and its neighbour B must survive.
  EXPECT_TRUE(reg.WriteString("Settings", "A", nullptr));
  EXPECT_FALSE(win::RegistryValue(kSettings, "A", nullptr, nullptr));
  EXPECT_TRUE(win::RegistryValue(kSettings, "B", nullptr, nullptr));
  EXPECT_FALSE(reg.WriteString("Settings", "A", nullptr));  // already gone
  // A null name deletes the whole section whatever text is passed, while the application key above
  // it stays.
  EXPECT_TRUE(reg.WriteString("Settings", nullptr, "anything"));
  EXPECT_FALSE(win::RegistryKeyExists(kSettings));
  EXPECT_TRUE(win::RegistryKeyExists("Software\\Norvo\\Detail"));
}

// Numbers are taken from left to right up to the first one that does not parse, and the edges not
// reached keep the default rectangle: "10 20 abc 400" sets left and top, and its 400 is not used.
// A fifth number is ignored. The result is TRUE for a text that is not empty, even when none of it
// parses, and "Show" is read independently of the position.
TEST_F(NrvRegistry, PositionParsing) {
  struct Case {
    const char* stored;  // null: nothing stored
    DWORD show;          // 0: no "Show" stored
    BOOL found;
    CRect rect;
    int showOut;
  } cases[] = {
      {nullptr, 0, FALSE, CRect(256, 192, 768, 576), 1},
      {"", 0, FALSE, CRect(256, 192, 768, 576), 1},
      {"10 20 300 400", 3, TRUE, CRect(10, 20, 300, 400), 3},
      {"10 20", 0, TRUE, CRect(10, 20, 768, 576), 1},
      {"x 20 300 400", 2, TRUE, CRect(256, 192, 768, 576), 2},
      {"-5 -6 7 8 9", 1, TRUE, CRect(-5, -6, 7, 8), 1},
      {"10 20 abc 400", 1, TRUE, CRect(10, 20, 768, 576), 1},
  };
  for (const Case& c : cases) {
    // Deleting the section keeps a value stored by one row from being read by the next.
    reg.WriteString("Settings", nullptr, nullptr);  // a clean section
    if (c.stored) reg.WriteString("Settings", "Position", c.stored);
    if (c.show) reg.WriteInt("Settings", "Show", int(c.show));
    CRect rect;
    // No row expects -1, so the method has to set the show state even when nothing is stored.
    int show = -1;
    EXPECT_EQ(reg.GetWindowPosition("Settings", rect, show), c.found) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(rect, c.rect) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(show, c.showOut) << (c.stored ? c.stored : "(none)");
  }
  reg.WriteString("Settings", nullptr, nullptr);
  CRect rect;
  int show = 0;
  reg.GetWindowPosition("Settings", rect, show);
  // Reading a missing position stores an empty text, one zero byte. The next read then finds that
  // empty text and still answers FALSE, as the second row of the table shows.
  EXPECT_EQ(storedText("Position"), std::string(1, '\0'));  // left behind empty
}

TEST_F(NrvRegistry, DefaultPositionIsTheCentreOfAnyDesktop) {
  win::SetDesktopRect(CRect(100, 0, 1381, 1023));  // 1281 x 1023
  CRect rect;
  int show = 0;
  EXPECT_FALSE(reg.GetWindowPosition("Settings", rect, show));
  // A quarter of the desktop, in whole numbers, is taken off at each side: 1281 / 4 = 320 gives
  // 100 + 320 = 420 and 1381 - 320 = 1061, and 1023 / 4 = 255 gives 255 and 1023 - 255 = 768.
  EXPECT_EQ(rect, CRect(420, 255, 1061, 768));
}

TEST_F(NrvRegistry, WriteWindowPositionStoresTheRestoredRectangle) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 290, 380, nullptr, 0));
  w.ShowWindow(SW_MAXIMIZE);
  reg.WriteWindowPosition("Settings", w);
  // The window was created at 10,20 with width 290 and height 380, so its right and bottom edges
  // are 300 and 400. Maximizing must not change what is stored; it shows only in "Show", where 3
  // is the maximized state.
  EXPECT_EQ(storedText("Position"), std::string("10 20 300 400", 14));
  EXPECT_EQ(reg.GetInt("Settings", "Show", 0), 3u);
  CRect rect;
  int show = 0;
  EXPECT_TRUE(reg.GetWindowPosition("Settings", rect, show));
  EXPECT_EQ(rect, CRect(10, 20, 300, 400));
  EXPECT_EQ(show, 3);
}

TEST_F(NrvRegistry, CopiesShareTheApplication) {
  Nrv_Registry copy(reg);
  Nrv_Registry other("Other");
  other = copy;
  // The write goes through an object constructed for "Other", so finding it under Detail shows
  // that the assignment carried over the application of the copy.
  other.WriteInt("Settings", "n", 1);
  EXPECT_TRUE(win::RegistryValue(kSettings, "n", nullptr, nullptr));
}

}  // namespace
