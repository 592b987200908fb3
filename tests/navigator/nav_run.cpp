/*
 * Plays scripts against the whole program and turns the drawing they leave into plain values that
 * tests can compare. SetUp builds a temporary install tree, a test may add library files to it,
 * and run feeds the script lines while dialog snapshots collect in seen under their "@label"
 * names. The static readers then walk the host's current drawing, so they are called after run and
 * before TearDown ends the session. Extended data is kept as a flat list of code and text, which
 * the methods of insert search.
 */
#include "nav_run.h"

#include "core/owned.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/tr_transcript.h"
#include "support/dxf_out.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace nav_test {

namespace host = planx::host;
using planx::test::rb_group;
using planx::test::rb_item_text;

namespace {

// Fifteen significant digits keep 0.1 as "0.1"; seventeen would print the binary rounding error
// into the script line.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The pointer is not checked, so a caller must pass a group that exists.
pt point_of(const resbuf* rb) { return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]}; }

// A missing group and a null string both come back as an empty text, so callers can compare
// without a check of their own.
std::string text_of(const resbuf* list, int code) {
    const resbuf* g = rb_group(list, code);
    return g && g->resval.rstring ? g->resval.rstring : "";
}

double real_of(const resbuf* list, int code, double def) {
    const resbuf* g = rb_group(list, code);
    return g ? g->resval.rreal : def;
}

}  // namespace

// The number of a tag sits in a 1070 item and its value in the item after it: 1070 "10055"
// followed by "t1" answers "t1" for 10055. The bound i + 1 keeps the value inside the list and
// holds for an empty one too.
std::string insert::tag(int code) const {
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i)
        if (xdata[i].first == 1070 && std::atoi(xdata[i].second.c_str()) == code) return xdata[i + 1].second;
    return "";
}

// Steps over the items in pairs, so a value that is itself a 1070 item is not taken for a tag. It
// also tells a tag with an empty value from a missing one, which the method above cannot.
bool insert::has(int code) const {
    for (std::size_t i = 0; i + 1 < xdata.size(); i += 2)
        if (xdata[i].first == 1070 && std::atoi(xdata[i].second.c_str()) == code) return true;
    return false;
}

std::vector<int> insert::tags() const {
    std::vector<int> out;
    for (std::size_t i = 0; i + 1 < xdata.size(); i += 2)
        if (xdata[i].first == 1070) out.push_back(std::atoi(xdata[i].second.c_str()));
    return out;
}

void NavRun::SetUp() {
    planx::test::program_run_begin(tmp, "planx-navigator", install,
                                   {"defaults", "dclswin", "slds", "menu", "autolayr", "nav", "styles", "blks/01",
                                    "blks/08", "blks/12", "blks/15"});
    seen.clear();
}

void NavRun::TearDown() { planx::test::program_run_end(tmp); }

std::string NavRun::run(const std::vector<std::string>& lines) {
    // Cleared first, so that text and alerts left by setup or an earlier run do not mix with those
    // of this one.
    planx::test::clear_transcript();
    return planx::test::run_with_checkpoints((install / "planxwin.exe").string(), lines, seen);
}

const std::vector<std::string>& NavRun::alerts() const { return host::transcript().alerts(); }

void NavRun::write_support(const std::string& relative, const std::string& text) {
    planx::test::write_file(install / relative, text);
}

std::string NavRun::read_support(const std::string& relative) const {
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty text.
    std::ifstream in(install / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the entities in database order, so the first insert made by a script comes first in the
// result.
std::vector<insert> NavRun::inserts() {
    std::vector<insert> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    resbuf app{nullptr, RTSTR, {}};
    // Extended data is returned only for applications named in this list. The item lives on the
    // stack and borrows the literal, which is why the constness is cast away.
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    for (;;) {
        const rb_ptr list{ads_entgetx(e, &app)};
        if (text_of(list.get(), 0) == "INSERT") {
            insert x;
            x.block = text_of(list.get(), 2);
            x.layer = text_of(list.get(), 8);
            if (const resbuf* p = rb_group(list.get(), 10)) x.p10 = point_of(p);
            // Scales and rotation fall back to 1 and 0 when the entity list has no such group.
            x.xscale = real_of(list.get(), 41, 1);
            x.yscale = real_of(list.get(), 42, 1);
            x.zscale = real_of(list.get(), 43, 1);
            x.rotation = real_of(list.get(), 50, 0);
            bool in = false;
            // The extended data starts at group -3 and each 1001 item names the application owning
            // the items after it, so the flag is set anew at every 1001.
            for (const resbuf* rb = rb_group(list.get(), -3); rb; rb = rb->rbnext) {
                if (rb->restype == 1001) {
                    in = rb->resval.rstring && std::strcmp(rb->resval.rstring, "_NRV_PLANX") == 0;
                    continue;
                }
                if (in) x.xdata.emplace_back(rb->restype, rb_item_text(rb));
            }
            out.push_back(std::move(x));
        }
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        // An ads_name is an array and cannot be assigned whole, so its two parts are copied one by
        // one.
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

std::vector<std::pair<pt, std::string>> NavRun::texts() {
    std::vector<std::pair<pt, std::string>> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    for (;;) {
        const rb_ptr list{ads_entget(e)};
        if (text_of(list.get(), 0) == "TEXT") out.emplace_back(point_of(rb_group(list.get(), 10)), text_of(list.get(), 1));
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

void NavRun::save(const std::string& name) {
    auto err = planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out(name));
    // A failed write marks the test as failed under the drawing's name but lets it go on.
    EXPECT_FALSE(err.has_value()) << name;
}

std::string point(double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); }

}  // namespace nav_test
