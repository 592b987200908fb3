// roofs.dfl: what the roof dialog opens with for the values a defaults file gives, and what the
// tool writes back when an action ends.
#include "roof_session.h"

#include "host/dcl/dcl_engine.h"
#include "support/files.h"
#include "support/case_names.h"

#include <gmock/gmock.h>

namespace roof_test {
namespace {

namespace dcl = planx::host::dcl;
using ::testing::HasSubstr;

// Looks the tile up in the dialog closed last, so it is called after run(). The two marker texts
// make a missing dialog or tile fail the comparison with a readable message instead of ending in a
// null pointer.
std::string tile(const char* key) {
    const dcl::Dialog* d = dcl::dcl_last_closed();
    if (!d) return "<no dialog>";
    const dcl::Tile* t = d->tile(key);
    return t ? dcl::dcl_tile_value(*d, *t) : "<no tile>";
}

// The roof_add dialog opened on the file and closed at once.
const std::vector<std::string> open_add = {"NRV_PLANX_ROOFS", "Add", "[roof_add]", "^C", ""};

struct file_case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lines;
    const char* key;
    const char* shown;
};

// TYPE holds a shape code, while pop1 holds a position in the shape list counted from 0: code 6
// shows as position 9, Projected Ridge, and code 11, which no shape has, falls back to position 0,
// Hip. The bracketed pairs are inches, then millimetres; the dialog shows the inch value, so
// [8][30] in all four sections gives 8.0000.
const file_case file_cases[] = {
    {"differing section rises", {{"RISE_3 ", "RISE_3              : [4][20]"}}, "edit1", "*VARIES*"},
    {"equal section rises",
     {{"RISE_1 ", "RISE_1              : [8][30]"},
      {"RISE_2 ", "RISE_2              : [8][30]"},
      {"RISE_3 ", "RISE_3              : [8][30]"},
      {"RISE_4 ", "RISE_4              : [8][30]"}},
     "edit1",
     "8.0000"},
    {"a shape code no shape has", {{"TYPE ", "TYPE                : 11"}}, "pop1", "0"},
    {"a projected shape", {{"TYPE ", "TYPE                : 6"}}, "pop1", "9"},
    {"soffits after blanks", {{"SOFFITS ", "SOFFITS             :    1"}}, "toggle1", "1"},
    {"soffits as a word", {{"SOFFITS ", "SOFFITS             : yes"}}, "toggle1", "0"},
    {"interior on", {{"INTERIOR ", "INTERIOR            : 1"}}, "toggle2", "1"},
};

class DefaultsFile : public RoofRun, public ::testing::WithParamInterface<file_case> {};

TEST_P(DefaultsFile, OpensTheDialogWithIt) {
    const file_case& c = GetParam();
    defaults_file(shipped_with(c.lines));
    run(open_add);
    EXPECT_EQ(tile(c.key), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Roofs, DefaultsFile, ::testing::ValuesIn(file_cases), planx::test::PrintedName());

void PrintTo(const file_case& c, std::ostream* os) { *os << c.what; }

TEST_F(RoofRun, AShapeCodeNoShapeHasBuildsAHip) {
    defaults_file(shipped_with({{"TYPE ", "TYPE                : 11"}}));
    // The rectangle is drawn first so that the three picks land on corners of real walls.
    std::string out = run(rectangle(0, 0, 240, 360) + std::vector<std::string>{"NRV_PLANX_ROOFS", "Add", "[roof_add]",
                                                                               "!accept", "0,0", "240,0", "240,360",
                                                                               "", "", "^C", ""});
    EXPECT_THAT(out, HasSubstr("Select exterior wall near corner: "));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // The stored shape code is 1, the hip's, so the unknown 11 does not reach the drawing.
    EXPECT_EQ(all[0].tag(17601), std::vector<std::string>{"1"});
}

TEST_F(RoofRun, AMissingFileIsWrittenFromTheBuiltInValues) {
    stdfs::remove(install / "defaults" / "roofs.dfl");
    run(open_add);
    // The whole text is compared, so a change to a value or to the layout of the shipped file has
    // to be made in the built-in values too, and the other way round.
    EXPECT_EQ(planx::test::read_file(install / "defaults" / "roofs.dfl"),
              planx::test::read_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / "roofs.dfl"));
    EXPECT_EQ(tile("edit4"), "18.0000");
}

// Lengths are kept in inches and millimetres whatever the drawing's unit; a value entered in
// feet is stored converted and offered unconverted to the next Add.
TEST_F(RoofRun, FeetAreStoredAsInches) {
    // The eave typed is kept although ^C closes the dialog; both runs below rely on that.
    const std::vector<std::string> feet = {"(NRV_PLANX_SETVAR \"baseunit\" \"ft\")", "NRV_PLANX_ROOFS", "Add",
                                           "[roof_add]", "edit4=2", "^C"};
    run(feet + std::vector<std::string>{"Add", "[roof_add]", "^C", ""});
    EXPECT_EQ(tile("edit4"), "2.0000");
    // The empty line ends the roof command first; then only the toggle for the roof defaults is
    // set before the save is confirmed.
    run(feet + std::vector<std::string>{"", "NRV_PLANX_SAVEDEFS", "[running_defs]", "toggle11=1", "!accept",
                                        "[px_yesd_no]", "!button1"});
    std::string saved = planx::test::read_file(install / "defaults" / "roofs.dfl");
    // 2 feet are stored as 2 x 12 = 24 inches. The millimetre number is a value of its own, not a
    // conversion, which would give 24 x 25.4 = 609.6.
    EXPECT_THAT(saved, HasSubstr("EAVE                : [24][700]\n"));
    // The run was not touched, and being in feet must not scale it.
    EXPECT_THAT(saved, HasSubstr("RUN                 : [12][100]\n"));
}

}  // namespace
}  // namespace roof_test
