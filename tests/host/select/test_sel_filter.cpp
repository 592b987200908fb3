/*
 * Runs ads_ssget over a small fixed drawing with many filter lists and compares which entities
 * come back. The fixture makes the entities and files their ids under short labels; select turns a
 * group list into a result buffer, runs it and returns the labels found as one string. One table
 * of cases serves three tests: the plain run, a run with an extra test added to each filter, and a
 * run over packed records. The remaining tests change entities between runs and check the error
 * numbers of malformed filters.
 */
#include "select_fixture.h"

#include <functional>
#include <map>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

using db::Value;

// The entities differ in kind, layer, colour, space, block and extended data, so the labels that
// come back show which test let them through. Adding an entity, or a group to one, can change the
// expected string of many cases.
class FilterTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        // Order counts in this setup: applications are registered before entities carry extended
        // data under their names, and blocks are defined before they are inserted.
        ASSERT_EQ(ads_regapp("APP1"), RTNORM);
        ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
        block("DOOR-1", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        // An anonymous block, flag 1, is named by number from the *U given here; as the first of
        // its kind it becomes *U1, the name inserted below.
        block("*U", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 1, 0}}}}, {0, 0, 0}, 1);
        ids["L1"] = make({{0, str("LINE")}, {8, str("WALL")}, {62, S(1)}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}});
        // No colour group is given here, so a filter on 62 sees this line as 256, BYLAYER.
        ids["L2"] = make({{0, str("LINE")}, {8, str("DOOR")}, {10, Point3{0, 1, 0}}, {11, Point3{1, 1, 0}},
                          {-3, std::monostate{}}, {1001, str("APP1")}, {1000, str("x")}});
        ids["C1"] = make({{0, str("CIRCLE")}, {8, str("WALL")}, {10, Point3{5, 5, 0}}, {40, 2.0},
                          {-3, std::monostate{}}, {1001, str("OTHER")}, {1070, S(3)}});
        ids["T1"] = make({{0, str("TEXT")}, {10, Point3{10, 0, 0}}, {40, 1.0}, {1, str("A*B")}});
        ids["I1"] = insert("*U1", {20, 0, 0});
        ids["I2"] = insert("DOOR-1", {30, 0, 0});
        ids["P1"] = polyline({{0, 5, 0}, {1, 5, 0}, {1, 6, 0}}, {}, 1);
        ids["PS"] = make({{0, str("LINE")}, {67, S(1)}, {10, Point3{0, 0, 0}}, {11, Point3{2, 0, 0}}});
    }

    // The labels of the entities "_X" selects with the filter; "" when nothing is selected.
    std::string select(const GroupList& filter) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), filter));
        ads_name ss;
        host::set_errno(0);
        // Nothing found and a filter refused both give the empty string, so this helper cannot
        // tell them apart; the test of malformed filters checks the return code and error number
        // itself.
        if (ads_ssget("_X", nullptr, nullptr, rb.get(), ss) != RTNORM) return "";
        std::set<ObjId> got = members(ss);
        ads_ssfree(ss);
        std::string out;
        // The map is walked in label order, not in the order of selection, so the expected strings
        // must list their labels sorted.
        for (const auto& [label, id] : ids)
            if (got.count(id)) out += (out.empty() ? "" : " ") + label;
        return out;
    }

    std::map<std::string, ObjId> ids;
};

Group op(const char* s) { return {-4, str(s)}; }

struct FilterCase {
    const char* what;
    GroupList filter;
    const char* expect;
};

