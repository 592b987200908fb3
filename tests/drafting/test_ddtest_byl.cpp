// The dialog test over DCL files (the line scan for definitions and every shipped dialog opened
// on its own), and BYL_2_BYB: layer-0 entities and block members made BYBLOCK, materials in 3D
// symbol drawings, nested blocks and polyline vertices.
#include "dr_run.h"

#include "core/owned.h"
#include "drafting/byl_convert.h"
#include "drafting/ddtest.h"
#include "platform/fs/fs_path.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dr_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using P = planx::db::Point3;
using planx::test::make_entity;

// Here found is the return value of the scan, which is a yes or no and not a count: "sorted" holds
// two definitions and still expects 1. The names are compared as a whole list, so their order and
// repeats matter too.
struct scan_case {
    const char* name;
    const char* text;
    int found;
    std::vector<std::string> names;
};

class DdtestScan : public ::testing::TestWithParam<scan_case> {};

TEST_P(DdtestScan, FindsTheDefinitions) {
    std::istringstream in(GetParam().text);
    nlist_ptr names;
    // The scan fills the list through slot_of while names stays the owner, so the nodes must be
    // read before names goes out of scope.
    EXPECT_EQ(ddtest_dialog_names(in, slot_of(names)), GetParam().found);
    std::vector<std::string> got;
    for (nlist* n = names.get(); n; n = n->NEXT) got.push_back(n->STR1);
    EXPECT_EQ(got, GetParam().names);
}

