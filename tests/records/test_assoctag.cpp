// The tag file and the formatting of tag values: the built-in assoctag.dfl and what each tag
// block gets from it in either unit system, spec lines, block names from references, and the
// texts attributes receive (number formulas and units, booleans, formats whose only marker is
// the first "%s").
#include "core/owned.h"
#include "rec_session.h"

#include "core/settings.h"
#include "records/assoctag_file.h"

#include <fstream>

namespace rec_test {
namespace {

class TagFile : public RecSession {};

// An empty list means that the block is offered without specs in that unit system.
struct choice_case {
    const char* block;
    std::vector<std::string> imperial;  // field:format of each spec, file order
    std::vector<std::string> metric;
};

// The specs are held last line first, so walking them backwards restores the file order used in
// the tables.
std::vector<std::string> specs_of(const assoctag_choice& c) {
    std::vector<std::string> out;
    for (auto it = c.specs.rbegin(); it != c.specs.rend(); ++it) out.push_back(it->field + ":" + it->format);
    return out;
}

TEST_F(TagFile, TheBuiltInFileOffersNineBlocksWithTheirSpecs) {
    const std::string path = (install / "Defaults" / "assoctag.dfl").string();
    ASSERT_EQ(assoctag_write_defaults(path), 1);
    std::ifstream in(path);
    int lines = 0;
    // Counts the lines that do not begin with "##"; rfind from position 0 tests the line's start
    // only. The 21 agrees with the table below: nine blocks, six imperial specs and six metric
    // ones.
    for (std::string l; std::getline(in, l);) lines += l.rfind("##", 0) == 0 ? 0 : 1;
    EXPECT_EQ(lines, 21);
    const std::vector<choice_case> want = {
        {"01PSDW01", {}, {}},
        {"01PSDW02", {}, {}},
        {"01PSDW05", {}, {}},
        {"01PSDW07", {}, {}},
        {"01PSDW06", {"_WIDTH:%s", "_HEIGHT:%s"}, {"_WIDTH:%s cm", "_HEIGHT:%s cm"}},
        {"01PSDW08", {"_WIDTH:%s", "_HEIGHT:%s"}, {"_WIDTH:%s cm", "_HEIGHT:%s cm"}},
        {"01PDES01", {}, {}},
        {"01PARE01", {"_AREA:%s SQ. FT."}, {"_AREA:%s SQ. M."}},
        {"01PARE02", {"_AREA:%s SQ. FT."}, {"_AREA:%s SQ. M."}},
    };
    // One file serves both unit systems, so each pass reads it again into an empty list and must
    // find the same nine blocks in the same order.
    for (int metric : {0, 1}) {
        std::vector<assoctag_choice> got;
        ASSERT_EQ(assoctag_read_file(path, metric, got), 1);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(assoctag_block_of(got[i].block), want[i].block);
            EXPECT_EQ(specs_of(got[i]), metric ? want[i].metric : want[i].imperial) << want[i].block;
        }
    }
    // The lookup by block name takes no unit argument and follows the setting instead. It ignores
    // case, "01pare02" finding 01PARE02, and returns 0 for a block the file lacks. The setting
    // goes back to 0 at the end.
    planx::settings().metric = 1;
    assoctag_specs specs;
    EXPECT_EQ(assoctag_read_specs("01pare02", specs), 1);
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_EQ(specs[0].formula, "A 1000000 /");
    EXPECT_EQ(assoctag_read_specs("01PSDW99", specs), 0);
    planx::settings().metric = 0;
}

TEST_F(TagFile, SpecLinesAndBlockReferences) {
    struct spec_case {
        const char* line;
        int ok, kind, units, precision;
        const char* format;
        const char* formula;
    };
    // A line reads field, kind, format, units, precision, formula. An empty format becomes "%s",
    // and "\," stands for a comma inside a part, so "x\,%s" is read as "x,%s". A line without a
    // field name is refused.
    for (const spec_case& c : std::vector<spec_case>{
             {"_WIDTH,1,,-1,-1,", 1, 1, -1, -1, "%s", ""},
             {"_AREA,1,%s SQ. FT.,2,2,A 144 /", 1, 1, 2, 2, "%s SQ. FT.", "A 144 /"},
             {"NAME", 1, 0, 2, -1, "%s", ""},  // missing fields take their defaults
             {"A\\,B,2,x\\,%s,4,3", 1, 2, 4, 3, "x,%s", ""},
             {",1,%s,2,2,", 0, 0, 0, 0, "", ""},
         }) {
        assoctag_spec s;
        ASSERT_EQ(assoctag_parse_spec(c.line, s), c.ok) << c.line;
        // A refused line has no parsed values to compare, so the rest of its row is only filler.
        if (!c.ok) continue;
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.units, c.units) << c.line;
        EXPECT_EQ(s.precision, c.precision) << c.line;
        EXPECT_EQ(s.format, c.format) << c.line;
        EXPECT_EQ(s.formula, c.formula) << c.line;
    }
    // What remains is the last part of the path in capitals, without a trailing separator and
    // without ".dwg". Only that last extension goes: "door.tag.dwg" keeps its ".tag".
    for (const auto& [ref, block] : std::vector<std::pair<std::string, std::string>>{
             {"^/01/01psdw01", "01PSDW01"},
             {"C:\\BLKS\\01\\room.dwg\\", "ROOM"},
             {"tags/door.tag.dwg", "DOOR.TAG"},
         })
        EXPECT_EQ(assoctag_block_of(ref), block) << ref;
}

