// The stored form of an entity's groups: what normalising gives is recognised as normalised and
// comes back unchanged when normalised again; groups out of that form are not taken for it.
#include "db_fixture.h"

#include "host/db/db_errno.h"
#include "host/db/db_kinds.h"
#include "support/case_names.h"

#include <set>
#include <span>
#include <string>

using namespace planx::db;
using namespace planx::db::testing;

namespace {

// A row states no expected list, since the test checks a property: normalising the result again
// must change nothing. The hand-worked results are in stored_cases.
struct NormalizeCase {
    const char* what;
    const char* kind;
    GroupList groups;
};

const Point3 kO{0, 0, 0};
const Point3 kP{1, 2, 0};

// The test asserts an error of 0 for these rows, so a row needs the groups its kind cannot do
// without, such as 40 for a CIRCLE. A list that is meant to be refused belongs in stored_cases,
// which has a field for the error.
const NormalizeCase normalize_cases[] = {
    {"line, bare", "LINE", {{10, kO}, {11, kP}}},
    {"line, common groups after the points", "LINE", {{10, kO}, {11, kP}, {8, str("WALLS")}, {62, S{3}}}},
    {"circle with a thickness", "CIRCLE", {{39, 2.0}, {40, 1.5}, {10, kP}}},
    {"text with its style", "TEXT", {{1, str("Study")}, {10, kO}, {40, 0.3}, {7, str("STANDARD")}}},
    {"insert with scales", "INSERT", {{2, str("DOOR")}, {10, kP}, {41, 2.0}, {50, 90.0}}},
    {"arc", "ARC", {{10, kO}, {40, 1.0}, {50, 0.0}, {51, 90.0}}},
};

class DbNormalize : public DbTest, public ::testing::WithParamInterface<NormalizeCase> {};

// Runs normalize_groups on its own output. The bare line shows the path: {10, 11} gains an 8 of
// "0" and a 210 on the first pass, and the second pass must give those same four groups in the
// same order.
TEST_P(DbNormalize, NormalisedGroupsAreRecognisedAndStable) {
    const NormalizeCase& c = GetParam();
    const KindRow* row = kind_row(c.kind);
    // The row is dereferenced below, so a kind that is not found has to end the test here rather
    // than only be recorded.
    ASSERT_NE(row, nullptr) << c.what;
    GroupList once;
    ASSERT_EQ(normalize_groups(*row, c.groups, "0", once), 0) << c.what;
    EXPECT_TRUE(groups_normalized(*row, once)) << c.what;
    GroupList twice;
    // The first pass has already put an 8 in the list, so the layer passed here has nothing left
    // to fill in.
    ASSERT_EQ(normalize_groups(*row, once, "0", twice), 0) << c.what;
    EXPECT_EQ(twice, once) << c.what;
    // A row that happens to be in stored form already would rightly be recognised, so the negative
    // check runs only where normalising changed something.
    if (once != c.groups) {
        EXPECT_FALSE(groups_normalized(*row, c.groups)) << c.what << ": not yet in stored form";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbNormalize, ::testing::ValuesIn(normalize_cases),
                         [](const ::testing::TestParamInfo<NormalizeCase>& info) {
                             // The lambda runs once for each case, so the set is static to
                             // remember the names handed out by earlier calls. GoogleTest needs
                             // the names within a suite to be distinct.
                             static std::set<std::string> taken;
                             return planx::test::case_name(info.param.what, info.index, taken);
                         });

// Stored forms worked out by hand from each kind's groups: common groups first (67, 8, 6, 62, 48,
// 60), then the kind's in its order, then the groups it does not list as given.
struct StoredCase {
    const char* what;
    const char* kind;
    // Passed both as a list to keep and as a temporary copy to give away, so the table itself is
    // not altered by either call.
    GroupList given;
    // Stands in for a missing 8 only: the wall line passes "0" here but keeps its own "A-WALL".
    const char* layer;
    // Compared group by group, so order counts as well as content. Left empty in the rows that
    // expect an error, where it is not looked at.
    GroupList stored;
    int err;
};

// The extrusion that a LINE's stored form spells out even when the given list has no 210, unlike a
// default 39 or 62, which is dropped.
const Point3 kZ{0, 0, 1};
const Point3 kA{3, 4, 0};
// Has a z other than 0, so a point that lost its third coordinate on the way would show.
const Point3 kB{5, 1, 2};

// Defaults go two ways. Some are dropped when given (62 of 256, 39 of 0.0, 66 of 0 on an INSERT),
// others are written in when missing (210, the scales 41 to 43 of an INSERT). A default counts as
// one only if its type matches too: 256 held as std::int32_t stays. Comparison is by value, since
// -0.0 is dropped although its bits differ from 0.0. For a VERTEX the flags decide: with 70 of 128
// a missing 10 becomes the origin, with 70 of 0 the list is refused.
const StoredCase stored_cases[] = {
    {"line, bare", "LINE", {{10, kO}, {11, kP}}, "0", {{8, str("0")}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"line as a wall draws it: every default given, out of order", "LINE",
     {{0, str("LINE")}, {6, str("BYLAYER")}, {8, str("A-WALL")}, {39, 0.0}, {62, S{256}}, {67, S{0}}, {210, kZ},
      {10, kO}, {11, kP}},
     "0", {{8, str("A-WALL")}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"line with values that are no defaults", "LINE", {{11, kP}, {39, 2.5}, {62, S{3}}, {10, kO}, {8, str("A")}, {67, S{1}}},
     "0", {{67, S{1}}, {8, str("A")}, {62, S{3}}, {39, 2.5}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"the layer given when 8 is missing", "LINE", {{10, kO}, {11, kP}}, "WALLS",
     {{8, str("WALLS")}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"a default given twice stays twice", "LINE", {{62, S{256}}, {10, kO}, {62, S{256}}, {11, kP}}, "0",
     {{8, str("0")}, {62, S{256}}, {62, S{256}}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"a thickness of minus zero is the default", "LINE", {{39, -0.0}, {10, kO}, {11, kP}}, "0",
     {{8, str("0")}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"a default of another type stays", "LINE", {{62, std::int32_t{256}}, {10, kO}, {11, kP}}, "0",
     {{8, str("0")}, {62, std::int32_t{256}}, {10, kO}, {11, kP}, {210, kZ}}, 0},
    {"names, handles, markers and extended data go; unlisted groups follow in their order", "LINE",
     {{-1, EntRef{7}}, {71, S{2}}, {5, str("1F")}, {100, str("AcDbLine")}, {10, kO}, {999, str("note")},
      {330, EntRef{1}}, {1000, str("x")}, {11, kP}, {102, str("{ACAD")}, {360, EntRef{2}}, {3, str("free")}},
     "0", {{8, str("0")}, {10, kO}, {11, kP}, {210, kZ}, {71, S{2}}, {999, str("note")}, {3, str("free")}}, 0},
    {"circle without its radius", "CIRCLE", {{10, kP}, {62, S{3}}}, "0", {}, err::kMissingField},
    {"arc without its end angle", "ARC", {{10, kP}, {40, 1.0}, {50, 0.0}}, "0", {}, err::kMissingField},
    {"point with an angle", "POINT", {{50, 45.0}, {10, kP}}, "0", {{8, str("0")}, {10, kP}, {210, kZ}, {50, 45.0}}, 0},
    {"spline: repeated groups each in their order, by code", "SPLINE",
     {{10, kO}, {40, 0.0}, {10, kA}, {40, 1.0}, {11, kB}, {10, kP}},
     "0",
     {{8, str("0")}, {210, kZ}, {70, S{0}}, {71, S{3}}, {72, S{0}}, {73, S{0}}, {74, S{0}}, {42, 1e-10}, {43, 1e-10},
      {40, 0.0}, {40, 1.0}, {10, kO}, {10, kA}, {10, kP}, {11, kB}},
     0},
    {"polyface face record without a location", "VERTEX", {{73, S{3}}, {70, S{128}}, {71, S{1}}, {72, S{-2}}}, "0",
     {{8, str("0")}, {10, kO}, {40, 0.0}, {41, 0.0}, {42, 0.0}, {70, S{128}}, {50, 0.0}, {71, S{1}}, {72, S{-2}}, {73, S{3}}},
     0},
    {"plain vertex without a location", "VERTEX", {{70, S{0}}}, "0", {}, err::kMissingField},
    {"three-cornered solid: the fourth is the third", "SOLID", {{12, kB}, {10, kO}, {11, kA}}, "0",
     {{8, str("0")}, {10, kO}, {11, kA}, {12, kB}, {13, kB}, {210, kZ}}, 0},
    {"four-cornered face keeps its fourth", "3DFACE", {{10, kO}, {11, kA}, {12, kB}, {13, kP}}, "0",
     {{8, str("0")}, {10, kO}, {11, kA}, {12, kB}, {13, kP}, {70, S{0}}}, 0},
    {"insert: attributes flag given as its default", "INSERT", {{66, S{0}}, {2, str("DOOR")}, {10, kP}}, "0",
     {{8, str("0")}, {2, str("DOOR")}, {10, kP}, {41, 1.0}, {42, 1.0}, {43, 1.0}, {50, 0.0}, {70, S{0}}, {71, S{0}},
      {44, 0.0}, {45, 0.0}, {210, kZ}},
     0},
};

class DbStoredForm : public DbTest, public ::testing::WithParamInterface<StoredCase> {};

// Both ways in (a list kept and a list given away) and any list written over give the one stored
// form; a refused list answers the same both ways.
TEST_P(DbStoredForm, BothWaysInGiveTheStoredForm) {
    const StoredCase& c = GetParam();
    const KindRow* row = kind_row(c.kind);
    ASSERT_NE(row, nullptr) << c.what;
    GroupList kept;
    // A const list can only be read, so this is the route that leaves its input as it was.
    int kept_err = normalize_groups(*row, c.given, c.layer, kept);
    GroupList taken;
    // The output starts with a foreign group and spare room, so a result appended to old contents,
    // rather than replacing them, would fail the comparison below.
    taken.reserve(64);
    taken.emplace_back(1, str("an earlier list"));
    // The temporary copy selects the route that may take the groups over, and keeps the table row
    // whole for the tests that follow.
    int taken_err = normalize_groups(*row, GroupList(c.given), c.layer, taken);
    EXPECT_EQ(kept_err, c.err) << c.what;
    EXPECT_EQ(taken_err, c.err) << c.what;
    // After a refusal only the error is checked; the contents of the two outputs are left open
    // here.
    if (c.err != 0) return;
    EXPECT_EQ(kept, c.stored) << c.what;
    EXPECT_EQ(taken, c.stored) << c.what;
    // Checked on kept alone: taken was given room for 64 groups beforehand, so its capacity says
    // nothing about the result.
    EXPECT_EQ(kept.capacity(), kept.size()) << c.what << ": a fresh stored list takes no more room than it needs";
    EXPECT_TRUE(groups_normalized(*row, kept)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbStoredForm, ::testing::ValuesIn(stored_cases),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             // Each lambda has a static set of its own, so a name used in another
                             // suite does not count as taken here.
                             static std::set<std::string> taken;
                             return planx::test::case_name(info.param.what, info.index, taken);
                         });

// A list taken after one of the same codes follows how that one went: it must give what the
// kept list (read afresh each time) gives, whatever its values say about its defaults.
struct FollowCase {
    // No stored form is written down: the expected list is whatever the keeping route gives for
    // the second list, so a row needs only two lists and their layers.
    const char* what;
    const char* kind;
    GroupList before;  // taken first
    const char* before_layer;
    GroupList given;   // then this one
    const char* layer;
};

// The pairs are chosen so that reusing a decision made for the first list would give a wrong
// second one. In the first row 62 is 256 and is dropped, then 62 is 3 and must stay; in the second
// row it is the other way round. The layer pair "WALLS" and "DOORS" does the same for a filled-in
// 8, and the VERTEX rows for flags that change whether a 10 is required.
const FollowCase follow_cases[] = {
    {"wall line, defaults first and then values that are none", "LINE",
     {{0, str("LINE")}, {6, str("BYLAYER")}, {8, str("A-WALL")}, {39, 0.0}, {62, S{256}}, {67, S{0}}, {210, kZ},
      {10, kO}, {11, kP}},
     "0",
     {{0, str("LINE")}, {6, str("DASHED")}, {8, str("A-DOOR")}, {39, 2.5}, {62, S{3}}, {67, S{1}}, {210, kZ},
      {10, kA}, {11, kB}},
     "0"},
    {"wall line, values first and then the defaults", "LINE",
     {{0, str("LINE")}, {6, str("DASHED")}, {8, str("A-DOOR")}, {39, 2.5}, {62, S{3}}, {67, S{1}}, {210, kZ},
      {10, kA}, {11, kB}},
     "0",
     {{0, str("LINE")}, {6, str("BYLAYER")}, {8, str("A-WALL")}, {39, 0.0}, {62, S{256}}, {67, S{0}}, {210, kZ},
      {10, kO}, {11, kP}},
     "0"},
    {"no layer of its own: the one given each time", "LINE", {{10, kO}, {11, kP}}, "WALLS", {{10, kA}, {11, kB}}, "DOORS"},
    {"a default of another type after one of its own", "LINE", {{62, S{256}}, {10, kO}, {11, kP}}, "0",
     {{62, std::int32_t{256}}, {10, kO}, {11, kP}}, "0"},
    {"a default given twice", "LINE", {{62, S{3}}, {10, kO}, {62, S{256}}, {11, kP}}, "0",
     {{62, S{256}}, {10, kO}, {62, S{256}}, {11, kP}}, "0"},
    {"the same codes of another kind", "RAY", {{10, kO}, {11, kP}}, "0", {{10, kA}, {11, kB}}, "0"},
    {"kind of the same codes before", "LINE", {{10, kO}, {11, kP}}, "0", {{10, kA}, {11, kB}}, "0"},
    {"dropped and unlisted groups", "LINE",
     {{-1, EntRef{7}}, {5, str("1F")}, {10, kO}, {999, str("note")}, {1000, str("x")}, {11, kP}, {3, str("a")}},
     "0",
     {{-1, EntRef{8}}, {5, str("20")}, {10, kA}, {999, str("other")}, {1000, str("y")}, {11, kB}, {3, str("b")}},
     "0"},
    {"a refused list, then the same codes", "CIRCLE", {{10, kP}, {62, S{3}}}, "0", {{10, kA}, {62, S{256}}}, "0"},
    {"a refusal does not stand for the next list", "CIRCLE", {{10, kP}, {62, S{3}}}, "0",
     {{10, kP}, {62, S{3}}, {40, 2.0}}, "0"},
    {"spline with repeated groups", "SPLINE", {{10, kO}, {40, 0.0}, {10, kA}, {40, 1.0}, {11, kB}, {10, kP}}, "0",
     {{10, kP}, {40, 0.5}, {10, kB}, {40, 1.5}, {11, kA}, {10, kO}}, "0"},
    {"vertex: a face record, then a plain vertex without a location", "VERTEX",
     {{70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}, "0", {{70, S{0}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}, "0"},
    {"vertex: a plain vertex, then a face record", "VERTEX", {{10, kP}, {70, S{0}}}, "0",
     {{10, kA}, {70, S{128}}}, "0"},
    {"vertex: a mesh vertex without a location, then a face record of its codes", "VERTEX",
     {{70, S{192}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}, "0", {{70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}, "0"},
    {"vertex: a face record without a location, then another", "VERTEX",
     {{8, str("A")}, {70, S{128}}, {71, S{1}}, {72, S{-2}}, {73, S{3}}, {74, S{4}}}, "0",
     {{8, str("B")}, {70, S{128}}, {71, S{5}}, {72, S{6}}, {73, S{-7}}, {74, S{0}}}, "0"},
    {"vertex: face records whose corners are given as their default, then not", "VERTEX",
     {{10, kO}, {70, S{128}}, {71, S{0}}, {72, S{0}}, {73, S{0}}, {74, S{0}}}, "0",
     {{10, kO}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}, {74, S{-4}}}, "0"},
    {"vertex: mesh vertices, the second with a bulge and width", "VERTEX",
     {{0, str("VERTEX")}, {8, str("A")}, {10, kA}, {70, S{192}}, {40, 0.0}, {42, 0.0}}, "0",
     {{0, str("VERTEX")}, {8, str("A")}, {10, kB}, {70, S{192}}, {40, 2.0}, {42, 0.5}}, "0"},
    {"solid of three corners, then three again", "SOLID", {{10, kO}, {11, kA}, {12, kB}}, "0",
     {{10, kP}, {11, kB}, {12, kA}}, "0"},
    {"text: every name and default", "TEXT",
     {{1, str("Study")}, {10, kO}, {40, 0.3}, {7, str("STANDARD")}, {50, 0.0}, {72, S{0}}}, "0",
     {{1, str("Hall")}, {10, kA}, {40, 0.5}, {7, str("OTHER")}, {50, 90.0}, {72, S{1}}}, "0"},
    {"insert with its attributes flag, then without", "INSERT", {{66, S{1}}, {2, str("DOOR")}, {10, kP}}, "0",
     {{66, S{0}}, {2, str("DOOR")}, {10, kA}}, "0"},
};

class DbFollowForm : public DbTest, public ::testing::WithParamInterface<FollowCase> {};

// The order of the calls is the test: the first list must be taken before the second one is, and
// the reference list comes from the keeping route.
TEST_P(DbFollowForm, AListAfterOneOfItsCodesGivesItsOwnStoredForm) {
    const FollowCase& c = GetParam();
    const KindRow* row = kind_row(c.kind);
    ASSERT_NE(row, nullptr) << c.what;
    GroupList first;
    // The stored list itself is not compared; the call is made for what it may leave behind for
    // the next taken list, and for its error.
    int first_err = normalize_groups(*row, GroupList(c.before), c.before_layer, first);
    GroupList first_kept;
    EXPECT_EQ(first_err, normalize_groups(*row, c.before, c.before_layer, first_kept)) << c.what;
    GroupList kept;
    int kept_err = normalize_groups(*row, c.given, c.layer, kept);
    // Taken twice over: after the list before it, and after itself.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            GroupList again;
            // The result is dropped on purpose. The call only makes the list taken just before the
            // checked one identical to it.
            normalize_groups(*row, GroupList(c.given), c.layer, again);
        }
        GroupList taken;
        int taken_err = normalize_groups(*row, GroupList(c.given), c.layer, taken);
        EXPECT_EQ(taken_err, kept_err) << c.what << ", round " << round;
        // Goes on to the next round instead of returning, so a refused list is also tried straight
        // after its own refusal.
        if (kept_err != 0) continue;
        EXPECT_EQ(taken, kept) << c.what << ", round " << round;
        EXPECT_EQ(taken.capacity(), taken.size()) << c.what << ": no more room than it needs";
        // Through a part of a longer list, as entmake hands it over.
        GroupList longer = c.given;
        // Two groups that must stay out of the result. They are added before the span is made,
        // because push_back may move the storage and leave an earlier span dangling.
        longer.push_back({-3, std::monostate{}});
        longer.push_back({1001, str("APP")});
        GroupList part;
        // The span covers only the groups of c.given: with two of them, longer holds four and the
        // span sees the first two. Its elements are not const, so they may be changed, which is
        // why longer is built anew in each round.
        EXPECT_EQ(normalize_groups(*row, std::span<Group>(longer.data(), c.given.size()), c.layer, part), 0) << c.what;
        EXPECT_EQ(part, kept) << c.what << ", round " << round;
        // Reads the last group after the call: a callee that ran past the end of its span could
        // have emptied or altered it.
        EXPECT_EQ(longer.back(), Group(1001, str("APP"))) << c.what << ": the groups after the part stay";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbFollowForm, ::testing::ValuesIn(follow_cases),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             static std::set<std::string> taken;
                             return planx::test::case_name(info.param.what, info.index, taken);
                         });

// Lists of a few sets of codes by turns, each set with values that list and drop its defaults:
// each gives what it gives read afresh, whichever lists came before it.
TEST_F(DbTest, ListsOfCodesTakenByTurnsGiveTheirOwnStoredForms) {
    // Neighbouring rows share codes but not outcomes. The LINE rows repeat 0, 6, 8, 39, 62, 10, 11
    // with other values, and the RAY row has exactly the groups of the CIRCLE before it, so the
    // codes alone do not tell which kind a list belongs to.
    const struct {
        const char* kind;
        GroupList given;
    } turns[] = {
        {"LINE", {{0, str("LINE")}, {6, str("BYLAYER")}, {8, str("A")}, {39, 0.0}, {62, S{256}}, {10, kO}, {11, kP}}},
        {"ARC", {{0, str("ARC")}, {8, str("A")}, {10, kO}, {40, 1.0}, {50, 0.0}, {51, 90.0}, {62, S{3}}}},
        {"LINE", {{0, str("LINE")}, {6, str("DASHED")}, {8, str("B")}, {39, 1.0}, {62, S{2}}, {10, kA}, {11, kB}}},
        {"CIRCLE", {{10, kP}, {40, 2.0}, {39, 0.0}}},
        {"ARC", {{0, str("ARC")}, {8, str("B")}, {10, kP}, {40, 2.0}, {50, 1.0}, {51, 2.0}, {62, S{256}}}},
        {"LINE", {{0, str("LINE")}, {6, str("BYLAYER")}, {8, str("C")}, {39, 0.0}, {62, S{7}}, {10, kB}, {11, kA}}},
        {"CIRCLE", {{10, kA}, {40, 3.0}, {39, 4.0}}},
        {"RAY", {{10, kA}, {40, 3.0}, {39, 4.0}}},
        {"CIRCLE", {{10, kB}, {40, 1.0}, {39, 0.0}}},
        {"LINE", {{0, str("LINE")}, {6, str("DASHED")}, {8, str("A")}, {39, 0.0}, {62, S{256}}, {10, kO}, {11, kP}}},
        // A mesh: its header, vertices, face records (one without a location) and its end, twice.
        {"POLYLINE", {{0, str("POLYLINE")}, {8, str("A")}, {66, S{1}}, {70, S{64}}, {10, kO}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {10, kA}, {70, S{192}}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {10, kB}, {70, S{192}}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {10, kO}, {70, S{128}}, {71, S{1}}, {72, S{-2}}, {73, S{3}}, {74, S{0}}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {10, kO}, {70, S{128}}, {71, S{0}}, {72, S{2}}, {73, S{3}}, {74, S{4}}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {10, kP}, {70, S{0}}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}},
        {"VERTEX", {{0, str("VERTEX")}, {8, str("A")}, {70, S{64}}, {71, S{1}}, {72, S{2}}, {73, S{3}}}},
        {"SEQEND", {{0, str("SEQEND")}, {8, str("A")}}},
        {"POLYLINE", {{0, str("POLYLINE")}, {8, str("B")}, {66, S{1}}, {70, S{0}}, {10, kA}}},
    };
    // The second round meets the lists again after all the others have gone by, and puts the first
    // LINE straight after a POLYLINE.
    for (int round = 0; round < 2; ++round)
        for (const auto& t : turns) {
            const KindRow* row = kind_row(t.kind);
            ASSERT_NE(row, nullptr) << t.kind;
            GroupList kept, taken;
            int kept_err = normalize_groups(*row, t.given, "0", kept);
            EXPECT_EQ(normalize_groups(*row, GroupList(t.given), "0", taken), kept_err) << t.kind;
            // Compared even when the list is refused: both outputs start empty, so the two routes
            // must also leave the same contents behind on an error.
            EXPECT_EQ(taken, kept) << t.kind << ", round " << round;
        }
}

// The expected list is made before the refusal and the checked one after it, so anything carried
// over from the CIRCLE would appear as a difference between them.
TEST_F(DbTest, NormalisingAfterARefusalKeepsNothingOfIt) {
    const GroupList line = {{10, kO}, {11, kP}};
    GroupList alone;
    ASSERT_EQ(normalize_groups(*kind_row("LINE"), line, "0", alone), 0);
    GroupList refused;
    EXPECT_NE(normalize_groups(*kind_row("CIRCLE"), GroupList{{10, kP}, {62, S{3}}}, "0", refused), 0)
        << "a circle without its radius";
    GroupList after;
    // The layer differs from the "0" used for the expected list, so a stored 8 reused from that
    // earlier call would also be caught.
    ASSERT_EQ(normalize_groups(*kind_row("LINE"), GroupList(line), "WALLS", after), 0);
    // The line has no 8 of its own, so the layer is the one group in which the two results should
    // differ; changing it makes them comparable.
    set_group(alone, {8, str("WALLS")});
    EXPECT_EQ(after, alone);
    EXPECT_EQ(after.capacity(), after.size()) << "a stored list takes no more room than it needs";
}

// The rows depend on their order. "LINES" comes right after "LINE", so a match on the beginning of
// a name would show, and "VERTEX" is asked twice running to cover a repeated name. "line" must
// find nothing: names are matched with their case.
TEST(DbKinds, EachNameFindsItsKindWhateverWasAskedBefore) {
    // Asked in this order: the kind asked for last is tried first, and must not answer for another.
    const struct {
        const char* type;
        bool known;
    } asked[] = {{"LINE", true},   {"VERTEX", true}, {"VERTEX", true}, {"line", false}, {"", false},
                 {"ARC", true},    {"ATTRIB", true}, {"ATTDEF", true}, {"LINE", true},  {"LINES", false},
                 {"XLINE", true},  {"NOSUCH", false}, {"3DFACE", true}, {"LINE", true}};
    for (const auto& a : asked) {
        const KindRow* k = kind_row(a.type);
        // Compares found with expected in both directions, so an unknown name that gets a row
        // fails just as a known one without a row does.
        ASSERT_EQ(k != nullptr, a.known) << '"' << a.type << '"';
        if (k != nullptr) {
            // A row that is not null is not enough: after "LINE", asking for "ARC" must give the
            // row of ARC and not the one found last.
            EXPECT_EQ(k->type, a.type);
        }
    }
}

}  // namespace
