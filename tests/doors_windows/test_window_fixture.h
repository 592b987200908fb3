// A session over a fresh install tree with the defaults files, the window style folder and the
// base units, and a window tool record on cur_tool with its tables built and the "standard"
// style loaded.
#pragma once

#include "core/dialogs/dlg_session.h"
#include "core/work_record.h"
#include "doors_windows/windows/window_work.h"

#include <gtest/gtest.h>

#include <string>
#include <optional>

namespace windows_test {

using namespace core_test;

class WindowTest : public DlgSession {
protected:
    window_work rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override;
    void TearDown() override;

    // The drawing's base unit, and whether it is metric.
    static void use_unit(const char* abbreviation);
    // The file behind a path of the program's.
    static std::string linux_of(const std::string& dos) { return planx::fs::map_for_create(dos).value_or(""); }
    stdfs::path window_styles_dir() const { return install / "Styles" / "window"; }
    static stdfs::path shipped(const std::string& relative) {
        return stdfs::path(PLANX_SOURCE_DIR) / "support" / relative;
    }
};

}  // namespace windows_test
