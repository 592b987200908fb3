/*
 * Runs the program on scripted command lines in a throwaway install directory and turns the
 * drawing it leaves behind into plain values that tests can compare. SetUp builds the directory
 * and a fresh session, run feeds the lines, and roofs or roof_by_handle then walk the drawing's
 * entities. A roof is read from a polyface mesh: its extended data becomes a list of code and text
 * pairs, and its vertices become corners and faces. The queries on roof and face work on that
 * copy, so a later change to the drawing shows only after reading again. The small text builders
 * at the end produce input lines for run.
 */
#include "roof_session.h"

#include "app/lifecycle.h"
#include "core/dirs.h"
#include "core/owned.h"
#include "core/varstack.h"
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/link_registry.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"
#include "program/planx_main.h"
#include "support/dxf_out.h"
#include "support/files.h"
#include "support/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

namespace roof_test {

namespace host = planx::host;

namespace {

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as 0.3. The
// same form serves for input lines and for values read back, so texts of both kinds can be
// compared.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// An item of a kind not listed gives "?" instead of being dropped, because readers of the list
// find a value by its place right after its tag.
std::string item_text(const resbuf* rb) {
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

// Accepts a null list and returns the first match from the given item onward, or null.
const resbuf* group(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

pt point_of(const resbuf* rb) { return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]}; }

// The entity's list with the program's and the rendering add-on's extended data.
resbuf* get(const ads_name e) {
    resbuf rdx{nullptr, RTSTR, {}};
    rdx.resval.rstring = const_cast<char*>("_NRV_RDX");
    resbuf app{&rdx, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    return ads_entgetx(e, &app);
}

// The items of one application's data as (code, text).
std::vector<std::pair<int, std::string>> app_items(const resbuf* list, const char* app) {
    std::vector<std::pair<int, std::string>> out;
    bool in = false;
    // Extended data starts at the -3 item. A 1001 item names the application whose items follow,
    // so it switches collecting on or off and is not stored; index 0 is the first item after the
    // name.
    for (const resbuf* rb = group(list, -3); rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            in = rb->resval.rstring && std::strcmp(rb->resval.rstring, app) == 0;
            continue;
        }
        if (in) out.emplace_back(rb->restype, item_text(rb));
    }
    return out;
}

// Finds the first integer item equal to the tag, at whatever brace depth, and returns the item
// after it as a number. The result is -1 if the tag is absent or has nothing after it.
int int_after(const std::vector<std::pair<int, std::string>>& items, int tag) {
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].first == 1070 && std::atoi(items[i].second.c_str()) == tag) return std::atoi(items[i + 1].second.c_str());
    return -1;
}

// Gives no value for an entity that cannot be read or is not a roof. A roof is a POLYLINE with
// flag 64, a polyface mesh, whose second item of program data is "ROOF"; the size is checked
// before that item is read.
std::optional<roof> read_roof(const ads_name e) {
    const rb_ptr held{get(e)};
    const resbuf* list = held.get();
    if (!list) return std::nullopt;
    const resbuf* type = group(list, 0);
    const resbuf* flags = group(list, 70);
    roof r;
    r.xdata = app_items(list, "_NRV_PLANX");
    bool is_roof = type && std::strcmp(type->resval.rstring, "POLYLINE") == 0 && flags && (flags->resval.rint & 64) &&
                   r.xdata.size() > 1 && r.xdata[1].second == "ROOF";
    if (const resbuf* h = group(list, 5)) r.handle = h->resval.rstring;
    if (const resbuf* l = group(list, 8)) r.layer = l->resval.rstring;
    if (!is_roof) return std::nullopt;
    std::vector<pt> corners;
    ads_name cur = {e[0], e[1]};
    // Stepping on from the polyline yields its vertices in order. The first entity of another
    // type, normally the SEQEND, ends the walk.
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) break;
        cur[0] = next[0];
        cur[1] = next[1];
        const rb_ptr vertex{get(cur)};
        const resbuf* v = vertex.get();
        const resbuf* t = group(v, 0);
        if (!t || std::strcmp(t->resval.rstring, "VERTEX") != 0) break;
        int f = group(v, 70) ? group(v, 70)->resval.rint : 0;
        // A corner has both bits 64 and 128, a face record has 128 without 64. The corner test
        // must come first, since a corner would also pass the other one.
        if ((f & 192) == 192) {
            corners.push_back(point_of(group(v, 10)));
        } else if (f & 128) {
            face fc;
            if (const resbuf* h = group(v, 5)) fc.handle = h->resval.rstring;
            auto items = app_items(v, "_NRV_PLANX");
            fc.component = int_after(items, 17607);
            fc.code = int_after(items, 17614);
            auto rdx = app_items(v, "_NRV_RDX");
            if (rdx.size() >= 2) fc.material = rdx[1].second;
            fc.layer = group(v, 8) ? group(v, 8)->resval.rstring : "";
            // Groups 71 to 74 number the corners from 1, and a negative number marks an invisible
            // edge. For example, -3 in group 72 sets bit 1 of edges and takes the third corner
            // read. A number that is 0, absent or beyond the corners read so far leaves the
            // default corner.
            for (int k = 0; k < 4; ++k) {
                const resbuf* c = group(v, 71 + k);
                int n = c ? c->resval.rint : 0;
                if (n < 0) fc.edges |= 1 << k;
                std::size_t at = static_cast<std::size_t>(std::abs(n));
                if (at >= 1 && at <= corners.size()) fc.corners[k] = corners[at - 1];
            }
            r.faces.push_back(fc);
        }
    }
    r.vertices = static_cast<int>(corners.size());
    return r;
}

}  // namespace

