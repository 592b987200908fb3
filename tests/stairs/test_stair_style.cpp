// Stair styles: the built-in style, the STR file read and written (values kept to 15 digits,
// refused outside the styles dialog's ranges), the extended-data form, the block index, and the
// STAIRSTYLE mesh that keeps the old one when a style cannot be written.
#include "stair_fixture.h"

#include "core/owned.h"
#include "core/rbuf.h"
#include "drawing/ent_read.h"
#include "drawing/style_blocks.h"
#include "drawing/style_guard.h"
#include "drawing/style_ops.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace stair_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Takes the stair style held in rec through each form it is stored in and checks what comes back.
// Most tests set fields of rec, write or convert them, reset or reload the record and compare the
// text of fields() before and after. The file tests work in the fixture's root folder, and
// messages are read with out(), so a test clears the output just before the call whose messages it
// checks. The last test goes one step further and saves a whole list of styles in the drawing.
constexpr double pi = std::numbers::pi;

// Works on the rec of the fixture, which the style functions change without being handed it. A
// test that needs the built-in values again calls stair_style_reset() itself.
class StairStyle : public StairTest {
protected:
    std::string path(const char* name) { return dos(root / name); }
    void file(const char* name, const std::string& body) { write_file(root / name, "##\n##\n##\n" + body); }
    // The fields as one text, for comparisons of whole styles.
    std::string fields() {
        // Seventeen significant digits tell any two doubles apart, so equal texts mean equal
        // values. The component list and the style's name are not in the text and need checks of
        // their own. Text past 511 characters would be cut, which matters for a long description.
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "unit %s t %.17g nose %d %.17g %.17g risers %d %.17g %.17g stringers %d finish %d %d %.17g %.17g "
                      "%.17g support %d %.17g %.17g [%s]",
                      stair_style_unit_abbrev().c_str(), rec.tread_thickness(), rec.nosing_shape, rec.nosing_width(),
                      rec.nosing_thickness(), rec.risers, rec.riser_thickness(), rec.riser_angle(), rec.stringers,
                      rec.finish_stringer_type, rec.finish_stringer_sides, rec.finish_width(), rec.finish_depth(),
                      rec.finish_extension(), rec.support_stringer_count, rec.support_width(), rec.support_depth(),
                      rec.description.c_str());
        return buf;
    }
};

// The unit system is changed first and the reset comes after it, because the reset picks the
// sizes. The metric ones are round figures and not conversions: a 1.5 in tread becomes 25 mm, not
// 38.1.
TEST_F(StairStyle, BuiltInStyleOfEachUnitSystem) {
    EXPECT_EQ(fields(), "unit in t 1.5 nose 1 0.5 1.5 risers 1 0.5 0 stringers 1 finish 1 1 2 12 0 support 2 2 12 []");
    metric();
    stair_style_reset();
    EXPECT_EQ(fields(), "unit mm t 25 nose 1 12 25 risers 1 25 0 stringers 1 finish 1 1 50 300 0 support 2 50 300 []");
    std::vector<std::string> comps;
    for (const nlist* n = rec.props.get(); n; n = n->NEXT) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s %g %s %d %d %s %g/%g/%g", n->STR1, n->REAL, n->STR2, n->INT1, n->INT2,
                      n->STR3, n->POINT[0], n->POINT[1], n->POINT[2]);
        comps.push_back(buf);
    }
    EXPECT_THAT(
        comps,
        ElementsAre("*ASSEMBLY* 6046 Stairs 0 7 0 0/888.888/666.666",
                    "Finish Stringers 6040 NONE 2 0 0 999.999/0/777.777", "Landings 6042 NONE 2 0 0 999.999/0/777.777",
                    "Nosing 6043 NONE 2 0 0 999.999/0/777.777", "Risers 6041 NONE 2 0 0 999.999/0/777.777",
                    "Support Stringers 6044 NONE 2 0 0 999.999/0/777.777", "Treads 6045 NONE 2 0 0 999.999/0/777.777"));
}

