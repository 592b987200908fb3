// A fresh Girderkit per test: new catalogue windows, a registry of its own and drive C at a
// temporary directory holding the catalogue files of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "girderkit/gk_sheet.h"
#include "platform/fs/fs_path.h"
#include "platform/win/win_fixture.h"
#include "win/win_dll.h"

class GirderkitFixture : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("planx-girder-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(root_);
    steel_ = root_ / "PLANX" / "Steel";
    std::filesystem::create_directories(steel_);
    planx::fs::set_drive_root('C', root_.string());
    reload();
  }
  void TearDown() override {
    closeSheets();
    Girderkit_DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    planx::fs::reset_drive_roots();
    std::filesystem::remove_all(root_);
    WinFixture::TearDown();
    Girderkit_DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
  }
  // A second load of the library: empty catalogues with their constructed sort keys.
  static void reload() {
    Girderkit_DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    ASSERT_TRUE(Girderkit_DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(steel_ / name, std::ios::binary) << text;
  }
  // The shipped catalogue files.
  void shipped() const {
    for (const char* name : {"zqAngles.txt", "zqChannel.txt", "zqPipe.txt", "zqSBeams.txt", "zqTubing.txt", "zqWBeams.txt"})
      std::filesystem::copy_file(std::filesystem::path(PLANX_SOURCE_DIR) / "support" / "steel" / name, steel_ / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Every open "Steel" sheet, top of the Z order first.
  static std::vector<CSteelPropertySheet*> sheets() {
    std::vector<CSteelPropertySheet*> found;
    for (HWND h = ::GetTopWindow(::GetDesktopWindow()); h; h = ::GetNextSibling(h)) {
      CWnd* w = CWnd::FromHandlePermanent(h);
      if (w && w->IsKindOf(RUNTIME_CLASS(CSteelPropertySheet))) found.push_back(static_cast<CSteelPropertySheet*>(w));
    }
    return found;
  }
  static void closeSheets() {
    for (CSteelPropertySheet* s : sheets()) ::DestroyWindow(s->m_hWnd);
  }

  std::filesystem::path root_, steel_;
};
