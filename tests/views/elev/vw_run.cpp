/*
 * Runs the program on a script and then reads the drawing back through ADS calls for the tests to
 * compare. The run hands its lines to the host's input source and returns the transcript. The
 * readers share one path: an entity name is fetched as a resbuf list, and read_list flattens that
 * list into an entity. SetUp fills tmp and install, which the run depends on, and TearDown ends
 * what SetUp began.
 */
#include "vw_run.h"

#include "core/owned.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/sv_layout.h"
#include "host/session/tr_transcript.h"
#include "support/dxf_out.h"
#include "support/program_run.h"
#include "support/session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vw_test {

namespace host = planx::host;

namespace {

// Fifteen significant digits hide binary rounding noise: 0.1 prints as 0.1 and 168.0 as 168, so
// expected texts can be written by hand.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

using planx::test::rb_group;
using planx::test::rb_item_text;

pt point_of(const resbuf* rb) { return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]}; }

std::string text_of(const resbuf* list, int code) {
    const resbuf* g = rb_group(list, code);
    return g && g->resval.rstring ? g->resval.rstring : "";
}

double real_of(const resbuf* list, int code, double def) {
    const resbuf* g = rb_group(list, code);
    return g ? g->resval.rreal : def;
}

int int_of(const resbuf* list, int code, int def) {
    const resbuf* g = rb_group(list, code);
    return g ? g->resval.rint : def;
}

// A group that is absent gets the value DXF gives it by omission where there is one: no 62 means
// colour 256 (BYLAYER), and no 67 means model space.
entity read_list(const resbuf* list) {
    entity out;
    out.type = text_of(list, 0);
    out.handle = text_of(list, 5);
    out.layer = text_of(list, 8);
    out.block = text_of(list, 2);
    out.text = text_of(list, 1);
    out.color = int_of(list, 62, 256);
    out.flags = int_of(list, 70, 0);
    out.space = int_of(list, 67, 0);
    out.status = int_of(list, 68, 0);
    out.id = int_of(list, 69, 0);
    for (int i = 0; i < 4; ++i) {
        out.corners[static_cast<std::size_t>(i)] = int_of(list, 71 + i, 0);
        if (const resbuf* p = rb_group(list, 10 + i)) out.p[static_cast<std::size_t>(i)] = point_of(p);
    }
    out.r40 = real_of(list, 40, 0);
    // An INSERT leaves out a scale factor of 1, so a missing 41, 42 or 43 reads as 1 there and as
    // 0 for other types.
    out.r41 = real_of(list, 41, out.type == "INSERT" ? 1 : 0);
    out.r42 = real_of(list, 42, out.type == "INSERT" ? 1 : 0);
    out.r43 = real_of(list, 43, out.type == "INSERT" ? 1 : 0);
    out.rotation = real_of(list, 50, 0);
    out.height = out.r40;
    // A 1001 item opens the section of one application. The flag is set again at each of them, so
    // items of other applications are left out, and the 1001 item itself is not stored.
    bool in = false;
    for (const resbuf* rb = rb_group(list, -3); rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            in = rb->resval.rstring && std::strcmp(rb->resval.rstring, "_NRV_PLANX") == 0;
            continue;
        }
        if (in) out.xdata.emplace_back(rb->restype, rb_item_text(rb));
    }
    return out;
}

// Extended data is returned just for the applications named in the request, here a list of one on
// the stack. The cast is there because a resbuf holds a non-const string pointer.
resbuf* get(const ads_name e) {
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    return ads_entgetx(e, &app);
}

// Moves e to the following entity. On failure e keeps its old value, since the copy is made after
// the call succeeds.
bool step(ads_name e) {
    ads_name next;
    if (ads_entnext(e, next) != RTNORM) return false;
    e[0] = next[0];
    e[1] = next[1];
    return true;
}

// The entity at e, with a polyline's vertices (e is left on its SEQEND). false at ENDBLK.
bool read_at(ads_name e, entity& out) {
    const rb_ptr list{get(e)};
    out = read_list(list.get());
    if (out.type == "ENDBLK") return false;
    if (out.type != "POLYLINE") return true;
    ads_name v = {e[0], e[1]};
    while (step(v)) {
        // Vertices are fetched without the application request, so their xdata stays empty.
        const rb_ptr l{ads_entget(v)};
        entity x = read_list(l.get());
        if (x.type != "VERTEX") break;
        out.vertices.push_back(x);
    }
    return true;
}

}  // namespace

