// 'NAME at a prompt of a host command: an application command, a script's LISP C: function or a
// transparent host command runs with the waiting command suspended, and the point it sends
// answers the prompt; the command goes on. A command that may not run transparently, or no
// command at all, is refused and the prompt asked again.
#include "host/commands/cmd_interp.h"
#include "host/db/db_entities.h"
#include "host/session/link_lisp.h"
#include "test_link_fixture.h"

#include <cmath>

using namespace planx::host;
using namespace planx::host::testing;
namespace db = planx::db;

namespace {

// One script with what it must leave behind: pieces of the transcript and the last entity in the
// drawing.
struct TransparentCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // in this order in the transcript
    const char* kind;                   // the entity the command makes last
    std::vector<db::Point3> points;     // its points (LINE 10 and 11, POLYLINE vertices, INSERT 10)
};

// Defines block B1 through LISP before the INSERT case uses it. The three calls must run in this
// order, since ENDBLK closes the block that BLOCK opened.
const std::vector<std::string> block_b1 = {
    "(entmake '((0 . \"BLOCK\") (2 . \"B1\") (70 . 0) (10 0.0 0.0 0.0)))",
    "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))",
    "(entmake '((0 . \"ENDBLK\")))",
};

// Takes the first list by value, so the shared block_b1 is not changed.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two answers after 'TA_MID are its own, and it sends their midpoint to the waiting prompt:
// 10,0 and 10,10 give 10,5. In the MOVE case 2,0 and 2,2 give 2,1, which shifts the line from
// (0,0)-(1,0) to (2,1)-(3,1). In the pause case the end of LINE is already in the command call, so
// the script needs no closing blank. After a refusal the next answer goes to the same prompt asked
// again.
const TransparentCase transparent_cases[] = {
    {"ApplicationAtLine",
     {"LINE", "0,0", "'TA_MID", "10,0", "10,10", ""},
     {"To point: 'TA_MID", "\nFirst point: 10,0", "\nSecond point: 10,10", "\nResuming LINE command.",
      "\nTo point: 10,5,0", "\nTo point: "},
     "LINE",
     {{0, 0, 0}, {10, 5, 0}}},
    {"ApplicationAtPline",
     {"PLINE", "0,0", "'TA_MID", "4,0", "4,4", ""},
     {"'TA_MID", "\nResuming PLINE command."},
     "POLYLINE",
     {{0, 0, 0}, {4, 2, 0}}},
    {"ApplicationAtMove",
     {"LINE", "0,0", "1,0", "", "MOVE", "L", "", "0,0", "'TA_MID", "2,0", "2,2"},
     {"'TA_MID", "\nResuming MOVE command."},
     "LINE",
     {{2, 1, 0}, {3, 1, 0}}},
    {"ApplicationAtInsert",
     with(block_b1, {"INSERT", "B1", "'TA_MID", "4,6", "6,8", "", "", ""}),
     {"'TA_MID", "\nResuming INSERT command."},
     "INSERT",
     {{5, 7, 0}}},
    {"LispFunctionAtLine",
     {"(defun C:HALF () (command '(5.0 5.0 0.0)))", "LINE", "0,0", "'HALF", ""},
     {"To point: 'HALF", "\nResuming LINE command.", "\nTo point: 5,5,0"},
     "LINE",
     {{0, 0, 0}, {5, 5, 0}}},
    {"AtAPauseOfACommandSent",
     {"(command \"_.LINE\" '(1.0 1.0 0.0) pause \"\")", "'TA_MID", "3,1", "3,3"},
     {"'TA_MID", "\nResuming LINE command."},
     "LINE",
     {{1, 1, 0}, {3, 2, 0}}},
    {"TransparentHostCommand",
     {"LINE", "0,0", "'LAYER", "_Make", "L2", "", "1,1", ""},
     {"To point: 'LAYER", "\nResuming LINE command.", "\nTo point: 1,1"},
     "LINE",
     {{0, 0, 0}, {1, 1, 0}}},
    {"NotTransparentIsRefused",
     {"LINE", "0,0", "'CIRCLE", "1,0", ""},
     {"To point: 'CIRCLE", "\n** That command may not be invoked transparently **", "\nTo point: 1,0"},
     "LINE",
     {{0, 0, 0}, {1, 0, 0}}},
    {"UnknownIsRefused",
     {"LINE", "0,0", "'FROBNICATE", "2,0", ""},
     {"'FROBNICATE", "\nUnknown command \"FROBNICATE\".  Press F1 for help.", "\nTo point: 2,0"},
     "LINE",
     {{0, 0, 0}, {2, 0, 0}}},
};

