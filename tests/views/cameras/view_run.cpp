/*
 * Runs the program on a script and turns the resulting drawing into plain structs that the tests
 * can compare. SetUp makes an install tree for each test, run() plays the script against it and
 * fills seen with the dialog states kept at its labels, and TearDown ends it. entities() then
 * walks the drawing, with read() copying each entity's groups and one application's extended data,
 * which tag() searches.
 */
#include "view_run.h"

#include "core/owned.h"
#include "host/session/tr_transcript.h"
#include "support/program_run.h"
#include "support/session.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace view_test {

namespace {

using planx::test::rb_group;
using planx::test::rb_item_text;

// A missing group gives the origin, so it can't be told from a real point there.
pt point_of(const resbuf* rb) {
    return rb ? pt{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]} : pt{};
}

std::string text_of(const resbuf* list, int code) {
    const resbuf* g = rb_group(list, code);
    return g && g->resval.rstring ? g->resval.rstring : "";
}

double real_of(const resbuf* list, int code, double def) {
    const resbuf* g = rb_group(list, code);
    return g ? g->resval.rreal : def;
}

// The name item limits the extended data to that of app. The cast is needed because rstring isn't
// const.
entity read(const ads_name e, const char* app) {
    resbuf name{nullptr, RTSTR, {}};
    name.resval.rstring = const_cast<char*>(app);
    const rb_ptr list{ads_entgetx(e, &name)};
    entity out;
    out.type = text_of(list.get(), 0);
    out.handle = text_of(list.get(), 5);
    out.layer = text_of(list.get(), 8);
    out.block = text_of(list.get(), 2);
    out.text = text_of(list.get(), 1);
    out.p10 = point_of(rb_group(list.get(), 10));
    out.p11 = point_of(rb_group(list.get(), 11));
    out.xscale = real_of(list.get(), 41, 1);
    out.rotation = real_of(list.get(), 50, 0);
    out.height = real_of(list.get(), 40, 0);
    if (const resbuf* f = rb_group(list.get(), 70)) out.flags = f->resval.rint;
    bool in = false;
    for (const resbuf* rb = rb_group(list.get(), -3); rb; rb = rb->rbnext) {
        // A 1001 item opens an application's section and switches copying on or off. It isn't
        // stored itself, so xdata starts with the first real item.
        if (rb->restype == 1001) {
            in = rb->resval.rstring && std::strcmp(rb->resval.rstring, app) == 0;
            continue;
        }
        if (in) out.xdata.emplace_back(rb->restype, rb_item_text(rb));
    }
    return out;
}

}  // namespace

std::string entity::tag(int code) const {
    // Items go in pairs: 1070 "12000" followed by 1000 "SLDSHOWS" makes tag(12000) return
    // "SLDSHOWS". Writing i + 1 < size() also keeps an empty list from underflowing.
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i)
        if (xdata[i].first == 1070 && std::atoi(xdata[i].second.c_str()) == code) return xdata[i + 1].second;
    return "";
}

void ViewRun::SetUp() {
    planx::test::program_run_begin(tmp, "planx-views", install,
                                   {"defaults", "dclswin", "slds", "menu", "autolayr", "blks/01"});
}

void ViewRun::TearDown() { planx::test::program_run_end(tmp); }

std::string ViewRun::run(const lines& script) {
    // Cleared first, so alerts() covers the latest run only.
    planx::test::clear_transcript();
    return planx::test::run_with_checkpoints((install / "planxwin.exe").string(), script, seen);
}

const std::vector<std::string>& ViewRun::alerts() const { return planx::host::transcript().alerts(); }

std::vector<entity> ViewRun::entities(const char* type, const char* app) {
    std::vector<entity> out;
    ads_name e;
    // An empty drawing has no first entity and gives an empty list.
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    for (;;) {
        entity x = read(e, app);
        if (!type || x.type == type) out.push_back(std::move(x));
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        // ads_name is an array and can't be assigned whole.
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

double dist(const pt& a, const pt& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

std::string point(double x, double y, double z) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.15g,%.15g,%.15g", x, y, z);
    return buf;
}

lines operator+(lines a, const lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace view_test
