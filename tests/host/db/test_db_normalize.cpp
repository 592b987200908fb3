// The stored form of an entity's groups: what normalising gives is recognised as normalised and
// comes back unchanged when normalised again; groups out of that form are not taken for it.
#include "db_fixture.h"

#include "host/db/db_errno.h"
#include "host/db/db_kinds.h"
#include "support/case_names.h"

#include <set>
#include <string>

using namespace planx::db;
using namespace planx::db::testing;

namespace {

struct NormalizeCase {
    const char* what;
    const char* kind;
    GroupList groups;
};

const Point3 kO{0, 0, 0};
const Point3 kP{1, 2, 0};

const NormalizeCase normalize_cases[] = {
    {"line, bare", "LINE", {{10, kO}, {11, kP}}},
    {"line, common groups after the points", "LINE", {{10, kO}, {11, kP}, {8, str("WALLS")}, {62, S{3}}}},
    {"circle with a thickness", "CIRCLE", {{39, 2.0}, {40, 1.5}, {10, kP}}},
    {"text with its style", "TEXT", {{1, str("Study")}, {10, kO}, {40, 0.3}, {7, str("STANDARD")}}},
    {"insert with scales", "INSERT", {{2, str("DOOR")}, {10, kP}, {41, 2.0}, {50, 90.0}}},
    {"arc", "ARC", {{10, kO}, {40, 1.0}, {50, 0.0}, {51, 90.0}}},
};

class DbNormalize : public DbTest, public ::testing::WithParamInterface<NormalizeCase> {};

TEST_P(DbNormalize, NormalisedGroupsAreRecognisedAndStable) {
    const NormalizeCase& c = GetParam();
    const KindSpec* spec = kind_spec(c.kind);
    ASSERT_NE(spec, nullptr) << c.what;
    GroupList once;
    ASSERT_EQ(normalize_groups(*spec, c.groups, "0", once), 0) << c.what;
    EXPECT_TRUE(groups_normalized(*spec, once)) << c.what;
    GroupList twice;
    ASSERT_EQ(normalize_groups(*spec, once, "0", twice), 0) << c.what;
    EXPECT_EQ(twice, once) << c.what;
    if (once != c.groups) {
        EXPECT_FALSE(groups_normalized(*spec, c.groups)) << c.what << ": not yet in stored form";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbNormalize, ::testing::ValuesIn(normalize_cases),
                         [](const ::testing::TestParamInfo<NormalizeCase>& info) {
                             static std::set<std::string> taken;
                             return planx::test::case_name(info.param.what, info.index, taken);
                         });

// Stored forms worked out by hand from each kind's groups: common groups first (67, 8, 6, 62, 48,
// 60), then the kind's in its order, then the groups it does not list as given.
struct StoredCase {
    const char* what;
    const char* kind;
    GroupList given;
    const char* layer;
    GroupList stored;
    int err;
};

const Point3 kZ{0, 0, 1};
const Point3 kA{3, 4, 0};
const Point3 kB{5, 1, 2};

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
    const KindSpec* spec = kind_spec(c.kind);
    ASSERT_NE(spec, nullptr) << c.what;
    GroupList kept;
    int kept_err = normalize_groups(*spec, c.given, c.layer, kept);
    GroupList taken;
    taken.reserve(64);
    taken.emplace_back(1, str("an earlier list"));
    int taken_err = normalize_groups(*spec, GroupList(c.given), c.layer, taken);
    EXPECT_EQ(kept_err, c.err) << c.what;
    EXPECT_EQ(taken_err, c.err) << c.what;
    if (c.err != 0) return;
    EXPECT_EQ(kept, c.stored) << c.what;
    EXPECT_EQ(taken, c.stored) << c.what;
    EXPECT_EQ(kept.capacity(), kept.size()) << c.what << ": a fresh stored list takes no more room than it needs";
    EXPECT_TRUE(groups_normalized(*spec, kept)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbStoredForm, ::testing::ValuesIn(stored_cases),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             static std::set<std::string> taken;
                             return planx::test::case_name(info.param.what, info.index, taken);
                         });

TEST_F(DbTest, NormalisingAfterARefusalKeepsNothingOfIt) {
    const GroupList line = {{10, kO}, {11, kP}};
    GroupList alone;
    ASSERT_EQ(normalize_groups(*kind_spec("LINE"), line, "0", alone), 0);
    GroupList refused;
    EXPECT_NE(normalize_groups(*kind_spec("CIRCLE"), GroupList{{10, kP}, {62, S{3}}}, "0", refused), 0)
        << "a circle without its radius";
    GroupList after;
    ASSERT_EQ(normalize_groups(*kind_spec("LINE"), GroupList(line), "WALLS", after), 0);
    set_group(alone, {8, str("WALLS")});
    EXPECT_EQ(after, alone);
    EXPECT_EQ(after.capacity(), after.size()) << "a stored list takes no more room than it needs";
}

TEST(DbKinds, EachNameFindsItsKindWhateverWasAskedBefore) {
    // Asked in this order: the kind asked for last is tried first, and must not answer for another.
    const struct {
        const char* type;
        bool known;
    } asked[] = {{"LINE", true},   {"VERTEX", true}, {"VERTEX", true}, {"line", false}, {"", false},
                 {"ARC", true},    {"ATTRIB", true}, {"ATTDEF", true}, {"LINE", true},  {"LINES", false},
                 {"XLINE", true},  {"NOSUCH", false}, {"3DFACE", true}, {"LINE", true}};
    for (const auto& a : asked) {
        const KindSpec* k = kind_spec(a.type);
        ASSERT_EQ(k != nullptr, a.known) << '"' << a.type << '"';
        if (k != nullptr) {
            EXPECT_EQ(k->type, a.type);
        }
    }
}

}  // namespace