TEST_F(StairStyle, StyleFileLines) {
    const std::string builtin = fields();
    // Each value in a line is judged alone. In "3,1,1" the shape 3 is refused while both sizes of
    // 1 are taken; in "1000,nan,2" the count and width keep their built-in 2 and only the depth
    // becomes 2, with one message for each refused value.
    const struct {
        const char* what;
        const char* body;
        std::string expect;
        std::string printed;
    } cases[] = {
        {"one TREADS line", "TREADS              : 2\n",
         "unit in t 2 nose 1 0.5 1.5 risers 1 0.5 0 stringers 1 finish 1 1 2 12 0 support 2 2 12 []", ""},
        {"an empty field keeps its value", "NOSING              : ,3\n",
         "unit in t 1.5 nose 1 3 1.5 risers 1 0.5 0 stringers 1 finish 1 1 2 12 0 support 2 2 12 []", ""},
        {"keys are compared exactly", "Nosing              : 2,3,4\n", builtin,
         "\nInvalid tag \"Nosing\" in style file \"FILE\", ignored ..."},
        {"a description is kept whole", "DESCRIPTION         : oak, with  blanks,\n",
         "unit in t 1.5 nose 1 0.5 1.5 risers 1 0.5 0 stringers 1 finish 1 1 2 12 0 support 2 2 12 [oak, with  "
         "blanks,]",
         ""},
        {"every key",
         "UNIT : mm\nTREADS : 30\nNOSING : 2,10,20\nKICKPLATES : 0,15,0.25\nSTRINGERS : 0\n"
         "FINISH_STRINGERS : 2,3,40,250,5\nSUPPORT_STRINGERS : 3,45,200\n",
         "unit mm t 30 nose 2 10 20 risers 0 15 0.25 stringers 0 finish 2 3 40 250 5 support 3 45 200 []", ""},
        {"a nosing shape outside its choices", "NOSING              : 3,1,1\n",
         "unit in t 1.5 nose 1 1 1 risers 1 0.5 0 stringers 1 finish 1 1 2 12 0 support 2 2 12 []",
         "\nInvalid value \"3\" for \"NOSING\" in style file \"FILE\", ignored ..."},
        {"a riser angle steeper than the dialog allows", "KICKPLATES          : 1,0.5,1\n", builtin,
         "\nInvalid value \"1\" for \"KICKPLATES\" in style file \"FILE\", ignored ..."},
        {"a negative length and a number that is none", "TREADS : -1\nSUPPORT_STRINGERS : 1000,nan,2\n",
         "unit in t 1.5 nose 1 0.5 1.5 risers 1 0.5 0 stringers 1 finish 1 1 2 12 0 support 2 2 2 []",
         "\nInvalid value \"-1\" for \"TREADS\" in style file \"FILE\", ignored ..."
         "\nInvalid value \"1000\" for \"SUPPORT_STRINGERS\" in style file \"FILE\", ignored ..."
         "\nInvalid value \"nan\" for \"SUPPORT_STRINGERS\" in style file \"FILE\", ignored ..."},
    };
    // There is no reset between cases because the read itself starts from the built-in style. The
    // tread of 2 from the first case is back at 1.5 in the second, and the case after the one in
    // mm expects inches again.
    for (const auto& c : cases) {
        file("case.str", c.body);
        std::string p = path("case.str");
        clear_output();
        ASSERT_EQ(stair_style_read_file(p.c_str()), 1) << c.what;
        EXPECT_EQ(fields(), c.expect) << c.what;
        // Messages name the file as the file system spells it.
        const std::string shown = (root / "case.str").string();
        std::string printed = c.printed;
        // One expected text can name the file several times. The search goes on behind the
        // inserted path, so a path that itself contains FILE is not replaced again, which could
        // loop without end.
        for (std::size_t at = printed.find("FILE"); at != std::string::npos; at = printed.find("FILE", at + shown.size()))
            printed.replace(at, 4, shown);
        EXPECT_EQ(out(), printed) << c.what;
    }
}

TEST_F(StairStyle, PropsLinesKeepTheirBlanks) {
    file("props.str", "PROPS               : Tread s,1,NONE,A TREAD,3,CONTINUOUS,OAK,6045\n");
    ASSERT_EQ(stair_style_read_file(path("props.str").c_str()), 1);
    // Found by its component number 6045, the last field of the line, so the odd name in the first
    // field does not matter.
    const nlist* treads = nlist_find_real(rec.props.get(), STAIR_COMP_TREADS);
    ASSERT_TRUE(treads);
    EXPECT_STREQ(treads->STR3, "A TREAD");
    EXPECT_EQ(treads->INT2, 3);
}

// A decimal of up to 15 significant digits survives the trip into a double and back, so the values
// chosen here must return exactly and not just nearly.
TEST_F(StairStyle, WrittenFileReadsBackToTheSameValues) {
    // Values of 15 significant digits, far more than six.
    rec.tread_thickness() = 1.12345678901234;
    rec.nosing_width() = 0.333333333333333;
    rec.riser_angle() = 0.448798950512828;
    rec.finish_stringer_sides = STAIR_SIDES_RIGHT;
    rec.finish_depth() = 11.987654321;
    rec.support_depth() = 10.000000000001;
    rec.description = "long, with, commas";
    rec.kind.flag2 = 1;
    const std::string written = fields();
    ASSERT_EQ(stair_style_write_file(path("back.str").c_str()), 1);
    EXPECT_EQ(rec.kind.flag2, 0) << "writing clears the changed flag";
    // Without this reset a read that did nothing would still leave the right values in the record
    // and pass.
    stair_style_reset();
    ASSERT_EQ(stair_style_read_file(path("back.str").c_str()), 1);
    EXPECT_EQ(fields(), written);
    EXPECT_THAT(read_file(root / "back.str"), HasSubstr("NOSING              : 1,0.333333333333333,1.5\n"));
}

