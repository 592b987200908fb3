// The entity inspector: the page of every entity kind the host has, the navigation through a
// selection and through sub-entities, the command-line listing, the table inquiry's pages and the
// inspector over a block's entities.
#include "dr_run.h"

#include "core/owned.h"
#include "drafting/entinfo.h"
#include "drawing/ent_read.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

namespace dr_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;
using P = planx::db::Point3;
using planx::db::GroupList;
using planx::test::make_entity;

std::string S(const char* s) { return s; }
std::int16_t I(int v) { return static_cast<std::int16_t>(v); }

struct page_case {
    const char* name;
    std::vector<GroupList> groups;  // the entity, then its sub-entities
    // Counted in ads_entnext steps from the main entity: 0 is the entity itself, 4 the fourth
    // record after it.
    int sub;                        // which of them is shown
    std::vector<std::string> lines; // lines the page holds
};

// The page of the entity made first of the groups, or of its sub-entity number sub.
std::vector<std::string> page_of(const std::vector<GroupList>& groups, int sub) {
    std::vector<planx::db::ObjId> made;
    for (const GroupList& g : groups) made.push_back(make_entity(g));
    ads_name first;
    // ads_entlast gives the last main entity and passes over vertices and the SEQEND. After a
    // polyline with its parts, this is therefore the POLYLINE itself.
    ads_entlast(first);
    // The entity shown: walk from the main entity to its sub-entity.
    ads_name e = {first[0], first[1]};
    for (int i = 0; i < sub; ++i) ads_entnext(e, e);
    ent_any any;
    std::vector<std::string> out;
    if (!ent_read_any(e, any, COORD_STORED, "*")) return out;
    nlist_ptr page;
    // The strings are copied out here because the page's list and the record are both released
    // before the function returns.
    if (entity_page_lines(any, slot_of(page)))
        for (nlist* n = page.get(); n; n = n->NEXT) out.push_back(n->STR1);
    ent_any_free(any);
    ent_free_parts(any);
    return out;
}

class EntPage : public DraftRun, public ::testing::WithParamInterface<page_case> {};

TEST_P(EntPage, ShowsTheFieldsOfTheKind) {
    const page_case& c = GetParam();
    const auto lines = page_of(c.groups, c.sub);
    // Stops here when the record gave no page, so that the failure names the case and does not
    // show up as a list of missing lines.
    ASSERT_FALSE(lines.empty()) << c.name;
    // Only the listed lines have to be present, in whatever order; a page may hold more. Each of
    // them must match to the character, tabs and blanks included.
    EXPECT_THAT(lines, IsSupersetOf(c.lines));
}

const GroupList line_groups = {{0, S("LINE")}, {10, P{0, 0, 0}}, {11, P{10, 0, 0}}};

