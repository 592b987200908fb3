// A host session over a fresh install tree of mixed-case names in a temporary folder, for the
// program's own tests: run the program on script lines, or call its functions directly, then
// read the transcript, the alerts, the requests answered and the files written.
#pragma once

#include "app/lifecycle.h"
#include "core/dirs.h"
#include "core/names.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "host/commands/cmd_interp.h"
#include "host/dcl/dcl_hooks.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/in_output.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_registry.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"
#include "program/planx_main.h"
#include "support/files.h"
#include "support/session.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace core_test {

namespace stdfs = std::filesystem;
namespace host = planx::host;

inline const char* const env_vars[] = {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"};

inline std::string upper(std::string s) { return upcase(s); }

using planx::test::read_file;
using planx::test::write_file;

inline void clear_output() { planx::test::clear_transcript(); }
inline std::string output() { return planx::test::transcript_text(); }

class CoreSession : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path root;     // the temporary folder
    stdfs::path install;  // root/Install: the install tree, with mixed-case folder names

    void SetUp() override {
        // Session variables a loaded program set (cmdecho ...), menu groups and command memory
        // must not reach the next test.
        planx::test::reset_session();
        planx::test::register_program();
        for (const char* v : env_vars) unsetenv(v);
        tmp.emplace("planx-core");
        root = tmp->path();
        install = root / "Install";
        for (const char* d : {"Defaults", "Tmp", "Blks", "Slds", "DclsWin"}) stdfs::create_directories(install / d);
        // The shipped defaults files, as an install has them.
        for (const char* f : {"planxprf.dfl", "baseunit.dfl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / f, install / "Defaults" / f);
        stdfs::create_directories(install / "Menu");
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "menu" / "planxwin.mnu",
                         install / "Menu" / "planxwin.mnu");
        clear_output();
    }

    void TearDown() override {
        shutdown();
        dirs_free();
        var_stack_discard();
        planx::test::reset_session();
        for (const char* v : env_vars) unsetenv(v);
        tmp.reset();
    }

    // The program's own path inside the install tree.
    std::string program() const { return (install / "planxwin.exe").string(); }
    // A folder of the machine as the program names it.
    static std::string dos(const stdfs::path& p) { return upper(planx::fs::to_dos(p.string())); }
    // A string as the command line prints a LISP value: quoted, backslashes doubled.
    static std::string printed(const std::string& s) {
        std::string out = "\"";
        for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out + "\"";
    }

    host::RunResult run(const std::vector<std::string>& lines) {
        host::input::source().set_lines(lines);
        return host::run_application(planx_main, {program()});
    }

    // The directories as a load sets them, without a session.
    void setup_dirs() {
        planx::dirs().dir = dos(install);
        init_dirs();
    }

    std::string out() const { return output(); }
    const std::vector<std::string>& alerts() const { return host::transcript().alerts(); }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
};

}  // namespace core_test
