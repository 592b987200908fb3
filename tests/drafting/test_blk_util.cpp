// The block utilities: insert counts on screen and in a file, inserts pointed at another block,
// block definitions redefined with new properties (nested blocks as asked), blocks written to
// drawing files and redefined from them again.
#include "dr_run.h"

#include "core/hostcall.h"
#include "core/owned.h"
#include "drafting/blk_util.h"
#include "platform/fs/fs_path.h"
#include "support/drawing_builder.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace dr_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using P = planx::db::Point3;
using planx::test::add_block;
using planx::test::add_insert;

// No group 62 here, so member_colours reports 256 for this line until a command writes a colour
// into the definition. The tests below rely on that: any 1 in a result was put there by BLK_PROPS.
const planx::db::GroupList red_line = {{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                       {11, P{1, 0, 0}}};

// The colours (62, 256 when missing) of the members of a block definition, in order.
std::vector<int> member_colours(const char* block) {
    std::vector<int> out;
    // The table entry of a block carries the name of its first member in group -2. A block that is
    // not defined gives a null entry and so an empty list, which no expected value here equals.
    const rb_ptr entry{ads_tblsearch("BLOCK", block, 0)};
    if (!entry) return out;
    ads_name e = {0, 0};
    for (resbuf* r = entry.get(); r; r = r->rbnext)
        if (r->restype == -2) {
            // An ads_name is an array and cannot be assigned whole, so its two halves are copied
            // one by one.
            e[0] = r->resval.rlname[0];
            e[1] = r->resval.rlname[1];
        }
    // The walk starts only if a -2 group was found, and ads_entnext steps e on in place until the
    // definition runs out of entities.
    for (bool more = e[0] || e[1]; more; more = ads_entnext(e, e) == RTNORM) {
        const rb_ptr list{ads_entget(e)};
        std::string type;
        // Reset for each member: an entity coloured by its layer normally has no group 62, and the
        // colour of the member before must not carry over.
        int colour = 256;
        for (resbuf* r = list.get(); r; r = r->rbnext) {
            if (r->restype == 0) type = r->resval.rstring;
            if (r->restype == 62) colour = r->resval.rint;
        }
        // Leaves before the push_back, so the end marker adds no colour to the list.
        if (type == "ENDBLK") break;
        out.push_back(colour);
    }
    return out;
}

// Two definitions of one line each: DOOR is inserted twice and WIN not at all. The counts 2 and 0,
// and the messages about missing inserts, follow from this drawing.
class BlkUtil : public DraftRun {
protected:
    void SetUp() override {
        DraftRun::SetUp();
        add_block("DOOR", {red_line});
        add_block("WIN", {red_line});
        add_insert("DOOR", {0, 0, 0});
        add_insert("DOOR", {10, 0, 0});
    }
    // The path in the form typed as an answer to a command. The tests' own file streams use the
    // native path from tmp instead.
    std::string dos(const char* name) const { return planx::fs::to_dos((tmp->path() / name).string()); }
    std::string dir() const { return planx::fs::to_dos(tmp->path().string()); }
};

// On screen the name fills 31 columns (DOOR and 27 spaces), then come 7 spaces, the count
// right-aligned in 3, 8 spaces and the type. In a file tabs separate the fields, and each is cut
// to a limit: the name at 31 characters, the count at 5 (1234567 becomes 12345), the type at 16.
TEST(BlkLines, CountLinesKeepTheirColumns) {
    EXPECT_EQ(blk_count_screen_line("DOOR", 2, "User"), std::string("DOOR") + std::string(27, ' ') + "       " + "  2" + "        User");
    const std::string longname(40, 'A');
    EXPECT_EQ(blk_count_screen_line(longname.c_str(), 123, "Xref").substr(0, 31), std::string(31, 'A'));
    EXPECT_EQ(blk_count_file_line(longname.c_str(), 1234567, "Xref-dependent-long-kind"),
              std::string(31, 'A') + "\t12345\tXref-dependent-l");
}

// The empty first answer takes all blocks and "No" declines the review of names. WIN must be
// listed with 0, so the rows come from the definitions and not from the inserts.
TEST_F(BlkUtil, CountOnScreenListsEveryBlockWithItsCount) {
    std::string out = run({"NRV_PLANX_BLK_COUNT", "", "No", "", "@count", ""});
    // Stops here if the dialog was never recorded, since the operator[] below would quietly create
    // an empty entry.
    ASSERT_TRUE(seen.count("count"));
    const auto& rows = seen["count"].list["list1"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], blk_count_screen_line("DOOR", 2, "User"));
    EXPECT_EQ(rows[1], blk_count_screen_line("WIN", 0, "User"));
}