TEST_F(StairStyle, FilesThatCannotBeOpened) {
    // A value unlike the built-in 1.5, to show that a failed open comes before the return to the
    // built-in style.
    rec.tread_thickness() = 3;
    clear_output();
    EXPECT_EQ(stair_style_read_file(path("none.str").c_str()), 0);
    EXPECT_THAT(out(), HasSubstr("/none.str\" (read)."));
    EXPECT_DOUBLE_EQ(rec.tread_thickness(), 3) << "nothing changes before the file is open";
    clear_output();
    EXPECT_EQ(stair_style_write_file(path("no-dir/x.str").c_str()), 0);
    EXPECT_THAT(out(), HasSubstr("X.STR\" (write)."));
}

TEST_F(StairStyle, ExtendedDataRoundTrip) {
    rec.nosing_shape = STAIR_NOSING_SQUARE;
    rec.support_stringer_count = 5;
    rec.finish_extension() = 1.25;
    rec.description = "d";
    const std::string before = fields();
    resbuf* x = nullptr;
    stair_style_to_xdata("oak", &x, nullptr);
    // Takes over the chain that the call above allocated, so it is released however the test ends.
    rb_owner data(x);
    std::string name;
    EXPECT_TRUE(xtag_get_string(x, STYLE_TAG_NAME, name, 0) && name == "oak");
    stair_style_reset();
    stair_style_from_xdata(x);
    EXPECT_EQ(fields(), before);
}

// A group is taken whole or not at all. The width of 4 is stored correctly, yet it falls back to
// 0.5 along with the shape. The record still holds the changed values when the data is read, so
// the defaults come from the read itself.
TEST_F(StairStyle, AMistypedGroupKeepsItsDefaults) {
    rec.nosing_shape = STAIR_NOSING_SQUARE;
    rec.nosing_width() = 4;
    resbuf* x = nullptr;
    stair_style_to_xdata("oak", &x, nullptr);
    rb_owner data(x);
    resbuf* shape = xtag_find(x, STAIR_TAG_NOSING, nullptr)->rbnext->rbnext;
    // 1040 is the extended-data code of a real, where the reader expects a whole number. The value
    // is set as well because resval is a union.
    shape->restype = 1040;
    shape->resval.rreal = 2.0;
    clear_output();
    stair_style_from_xdata(x);
    EXPECT_EQ(out(), "\nWARNING: Xdata for tag 17501 missing or not in expected format.");
    EXPECT_EQ(rec.nosing_shape, STAIR_NOSING_ROUND);
    EXPECT_DOUBLE_EQ(rec.nosing_width(), 0.5);
}

TEST_F(StairStyle, IndexTakesTheStairsStyle) {
    style_block node;
    node.name = "*U1";
    rb_ptr x;
    xtag_set_string(slot_of(x), STYLE_TAG_NAME, "oak", nullptr);
    EXPECT_EQ(stair_style_index_block(x.get(), node), 1);
    EXPECT_EQ(node.style, "oak");
    // Without data the block counts as "standard", and the "oak" left from the call before is
    // overwritten.
    EXPECT_EQ(stair_style_index_block(nullptr, node), 1);
    EXPECT_EQ(node.style, "standard");
}

TEST_F(StairStyle, AStyleThatCannotBeSavedKeepsTheOldMesh) {
    auto add = [this](const char* name, int blocks) {
        resbuf* xdata = nullptr;
        stair_style_to_xdata(name, &xdata, nullptr);
        // The reference is to the entry inside the list, so the rows pushed below belong to the
        // style that gets saved.
        style_entry& node = rec.styles.insert(style_entry(name, rb_ptr(xdata)));
        for (int i = 0; i < blocks; ++i) {
            style_block row;
            row.name = "*U" + std::to_string(i);
            row.style = name;
            node.blocks.push_front(row);
        }
    };
    add("standard", 0);
    ASSERT_EQ(stair_style_save_mesh(rec), 1);
    char handle[64] = "";
    int loaded = 0;
    style_mesh_handle_get(STYLE_STAIR, handle, &loaded);
    const std::string first = handle;
    // Two empty handles would compare equal further down, so an empty one has to stop the test
    // here.
    ASSERT_FALSE(first.empty());
    // A style whose generated-block list makes its vertex larger than an entity may carry.
    add("huge", 3000);
    clear_output();
    EXPECT_EQ(stair_style_save_mesh(rec), 0);
    EXPECT_THAT(out(), HasSubstr("Could not save Stair style \"huge\" in the drawing."));
    style_mesh_handle_get(STYLE_STAIR, handle, &loaded);
    EXPECT_EQ(std::string(handle), first) << "the old mesh is still the stairs' mesh";
    ads_name mesh;
    // The recorded handle could outlive its mesh, so the entity is looked up in the drawing too.
    EXPECT_EQ(handle_exists(first.c_str(), mesh), 1);
}

}  // namespace