const std::vector<FilterCase>& filter_cases() {
    // Some cases worked through: P1 has flags 1, so & with 9 gives 1 and passes, while &= wants
    // all of 9 and fails. For >,>,* against (-1, 0.5, 0), L2 starts at (0, 1, 0) and passes in x
    // and y, while L1 and PS have y 0 and fail. In the xor of WALL and LINE, L1 meets both and
    // drops out. Two names after one -3 must both be present, and no entity carries both APP1 and
    // OTHER.
    static const std::vector<FilterCase> cases = {
        {"no filter", {}, "C1 I1 I2 L1 L2 P1 PS T1"},
        {"type", {{0, str("LINE")}}, "L1 L2 PS"},
        {"type in any case", {{0, str("circle")}}, "C1"},
        {"type list", {{0, str("LINE,CIRCLE")}}, "C1 L1 L2 PS"},
        {"layer wildcard", {{8, str("W*")}}, "C1 L1"},
        {"layer exclusion", {{0, str("LINE")}, {8, str("~WALL")}}, "L2 PS"},
        {"layer in any case", {{8, str("wall")}}, "C1 L1"},
        {"layer named exactly, other letters", {{8, str("Door")}}, "L2"},
        {"layer name is no prefix", {{8, str("DOO")}}, ""},
        {"layer 0 when none is given", {{0, str("TEXT,LINE")}, {8, str("0")}}, "PS T1"},
        {"kind exclusion with a layer", {{0, str("~LINE")}, {8, str("WALL")}}, "C1"},
        {"kind, layer and application together", {{0, str("line")}, {8, str("door")}, {-3, std::monostate{}},
                                                   {1001, str("app1")}}, "L2"},
        {"application in any case", {{-3, std::monostate{}}, {1001, str("other")}}, "C1"},
        {"kind test after another test", {{62, S(1)}, {0, str("LINE")}}, "L1"},
        {"colour", {{62, S(1)}}, "L1"},
        {"colour BYLAYER when not given", {{0, str("LINE")}, {62, S(256)}}, "L2 PS"},
        {"paper space", {{67, S(1)}}, "PS"},
        {"model space", {{0, str("LINE")}, {67, S(0)}}, "L1 L2"},
        {"block name", {{2, str("DOOR-1")}}, "I2"},
        {"anonymous block by escaped star", {{2, str("`*U*")}}, "I1"},
        {"a star matches any name", {{0, str("INSERT")}, {2, str("*")}}, "I1 I2"},
        {"text with an escaped star", {{1, str("A`*B")}}, "T1"},
        {"escaped star is not a wildcard", {{1, str("A`*")}}, ""},
        {"viewport id matches nothing here", {{69, S(1)}}, ""},
        {"extended data", {{-3, std::monostate{}}, {1001, str("APP1")}}, "L2"},
        {"extended data wildcard", {{-3, std::monostate{}}, {1001, str("*")}}, "C1 L2"},
        {"two applications must both be there", {{-3, std::monostate{}}, {1001, str("APP1")}, {1001, str("OTHER")}}, ""},
        {"radius greater", {op(">"), {40, 1.5}}, "C1"},
        {"radius not greater", {{0, str("CIRCLE")}, op("<="), {40, 1.5}}, ""},
        {"equal real", {op("="), {40, 2.0}}, "C1"},
        {"not equal", {{0, str("LINE")}, op("!="), {62, S(1)}}, "L2 PS"},
        {"not equal, other spelling", {{0, str("LINE")}, op("/="), {62, S(1)}}, "L2 PS"},
        {"not equal, third spelling", {{0, str("LINE")}, op("<>"), {62, S(1)}}, "L2 PS"},
        {"any value", {op("*"), {40, 0.0}}, "C1 P1 T1"},
        {"less than", {{0, str("LINE")}, op("<"), {62, S(200)}}, "L1"},
        {"at least", {{0, str("LINE")}, op(">="), {62, S(256)}}, "L2 PS"},
        {"string inequality", {{0, str("LINE")}, op("!="), {8, str("WALL")}}, "L2 PS"},
        {"point per coordinate", {{0, str("LINE")}, op(">,>,*"), {10, Point3{-1, 0.5, 0}}}, "L2"},
        {"point one operator for all", {{0, str("LINE")}, op("="), {11, Point3{2, 0, 0}}}, "PS"},
        {"point equality without operator", {{10, Point3{5, 5, 0}}}, "C1"},
        {"bits any", {{0, str("POLYLINE")}, op("&"), {70, S(9)}}, "P1"},
        {"bits all", {{0, str("POLYLINE")}, op("&="), {70, S(9)}}, ""},
        {"bits all present", {{0, str("POLYLINE")}, op("&="), {70, S(1)}}, "P1"},
        {"or", {op("<OR"), {0, str("CIRCLE")}, {0, str("TEXT")}, op("OR>")}, "C1 T1"},
        {"and inside or", {op("<OR"), op("<AND"), {0, str("LINE")}, {8, str("WALL")}, op("AND>"), {0, str("TEXT")},
                            op("OR>")}, "L1 T1"},
        {"not", {{0, str("LINE")}, op("<NOT"), {8, str("WALL")}, op("NOT>")}, "L2 PS"},
        {"xor", {op("<XOR"), {8, str("WALL")}, {0, str("LINE")}, op("XOR>")}, "C1 L2 PS"},
        {"lower-case clause names", {op("<or"), {0, str("CIRCLE")}, {0, str("TEXT")}, op("or>")}, "C1 T1"},
        {"application by a wildcard", {{-3, std::monostate{}}, {1001, str("APP?")}}, "L2"},
        {"either application", {op("<OR"), {-3, std::monostate{}}, {1001, str("APP1")}, {-3, std::monostate{}},
                                {1001, str("OTHER")}, op("OR>")}, "C1 L2"},
        {"without the application", {op("<NOT"), {-3, std::monostate{}}, {1001, str("APP1")}, op("NOT>")},
         "C1 I1 I2 L1 P1 PS T1"},
        {"one application or the other", {op("<XOR"), {-3, std::monostate{}}, {1001, str("OTHER")},
                                          {-3, std::monostate{}}, {1001, str("*")}, op("XOR>")}, "L2"},
        {"two application tests", {{-3, std::monostate{}}, {1001, str("*")}, {-3, std::monostate{}}, {1001, str("O*")}},
         "C1"},
    };
    return cases;
}

}  // namespace

