/*
 * Gives each test its own install tree, runs scripted commands in the host over it, and reads
 * layers and files back. SetUp resets the session before it builds the tree, and a run then uses
 * the path kept in install. Dialog states recorded during a run land in seen, while alerts come
 * from the host's transcript. TearDown releases the program's state before the directory is
 * removed.
 */
#include "lvl_run.h"

#include "app/lifecycle.h"
#include "core/dirs.h"
#include "core/owned.h"
#include "core/varstack.h"
#include "host/dcl/dcl_hooks.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/tr_transcript.h"
#include "support/dxf_out.h"
#include "support/session.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lvl_test {

namespace host = planx::host;

void LevelRun::SetUp() {
    planx::test::reset_session();
    planx::test::register_program();
    // Values inherited from the caller's environment must not reach the run.
    for (const char* v : {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"}) unsetenv(v);
    tmp.emplace("planx-levels");
    install = tmp->path() / "install";
    const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support";
    // This also makes install itself, which the copies below need: a recursive copy creates the
    // target directory but not its parent.
    stdfs::create_directories(install / "blks");
    for (const char* d : {"defaults", "dclswin", "slds", "menu", "autolayr", "template", "styles"})
        stdfs::copy(shipped / d, install / d, stdfs::copy_options::recursive);
    stdfs::create_directories(install / "tmp");
    planx::test::clear_transcript();
}

void LevelRun::TearDown() {
    shutdown();
    dirs_free();
    var_stack_discard();
    planx::test::reset_session();
    host::dcl::dcl_set_path_hook(nullptr);
    // The directory goes last, after the shutdown that may still use it.
    tmp.reset();
}

std::string LevelRun::run(const lines& script) {
    return planx::test::run_with_checkpoints((install / "planxwin.exe").string(), script, seen);
}

const std::vector<std::string>& LevelRun::alerts() const { return host::transcript().alerts(); }

void LevelRun::write_template(const std::string& name, const std::string& text) const {
    std::ofstream(templates() / name, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, without a failure here.
std::string LevelRun::read(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Bit 1 of group 70 is frozen, bit 4 is locked, and a negative colour means off: 70 = 5 with 62 =
// -7 sets all three flags.
std::optional<layer_state> LevelRun::layer(const std::string& name) {
    const rb_ptr rb{ads_tblsearch("LAYER", name.c_str(), 0)};
    if (!rb) return std::nullopt;
    layer_state s;
    for (const resbuf* r = rb.get(); r; r = r->rbnext) {
        if (r->restype == 70) {
            s.frozen = (r->resval.rint & 1) != 0;
            s.locked = (r->resval.rint & 4) != 0;
        }
        if (r->restype == 62) s.off = r->resval.rint < 0;
    }
    return s;
}

void LevelRun::save(const std::string& name) {
    auto err = planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out(name));
    EXPECT_FALSE(err.has_value()) << name;
}

lines operator+(lines a, const lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Matches do not overlap: "aa" is found once in "aaa". The searched text must not be empty, since
// the position would then never advance.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace lvl_test