double face::area() const {
    // Newell's rule: half the length of the summed cross products around the outline.
    double n[3] = {0, 0, 0};
    // A triangle is summed over three corners, so its fourth entry does not enter the outline.
    const int k = triangle() ? 3 : 4;
    for (int i = 0; i < k; ++i) {
        const pt& a = corners[i];
        const pt& b = corners[(i + 1) % k];
        // For the unit square (0,0), (1,0), (1,1), (0,1) the last sum is 0 + 0 + 2 + 0, and half
        // its length is 1. The sums cover all three planes, so sloping faces need no special case.
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Looks for the code outside braces and returns what follows it: one text for a plain value, or
// the contents of a braced group. An empty result means either an absent tag or an empty group;
// has tells the two apart.
std::vector<std::string> roof::tag(int code) const {
    int depth = 0;
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i) {
        if (xdata[i].first == 1002) depth += xdata[i].second == "{" ? 1 : -1;
        if (depth != 0 || xdata[i].first != 1070 || std::atoi(xdata[i].second.c_str()) != code) continue;
        std::vector<std::string> out;
        if (xdata[i + 1].first != 1002) return {xdata[i + 1].second};
        // Here d is the brace depth, starting at 1 for the brace already passed. It shares the
        // unsigned type of j, so adding -1 wraps from 1 to 0 as intended. Braces of inner groups
        // are kept in the result.
        for (std::size_t j = i + 2, d = 1; j < xdata.size(); ++j) {
            if (xdata[j].first == 1002) d += xdata[j].second == "{" ? 1 : -1;
            if (d == 0) break;
            out.push_back(xdata[j].second);
        }
        return out;
    }
    return {};
}

// Goes through tags, so a value that happens to equal the code is not taken for a tag.
bool roof::has(int code) const {
    for (int t : tags())
        if (t == code) return true;
    return false;
}

// Outside braces, tags and values alternate. From 5, 7, 9, { 1 } the result is 5 and 9: the 7 is
// skipped as the value of 5, and the closing brace ends the value of 9. Texts standing where a tag
// is expected are passed over.
std::vector<int> roof::tags() const {
    std::vector<int> out;
    int depth = 0;
    bool value = false;
    for (const auto& [code, text] : xdata) {
        if (code == 1002) {
            depth += text == "{" ? 1 : -1;
            if (depth == 0) value = false;
            continue;
        }
        if (depth != 0) continue;
        if (value) {
            value = false;
            continue;
        }
        if (code == 1070) {
            out.push_back(std::atoi(text.c_str()));
            value = true;
        }
    }
    return out;
}

std::vector<pt> roof::points(int code) const {
    std::vector<pt> out;
    for (const std::string& s : tag(code)) {
        // Starts at zero, so a coordinate that cannot be parsed from the text stays 0.
        pt p{};
        std::sscanf(s.c_str(), "%lf,%lf,%lf", &p[0], &p[1], &p[2]);
        out.push_back(p);
    }
    return out;
}

int roof::count(int component) const {
    int n = 0;
    for (const face& f : faces) n += f.component == component;
    return n;
}

// Returns the first match in face order, or null. The pointer refers into this roof's faces and
// must not outlive them.
const face* roof::find(int component, int code) const {
    for (const face& f : faces)
        if (f.component == component && f.code == code) return &f;
    return nullptr;
}

double roof::area(int component) const {
    double a = 0;
    for (const face& f : faces)
        if (f.component == component && !f.invisible()) a += f.area();
    return a;
}

void RoofRun::SetUp() {
    planx::test::reset_session();
    planx::test::register_program();
    // Cleared so that settings of the surrounding shell do not reach the program under test.
    for (const char* v : {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"}) unsetenv(v);
    tmp.emplace("planx-roofs");
    install = tmp->path() / "install";
    const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support";
    stdfs::create_directories(install);
    // Copied rather than linked, because a test may replace a file here and the shipped one has to
    // stay as it is.
    for (const char* d : {"defaults", "dclswin", "slds", "menu", "autolayr"})
        stdfs::copy(shipped / d, install / d, stdfs::copy_options::recursive);
    stdfs::create_directories(install / "tmp");
    // Comes last, so that nothing recorded during the setup counts as output of the test.
    planx::test::clear_transcript();
}

// Program state is let go before the host session is reset, and the temporary directory is dropped
// last, after the steps that may still use it.
void RoofRun::TearDown() {
    shutdown();
    dirs_free();
    var_stack_discard();
    planx::test::reset_session();
    host::dcl::dcl_set_path_hook(nullptr);
    tmp.reset();
}

std::string RoofRun::run(const std::vector<std::string>& lines) {
    return planx::test::run_with_checkpoints((install / "planxwin.exe").string(), lines, seen);
}

void RoofRun::defaults_file(const std::string& text) { planx::test::write_file(install / "defaults" / "roofs.dfl", text); }

// Replaces any line that begins with one of the given starts by the text paired with it and keeps
// the others. A start that matches no line changes nothing and gives no sign of it.
std::string shipped_with(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::istringstream in(planx::test::read_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / "roofs.dfl"));
    std::string out, line;
    while (std::getline(in, line)) {
        for (const auto& [start, text] : lines)
            if (line.rfind(start, 0) == 0) line = text;
        out += line + "\n";
    }
    return out;
}

const std::vector<std::string>& RoofRun::alerts() const { return host::transcript().alerts(); }

std::vector<roof> RoofRun::roofs() {
    std::vector<roof> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    for (;;) {
        // The walk also visits the vertices inside polylines; read_roof turns them away because of
        // their type.
        if (auto r = read_roof(e)) out.push_back(*r);
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

std::optional<roof> RoofRun::roof_by_handle(const std::string& handle) {
    ads_name e;
    if (ads_handent(handle.c_str(), e) != RTNORM) return std::nullopt;
    return read_roof(e);
}

// Counts entities inside polylines too, so "VERTEX" gives the vertices of all meshes in the
// drawing.
int RoofRun::count_entities(const char* type) {
    int n = 0;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return 0;
    for (;;) {
        const rb_ptr list{ads_entget(e)};
        const resbuf* t = group(list.get(), 0);
        n += t && std::strcmp(t->resval.rstring, type) == 0;
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return n;
}

// Changes the first place where the tag is directly followed by another integer, then writes the
// whole list back to the entity. The value is stored as a short, so it must lie between -32768 and
// 32767. A missing tag fails the test.
void RoofRun::set_tag_int(const std::string& handle, int tag, int value) {
    ads_name e;
    ASSERT_EQ(ads_handent(handle.c_str(), e), RTNORM);
    const rb_ptr list{get(e)};
    bool set = false;
    for (resbuf* rb = list.get(); rb && rb->rbnext; rb = rb->rbnext)
        if (rb->restype == 1070 && rb->resval.rint == tag && rb->rbnext->restype == 1070) {
            rb->rbnext->resval.rint = static_cast<short>(value);
            set = true;
            break;
        }
    EXPECT_TRUE(set);
    EXPECT_EQ(ads_entmod(list.get()), RTNORM);
}

void RoofRun::erase(const std::string& handle) {
    ads_name e;
    ASSERT_EQ(ads_handent(handle.c_str(), e), RTNORM);
    EXPECT_EQ(ads_entdel(e), RTNORM);
}

void RoofRun::save(const std::string& name) {
    auto err = planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out(name));
    EXPECT_FALSE(err.has_value()) << name;
}

std::string number(double v) { return num(v); }

// Builds a Lisp expression that can answer a selection prompt, so a script can name an entity
// without picking a point.
std::string by_handle(const std::string& handle) { return "(handent \"" + handle + "\")"; }

std::string point(double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); }

// Answers for the LINE command: three segments through four corners, and "C" draws the fourth back
// to the start.
std::vector<std::string> rectangle(double x0, double y0, double x1, double y1) {
    return {"LINE", point(x0, y0), point(x1, y0), point(x1, y1), point(x0, y1), "C"};
}

// An upright face at constant y, from z0 to z1. The empty line at the end leaves 3DFACE, which
// would otherwise go on asking for points.
std::vector<std::string> wall_face(double y, double x0, double x1, double z0, double z1) {
    return {"3DFACE", point(x0, y, z0), point(x1, y, z0), point(x1, y, z1), point(x0, y, z1), ""};
}

// Joins scripts piece by piece. Both operands are std types, so argument lookup does not search
// this namespace; callers must be inside roof_test or bring the operator in by name.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace roof_test