// In "sorted" zeta stands first in the text but Alpha comes first in the list. The word dialog
// inside a quoted label finds nothing. A dialog without a name still returns 1 but adds no entry,
// and a name defined twice is listed twice. The last case puts tab, vertical tab, form feed and
// carriage return around the name, and none of them may end up in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DdtestScan,
    ::testing::Values(scan_case{"sorted", "zeta : dialog {\n}\nAlpha:dialog{\n}\n", 1, {"Alpha", "zeta"}},
                      scan_case{"label", "    label = \"dialog: choose one\";\n", 0, {}},
                      scan_case{"no_name", "  : dialog {\n", 1, {}},
                      scan_case{"twice", "a : dialog {}\na : dialog {}\n", 1, {"a", "a"}},
                      scan_case{"blanks", "\t name \v\f: dialog {\r\n", 1, {"name"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every dialog of every shipped dialog file opens on its own.
TEST_F(DraftRun, DdtestOpensEveryShippedDialog) {
    std::vector<stdfs::path> files;
    for (const auto& e : stdfs::directory_iterator(install / "dclswin"))
        if (e.path().extension() == ".dcl") files.push_back(e.path());
    // A directory iterator gives its entries in no fixed order; sorting keeps the script, and so
    // the transcript, the same from run to run.
    std::sort(files.begin(), files.end());
    // The checks at the end mostly say that a message is absent, which an empty folder would also
    // satisfy, so the number of files is tested first.
    ASSERT_GE(files.size(), 20u);
    lines script = {"NRV_PLANX_DDTEST"};
    int total = 0;
    for (const stdfs::path& f : files) {
        std::ifstream in(f);
        nlist_ptr names;
        ddtest_dialog_names(in, slot_of(names));
        // The loop needs the number of named dialogs. The return value of the scan cannot serve,
        // since it is 1 even when no name was found.
        const int n = nlist_count(names.get());
        // A file without a named dialog must add nothing to the script, or the answers after it
        // would no longer match the questions asked.
        if (!n) continue;
        script.push_back(planx::fs::to_dos(f.string()));
        script.push_back("[px_ddtest]");
        // Each turn picks one row, cancels the dialog that opens and expects px_ddtest again. With
        // n = 2 a file adds the path, the dialog name, two groups of three entries and a closing
        // "^C", nine entries in all.
        for (int i = 0; i < n; ++i) {
            script.push_back("list1=" + std::to_string(i));
            script.push_back("^C");
            script.push_back("[px_ddtest]");
        }
        script.push_back("^C");
        total += n;
    }
    std::string out = run(script);
    // Makes sure that dialogs really were opened, because the two checks below would pass for a
    // script that opened none.
    EXPECT_GT(total, 100);
    EXPECT_THAT(alerts(), Not(Contains("Could not start the dialogue box.")));
    EXPECT_THAT(out, Not(HasSubstr("Dialog not found")));
}

TEST_F(DraftRun, DdtestSaysWhenAFileHasNoDialog) {
    const stdfs::path f = tmp->path() / "empty.dcl";
    // The file is valid in form but its only definition is a row, so the message must depend on
    // finding a dialog and not on finding text.
    std::ofstream(f) << "x : row { }\n";
    run({"NRV_PLANX_DDTEST", planx::fs::to_dos(f.string())});
    EXPECT_THAT(alerts(), Contains("The selected DCL file does not contain a dialogue box."));
}

// ---- BYL_2_BYB ----

struct byl_case {
    const char* name;
    planx::db::GroupList groups;
    bool three_d;
    // Colour 0 means by block and 256 by layer. An entity list leaves group 62 out for a by-layer
    // colour, hence the value for a missing group.
    int colour;           // 62 afterwards (256 when missing)
    const char* ltype;    // 6 afterwards ("" when missing)
    const char* material; // tag 29000 afterwards, "" when none
};

// The entity is stored and then read back, so the conversion gets a list in the form the database
// returns. Only the extended data of the application named in app comes with it. The caller owns
// the list returned.
resbuf* build(const planx::db::GroupList& groups) {
    make_entity(groups);
    ads_name e;
    ads_entlast(e);
    resbuf app{nullptr, RTSTR, {}};
    // The string field of a resbuf is not const, so the literal needs a cast; it is only passed as
    // a name to look up.
    app.resval.rstring = const_cast<char*>("_NRV_RDX");
    return ads_entgetx(e, &app);
}

// Walks the list with two flags. A 1001 group switches in_rdx on or off by its name, a 1070 group
// sets tag only when it is 29000, and the first 1000 group met with both set is the answer. So
// 1001 "_NRV_RDX", 1070 29000, 1000 "GLASS" gives "GLASS".
std::string material_of(const resbuf* list) {
    bool in_rdx = false, tag = false;
    for (const resbuf* r = list; r; r = r->rbnext) {
        if (r->restype == 1001) in_rdx = std::strcmp(r->resval.rstring, "_NRV_RDX") == 0;
        else if (in_rdx && r->restype == 1070) tag = r->resval.rint == 29000;
        else if (in_rdx && tag && r->restype == 1000) return r->resval.rstring;
    }
    return "";
}

class BylList : public DraftRun, public ::testing::WithParamInterface<byl_case> {};

TEST_P(BylList, ConvertsTheEntity) {
    const byl_case& c = GetParam();
    // The application, the layer and the linetypes have to exist before build() stores an entity
    // that refers to them.
    ads_regapp("_NRV_RDX");
    planx::test::add_layer("WALL");
    planx::test::add_ltype("DASHED", {0.5, -0.25});
    planx::test::add_ltype("OAK", {1.0});
    rb_ptr list{build(c.groups)};
    // This list stands for the linetypes of acad.lin. DASHED is in it and OAK is not, which is why
    // only OAK can count as a material in the cases below.
    nlist_ptr acad{nlist_new("DASHED", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr)};
    byl_convert_list(slot_of(list), acad.get(), c.three_d, true);
    // The starting values are what the cases expect when the converted list has no group 62 or no
    // group 6.
    int colour = 256;
    std::string ltype;
    for (const resbuf* r = list.get(); r; r = r->rbnext) {
        if (r->restype == 62) colour = r->resval.rint;
        if (r->restype == 6) ltype = r->resval.rstring;
    }
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(ltype, c.ltype);
    EXPECT_EQ(material_of(list.get()), c.material);
}

const planx::db::GroupList zero_line = {{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                        {11, P{1, 0, 0}}};
// Takes the list by value, so the shared zero_line stays as it is and each case extends its own
// copy.
planx::db::GroupList with(planx::db::GroupList g, planx::db::Group extra) {
    g.push_back(std::move(extra));
    return g;
}

// The same layer-0 line becomes colour 0 in 2D and 3D, but only 3D records a material: BYBLOCK
// when the line has no linetype of its own, or the linetype's name, as with OAK. The wall line is
// off layer 0, so its colour stays 256, and the GLASS it brings under tag 29000 must be gone
// afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, BylList,
    ::testing::Values(
        byl_case{"layer0_2d", zero_line, false, 0, "BYBLOCK", ""},
        byl_case{"layer0_3d", zero_line, true, 0, "BYBLOCK", "BYBLOCK"},
        byl_case{"material_3d", with(zero_line, {6, std::string("OAK")}), true, 0, "OAK", "OAK"},
        byl_case{"material_2d", with(zero_line, {6, std::string("OAK")}), false, 0, "OAK", ""},
        // A linetype of acad.lin keeps no material, but the colour still follows the block.
        byl_case{"acad_lin", with(zero_line, {6, std::string("DASHED")}), true, 0, "DASHED", ""},
        byl_case{"wall", {{0, std::string("LINE")}, {8, std::string("WALL")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}},
                          {-3, std::monostate{}}, {1001, std::string("_NRV_RDX")}, {1070, std::int16_t(29000)},
                          {1000, std::string("GLASS")}},
                 true, 256, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Z and Q in third place count, in capitals or small letters. "CH2DESK" has a digit there, and
// "AZ" is too short to have a third character, so its Z in second place does not count.
TEST(BylName, ThirdCharacterMarks3D) {
    EXPECT_TRUE(byl_three_d_name("CHZDESK"));
    EXPECT_TRUE(byl_three_d_name("abq"));
    EXPECT_FALSE(byl_three_d_name("CH2DESK"));
    EXPECT_FALSE(byl_three_d_name("AZ"));
}

// A 3D symbol drawing: the drawing's entities, a block's members, its nested insert and a
// polyline's vertices.
TEST_F(DraftRun, BylConvertsTheDrawingAndItsBlocks) {
    planx::test::add_ltype("OAK", {1.0});
    // INNER has to be defined before OUTER, whose insert refers to it by name.
    planx::test::add_block("INNER", {with(zero_line, {6, std::string("OAK")})});
    planx::test::add_block("OUTER", {zero_line,
                                     {{0, std::string("INSERT")}, {8, std::string("0")}, {2, std::string("INNER")},
                                      {10, P{0, 0, 0}}}});
    planx::test::add_polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // The command takes 2D or 3D from the drawing's name. Saving as CHZSYM first puts a Z in third
    // place, which makes this a 3D symbol drawing.
    const std::string dxf = (tmp->path() / "CHZSYM.dxf").string();
    std::string out = run({"SAVEAS", dxf, "NRV_PLANX_BYL_2_BYB"});
    SCOPED_TRACE(out);
    EXPECT_THAT(out, HasSubstr("Processing Block table ... "));
    EXPECT_THAT(out, HasSubstr("Modifying block \"INNER\" ..."));
    // Every vertex of the polyline took the header's colour through CHPROP.
    ads_name pl;
    ads_entnext(nullptr, pl);
    // The walk starts at the polyline, the only entity added to the drawing itself, and steps on
    // through its vertices. The SEQEND after them has another type and ends the loop.
    for (ads_name v = {pl[0], pl[1]}; ads_entnext(v, v) == RTNORM;) {
        const rb_ptr l{ads_entget(v)};
        int colour = 256;
        std::string type;
        for (resbuf* r = l.get(); r; r = r->rbnext) {
            if (r->restype == 62) colour = r->resval.rint;
            if (r->restype == 0) type = r->resval.rstring;
        }
        if (type != "VERTEX") break;
        EXPECT_EQ(colour, 0);
    }
    const rb_ptr inner{ads_tblsearch("BLOCK", "INNER", 0)};
    ads_name first = {0, 0};
    // Group -2 of a block's table record is the name of its first entity, the way into the
    // members, which a walk through the drawing does not reach.
    for (resbuf* r = inner.get(); r; r = r->rbnext)
        if (r->restype == -2) {
            first[0] = r->resval.rlname[0];
            first[1] = r->resval.rlname[1];
        }
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_RDX");
    const rb_ptr member{ads_entgetx(first, &app)};
    // The member was made with the linetype OAK and no extended data, so finding the material here
    // shows that the conversion wrote it to the entity in the block.
    EXPECT_EQ(material_of(member.get()), "OAK");
}

}  // namespace
}  // namespace dr_test
