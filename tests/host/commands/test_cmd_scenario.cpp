// A whole script of host commands typed at the command line: a small plan, saved as DXF and
// read back; the transcript is compared with the expected one.
#include "cmd_fixture.h"
#include "host/dxf/dxf.h"
#include "host/session/in_parse.h"
#include "host/session/link_session.h"
#include "support/dxf_out.h"

#include <fstream>
#include <sstream>

namespace planx::host::cmd::testing {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The console's command loop, reduced to what a script of host commands needs.
void run_script(const std::string& text) {
    input::source().set_text(text);
    for (;;) {
        auto line = input::source().next();
        if (!line) break;
        std::string t = input::trim(*line);
        if (t.empty() || t[0] == ';') continue;
        transcript().prompt("\nCommand: ");
        transcript().answer(*line);
        run_command_line(t);
    }
    transcript().finish();
}

TEST_F(CmdTest, PlanScenarioDrawsAndSaves) {
    session_hooks().eval_lisp = [](const std::string& text) {
        LispEval r;
        if (text != "(entlast)") {
            r.status = RTERROR;
            r.error = "; error: unexpected expression";
            return r;
        }
        r.value = link::rb_new(RTENAME);
        ads_entlast(r.value->resval.rlname);
        return r;
    };
    std::string dir = std::string(PLANX_SOURCE_DIR) + "/tests/scenarios/";
    run_script(read_file(dir + "cmd_plan.scr"));
    EXPECT_FALSE(cmd_active());
    for (const JournalEntry& e : cmd_journal()) EXPECT_EQ(e.end, JournalEntry::End::Done) << e.name;

    std::string out = planx::test::dxf_out("cmd_plan.dxf");
    ASSERT_FALSE(dxf::dxf_write(drawing(), out).has_value());
    auto back = dxf::dxf_read(out);
    ASSERT_TRUE(back.ok()) << back.error.text();
    std::map<std::string, int> kinds;
    for (db::ObjId id : back.drawing->entities()) {
        const db::Entity* e = back.drawing->entity(id);
        if (e && !e->erased) ++kinds[e->type];
    }
    EXPECT_EQ(kinds["POLYLINE"], 1);
    EXPECT_EQ(kinds["LINE"], 2);
    EXPECT_EQ(kinds["ARC"], 1);
    EXPECT_EQ(kinds["INSERT"], 2);
    EXPECT_EQ(kinds["TEXT"], 3);
    EXPECT_EQ(kinds["POINT"], 0);  // taken back by U
    EXPECT_EQ(kinds["CIRCLE"], 0);  // it went into the block
    EXPECT_NE(back.drawing->find_entry("BLOCK", "TABLE"), nullptr);
    EXPECT_NE(back.drawing->find_entry("LTYPE", "HIDDEN"), nullptr);

    std::string expected = read_file(dir + "cmd_plan.out");
    if (transcript().text() != expected) std::ofstream(planx::test::dxf_out("../cmd_plan.actual.out")) << transcript().text();
    EXPECT_EQ(transcript().text(), expected);
}

}  // namespace
}  // namespace planx::host::cmd::testing