// After "Yes" to the review, the next two answers go to the names in turn: "No" drops DOOR and
// "Yes" keeps WIN.
TEST_F(BlkUtil, CountReviewKeepsOnlyTheNamesAnsweredYes) {
    run({"NRV_PLANX_BLK_COUNT", "", "Yes", "No", "Yes", "", "@count", ""});
    const auto& rows = seen["count"].list["list1"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_THAT(rows[0], HasSubstr("WIN"));
}

TEST_F(BlkUtil, CountToFileWritesTheReport) {
    const std::string path = dos("count.txt");
    run({"NRV_PLANX_BLK_COUNT", "DOOR", "No", "File", path});
    std::ifstream in(tmp->path() / "count.txt");
    ASSERT_TRUE(in) << "report not written";
    std::stringstream text;
    text << in.rdbuf();
    // The match stops at the label, as the drawing's name after it is not fixed by this test.
    EXPECT_THAT(text.str(), HasSubstr("BLOCK COUNT REPORT:\nDRAWING NAME: "));
    EXPECT_THAT(text.str(), HasSubstr("\n\nBlock Name                          Quantity     Type\nDOOR\t2\tUser\n"));
}

// The number in the message shows that both inserts of DOOR were handled; the loop then checks
// that each names WIN.
TEST_F(BlkUtil, ReplaceMakesEveryInsertNameTheNewBlock) {
    std::string out = run({"NRV_PLANX_BLK_REPLAC", "DOOR", "WIN", ""});
    EXPECT_THAT(out, HasSubstr("2 block(s) replaced."));
    for (const entity& e : entities("INSERT")) EXPECT_EQ(e.block, "WIN");
}

// The same command the other way round: WIN has no inserts, so there is nothing to replace and the
// two inserts of DOOR must stay as they were.
TEST_F(BlkUtil, ReplaceOfABlockWithoutInsertsSaysSo) {
    std::string out = run({"NRV_PLANX_BLK_REPLAC", "WIN", "DOOR", ""});
    EXPECT_THAT(out, HasSubstr("Block \"WIN\" is not currently inserted in this drawing."));
    for (const entity& e : entities("INSERT")) EXPECT_EQ(e.block, "DOOR");
}

// The answer to the question about nested blocks, and the member colours then expected in OUTER
// (its line and its insert of INNER) and in INNER (its line).
struct props_case {
    const char* nested_answer;
    std::vector<int> outer, inner;
};

class BlkProps : public BlkUtil, public ::testing::WithParamInterface<props_case> {};

TEST_P(BlkProps, RedefinesTheChosenBlocksAndTheNestedOnesAsAsked) {
    const props_case& c = GetParam();
    // INNER comes first because OUTER contains an insert that refers to it by name.
    add_block("INNER", {red_line});
    add_block("OUTER", {red_line, {{0, std::string("INSERT")}, {2, std::string("INNER")}, {10, P{0, 0, 0}}}});
    std::string out = run({"NRV_PLANX_BLK_PROPS", "OUTER", "No", "Yes", "1", "No", c.nested_answer});
    EXPECT_THAT(out, HasSubstr("1 nested block(s) found."));
    EXPECT_EQ(member_colours("OUTER"), c.outer);
    EXPECT_EQ(member_colours("INNER"), c.inner);
}

// The insert inside OUTER is a member like the line, so it turns to colour 1 in both cases. Only
// the definition of INNER depends on the answer: its line keeps 256 after "No" and gets 1 after
// "Yes".
INSTANTIATE_TEST_SUITE_P(Cases, BlkProps,
                         ::testing::Values(props_case{"No", {1, 1}, {256}}, props_case{"Yes", {1, 1}, {1}}),
                         [](const auto& info) { return std::string(info.param.nested_answer); });

TEST_F(BlkUtil, PropsWithNothingChosenChangesNothing) {
    std::string out = run({"NRV_PLANX_BLK_PROPS", "DOOR", "No", "No", "No"});
    EXPECT_THAT(out, HasSubstr("Nothing specified to change."));
    EXPECT_EQ(member_colours("DOOR"), std::vector<int>{256});
}

// All three blocks are offered for writing, but LONGNAME9 has nine characters, so only DOOR and
// WIN reach the directory. DOOR is then given colour 3 in the drawing before the update; otherwise
// the final 256 would hold even if the update did nothing.
TEST_F(BlkUtil, WblockWritesShortNamesAndUpdateBringsTheFileBack) {
    add_block("LONGNAME9", {red_line});
    const std::string dir = this->dir();
    std::string out = run({"NRV_PLANX_WBLKM", "", "No", "No", "[get_directory]", "edit1=" + dir, "!accept",
                           // Change DOOR in the drawing, then take it back from its file.
                           "NRV_PLANX_BLK_PROPS", "DOOR", "No", "Yes", "3", "No", "NRV_PLANX_BLK_UPDATE", "DOOR",
                           "No", "[get_directory]", "edit1=" + dir, "!accept"});
    EXPECT_THAT(out, HasSubstr("Block \"LONGNAME9\" exceeds 8 characters, skipping ... "));
    EXPECT_THAT(out, HasSubstr("2 block(s) written to directory"));
    std::string found;
    EXPECT_TRUE(host_findfile((dir + "\\DOOR.DWG").c_str(), found));
    // The long name must be skipped and not shortened to its first eight characters.
    EXPECT_FALSE(host_findfile((dir + "\\LONGNAME.DWG").c_str(), found));
    EXPECT_THAT(out, HasSubstr("Updating \"DOOR\" with block"));
    EXPECT_EQ(member_colours("DOOR"), std::vector<int>{256});
}

// Nothing in this script writes WIN to a file first, so the update finds no drawing for it and
// must say so.
TEST_F(BlkUtil, UpdateWithoutTheFileNamesTheDirectory) {
    std::string out = run({"NRV_PLANX_BLK_UPDATE", "WIN", "No", "[get_directory]", "edit1=" + dir(), "!accept"});
    EXPECT_THAT(out, HasSubstr("\"WIN\" has no corresponding block in"));
}

}  // namespace
}  // namespace dr_test
