// A fresh drawing and host session per test with the program's settings at their defaults and no
// command context open; scripted answers for the host's prompts, small makers for the entities
// the picks need, and a recorder in the table of host calls (the tests check the host-command
// requests the program sends rather than what the host makes of them).
#pragma once

#include "ads.h"
#include "app/pick.h"
#include "core/context.h"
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
#include "host/session/host_state.h"
#include "host/session/in_output.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "support/drawing_builder.h"
#include "support/host_calls_double.h"
#include "support/session.h"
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

class CtxTest : public ::testing::Test {
protected:
    void SetUp() override {
        planx::test::reset_session();
        planx::test::reset_program();
        clear_out();
        multilvl_template_name.clear();
        multilvl_level_format.clear();
        requests.clear();
        recorder.install();
        recorder.answer = [this](const std::string& line) {
            return refuse_prefix.empty() || line.rfind(refuse_prefix, 0) != 0 ? RTNORM : RTERROR;
        };
    }
    void TearDown() override {
        var_stack_discard();
        cmd_context_reset();
        settings_free();
        planx::test::reset_session();
    }

    void answers(const std::vector<std::string>& lines) { host::input::source().set_lines(lines); }
    static std::string out() { return planx::test::transcript_text(); }
    static void clear_out() { planx::test::clear_transcript(); }
    static void dialog_up() { host::sv_set_cmdactive_hook([] { return 8; }); }

    db::Drawing& d() { return host::drawing(); }
    static ObjId make(const GroupList& g) { return planx::test::make_entity(g); }
    static ObjId line(Point3 a, Point3 b, const char* layer = "0") { return planx::test::add_line(a, b, layer); }
    static ObjId circle(Point3 c, double r) { return planx::test::add_circle(c, r); }
    static void block(const char* name, const std::vector<GroupList>& members, int flags = 0) {
        planx::test::add_block(name, members, flags);
    }
    static ObjId insert(const char* name, Point3 at, double rot = 0) { return planx::test::add_insert(name, at, rot); }
    static ObjId polyline(const std::vector<Point3>& pts) { return planx::test::add_polyline(pts); }
    const db::Entity& ent(ObjId id) { return *d().entity(id); }
    void name_of(ObjId id, ads_name out) { db::make_name(d(), id, out); }
    ObjId id_of(const ads_name n) { return db::name_id(d(), n); }

    planx::test::HostCallsRecorder recorder;
    std::vector<std::string>& requests = recorder.requests;
    std::string refuse_prefix;  // requests beginning with it are refused
};

}  // namespace ctx_test
