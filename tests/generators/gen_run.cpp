/*
 * Feeds scripted lines to the program and turns the drawing it leaves into plain values for the
 * tests to compare. SetUp prepares the install tree, run executes the program on it, and entities
 * and block then walk the database and pass each entity name to read. That function copies what it
 * needs out of the host's chain, so the results stay valid after the chain is released.
 */
#include "gen_run.h"

#include "core/owned.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/tr_transcript.h"
#include "support/dxf_out.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace gen_test {

namespace host = planx::host;

namespace {

std::string num(double v) {
    char buf[64];
    // With 15 digits 0.1 prints as 0.1; 17 digits would show 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

using planx::test::rb_group;
using planx::test::rb_item_text;

pt point_of(const resbuf* rb) { return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]}; }

resbuf* get(const ads_name e) {
    // A list of one name that limits the xdata returned to this application. It lives on the stack
    // and is not released, whereas the chain returned belongs to the caller.
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    return ads_entgetx(e, &app);
}

std::string text_of(const resbuf* list, int code) {
    const resbuf* g = rb_group(list, code);
    return g && g->resval.rstring ? g->resval.rstring : "";
}

double real_of(const resbuf* list, int code, double def) {
    const resbuf* g = rb_group(list, code);
    return g ? g->resval.rreal : def;
}

entity read(const ads_name e) {
    entity out;
    const rb_ptr list{get(e)};
    out.type = text_of(list.get(), 0);
    out.handle = text_of(list.get(), 5);
    out.layer = text_of(list.get(), 8);
    out.linetype = text_of(list.get(), 6);
    out.block = text_of(list.get(), 2);
    // A group that is absent leaves the default set in the struct, such as color 256 for BYLAYER.
    if (const resbuf* c = rb_group(list.get(), 62)) out.color = c->resval.rint;
    if (const resbuf* f = rb_group(list.get(), 70)) out.flags = f->resval.rint;
    if (const resbuf* p = rb_group(list.get(), 10)) out.p10 = point_of(p);
    if (const resbuf* p = rb_group(list.get(), 11)) out.p11 = point_of(p);
    if (const resbuf* p = rb_group(list.get(), 13)) out.p13 = point_of(p);
    if (const resbuf* p = rb_group(list.get(), 14)) out.p14 = point_of(p);
    if (rb_group(list.get(), 1) && rb_group(list.get(), 1)->restype == 1) out.text = text_of(list.get(), 1);
    if (const resbuf* x = rb_group(list.get(), 210)) out.extrusion = point_of(x);
    // Fields are filled by group code alone, whatever the type: 41 to 43 are scales on an INSERT,
    // and the 40 read below is a width on a POLYLINE but a height on a TEXT.
    out.xscale = real_of(list.get(), 41, 1);
    out.yscale = real_of(list.get(), 42, 1);
    out.zscale = real_of(list.get(), 43, 1);
    out.rotation = real_of(list.get(), 50, 0);
    out.thickness = real_of(list.get(), 39, 0);
    out.width = real_of(list.get(), 40, 0);
    bool in = false;
    for (const resbuf* rb = rb_group(list.get(), -3); rb; rb = rb->rbnext) {
        // Each 1001 item starts the data of another application, so it switches the collecting on
        // or off for the items after it.
        if (rb->restype == 1001) {
            in = rb->resval.rstring && std::strcmp(rb->resval.rstring, "_NRV_PLANX") == 0;
            continue;
        }
        if (in) out.xdata.emplace_back(rb->restype, rb_item_text(rb));
    }
    if (out.type != "POLYLINE") return out;
    // An ads_name is an array and cannot be assigned, hence the copying by element here and in the
    // other walks.
    ads_name cur = {e[0], e[1]};
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) break;
        cur[0] = next[0];
        cur[1] = next[1];
        const rb_ptr v{ads_entget(cur)};
        // The vertices follow their polyline directly, and the SEQEND after them ends the loop.
        if (text_of(v.get(), 0) != "VERTEX") {
            break;
        }
        vertex x;
        x.p = point_of(rb_group(v.get(), 10));
        x.bulge = real_of(v.get(), 42, 0);
        x.start_width = real_of(v.get(), 40, 0);
        x.end_width = real_of(v.get(), 41, 0);
        out.vertices.push_back(x);
    }
    return out;
}

}  // namespace

std::string entity::tag(int code) const {
    // Writing i + 1 < size avoids the wrap of size() - 1 on an empty list and skips a last item,
    // which has no value after it.
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i)
        if (xdata[i].first == 1070 && std::atoi(xdata[i].second.c_str()) == code) return xdata[i + 1].second;
    return "";
}