TEST_F(TagFile, ValuesTakeTheirSpecsFormats) {
    // Makes decimal the drawing's linear unit before values are formatted.
    resbuf decimal{nullptr, RTSHORT, {}};
    decimal.resval.rint = 2;
    ASSERT_EQ(ads_setvar("LUNITS", &decimal), RTNORM);
    // Formulas are written with the operator last and A as the raw value: 900 with "A 10 /" gives
    // 90, and 28800 with "A 144 /" gives 200, shown as "200.00" at precision 2. Kind 1 formats
    // numbers, kind 2 turns booleans into T or F, and kinds 0 and 3 take the text as it is.
    const assoctag_specs specs = {
        {"_WIDTH", 1, "%s cm", 2, 0, "A 10 /"},
        {"_AREA", 1, "%s SQ. FT.", 2, 2, "A 144 /"},
        {"_AREA_M", 1, "%s SQ. M.", 2, 2, "A 1000000 /"},
        {"FIRE", 2, "%s", 2, -1, ""},
        {"EMPTY", 2, "[%s]", 2, -1, ""},
        {"COUNT", 1, "%s", 2, 1, ""},
        {"NOTE", 0, "note: %s", 2, -1, ""},
        {"RAW", 3, "", 2, -1, ""},
        {"ODD", 0, "%d%n %s and %s", 2, -1, ""},
        {"BAD", 1, "%s", 2, 2, "A +"},
    };
    struct value_case {
        const char* field;
        const char* raw;
        const char* shown;
    };
    // Fields are matched without regard to case, so "_width" takes the spec of "_WIDTH". An empty
    // boolean counts as false, a text that is no number as 0, and a value whose field has no spec
    // stays unchanged.
    const std::vector<value_case> cases = {
        {"_width", "900", "90 cm"},
        {"_AREA", "28800", "200.00 SQ. FT."},
        {"_AREA_M", "12500000", "12.50 SQ. M."},
        {"FIRE", "TRUE", "T"},
        {"EMPTY", "", "[F]"},
        {"COUNT", "three", "0.0"},
        {"NOTE", "north", "note: north"},
        {"RAW", "as is", "as is"},
        {"ODD", "x", "%d%n x and %s"},  // only the first marker is filled, nothing read as a format
        {"BAD", "5", "5.00"},  // the formula's error is alerted and the number shown as it is
        {"OTHER", "untouched", "untouched"},
    };
    // Inserting at the end keeps the list in the order of the cases. The formatting then replaces
    // STR2 in place, which lets the loop below walk list and cases side by side.
    nlist_ptr values;
    for (const value_case& c : cases)
        nlist_insert(slot_of(values), nlist_new(c.field, c.raw, nullptr, 0, 0, 0, nullptr, nullptr), NLIST_LAST);
    assoctag_format_values(values.get(), specs);
    const nlist* v = values.get();
    for (const value_case& c : cases) {
        ASSERT_NE(v, nullptr);
        EXPECT_STREQ(v->STR2, c.shown) << c.field;
        v = v->NEXT;
    }
    // The result is cut to 255 characters, and a format without a marker is returned as it stands,
    // the value being dropped.
    EXPECT_EQ(assoctag_format_text("%s", std::string(300, 'x')).size(), 255u);
    EXPECT_EQ(assoctag_format_text("no marker", "5"), "no marker");
}

}  // namespace
}  // namespace rec_test
