// "Select objects:" in the host's commands: the options of ads_ssget's user selection, sent by
// the application, in any UCS; SELECT makes the result the previous selection for ads_ssget "_P".
#include "cmd_fixture.h"
#include "host/db/db_resbuf.h"

#include <map>
#include <set>

namespace planx::host::cmd::testing {
namespace {

// Lines A from (0,0) to (1,0) and B from (2,0) to (3,0), a circle C about (5,0) of radius 1.
class SelectCmdTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        for (auto [label, a, b] : {std::tuple{"A", P(0, 0), P(1, 0)}, {"B", P(2, 0), P(3, 0)}}) {
            ASSERT_EQ(send({S("_.LINE"), a, b, kEnter}), RTNORM);
            ids[label] = db::last_entity(drawing());
        }
        ASSERT_EQ(send({S("_.CIRCLE"), P(5, 0), R(1)}), RTNORM);
        ids["C"] = db::last_entity(drawing());
    }
    // SELECT with the answers, then the previous selection as ads_ssget "_P" gives it.
    std::string select(const std::vector<A>& answers) {
        std::vector<A> a{S("_.SELECT")};
        a.insert(a.end(), answers.begin(), answers.end());
        EXPECT_EQ(send(a), RTNORM) << transcript().text();
        EXPECT_FALSE(cmd_active());
        ads_name ss;
        if (ads_ssget("_P", nullptr, nullptr, nullptr, ss) != RTNORM) return "";
        std::set<db::ObjId> got;
        std::int32_t n = 0;
        ads_sslength(ss, &n);
        for (std::int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(ss, i, e);
            got.insert(db::name_id(drawing(), e));
        }
        ads_ssfree(ss);
        std::string out;
        for (const auto& [label, id] : ids)
            if (got.count(id)) out += label;
        return out;
    }
    A name(const char* label) {
        ads_name n = {static_cast<std::int64_t>(ids[label]), drawing().tag};
        return E(n);
    }
    std::map<std::string, db::ObjId> ids;
};

TEST_F(SelectCmdTest, EveryOptionOfTheSelection) {
    struct Case {
        const char* what;
        std::vector<A> answers;
        const char* expect;
    } cases[] = {
        {"a pick", {P(0.5, 0), kEnter}, "A"},
        {"a window", {S("_W"), P(-0.5, -0.5), P(3.5, 0.5), kEnter}, "AB"},
        {"a crossing window", {S("_Crossing"), P(0.5, -0.5), P(2.5, 0.5), kEnter}, "AB"},
        {"a window polygon", {S("_WP"), P(-1, -0.5), P(4, -0.5), P(4, 1), P(-1, 1), kEnter, kEnter}, "AB"},
        {"a polygon point taken back",
         {S("_WPolygon"), P(-1, -0.5), P(9, 9), S("_Undo"), P(4, -0.5), P(4, 1), P(-1, 1), kEnter, kEnter},
         "AB"},
        {"a crossing polygon", {S("_CP"), P(2.5, -1), P(2.6, 1), P(2.4, 1), kEnter, kEnter}, "B"},
        {"a fence", {S("_F"), P(0.5, -2), P(0.5, 3), kEnter, kEnter}, "A"},
        {"the last entity", {S("_L"), kEnter}, "C"},
        {"everything but a removed pick", {S("_ALL"), S("_R"), P(0.5, 0), kEnter}, "BC"},
        {"removed and added again", {P(0.5, 0), S("_Remove"), P(0.5, 0), S("_Add"), P(2.5, 0), kEnter}, "B"},
        {"an entity name", {name("C"), kEnter}, "C"},
        {"a window given up", {S("_W"), kEnter, P(2.5, 0), kEnter}, "B"},
    };
    for (const auto& c : cases) EXPECT_EQ(select(c.answers), c.expect) << c.what << "\n" << transcript().text();
    // Previous takes the last selection again.
    EXPECT_EQ(select({S("_P"), P(0.5, 0), kEnter}), "AB");
}

TEST_F(SelectCmdTest, PolygonsInARotatedUcs) {
    // After a quarter turn about Z a world point (x, y) is (y, -x) in the UCS: A runs from (0,0)
    // to (0,-1), B from (0,-2) to (0,-3).
    ASSERT_EQ(send({S("_.UCS"), S("_Z"), R(90)}), RTNORM);
    EXPECT_EQ(select({S("_CP"), P(-0.5, 0.5), P(0.5, 0.5), P(0.5, -1.5), P(-0.5, -1.5), kEnter, kEnter}), "A");
    EXPECT_EQ(select({S("_WP"), P(-0.5, -1.5), P(0.5, -1.5), P(0.5, -3.5), P(-0.5, -3.5), kEnter, kEnter}), "B");
    EXPECT_EQ(select({S("_W"), P(-0.5, 0.5), P(0.5, -3.5), kEnter}), "AB");
}

TEST_F(SelectCmdTest, ARefusedAnswerEndsTheCommand) {
    EXPECT_EQ(send({S("_.SELECT"), S("_Bogus")}), RTERROR);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(send({S("_.SELECT"), S("_W"), R(3)}), RTERROR);
    EXPECT_FALSE(cmd_active());
}

}  // namespace
}  // namespace planx::host::cmd::testing
