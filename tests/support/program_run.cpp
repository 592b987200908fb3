/*
 * Sets up, starts and clears away a complete run of the program in a temporary install tree, and
 * reads values out of result-buffer lists. A test calls begin, then run, then end, passing the
 * same temporary folder to begin and end; the install path that begin fills in is what run needs.
 */
#include "support/program_run.h"

#include "app/lifecycle.h"
#include "core/dirs.h"
#include "core/varstack.h"
#include "host/dcl/dcl_hooks.h"
#include "host/session/link_session.h"
#include "program/planx_main.h"
#include "support/session.h"

#include <cstdio>
#include <cstdlib>

namespace planx::test {

namespace {

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

void program_run_begin(std::optional<TempDir>& tmp, const char* prefix, std::filesystem::path& install,
                       std::initializer_list<const char*> folders) {
    reset_session();
    register_program();
    // Without this the run would see whatever values of these variables the test process was
    // started with.
    for (const char* v : {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"}) unsetenv(v);
    tmp.emplace(prefix);
    install = tmp->path() / "install";
    const std::filesystem::path shipped = std::filesystem::path(PLANX_SOURCE_DIR) / "support";
    std::filesystem::create_directories(install);
    for (const char* d : folders) {
        // The recursive copy makes the target folder but not the folders above it, so for "a/b"
        // install/a has to exist first.
        std::filesystem::create_directories((install / d).parent_path());
        std::filesystem::copy(shipped / d, install / d, std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(install / "tmp");
    // Cleared last, so that nothing printed during the setup shows up in the run's transcript.
    clear_transcript();
}

void program_run(const std::filesystem::path& install) {
    host::run_application(planx_main, {(install / "planxwin.exe").string()});
}

void program_run_end(std::optional<TempDir>& tmp) {
    shutdown();
    dirs_free();
    var_stack_discard();
    reset_session();
    host::dcl::dcl_set_path_hook(nullptr);
    // The folder goes last, once the program's state and the session that used it are gone.
    tmp.reset();
}

// The result points into the caller's list and is valid only as long as that list is.
const resbuf* rb_group(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

// Fifteen digits keep 0.1 as "0.1", where seventeen would show its binary rounding. A point (1,
// 2.5, 0) becomes "1,2.5,0", and a code not handled here becomes "?".
std::string rb_item_text(const resbuf* rb) {
    switch (rb->restype) {
    case 1000:
    case 1001:
    case 1002:
    case 1005: return rb->resval.rstring ? rb->resval.rstring : "";
    case 1070: return std::to_string(rb->resval.rint);
    case 1071: return std::to_string(rb->resval.rlong);
    case 1040: return num(rb->resval.rreal);
    case 1010:
    case 1011:
    case 1013:
        return num(rb->resval.rpoint[0]) + "," + num(rb->resval.rpoint[1]) + "," + num(rb->resval.rpoint[2]);
    default: return "?";
    }
}

}  // namespace planx::test
