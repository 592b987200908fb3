// A fresh drawing and host session per test with the program's settings at their defaults and no
// command context open; scripted answers for the host's prompts, small makers for the entities
// the picks need, and a recorder in front of the host's command interpreter (the host commands
// UNDO, UCS, HANDLES and LAYER are not part of every build: the tests check the requests sent).
#pragma once

#include "ads.h"
#include "core/context.h"
#include "core/hostcmd.h"
#include "core/pick.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "host/db/db_drawing.h"
#include "host/db/db_entities.h"
#include "host/db/db_entmake.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/select/sel_sets.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/in_output.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "views/multilvl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctx_test {

namespace host = planx::host;
namespace db = planx::db;
using db::GroupList;
using db::ObjId;
using db::Point3;
using S = std::int16_t;

inline std::string str(const char* s) { return s; }

// One request as "word|word|..." (numbers as decimals); "" for the empty request.
inline std::string request_text(const resbuf* list) {
    std::string line;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb != list) line += "|";
        if (rb->restype == RTSTR) line += rb->resval.rstring;
        else if (rb->restype == RTSHORT) line += std::to_string(rb->resval.rint);
        else line += "?";
    }
    return line;
}

class CtxTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::reset_host();
        settings_defaults();
        clear_out();
        var_stack_discard();
        cmd_context_reset();
        multilvl_template_name.clear();
        multilvl_level_format.clear();
        requests.clear();
        host_cmd_set_hook([this](const resbuf* list) {
            std::string line = request_text(list);
            requests.push_back(line);
            return refuse_prefix.empty() || line.rfind(refuse_prefix, 0) != 0 ? RTNORM : RTERROR;
        });
    }
    void TearDown() override {
        host_cmd_set_hook(nullptr);
        host::sv_set_cmdactive_hook(nullptr);
        var_stack_discard();
        cmd_context_reset();
        settings_free();
        host::reset_host();
    }

    void answers(const std::vector<std::string>& lines) { host::input::source().set_lines(lines); }
    // The transcript drops a line feed at its very start; a marker keeps the program's own.
    static std::string out() {
        const std::string& t = host::transcript().text();
        return t.empty() || t[0] != '#' ? t : t.substr(1);
    }
    static void clear_out() {
        host::transcript().clear();
        host::transcript().print("#");
    }
    static void dialog_up() { host::sv_set_cmdactive_hook([] { return 8; }); }

    db::Drawing& d() { return host::drawing(); }
    ObjId make(const GroupList& g) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), g));
        int rc = ads_entmake(rb.get());
        EXPECT_TRUE(rc == RTNORM || rc == RTKWORD);
        ads_name n;
        if (ads_entlast(n) != RTNORM) return 0;
        return db::name_id(d(), n);
    }
    ObjId line(Point3 a, Point3 b, const char* layer = "0") {
        return make({{0, str("LINE")}, {8, str(layer)}, {10, a}, {11, b}});
    }
    ObjId circle(Point3 c, double r) { return make({{0, str("CIRCLE")}, {10, c}, {40, r}}); }
    void block(const char* name, const std::vector<GroupList>& members, int flags = 0) {
        make({{0, str("BLOCK")}, {2, str(name)}, {70, S(flags)}, {10, Point3{0, 0, 0}}});
        for (const auto& m : members) make(m);
        make({{0, str("ENDBLK")}});
    }
    ObjId insert(const char* name, Point3 at, double rot = 0) {
        return make({{0, str("INSERT")}, {2, str(name)}, {10, at}, {50, rot}});
    }
    ObjId polyline(const std::vector<Point3>& pts) {
        make({{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(0)}});
        for (const auto& p : pts) make({{0, str("VERTEX")}, {10, p}});
        return make({{0, str("SEQEND")}});
    }
    const db::Entity& ent(ObjId id) { return *d().entity(id); }
    void name_of(ObjId id, ads_name out) { db::make_name(d(), id, out); }
    ObjId id_of(const ads_name n) { return db::name_id(d(), n); }

    std::vector<std::string> requests;
    std::string refuse_prefix;  // requests beginning with it are refused
};

}  // namespace ctx_test