TEST_F(FilterTest, GroupsOperatorsAndWildcards) {
    for (const auto& c : filter_cases()) EXPECT_EQ(select(c.filter), c.expect) << c.what;
}

// A filter of application tests alone is decided without the entity's groups; one more test that
// any layer passes takes the way through the groups: both must select the same.
TEST_F(FilterTest, FiltersThatNeedNoGroupsSelectAsTheWayThroughTheGroups) {
    for (const auto& c : filter_cases()) {
        GroupList through = c.filter;
        // The operator * accepts any value of the group after it, and tests side by side must all
        // hold, so the added pair cannot change the outcome, only the route by which it is
        // reached.
        through.push_back(op("*"));
        through.push_back({8, str("")});
        EXPECT_EQ(select(c.filter), select(through)) << c.what;
    }
}

TEST_F(FilterTest, PackedEntitiesSelectTheSameAndStayPacked) {
    // As a drawing read from a file holds them: every record packed. Selecting reads them in place.
    auto packed = [&] {
        // An entity counts up to twice, once for packed groups and once for packed extended data.
        std::size_t n = 0;
        for (ObjId id = 1; id < d().next_id(); ++id)
            if (const db::Entity* e = d().entity(id)) n += !e->packed_groups().empty() + !e->packed_xdata().empty();
        return n;
    };
    for (ObjId id = 1; id < d().next_id(); ++id) d().pack(*d().edit(id));
    std::size_t before = packed();
    // Shows that packing took place; without it the last check could pass by comparing 0 with 0.
    EXPECT_GT(before, ids.size());
    for (const auto& c : filter_cases()) EXPECT_EQ(select(c.filter), c.expect) << c.what;
    EXPECT_EQ(packed(), before);
}

