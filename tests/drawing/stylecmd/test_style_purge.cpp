// Whether a style may be purged: the inserts of its generated blocks for the block kinds, the
// tool's own answer for walls and records.
#include "drawing/style_purge.h"
#include "stylecmd_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace stylecmd_test;
using ::testing::IsEmpty;

class StylePurge : public StyleCmdTest {
protected:
    // The style's block list: the names, in order.
    static void blocks(style_entry* style, const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            style_block row;
            row.name = n;
            style->blocks.push_back(row);
        }
    }
};

TEST_F(StylePurge, BlockKindsLookForInsertsOfTheirBlocks) {
    const std::string used = anon_block(), idle = anon_block(), plain = anon_block();
    generated(used, "DOOR", "oak", 30, 80);
    make({{0, str("INSERT")}, {2, plain}, {10, Point3{5, 0, 0}}});  // no program data
    for (int c : {STYLE_WINDOW, STYLE_DOOR, STYLE_STAIR, STYLE_CASING}) {
        use(c);
        rec.styles.clear();
        struct Case {
            const char* style;
            std::vector<std::string> blocks;
            int unused;
        };
        const Case cases[] = {
            {"standard", {}, 1},
            {"oak", {used}, 0},
            {"oak", {idle, used}, 0},
            {"pine", {idle}, 1},
            {"pine", {plain}, 1},
            {"pine", {"*U999"}, 1},
        };
        for (const Case& k : cases) {
            style_entry* s = add_style(k.style, "x", 1);
            blocks(s, k.blocks);
            EXPECT_EQ(style_unused(rec.kind, s), k.unused) << rec.kind.display_name << " " << k.style;
            rec.styles.clear();
        }
    }
    EXPECT_THAT(alerts(), IsEmpty());
}

// A style with many blocks is searched in several filters: an insert of the last block counts.
TEST_F(StylePurge, ManyBlocksAreAllSearched) {
    const std::string used = anon_block();
    generated(used, "DOOR", "oak", 30, 80);
    std::vector<std::string> names;
    for (int i = 1000; i < 1100; ++i) names.push_back("*U" + std::to_string(i));
    names.push_back(used);
    style_entry* s = add_style("oak", "x", 1);
    blocks(s, names);
    EXPECT_EQ(style_unused(rec.kind, s), 0);
    s->blocks.erase(&s->blocks.front());  // the first block no longer
    EXPECT_EQ(style_unused(rec.kind, s), 0);
    EXPECT_THAT(out(), ::testing::Not(::testing::HasSubstr("Name limit reached")));
}

TEST_F(StylePurge, WallsAndRecordsAskTheirTool) {
    styles_in_use() = {"brick"};
    for (int c : {STYLE_WALL, STYLE_RECORD}) {
        use(c);
        for (const char* name : {"brick", "stud", "standard"}) {
            style_entry* s = add_style(name, "x", 1);
            EXPECT_EQ(style_unused(rec.kind, s), std::string(name) == "brick" ? 0 : 1) << name;
        }
        rec.styles.clear();
    }
}

}  // namespace
