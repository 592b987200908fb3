// Choosing the objects of one kind from the user's selection, with counts of what was left out.
#include "drawing/style_select.h"
#include "style_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace style_test;
using ::testing::HasSubstr;
using ::testing::Not;

class SelectKind : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        block("B", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
    }
    ObjId object(const char* kind) { return generated("B", kind, "oak", 30, 80); }
    // The objects wait as the pick-first set, as a command's first selection takes them.
    void pick_first() {
        ASSERT_EQ(ss_get("_X", nullptr, nullptr, nullptr, implied_ss, 0, nullptr), 1);
        implied_pending = 1;
    }
    static int32_t size(const ads_name set) {
        int32_t n = 0;
        ads_sslength(set, &n);
        return n;
    }
};

struct select_row {
    const char* tool;
    const char* wanted;
    const char* noun;
    int styled;
    int kept;
    const char* foreign;  // the foreign-block line, or null
    const char* apart;    // the line of the other group, or null
};

// Two doors, a window, a custom opening and a plain line (no program data).
TEST_F(SelectKind, KeepsOneKindAndCountsTheRest) {
    const select_row rows[] = {
        {"door tool", "DOOR", "Door", 1, 2, "\n1 non-Door blocks filtered out.", "\n1 custom openings filtered out."},
        {"window tool", "WINDOW", "Window", 1, 1, "\n2 non-Window blocks filtered out.",
         "\n1 custom openings filtered out."},
        {"custom-opening tool", "CUSTOM_OPENING", "Custom Opening", 0, 1, nullptr,
         "\n3 style-generated doors or windows filtered out."},
    };
    for (const select_row& row : rows) {
        SCOPED_TRACE(row.tool);
        host::set_drawing(db::Drawing::new_drawing());
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        block("B", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        for (const char* kind : {"DOOR", "DOOR", "WINDOW", "CUSTOM_OPENING"}) object(kind);
        line({0, 0, 0}, {5, 5, 0});
        pick_first();
        clear_out();
        ads_name result;
        ASSERT_EQ(select_objects_of_kind(result, nullptr, row.wanted, row.noun, row.styled), 1);
        EXPECT_EQ(size(result), row.kept);
        if (row.foreign) EXPECT_THAT(out(), HasSubstr(row.foreign));
        else EXPECT_THAT(out(), Not(HasSubstr("non-")));
        EXPECT_THAT(out(), HasSubstr(row.apart));
        ss_free(result);
        EXPECT_EQ(SS_count, 0);
    }
}

TEST_F(SelectKind, NothingOfTheKindFails) {
    object("WINDOW");
    object("STAIR");
    pick_first();
    ads_name result;
    EXPECT_EQ(select_objects_of_kind(result, nullptr, "DOOR", "Door", 1), 0);
    EXPECT_THAT(out(), HasSubstr("\n2 non-Door blocks filtered out."));
    EXPECT_THAT(out(), HasSubstr("\nNo Door blocks were in that selection set."));
    EXPECT_THAT(out(), Not(HasSubstr("custom openings")));
    EXPECT_EQ(SS_count, 0);

    // Without a noun the closing line is left out.
    pick_first();
    clear_out();
    EXPECT_EQ(select_objects_of_kind(result, nullptr, "DOOR", nullptr, 1), 0);
    EXPECT_THAT(out(), Not(HasSubstr("No ")));
    EXPECT_EQ(SS_count, 0);
}

// An insert without an object kind counts as a foreign block.
TEST_F(SelectKind, InsertWithoutKindIsForeign) {
    make({{0, str("INSERT")}, {2, str("B")}, {10, Point3{0, 0, 0}}, {-3, std::monostate{}},
          {1001, str(xtag_default_app)}, {1070, S(12345)}, {1000, str("x")}});
    object("STAIR");
    pick_first();
    ads_name result;
    ASSERT_EQ(select_objects_of_kind(result, nullptr, "STAIR", "Stair", 1), 1);
    EXPECT_EQ(size(result), 1);
    EXPECT_THAT(out(), HasSubstr("\n1 non-Stair blocks filtered out."));
    ss_free(result);
}

}  // namespace
