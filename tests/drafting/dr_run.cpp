/*
 * Sets up a private install tree and a clean host session for each test, runs a script of prompt
 * answers through the program, and turns the resulting drawing into plain entity records. SetUp
 * must come first, as it creates the tree that run points the program at; TearDown undoes the
 * session before the tree goes. Reading back works on raw group lists: get fetches one with its
 * program data, read converts it, and entities joins sub-entities to their owners. The session is
 * shared by the whole process, so anything left over would reach the next test.
 */
#include "dr_run.h"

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

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace dr_test {

namespace host = planx::host;

namespace {

// Fifteen significant digits keep typed decimals as they look: 0.1 prints as 0.1, without the
// binary tail that 17 digits would show.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

const resbuf* group(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

std::string str(const resbuf* list, int code) {
    const resbuf* rb = group(list, code);
    return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

double real(const resbuf* list, int code) {
    const resbuf* rb = group(list, code);
    return rb ? rb->resval.rreal : 0.0;
}

int integer(const resbuf* list, int code) {
    const resbuf* rb = group(list, code);
    return rb ? rb->resval.rint : 0;
}

pt point_of(const resbuf* list, int code) {
    const resbuf* rb = group(list, code);
    return rb ? pt{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]} : pt{};
}

std::string item_text(const resbuf* rb) {
    switch (rb->restype) {
    case 1070: return std::to_string(rb->resval.rint);
    case 1071: return std::to_string(rb->resval.rlong);
    case 1040: return num(rb->resval.rreal);
    case 1010:
        return num(rb->resval.rpoint[0]) + "," + num(rb->resval.rpoint[1]) + "," + num(rb->resval.rpoint[2]);
    default: return rb->resval.rstring ? rb->resval.rstring : "";
    }
}

// Extended data comes back only when its application is named in the request. The one-node list
// lives on the stack and is needed only during the call.
resbuf* get(const ads_name e) {
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    return ads_entgetx(e, &app);
}

// A missing group leaves 0, an empty string or the origin. The same group code means different
// things by type: 2 is a block name on an INSERT but the tag on an ATTRIB, so block holds the tag
// there, and entities relies on that.
entity read(const resbuf* list) {
    entity out;
    out.type = str(list, 0);
    out.layer = str(list, 8);
    out.handle = str(list, 5);
    out.space = integer(list, 67);
    out.block = str(list, 2);
    out.text = str(list, 1);
    out.p10 = point_of(list, 10);
    out.p11 = point_of(list, 11);
    out.height = real(list, 40);
    out.scale = real(list, 41);
    out.rotation = real(list, 50) * 180 / std::numbers::pi;
    out.hjust = integer(list, 72);
    out.vjust = integer(list, 73);
    bool in = false;
    // After the -3 marker, each 1001 item names an application and the items up to the next 1001
    // belong to it. The flag keeps the program's own items and drops the name itself.
    for (const resbuf* rb = group(list, -3); rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            in = rb->resval.rstring && std::strcmp(rb->resval.rstring, "_NRV_PLANX") == 0;
            continue;
        }
        if (in) out.xdata.emplace_back(rb->restype, item_text(rb));
    }
    return out;
}

}  // namespace

// The marker text tells an absent attribute from one that is present with an empty value. With
// repeated tags the first one wins.
std::string entity::attrib(const std::string& tag) const {
    for (const auto& [t, v] : attribs)
        if (t == tag) return v;
    return "<none>";
}

void DraftRun::SetUp() {
    planx::test::reset_session();
    planx::test::register_program();
    // Values inherited from the calling shell would otherwise be visible to the program under
    // test.
    for (const char* v : {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"}) unsetenv(v);
    tmp.emplace("planx-drafting");
    install = tmp->path() / "install";
    const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support";
    stdfs::create_directories(install / "blks");
    for (const char* d : {"defaults", "dclswin", "slds", "menu", "autolayr", "blks/01", "template"})
        stdfs::copy(shipped / d, install / d, stdfs::copy_options::recursive);
    stdfs::create_directories(install / "tmp");
    // Cleared last, so that messages from the set-up itself do not count as output of the run.
    planx::test::clear_transcript();
}

void DraftRun::TearDown() {
    shutdown();
    dirs_free();
    var_stack_discard();
    planx::test::reset_session();
    host::dcl::dcl_set_path_hook(nullptr);
    // The directory goes last, after the program has shut down and its path state has been
    // released.
    tmp.reset();
}

std::string DraftRun::run(const lines& script) {
    return planx::test::run_with_checkpoints((install / "planxwin.exe").string(), script, seen);
}

const std::vector<std::string>& DraftRun::alerts() const { return host::transcript().alerts(); }

std::vector<entity> DraftRun::entities(const char* type) {
    std::vector<entity> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    for (;;) {
        const rb_ptr list{get(e)};
        entity x = read(list.get());
        // Attributes and vertices follow their owner in the drawing, so the last record kept is
        // the owner. INSERT, ATTRIB, ATTRIB, SEQEND, LINE becomes two records, the first with two
        // attributes.
        if (x.type == "ATTRIB" && !out.empty() && out.back().type == "INSERT") {
            out.back().attribs.emplace_back(x.block, x.text);
            out.back().attrib_rotations.push_back(x.rotation);
        } else if (x.type == "VERTEX" && !out.empty() && out.back().type == "POLYLINE") {
            out.back().vertices.push_back(x.p10);
        } else if (x.type != "SEQEND") {
            out.push_back(x);
        }
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    // Filtering waits until the joining is done; filtering during the walk would lose the owners
    // that sub-entities attach to.
    if (!type) return out;
    std::vector<entity> kind;
    for (auto& x : out)
        if (x.type == type) kind.push_back(x);
    return kind;
}

std::vector<entity> DraftRun::on_layer(const std::string& layer) {
    std::vector<entity> out;
    for (auto& x : entities())
        if (x.layer == layer) out.push_back(x);
    return out;
}

void DraftRun::save(const std::string& name) {
    auto err = planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out(name));
    EXPECT_FALSE(err.has_value()) << name;
}

std::string point(double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); }

double dist(const pt& a, const pt& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

double degrees(const pt& a, const pt& b) {
    // atan2 gives -180 to 180, so a direction straight down comes out as -90 and is returned as
    // 270. Heights are ignored.
    double d = std::atan2(b[1] - a[1], b[0] - a[0]) * 180 / std::numbers::pi;
    return d < 0 ? d + 360 : d;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes after each match, so matches do not overlap: "aa" occurs twice in "aaaa".
    // The searched text must not be empty, or the position would not advance.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

lines operator+(lines a, const lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace dr_test