class Transparent : public SessionTest, public ::testing::WithParamInterface<TransparentCase> {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The scripts contain LISP lines and a C: function, which need an evaluator. It is hooked
        // in after the base set-up so that the set-up cannot replace it.
        session_hooks().eval_lisp = eval_lisp_line;
    }
};

void expect_point(const db::Point3& got, const db::Point3& want) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "coordinate " << i;
}

TEST_P(Transparent, ThePointItSendsIsTakenAndTheCommandGoesOn) {
    const TransparentCase& c = GetParam();
    run(c.lines);
    std::size_t at = 0;
    for (const std::string& want : c.expected) {
        std::size_t found = out().find(want, at);
        ASSERT_NE(found, std::string::npos) << "lacks, in order: " << want << "\n" << out();
        // The search goes on behind the text just found, so the pieces must appear in order and no
        // stretch of the transcript can match twice.
        at = found + want.size();
    }
    // Neither the waiting command nor the transparent one may be left open.
    EXPECT_FALSE(cmd::cmd_active());
    EXPECT_EQ(link::dispatch_depth(), 0);
    db::ObjId id = db::last_entity(drawing());
    const db::Entity* e = drawing().entity(id);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type, c.kind) << out();
    std::vector<db::Point3> got;
    // A polyline keeps its points in sub-entities; those of a type other than VERTEX are passed
    // over.
    if (e->type == "POLYLINE") {
        for (db::ObjId v : e->subs) {
            const db::Entity* ve = drawing().entity(v);
            if (ve && ve->type == "VERTEX") got.push_back(db::group_point(ve->groups(), 10));
        }
    } else {
        got.push_back(db::group_point(e->groups(), 10));
        // The end point is read for lines only; an INSERT has just its group 10 point compared.
        if (e->type == "LINE") got.push_back(db::group_point(e->groups(), 11));
    }
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), c.points.size()) << out();
    for (std::size_t i = 0; i < got.size(); ++i) expect_point(got[i], c.points[i]);
}

// The lambda names each test after its row, so row names must be unique and made of characters
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Host, Transparent, ::testing::ValuesIn(transparent_cases),
                         [](const ::testing::TestParamInfo<TransparentCase>& i) { return std::string(i.param.name); });

TEST_F(SessionTest, ATransparentCommandsEmptyCallCancelsTheWaitingCommand) {
    session_hooks().eval_lisp = eval_lisp_line;
    run({"LINE", "0,0", "'TA_STOP", "5,5", ""});
    EXPECT_NE(out().find("*Cancel*"), std::string::npos) << out();
    EXPECT_FALSE(cmd::cmd_active());
    // LINE had only its first point when it was cancelled, so no entity was made.
    EXPECT_EQ(db::last_entity(drawing()), 0u);
    // Checked first because front() on an empty journal is undefined.
    ASSERT_FALSE(cmd::cmd_journal().empty());
    // The first journal entry is LINE, the command that was waiting.
    EXPECT_EQ(cmd::cmd_journal().front().end, cmd::JournalEntry::End::Cancelled);
}

TEST_F(SessionTest, TheLayerMadeTransparentlyIsTheNewLinesLayer) {
    session_hooks().eval_lisp = eval_lisp_line;
    // LINE is already running when L2 is made, so the new line can be on L2 only if its layer is
    // taken when the segment is drawn, not when the command starts.
    run({"LINE", "0,0", "'LAYER", "_Make", "L2", "", "1,1", ""});
    const db::Entity* e = drawing().entity(db::last_entity(drawing()));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(db::group_str(e->groups(), 8), "L2");
}

}  // namespace
