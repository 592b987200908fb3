// A session over a fresh install tree with the defaults files, the base units and custopen.dcl,
// and a custom-opening record on cur_tool.
#pragma once

#include "core/dialogs/dlg_session.h"
#include "core/work_record.h"
#include "openings/custom_opening_work.h"

#include <gtest/gtest.h>

#include <string>
#include <optional>

namespace custom_opening_test {

using namespace core_test;

class CustomOpeningTest : public DlgSession {
protected:
    custom_opening_work rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override;
    void TearDown() override;

    static void use_unit(const char* abbreviation);
    static std::string linux_of(const std::string& dos) { return planx::fs::map_for_create(dos).value_or(""); }
    static stdfs::path shipped(const std::string& relative) {
        return stdfs::path(PLANX_SOURCE_DIR) / "support" / relative;
    }
    void install_defaults(const std::string& text) const { write_file(install / "Defaults" / "cstmadd.dfl", text); }
    // A drawing for openings in 3D: the wall application, a block "ARCH" of one line and the
    // primitive blocks of markers.
    static void opening_drawing();
};

}  // namespace custom_opening_test