// The first 1070 item with this code decides. Items (1070, 5), (1040, 2.5) give {2.5} for code 5;
// with (1002, {), (1000, a), (1040, 1), (1002, }) after the 1070 item, the result is {a, 1}. The
// list ends at the next 1002 item of either kind, so nested braces cut it short. No match gives an
// empty list.
std::vector<std::string> entity::tag(int code) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i) {
        if (xdata[i].first != 1070 || std::atoi(xdata[i].second.c_str()) != code) continue;
        std::size_t k = i + 1;
        if (xdata[k].first != 1002) return {xdata[k].second};
        for (++k; k < xdata.size() && xdata[k].first != 1002; ++k) out.push_back(xdata[k].second);
        return out;
    }
    return out;
}

void VwRun::SetUp() {
    planx::test::program_run_begin(tmp, "planx-views", install,
                                   {"defaults", "dclswin", "slds", "menu", "autolayr", "blks/01"});
}

void VwRun::TearDown() { planx::test::program_run_end(tmp); }

// The transcript is cleared first so that the returned text belongs to this run, and the source is
// emptied afterwards so that unread lines do not reach a later one.
std::string VwRun::run(const std::vector<std::string>& lines) {
    planx::test::clear_transcript();
    host::input::source().set_lines(lines);
    planx::test::program_run(install);
    host::input::source().set_lines({});
    return planx::test::transcript_text();
}

const std::vector<std::string>& VwRun::alerts() const { return host::transcript().alerts(); }

std::vector<entity> VwRun::entities(const char* type) {
    std::vector<entity> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    do {
        const rb_ptr list{get(e)};
        entity x = read_list(list.get());
        // read_list alone leaves the vertices empty, so a polyline is read a second time and x is
        // overwritten.
        if (x.type == "POLYLINE") read_at(e, x);
        if (!type || x.type == type) out.push_back(std::move(x));
    } while (step(e));
    return out;
}

std::vector<entity> VwRun::block(const std::string& name) {
    std::vector<entity> out;
    const rb_ptr head{ads_tblsearch("BLOCK", name.c_str(), 0)};
    // Group -2 of a block's table entry names its first entity; without it the result is an empty
    // list.
    const resbuf* first = rb_group(head.get(), -2);
    if (!first) {
        return out;
    }
    ads_name e = {first->resval.rlname[0], first->resval.rlname[1]};
    for (;;) {
        entity x;
        if (!read_at(e, x)) break;
        out.push_back(std::move(x));
        if (!step(e)) break;
        if (out.back().type == "POLYLINE" && !step(e)) break;
    }
    return out;
}

bool VwRun::block_exists(const std::string& name) {
    const rb_ptr head{ads_tblsearch("BLOCK", name.c_str(), 0)};
    const bool found = head != nullptr;
    return found;
}

// Gives 0.0 for an unknown variable and for one that is not a real, so a test expecting 0 cannot
// tell these cases apart.
double VwRun::var_real(const char* name) {
    resbuf rb{};
    return ads_getvar(name, &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 0.0;
}

// The value -9999 marks a variable that is unknown or not a short integer.
int VwRun::var_int(const char* name) {
    resbuf rb{};
    return ads_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : -9999;
}

pt VwRun::var_point(const char* name) {
    resbuf rb{};
    if (ads_getvar(name, &rb) != RTNORM) return {0, 0, 0};
    return point_of(&rb);
}

void VwRun::save(const std::string& name) {
    auto err = planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out(name));
    EXPECT_FALSE(err.has_value()) << name;
}

// An unknown id fails the test but still returns a default view, so the caller can go on.
db_view viewport_view(int id) {
    const planx::db::ObjId v = host::layout_viewport(id);
    EXPECT_NE(v, planx::db::ObjId{}) << id;
    return v ? host::layout_view(v) : db_view{};
}

std::string number(double v) { return num(v); }

std::string point(double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); }

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace vw_test