// An absent tag gives 0, the same as a stored zero; tag() tells the two apart.
double entity::tag_real(int code) const { return std::atof(tag(code).c_str()); }

// The sum is signed: positive for a counterclockwise outline, negative for a clockwise one. Two
// vertices (0, 0) and (2, 0), each with bulge 1, have no area between the chords, and each arc
// adds pi / 2, which makes the circle of radius 1.
double enclosed_area(const std::vector<vertex>& v) {
    double a = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const vertex& p = v[i];
        const vertex& q = v[(i + 1) % v.size()];
        a += (p.p[0] * q.p[1] - q.p[0] * p.p[1]) / 2;
        // A straight segment has to be skipped, as its angle of 0 would make the radius a division
        // by zero.
        if (p.bulge != 0) {
            // The segment between chord and arc: r^2 (theta - sin theta) / 2, on the bulge's side.
            const double c = std::hypot(q.p[0] - p.p[0], q.p[1] - p.p[1]);
            // The bulge is the tangent of a quarter of the arc's angle. Bulge 1 on a chord of 2
            // gives theta = pi and r = 1.
            const double theta = 4 * std::atan(std::fabs(p.bulge));
            const double r = c / (2 * std::sin(theta / 2));
            const double seg = r * r * (theta - std::sin(theta)) / 2;
            a += p.bulge > 0 ? seg : -seg;
        }
    }
    return a;
}

void GenRun::SetUp() {
    planx::test::program_run_begin(tmp, "planx-generators", install,
                                   {"defaults", "dclswin", "slds", "menu", "autolayr", "steel", "blks/10", "blks/15"});
}

void GenRun::TearDown() { planx::test::program_run_end(tmp); }

std::string GenRun::run(const std::vector<std::string>& lines) {
    // Cleared first, so the text returned covers this run alone.
    planx::test::clear_transcript();
    host::input::source().set_lines(lines);
    planx::test::program_run(install);
    // Drops lines the program did not read, which the next run would otherwise take as its own
    // input.
    host::input::source().set_lines({});
    return planx::test::transcript_text();
}

// Refers to the host's own list, so copy it to keep it across another run.
const std::vector<std::string>& GenRun::alerts() const { return host::transcript().alerts(); }

void GenRun::write_support(const std::string& relative, const std::string& text) {
    planx::test::write_file(install / relative, text);
}

std::vector<entity> GenRun::entities(const char* type) {
    std::vector<entity> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    for (;;) {
        // The walk also stops at vertices and SEQEND, so without a type they are listed as entries
        // of their own, unlike in block.
        entity x = read(e);
        if (!type || x.type == type) out.push_back(std::move(x));
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

std::vector<entity> GenRun::block(const std::string& name) {
    std::vector<entity> out;
    const rb_ptr head{ads_tblsearch("BLOCK", name.c_str(), 0)};
    // Group -2 of the block's table entry names its first entity. An unknown block gives an empty
    // result here, and block_exists tells whether the definition is there.
    const resbuf* first = rb_group(head.get(), -2);
    if (!first) {
        return out;
    }
    ads_name e = {first->resval.rlname[0], first->resval.rlname[1]};
    for (;;) {
        entity x = read(e);
        if (x.type == "ENDBLK") break;
        // Noted before the move below, after which x.type can no longer be relied on.
        const bool polyline = x.type == "POLYLINE";
        out.push_back(std::move(x));
        // A polyline's vertices and SEQEND are read with it.
        if (polyline)
            for (;;) {
                ads_name next;
                if (ads_entnext(e, next) != RTNORM) return out;
                e[0] = next[0];
                e[1] = next[1];
                const rb_ptr l{ads_entget(e)};
                const bool end = text_of(l.get(), 0) == "SEQEND";
                // The name now stands on the SEQEND, and the step after the loop leads to the
                // entity behind it.
                if (end) break;
            }
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

bool GenRun::block_exists(const std::string& name) {
    // The search returns a chain that has to be released even though its presence is all that
    // counts.
    const rb_ptr head{ads_tblsearch("BLOCK", name.c_str(), 0)};
    const bool found = head != nullptr;
    return found;
}

void GenRun::save(const std::string& name) {
    auto err = planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out(name));
    EXPECT_FALSE(err.has_value()) << name;
}

std::string number(double v) { return num(v); }

// Writes a point the way it is typed at a prompt: point(1, 2.5) gives 1,2.5,0.
std::string point(double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); }

// Joins scripts from reusable pieces. Both operands are standard types, so lookup finds this
// operator only where the names of gen_test are visible.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace gen_test