// Several cases check flags that are sums. Attribute flags 10 are 2 + 8, constant and preset. Face
// flags 5 are 1 + 4, so edges 1 and 3 are invisible. Polyline flags 9 are 1 + 8, closed and 3D. In
// the polyface case sub 4 steps over the three corner vertices (192 = 128 + 64) to the face record
// (128). The arc's end angle of 1.5707963 is in radians and is shown rounded and as 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EntPage,
    ::testing::Values(
        page_case{"line", {line_groups}, 0,
                  {"1st END PT\t\t(10)\t: (0.0000, 0.0000, 0.0000)", "NORMAL VEC\t\t(210)\t: (0.0000, 0.0000 1.0000)"}},
        page_case{"arc",
                  {{{0, S("ARC")}, {10, P{0, 0, 0}}, {40, 5.0}, {50, 0.0}, {51, 1.5707963267948966}}},
                  0,
                  {"START ANGLE\t\t(50)\t: 0  (0 DEG)", "ENDING ANGLE\t\t(51)\t: 1.5708  (90 DEG)"}},
        page_case{"circle", {{{0, S("CIRCLE")}, {10, P{1, 2, 0}}, {40, 3.0}}}, 0, {"RADIUS\t\t(40)\t: 3.0000"}},
        page_case{"point", {{{0, S("POINT")}, {10, P{1, 2, 3}}}}, 0, {"PT       \t\t(10)\t: (1.0000, 2.0000, 3.0000)"}},
        page_case{"attdef",
                  {{{0, S("ATTDEF")}, {10, P{0, 0, 0}}, {40, 1.0}, {1, S("V")}, {2, S("TAG")}, {3, S("P?")}, {70, I(10)}}},
                  0,
                  {"TAG  \t\t(2)\t: \"TAG\"", "\tINVISIBLE:\tF", "\tCONSTANT:\tT", "\tVERIFY:\tF", "\tPRESET:\tT"}},
        page_case{"text_center",
                  {{{0, S("TEXT")}, {10, P{0, 0, 0}}, {11, P{5, 0, 0}}, {40, 1.0}, {1, S("A")}, {72, I(1)}}},
                  0,
                  {"VALUE\t\t(1)\t: \"A\"", "VERTICAL JUST\t\t(73)\t: 0  (Center)"}},
        page_case{"text_tcenter",
                  {{{0, S("TEXT")}, {10, P{0, 0, 0}}, {11, P{5, 0, 0}}, {40, 1.0}, {1, S("A")}, {72, I(1)}, {73, I(3)},
                    {71, I(2)}}},
                  0,
                  {"VERTICAL JUST\t\t(73)\t: 3  (TCenter)", "\tBACKWARDS"}},
        page_case{"solid", {{{0, S("SOLID")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}}, {12, P{0, 1, 0}}, {13, P{1, 1, 0}}}},
                  0, {"4th CORNER\t\t(13)\t: (1.0000, 1.0000, 0.0000)"}},
        page_case{"trace", {{{0, S("TRACE")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}}, {12, P{0, 1, 0}}, {13, P{1, 1, 0}}}},
                  0, {"1st CORNER\t\t(10)\t: (0.0000, 0.0000, 0.0000)"}},
        page_case{"3dface",
                  {{{0, S("3DFACE")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}}, {12, P{1, 1, 0}}, {13, P{0, 1, 0}}, {70, I(5)}}},
                  0,
                  {"INVIS FLAGS\t\t(70)\t: 5", "\tEDGE 1 : INVISIBLE", "\tEDGE 2 : VISIBLE", "\tEDGE 3 : INVISIBLE",
                   "\tEDGE 4 : VISIBLE"}},
        page_case{"ellipse",
                  {{{0, S("ELLIPSE")}, {10, P{0, 0, 0}}, {11, P{4, 0, 0}}, {40, 0.5}, {41, 0.0}, {42, 6.283185307179586}}},
                  0, {"MAJOR AXIS\t\t(11)\t: (4.0000, 0.0000, 0.0000)"}},
        page_case{"ray", {{{0, S("RAY")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}}}}, 0,
                  {"UNIT DIRECTION\t\t(11)\t: (1.0000, 0.0000, 0.0000)"}},
        page_case{"xline", {{{0, S("XLINE")}, {10, P{0, 0, 0}}, {11, P{0, 1, 0}}}}, 0, {"BASE PT\t\t(10)\t: (0.0000, 0.0000, 0.0000)"}},
        page_case{"mtext", {{{0, S("MTEXT")}, {10, P{0, 0, 0}}, {40, 1.0}, {1, S("NOTE")}, {71, I(5)}, {72, I(1)}}}, 0,
                  {"*** INCOMPLETE DUE TO AUTODESK !!! ***", "VALUE\t\t(1)\t: \"NOTE\"", "\tMiddle center",
                   "\tLeft to right"}},
        page_case{"dimension_bits",
                  {{{0, S("DIMENSION")}, {2, S("*D1")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}}, {70, I(33)}}},
                  0,
                  {"DIM TYPE\t\t(70)\t: 33"}},
        page_case{"polyface_face",
                  {{{0, S("POLYLINE")}, {66, I(1)}, {70, I(64)}, {10, P{0, 0, 0}}, {71, I(3)}, {72, I(1)}},
                   {{0, S("VERTEX")}, {10, P{0, 0, 0}}, {70, I(192)}},
                   {{0, S("VERTEX")}, {10, P{1, 0, 0}}, {70, I(192)}},
                   {{0, S("VERTEX")}, {10, P{0, 1, 0}}, {70, I(192)}},
                   {{0, S("VERTEX")}, {10, P{0, 0, 0}}, {70, I(128)}, {71, I(1)}, {72, I(2)}, {73, I(3)}},
                   {{0, S("SEQEND")}}},
                  4,
                  {"VFACE INDEX1\t\t(71)\t: 1", "VFACE INDEX3\t\t(73)\t: 3", "\tPolyface mesh vertex."}},
        page_case{"polyline",
                  {{{0, S("POLYLINE")}, {66, I(1)}, {70, I(9)}, {10, P{0, 0, 0}}},
                   {{0, S("VERTEX")}, {10, P{0, 0, 0}}, {70, I(32)}},
                   {{0, S("VERTEX")}, {10, P{1, 0, 0}}, {70, I(32)}},
                   {{0, S("SEQEND")}}},
                  0,
                  {"PLINE FLAGS\t\t(70)\t: 9", "\tClosed Polyline (or polygon mesh closed in M direction).",
                   "\tThis is a 3D polyline.", "\tNot smooth surface fitted."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraftRun, ADimensionWithMoreBitsThanItsTypeIsNotExplained) {
    // 33 is 32 + 1: type 1 is an aligned dimension, but the extra 32 keeps the page from naming
    // the type. The number itself is still shown, as the dimension_bits case checks.
    const auto lines = page_of({{{0, S("DIMENSION")}, {2, S("*D1")}, {10, P{0, 0, 0}}, {70, I(33)}}}, 0);
    for (const std::string& l : lines) EXPECT_THAT(l, Not(HasSubstr("(ALIGNED)")));
}

TEST_F(DraftRun, EveryKindTheReadersKnowHasAPage) {
    // Runs over the type codes as numbers, so a kind added between the two ends is covered here
    // without a change, and it then needs both an initial record and a page.
    for (int code = ET_3DFACE; code <= ET_ENDBLK; ++code) {
        ent_any any;
        any.type = code;
        // No reader fills this record, so rec is pointed at the storage inside the object by hand
        // before ent_init_code sets it up. The page is then built from initial values alone.
        any.rec = &any.store;
        ASSERT_TRUE(ent_init_code(code, any.rec));
        nlist_ptr page;
        EXPECT_TRUE(entity_page_lines(any, slot_of(page))) << ent_type_name(code);
        EXPECT_NE(page.get(), nullptr) << ent_type_name(code);
    }
}

TEST_F(DraftRun, EntdbStepsThroughTheSelection) {
    // Three lines at y = 0, 10 and 20, enough for a first, a middle and a last entity.
    for (int i = 0; i < 3; ++i) planx::test::add_line({0, 10.0 * i, 0}, {10, 10.0 * i, 0});
    // "ALL" and the empty answer make the selection. An entry with "@" keeps the state of the
    // dialog under that name for the checks, and one with "!" presses a button, so two presses of
    // button6 lead from entity 1 to entity 3.
    run({"NRV_PLANX_ENTDB", "ALL", "", "@first", "!button6", "!button6", "@third", ""});
    EXPECT_EQ(seen["first"].value["error"], "Entity 1 of 3.");
    // Stepping does not wrap round: the button for going back is off at the first entity and the
    // one for going on is off at the last.
    EXPECT_FALSE(seen["first"].enabled["button5"]);
    EXPECT_TRUE(seen["first"].enabled["button6"]);
    // Button1 opens the extended data, and these lines have none.
    EXPECT_FALSE(seen["first"].enabled["button1"]);
    EXPECT_EQ(seen["third"].value["error"], "Entity 3 of 3.");
    EXPECT_FALSE(seen["third"].enabled["button6"]);
    EXPECT_EQ(seen["first"].value["text2"], "LINE");
}

TEST_F(DraftRun, VerticesOfAPolyfaceLeaveOutItsFaces) {
    make_entity({{0, S("POLYLINE")}, {66, I(1)}, {70, I(64)}, {10, P{0, 0, 0}}, {71, I(3)}, {72, I(1)}});
    // 192 marks a corner vertex of a polyface mesh. The record made after the loop has 128 alone
    // and holds vertex numbers in 71 to 73, which makes it a face.
    for (P p : {P{0, 0, 0}, P{10, 0, 0}, P{0, 10, 0}}) make_entity({{0, S("VERTEX")}, {10, p}, {70, I(192)}});
    make_entity({{0, S("VERTEX")}, {10, P{0, 0, 0}}, {70, I(128)}, {71, I(1)}, {72, I(2)}, {73, I(3)}});
    make_entity({{0, S("SEQEND")}});
    // Button3 shows the vertices, button4 the faces of the same polyline, and button9 goes back up
    // to the main entity, where it is switched off again.
    run({"NRV_PLANX_ENTDB", "ALL", "", "@pl", "!button3", "@vertices", "!button4", "@faces", "!button9", "@back", ""});
    EXPECT_TRUE(seen["pl"].enabled["button3"]);
    EXPECT_TRUE(seen["pl"].enabled["button4"]);
    EXPECT_FALSE(seen["pl"].enabled["button2"]);
    EXPECT_EQ(seen["vertices"].value["error"], "Sub-Entity 1 of 4.");  // three vertices and the SEQEND
    EXPECT_EQ(seen["faces"].value["error"], "Sub-Entity 1 of 2.");     // one face record and the SEQEND
    EXPECT_EQ(seen["back"].value["error"], "Entity 1 of 1.");
    EXPECT_FALSE(seen["back"].enabled["button9"]);
}

TEST_F(DraftRun, TheExtendedDataViewListsEveryApplicationFirst) {
    ads_regapp("APP_B");
    ads_regapp("APP_A");
    // APP_B is registered and attached before APP_A, so the alphabetical order expected below
    // cannot come from the order of the data.
    make_entity({{0, S("LINE")}, {10, P{0, 0, 0}}, {11, P{5, 0, 0}}, {-3, std::monostate{}}, {1001, S("APP_B")},
                 {1000, S("b")}, {1001, S("APP_A")}, {1070, I(7)}});
    // Row 0 of the popup is "*", the view of all applications, so "pop1=1" picks APP_A.
    run({"NRV_PLANX_ENTDB", "ALL", "", "!button1", "@xd", "pop1=1", "@app", "", ""});
    EXPECT_EQ(seen["xd"].list["pop1"], (std::vector<std::string>{"*", "APP_A", "APP_B"}));
    // With "*" chosen the list holds both applications: two 1001 groups, the string of APP_B and
    // the number of APP_A.
    EXPECT_EQ(seen["xd"].list["list1"].size(), 4u);
    EXPECT_EQ(seen["app"].list["list1"], (std::vector<std::string>{"1001\t\"APP_A\"", "1070\t7"}));
}

TEST_F(DraftRun, EntcontrolWithoutControlRecordsSaysSo) {
    std::string out = run({"NRV_PLANX_ENTCONTROL"});
    EXPECT_THAT(out, HasSubstr("No entities on layer \"_NRV_CONTROL\"."));
}

TEST_F(DraftRun, EntdbRawWalksTheVertices) {
    planx::test::add_polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // The point 10,5 lies in the middle of the second segment. "Yes" asks for the vertices, and
    // the empty answers serve the prompts that wait for return between the records.
    std::string out = run({"NRV_PLANX_ENTDB_RAW", "10,5", "Yes", "", "", "", ""});
    EXPECT_THAT(out, HasSubstr("RAW ENTITY DATA: >>>>>"));
    EXPECT_THAT(out, HasSubstr("(0 . \"POLYLINE\")"));
    EXPECT_THAT(out, HasSubstr("HIT RETURN FOR VERTEX #3 >>>"));
    EXPECT_THAT(out, HasSubstr("HIT RETURN FOR SEQEND >>>"));
    // One record for each of the three points; a walk that stopped early or showed a vertex twice
    // would change the count.
    EXPECT_EQ(count(out, "(0 . \"VERTEX\")"), 3);
}

TEST_F(DraftRun, EntdbRawOfALineAsksNothing) {
    planx::test::add_line({0, 0, 0}, {10, 0, 0});
    // The script ends with the pick. A line has no sub-entities, so the question whether to view
    // them must not come up.
    std::string out = run({"NRV_PLANX_ENTDB_RAW", "5,0"});
    EXPECT_THAT(out, HasSubstr("(0 . \"LINE\")"));
    EXPECT_THAT(out, Not(HasSubstr("View")));
}

TEST_F(DraftRun, TblinqShowsTablesAndTheirFlags) {
    // The layer is made with colour -3 and flags 5. The page shows the colour as 3, and 5 is 1 +
    // 4, frozen and locked.
    planx::test::add_layer("ZFROZEN", -3, 5);
    planx::test::add_block("DOT", {line_groups});
    // The inquiry opens on the APPID table. "pop1=3" changes to the layers, "list1=1" picks the
    // second row, ZFROZEN, and "pop1=1" changes to the blocks, where button2 opens the entity
    // inspector on the block's contents.
    run({"NRV_PLANX_TBLINQ", "@appid", "pop1=3", "@layer", "list1=1", "@frozen", "pop1=1", "@block", "!button2",
         "@inside", "", ""});
    const auto& first = seen["appid"].list["list2"];
    // The rows are read by index below, so a short list has to stop the test here.
    ASSERT_GE(first.size(), 3u);
    // Entity names and handles differ between runs, so only the beginning of the row is compared;
    // rfind with position 0 can match nowhere else.
    EXPECT_EQ(first[0].rfind("ENAME\t\t(-1)\t: <", 0), 0u);
    EXPECT_EQ(first[1], "ETYPE\t\t(0)\t: APPID");
    EXPECT_EQ(first[2].rfind("HANDLE\t\t(5)\t: ", 0), 0u);
    EXPECT_EQ(seen["layer"].list["list1"], (std::vector<std::string>{"0", "ZFROZEN"}));
    const auto& frozen = seen["frozen"].list["list2"];
    EXPECT_THAT(frozen, Contains("COLOR\t\t(62)\t: 3"));
    EXPECT_THAT(frozen, Contains("\tLayer is FROZEN"));
    EXPECT_THAT(frozen, Contains("\tLayer is LOCKED"));
    EXPECT_TRUE(seen["block"].enabled["button2"]);
    EXPECT_EQ(seen["inside"].name, "entinfo");
    EXPECT_EQ(seen["inside"].value["rrow1"], "rb1");
    EXPECT_EQ(seen["inside"].value["error"].rfind("Entity 1 of ", 0), 0u);
}

}  // namespace
}  // namespace dr_test
