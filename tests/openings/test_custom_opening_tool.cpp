// The custom-opening record: its modes, the shape list, the block-name checks, and cstmadd.dfl
// recreated as shipped, read with its repairs and written back alike.
#include "core/dlg.h"
#include "core/rundefs.h"
#include "openings/custom_opening_defaults.h"
#include "openings/custom_opening_work.h"
#include "openings/test_custom_opening_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace custom_opening_test;
using ::testing::HasSubstr;

// A node without text still adds an empty string, so the size of the result equals the length of
// the list. A null list gives an empty vector.
std::vector<std::string> names(const nlist* list) {
    std::vector<std::string> out;
    for (; list; list = list->NEXT) out.push_back(list->STR1 ? list->STR1 : "");
    return out;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class CustomOpeningTool : public CustomOpeningTest {};

TEST_F(CustomOpeningTool, ShapesAreListedByName) {
    custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
    custom_opening_shape_list(rec);
    std::vector<std::string> shown = names(rec.shape_list.get());
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the list is alphabetical";
    EXPECT_EQ(shown.front(), "Ellipse");
    // Modify with mixed shapes offers *VARIES* last; Add never does.
    const struct {
        int mode, varies;
        std::size_t count;
    } rows[] = {{CUSTOM_MODE_ADD, 1, 12}, {CUSTOM_MODE_MODIFY, 0, 12}, {CUSTOM_MODE_MODIFY, 1, 13}};
    // The mode is initialised afresh for each row and the varies flag set after it, before the
    // list is built. The Add row sets the flag as well, to show that it is ignored there and the
    // list stays at 12.
    for (const auto& r : rows) {
        custom_opening_init_mode(rec, r.mode);
        rec.shape_varies = r.varies;
        custom_opening_shape_list(rec);
        shown = names(rec.shape_list.get());
        EXPECT_EQ(shown.size(), r.count) << r.mode << r.varies;
        if (r.count == 13) {
            EXPECT_EQ(shown.back(), "*VARIES*");
        }
    }
}

// The two modes have different box counts, so each loop stops at the limit of its own mode. The
// last check pins the count for Add at 7.
TEST_F(CustomOpeningTool, ModifyBoxesAcceptVariesAndAddBoxesDoNot) {
    custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
    for (int i = 0; i < custom_modify_box_count; ++i) EXPECT_TRUE(rec.size_eb[i].flags & EB_VARIES) << i;
    custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
    for (int i = 0; i < custom_add_box_count; ++i) EXPECT_FALSE(rec.size_eb[i].flags & EB_VARIES) << i;
    EXPECT_EQ(custom_opening_box_count(rec), 7);
}

// To INSERT, an equals sign redefines a block from a file, a leading asterisk explodes it and a
// tilde opens a file dialog. Quotes, line breaks and an empty name are refused too, while a full
// path with an extension is accepted.
TEST_F(CustomOpeningTool, BlockNamesInsertWouldTreatSpeciallyAreRefused) {
    const struct {
        const char* name;
        int ok;
    } rows[] = {{"DOOR1", 1},      {"C:\\BLKS\\DOOR1.DWG", 1}, {"my-block_2", 1}, {"", 0},
                {"DOOR=C:\\X", 0}, {"*DOOR1", 0},              {"~", 0},          {"a\"b", 0},
                {"a\nb", 0}};
    for (const auto& r : rows) EXPECT_EQ(custom_opening_block_ok(r.name, 0), r.ok) << r.name;
    EXPECT_TRUE(alerts().empty()) << "quiet without the alert flag";
    // The same kind of refusal with the flag set, which must show exactly one alert.
    custom_opening_block_ok("*X", 1);
    EXPECT_EQ(alerts().size(), 1u);
}

// Folder, extension and letter case are ignored, but the remaining name must match in full: one
// character more at either end, as in 08zopn011 or x08zopn01, is another block.
TEST_F(CustomOpeningTool, TheOpeningOnlyBlockIsKnownInAnyCase) {
    const struct {
        const char* reference;
        int only;
    } rows[] = {{"08zopn01", 1}, {"08ZOPN01.DWG", 1}, {"C:\\LIB\\08\\08zOpn01.dxf", 1},
                {"08zopn011", 0}, {"x08zopn01", 0},   {"", 0}};
    for (const auto& r : rows) EXPECT_EQ(custom_opening_is_only_block(r.reference), r.only) << r.reference;
}

TEST_F(CustomOpeningTool, MissingDefaultsAreWrittenAsShipped) {
    custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
    // No defaults file is installed in this test, so the read itself has to create it. The path is
    // looked up only afterwards, when there is a file to find.
    custom_opening_defaults_read(rec);
    EXPECT_THAT(output(), HasSubstr("It will be recreated from defaults."));
    std::string path;
    ASSERT_EQ(dfl_read_path(custom_opening_dfl_id, path), 1);
    EXPECT_EQ(read_file(linux_of(path)), read_file(shipped("defaults/cstmadd.dfl")));
}

TEST_F(CustomOpeningTool, DefaultsReadWithTheirChecks) {
    // Each row gives the whole result of one added line. An unacceptable value falls back, as TYPE
    // 14 or 0 to shape 1 and SCALE 3 to 0. JUSTIF 9 is kept as read, spaces are taken out of a
    // block name, and an unknown key such as COLOUR changes nothing.
    const struct {
        const char* line;
        int shape, scale, hdr_tog, offset_tog, justif, opening_only;
        const char* block;
    } rows[] = {
        {"TYPE : 14", 1, 0, 1, 0, 2, 0, ""},         {"TYPE : 12", 12, 0, 1, 0, 2, 0, ""},
        {"TYPE : 0", 1, 0, 1, 0, 2, 0, ""},          {"SCALE : 3", 1, 0, 1, 0, 2, 0, ""},
        {"SCALE : 1", 1, 1, 1, 0, 2, 0, ""},         {"HDR_TOG : 5", 1, 0, 1, 0, 2, 0, ""},
        {"HDR_TOG : 0", 1, 0, 0, 0, 2, 0, ""},       {"OFFSET_TOG : 7", 1, 0, 1, 0, 2, 0, ""},
        {"OFFSET_TOG : 1", 1, 0, 1, 1, 2, 0, ""},    {"JUSTIF : 9", 1, 0, 1, 0, 9, 0, ""},
        {"OPENING_ONLY : 2", 1, 0, 1, 0, 2, 0, ""},  {"OPENING_ONLY : 1", 1, 0, 1, 0, 2, 1, ""},
        {"BLOCK : my door.dwg", 1, 0, 1, 0, 2, 0, "mydoor.dwg"},
        {"BLOCK : DOOR=C:\\X.DWG", 1, 0, 1, 0, 2, 0, ""}, {"BLOCK : *DOOR", 1, 0, 1, 0, 2, 0, ""},
        {"COLOUR : 3", 1, 0, 1, 0, 2, 0, ""},
    };
    for (const auto& r : rows) {
        // The line under test goes after the shipped text, so it takes effect over anything the
        // shipped text gives for the same key.
        install_defaults(read_file(shipped("defaults/cstmadd.dfl")) + r.line + "\n");
        // The record is initialised again so that a value read for the previous row cannot carry
        // over into this one.
        custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
        custom_opening_defaults_read(rec);
        EXPECT_EQ(rec.shape, r.shape) << r.line;
        EXPECT_EQ(rec.scale, r.scale) << r.line;
        EXPECT_EQ(rec.hdr_tog, r.hdr_tog) << r.line;
        EXPECT_EQ(rec.offset_tog, r.offset_tog) << r.line;
        EXPECT_EQ(rec.justification, r.justif) << r.line;
        EXPECT_EQ(rec.opening_only, r.opening_only) << r.line;
        EXPECT_EQ(rec.block, r.block) << r.line;
    }
}

// Size pairs the boxes refuse (zero, negative, not finite) keep both built-in values.
TEST_F(CustomOpeningTool, SizePairsTheBoxesRefuseKeepTheBuiltIns) {
    for (const char* line : {"WIDTH : [0][800]", "WIDTH : [-30][-800]", "WIDTH : [inf][800]", "WIDTH : [30][1e400]"}) {
        install_defaults(std::string(line) + "\n");
        custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
        clear_output();
        custom_opening_defaults_read(rec);
        EXPECT_EQ(rec.size_eb[CUSTOM_EB_WIDTH].imperial_default, 30) << line;
        EXPECT_EQ(rec.size_eb[CUSTOM_EB_WIDTH].metric_default, 800) << line;
        EXPECT_THAT(output(), ::testing::HasSubstr("Value out of range for \"WIDTH\" in defaults file")) << line;
    }
}

TEST_F(CustomOpeningTool, MissingKeysKeepTheBuiltInValues) {
    // HEIGHT has only its first number and WIDTH is absent. TYPE follows the bad line, so reading
    // shape 5 shows that a rejected pair does not stop the rest from being read.
    install_defaults("HEIGHT : [90]\nTYPE : 5\n");
    custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
    custom_opening_defaults_read(rec);
    // A pair without its second number is no pair: both built-in values stay, with a warning.
    EXPECT_EQ(rec.size_eb[CUSTOM_EB_HEIGHT].imperial_default, 80);
    EXPECT_EQ(rec.size_eb[CUSTOM_EB_HEIGHT].metric_default, 2100);
    EXPECT_THAT(output(), ::testing::HasSubstr("WARNING: Value out of range for \"HEIGHT\" in defaults file"));
    EXPECT_EQ(rec.size_eb[CUSTOM_EB_WIDTH].imperial_default, 30);
    EXPECT_EQ(rec.size_eb[CUSTOM_EB_WIDTH].metric_default, 800);
    EXPECT_EQ(rec.shape, 5);
    EXPECT_EQ(rec.hdr_tog, 1);
}

TEST_F(CustomOpeningTool, DefaultsWrittenReadBackAlike) {
    custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
    // The values differ from the ones a plain read gives, such as shape 1, scale 0 and
    // justification 2, so a key that was not written or not read back would show.
    rec.size_eb[CUSTOM_EB_THICKNESS].imperial_default = 2.25;
    // Fifteen significant digits, to show that sizes are written without being rounded.
    rec.size_eb[CUSTOM_EB_SPRING].metric_default = 412.123456789012;
    rec.block = "C:\\BLOCKS\\ARCH.DWG";
    rec.shape = 8;
    rec.scale = 1;
    rec.hdr_tog = 0;
    rec.offset_tog = 1;
    rec.justification = 5;
    rec.opening_only = 1;
    std::string path;
    ASSERT_EQ(dfl_write_path(custom_opening_dfl_id, path), 1);
    ASSERT_EQ(custom_opening_defaults_write(rec, path), 1);
    const std::string text = read_file(linux_of(path));
    // The imperial value comes first in a pair and the metric one second.
    EXPECT_THAT(text, HasSubstr("THICKNESS           : [2.25][50]\n"));
    EXPECT_THAT(text, HasSubstr("BLOCK               : ARCH.DWG\n")) << "the file-name part only";
    // Checks the order of the keys as well as their values: OPENING_ONLY stands between OFFSET and
    // OFFSET_IW.
    EXPECT_THAT(text, HasSubstr("OFFSET              : [0][0]\nOPENING_ONLY        : 1\nOFFSET_IW"));

    // A second record, so what is checked below can only have come from the file and not from the
    // values set above.
    custom_opening_work back;
    custom_opening_init_mode(back, CUSTOM_MODE_ADD);
    custom_opening_defaults_read(back);
    EXPECT_EQ(back.size_eb[CUSTOM_EB_THICKNESS].imperial_default, 2.25);
    EXPECT_EQ(back.size_eb[CUSTOM_EB_SPRING].metric_default, 412.123456789012);
    EXPECT_EQ(back.block, "ARCH.DWG");
    EXPECT_EQ(back.shape, 8);
    EXPECT_EQ(back.scale, 1);
    EXPECT_EQ(back.hdr_tog, 0);
    EXPECT_EQ(back.offset_tog, 1);
    EXPECT_EQ(back.justification, 5);
    EXPECT_EQ(back.opening_only, 1);
}

}  // namespace
