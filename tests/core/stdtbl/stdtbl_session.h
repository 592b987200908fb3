// A dialog session with the shipped navigator dialog file, property dialogs and standards tables in
// the install tree, small makers for table entries, and a way to run code inside the loaded
// program (the navigator's dialog file is loaded at start-up only).
#pragma once

#include "core/dialogs/dlg_session.h"
#include "host/db/db_drawing.h"
#include "support/drawing_builder.h"

#include <functional>

namespace stdtbl_test {

using namespace core_test;
namespace db = planx::db;
using planx::test::add_layer;
using planx::test::add_table_entry;

struct StdtblSession : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support";
        for (const char* f : {"nav.dcl", "props.dcl", "generic.dcl"})
            stdfs::copy_file(shipped / "dclswin" / f, install / "DclsWin" / f);
        for (const char* f : {"textht.tbl", "cgrids.tbl"})
            stdfs::copy_file(shipped / "defaults" / f, install / "Defaults" / f);
    }
    void TearDown() override {
        // The program's state first: it unloads the navigator's dialog file.
        shutdown();
        DlgSession::TearDown();
    }

    // Runs body in the program after its load, on the answers and dialog actions given.
    void in_program(const std::vector<std::string>& lines, const std::function<void()>& body) {
        actions(lines);
        host::run_application(
            [&](int argc, char** argv) {
                ads_init(argc, argv);
                lifecycle_start(argv[0]);
                on_load();
                clear_output();
                body();
                // The next run loads afresh, with the settings of the preference file.
                shutdown();
                return 0;
            },
            {program()});
    }

    // The drawing's base unit becomes millimetres.
    static void use_metric() {
        planx::settings().baseunit = find_baseunit("mm", 0);
        metric_from_unit(planx::settings().baseunit, &planx::settings().metric);
    }

};

}  // namespace stdtbl_test