TEST_F(FilterTest, SelectionsFollowEveryChangeOfWhatTheyLookedAtBefore) {
    // Each filter is run before and after each change: the entities it looked at closely are kept
    // between the runs, and a change must reach the next run all the same.
    const std::vector<GroupList> filters = {
        {{8, str("WALL")}}, {op(">"), {40, 1.5}}, {{0, str("LINE")}, op("!="), {62, S(1)}}, {{10, Point3{5, 5, 0}}}};
    auto set = [&](const char* label, Group g) {
        // The list names the entity and one group, so the rest of the entity stays as it is. A
        // failed ASSERT leaves only this lambda, and the steps after it still run.
        GroupList list = {{-1, db::EntRef{ids[label]}}, g};
        db::ResbufPtr rb(db::groups_to_resbuf(d(), list));
        ASSERT_EQ(ads_entmod(rb.get()), RTNORM) << label;
    };
    // The steps build on each other, so each expectation describes the drawing after all the
    // changes above it. Four edits are made, the first undo takes back the moved centre and the
    // second the other three. The redo brings those three back together but not the centre, which
    // is why its results equal those of "undone".
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<const char*> expect;  // by filter
    } steps[] = {
        {"as made", [] {}, {"C1 L1", "C1", "L2 PS", "C1"}},
        {"a line to another layer", [&] { set("L1", {8, str("DOOR")}); }, {"C1", "C1", "L2 PS", "C1"}},
        {"a radius smaller", [&] { set("C1", {40, 1.0}); }, {"C1", "", "L2 PS", "C1"}},
        {"a colour given", [&] { set("L2", {62, S(1)}); }, {"C1", "", "PS", "C1"}},
        {"a centre moved", [&] { set("C1", {10, Point3{6, 5, 0}}); }, {"C1", "", "PS", ""}},
        {"undone", [&] { d().journal().steps(1); }, {"C1", "", "PS", "C1"}},
        {"all undone", [&] { d().journal().steps(3); }, {"C1 L1", "C1", "L2 PS", "C1"}},
        {"redone", [&] { d().journal().redo(); }, {"C1", "", "PS", "C1"}},
    };
    for (const auto& s : steps) {
        s.change();
        // Each filter runs twice in a row: the first run must notice the change just made, the
        // second has nothing new to notice and must give the same answer.
        for (std::size_t f = 0; f < filters.size(); ++f)
            for (int run = 1; run <= 2; ++run)
                EXPECT_EQ(select(filters[f]), s.expect[f]) << s.what << ", filter " << f << ", run " << run;
    }
}

TEST_F(FilterTest, MalformedFiltersGiveTheirErrorNumbers) {
    // Clauses 300 deep but properly closed, with a valid test inside, so that depth alone can be
    // the reason for refusal.
    GroupList deep;
    for (int i = 0; i < 300; ++i) deep.push_back(op("<AND"));
    deep.push_back({0, str("LINE")});
    for (int i = 0; i < 300; ++i) deep.push_back(op("AND>"));
    // Near neighbours get different numbers. An operator at the end of the list gives 56, but one
    // followed by another operator gives 57. A close with nothing open gives 59, but one that does
    // not match the open clause gives 60. Bit tests give 65 on a point and 66 on a real.
    struct Case {
        const char* what;
        GroupList filter;
        int errno_;
    } cases[] = {
        {"clause never closed", {op("<AND"), {0, str("LINE")}}, 56},
        {"operator at the end", {{0, str("LINE")}, op("<")}, 56},
        {"operator without operand", {op("<"), op("<AND"), {0, str("LINE")}, op("AND>")}, 57},
        {"-3 without applications", {{-3, std::monostate{}}}, 57},
        {"unknown opcode", {op("frob"), {0, str("LINE")}}, 58},
        {"unknown clause", {op("<NAND"), {0, str("LINE")}, op("NAND>")}, 58},
        {"close without open", {{0, str("LINE")}, op("AND>")}, 59},
        {"mismatched close", {op("<AND"), {0, str("LINE")}, op("OR>")}, 60},
        {"not with two operands", {op("<NOT"), {0, str("LINE")}, {8, str("0")}, op("NOT>")}, 61},
        {"xor with one operand", {op("<XOR"), {0, str("LINE")}, op("XOR>")}, 61},
        {"empty and", {op("<AND"), op("AND>")}, 61},
        {"too deep", deep, 62},
        {"extended-data group outside -3", {{1001, str("APP1")}}, 63},
        {"entity-name group", {{-1, db::EntRef{1}}}, 63},
        {"ordering of texts", {op("<"), {8, str("A")}}, 64},
        {"bits of a point", {op("&"), {10, Point3{0, 0, 0}}}, 65},
        {"two point operators", {op("<,>"), {10, Point3{0, 0, 0}}}, 65},
        {"bits of a real", {op("&"), {40, 1.0}}, 66},
    };
    for (const auto& c : cases) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), c.filter));
        ads_name ss;
        // Cleared before each call, so that the number read afterwards cannot be left over from
        // the case before.
        host::set_errno(0);
        EXPECT_EQ(ads_ssget("_X", nullptr, nullptr, rb.get(), ss), RTERROR) << c.what;
        EXPECT_EQ(host::get_errno(), c.errno_) << c.what;
    }
}
