// A session with the shipped dialog files in the install tree and the host's modules wired, so
// that the program's dialog code runs against the real dialog engine on scripted actions.
#pragma once

#include "core/session/core_session.h"
#include "host/dcl/dcl_engine.h"

#include <string>
#include <vector>

namespace core_test {

struct DlgSession : CoreSession {
    void SetUp() override {
        CoreSession::SetUp();
        for (const char* f : {"alert.dcl", "vars.dcl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
        setup_dirs();
        settings_defaults();
        planx::settings().spy = planx::settings().verbose = 0;
        host::wire_host_modules();
        clear_output();
    }
    void TearDown() override {
        settings_free();
        CoreSession::TearDown();
    }
    // The dialog actions the next dialogs take.
    static void actions(std::vector<std::string> lines) { host::input::source().set_lines(std::move(lines)); }
    static const host::dcl::Dialog& last() { return *host::dcl::dcl_last_closed(); }
};

}  // namespace core_test
