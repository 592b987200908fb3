// The stored form of an entity's groups: what normalising gives is recognised as normalised and
// comes back unchanged when normalised again; groups out of that form are not taken for it.
#include "db_fixture.h"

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
