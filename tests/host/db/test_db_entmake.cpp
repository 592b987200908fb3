/*
 * These tests drive the making and changing of entities through group lists and compare the
 * answer, the error code and the list read back with what is expected. Most of them are tables run
 * in a loop over one drawing, which lives on from case to case, so names and open entities left by
 * one case are there for the next. Lists go in through the fixture's make and mod or straight
 * through make_entity, and come back through get and getx. The last two tests look below the
 * lists, at the packed bytes of the records, and replay work to show that neither the order of
 * calls nor the packing changes a result.
 */
#include "db_fixture.h"
#include "host/db/db_entcheck.h"
#include "host/db/db_kinds.h"
#include "host/dxf/dxf.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {

// Points shared by the tables below. The objects further down that are built at start-up, such as
// run_cases, copy them, so they must stay defined above those: within one file such objects are
// set up in order of definition.
const Point3 kP{1, 2, 0};
const Point3 kQ{4, 6, 0};
// The extrusion a listing is expected to show when the made list gave no 210.
const Point3 kZ{0, 0, 1};
// Besides being the origin, this is the zero extrusion that must be refused with 42, and the
// second point (11) a plain TEXT is listed with.
const Point3 kO{0, 0, 0};
// Infinity and NaN appear only in lists that must be refused. NaN is unequal to itself, so a
// listing expected to hold one could not be matched by a plain comparison.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One list to make and the answer it must get. For an accepted list err is 0; what labels the
// failure message, as the loops give no other clue to the row.
struct MakeCase {
    const char* what;
    GroupList list;
    int result;
    int err;
};

}  // namespace

// The cases share one drawing, and none of them may leave a POLYLINE, an INSERT with attributes or
// a BLOCK open: the refusals 37 and 46 of VERTEX, SEQEND, ATTRIB and ENDBLK hold only while
// nothing is waiting for its parts.
TEST_F(DbTest, EntmakeAcceptsAndRefuses) {
    // Needed by the extended data cases: the same list is accepted under PLANX and refused with 50
    // under OTHER, which is not registered here.
    ASSERT_EQ(ads_regapp("PLANX"), RTNORM);
    // Limits are tested from both sides. Colours 0 and 256 pass while -1 and 257 give 27; a layer
    // name of 31 characters passes and one of 32 gives 25. Of two groups with the same code the
    // first decides: 999 then 3 is refused, 3 then 999 is accepted. The largest real, 1.7e308, is
    // still finite and must pass, so the check is for infinity and NaN and not for size.
    const MakeCase cases[] = {
        {"plain line", {{0, str("LINE")}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"lower-case type", {{0, str("line")}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"missing end point", {{0, str("LINE")}, {10, kP}}, RTERROR, 47},
        {"no type", {{8, str("0")}, {10, kP}}, RTERROR, 47},
        {"circle without radius", {{0, str("CIRCLE")}, {10, kP}}, RTERROR, 47},
        {"arc without end angle", {{0, str("ARC")}, {10, kP}, {40, 1.0}, {50, 0.0}}, RTERROR, 47},
        {"text without string", {{0, str("TEXT")}, {10, kP}, {40, 1.0}}, RTERROR, 47},
        {"colour 0", {{0, str("LINE")}, {62, S{0}}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"colour 256", {{0, str("LINE")}, {62, S{256}}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"colour 257", {{0, str("LINE")}, {62, S{257}}, {10, kP}, {11, kQ}}, RTERROR, 27},
        {"colour -1", {{0, str("LINE")}, {62, S{-1}}, {10, kP}, {11, kQ}}, RTERROR, 27},
        {"the first of two colours counts", {{0, str("LINE")}, {62, S{999}}, {10, kP}, {62, S{3}}, {11, kQ}}, RTERROR, 27},
        {"a second colour is not looked at", {{0, str("LINE")}, {62, S{3}}, {10, kP}, {62, S{999}}, {11, kQ}}, RTNORM, 0},
        {"linetype BYBLOCK", {{0, str("LINE")}, {6, str("BYBLOCK")}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"linetype continuous", {{0, str("LINE")}, {6, str("continuous")}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"linetype not loaded", {{0, str("LINE")}, {6, str("DASHED")}, {10, kP}, {11, kQ}}, RTERROR, 26},
        {"bad layer name", {{0, str("LINE")}, {8, str("A<B")}, {10, kP}, {11, kQ}}, RTERROR, 25},
        {"empty layer name", {{0, str("LINE")}, {8, str("")}, {10, kP}, {11, kQ}}, RTERROR, 25},
        {"layer name of 32", {{0, str("LINE")}, {8, std::string(32, 'L')}, {10, kP}, {11, kQ}}, RTERROR, 25},
        {"layer name of 31", {{0, str("LINE")}, {8, std::string(31, 'L')}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"text style missing", {{0, str("TEXT")}, {7, str("ROMANS")}, {10, kP}, {40, 1.0}, {1, str("x")}},
         RTERROR, 28},
        {"insert of missing block", {{0, str("INSERT")}, {2, str("NOPE")}, {10, kP}}, RTERROR, 39},
        {"zero extrusion", {{0, str("CIRCLE")}, {10, kP}, {40, 1.0}, {210, kO}}, RTERROR, 42},
        {"space 2", {{0, str("LINE")}, {67, S{2}}, {10, kP}, {11, kQ}}, RTERROR, 22},
        {"insert of a layout", {{0, str("INSERT")}, {2, str("*Model_Space")}, {10, kP}}, RTERROR, 39},
        {"viewport", {{0, str("VIEWPORT")}, {10, kP}, {40, 1.0}, {41, 1.0}}, RTERROR, 54},
        {"kind outside the model", {{0, str("HATCH")}, {10, kP}}, RTERROR, 36},
        {"layer entry", {{0, str("LAYER")}, {2, str("X")}}, RTERROR, 36},
        {"vertex without polyline", {{0, str("VERTEX")}, {10, kP}}, RTERROR, 37},
        {"seqend without owner", {{0, str("SEQEND")}}, RTERROR, 37},
        {"attrib without insert", {{0, str("ATTRIB")}, {10, kP}, {40, 1.0}, {1, str("v")}, {2, str("T")}}, RTERROR,
         37},
        {"endblk without block", {{0, str("ENDBLK")}}, RTERROR, 46},
        {"xdata of registered app", {{0, str("LINE")}, {10, kP}, {11, kQ}, {-3, {}}, {1001, str("PLANX")},
                                     {1000, str("v")}}, RTNORM, 0},
        {"xdata of unknown app", {{0, str("LINE")}, {10, kP}, {11, kQ}, {-3, {}}, {1001, str("OTHER")},
                                  {1000, str("v")}}, RTERROR, 50},
        {"ignores -1 and 5", {{-1, EntRef{12345}}, {0, str("POINT")}, {5, str("0")}, {10, kP}}, RTNORM, 0},
        // numbers no drawing file can hold, and circles that are none
        {"infinite point", {{0, str("LINE")}, {10, Point3{kInf, 0, 0}}, {11, kQ}}, RTERROR, 22},
        {"NaN in a point", {{0, str("LINE")}, {10, kP}, {11, Point3{0, 0, kNaN}}}, RTERROR, 22},
        {"infinite thickness", {{0, str("LINE")}, {39, -kInf}, {10, kP}, {11, kQ}}, RTERROR, 22},
        {"NaN angle", {{0, str("ARC")}, {10, kP}, {40, 1.0}, {50, kNaN}, {51, 1.0}}, RTERROR, 22},
        {"infinite real in extended data", {{0, str("LINE")}, {10, kP}, {11, kQ}, {-3, {}}, {1001, str("PLANX")},
                                            {1040, kInf}}, RTERROR, 22},
        {"NaN point in extended data", {{0, str("LINE")}, {10, kP}, {11, kQ}, {-3, {}}, {1001, str("PLANX")},
                                        {1010, Point3{kNaN, 0, 0}}}, RTERROR, 22},
        {"largest real", {{0, str("LINE")}, {10, Point3{1.7e308, 0, 0}}, {11, kQ}}, RTNORM, 0},
        {"circle of negative radius", {{0, str("CIRCLE")}, {10, kP}, {40, -2.0}}, RTERROR, 22},
        {"circle of radius 0", {{0, str("CIRCLE")}, {10, kP}, {40, 0.0}}, RTERROR, 22},
        {"arc of negative radius", {{0, str("ARC")}, {10, kP}, {40, -1.0}, {50, 0.0}, {51, 1.0}}, RTERROR, 22},
    };
    for (const auto& c : cases) {
        // Cleared before each case, as the accepted ones expect 0 afterwards; otherwise the code
        // of an earlier refusal, say 47, could still be standing there.
        planx::host::set_errno(0);
        EXPECT_EQ(make(c.list), c.result) << c.what;
        EXPECT_EQ(get_errno(), c.err) << c.what;
    }
}

// Values of another type than their code's reach the database from the host's own callers (a
// result buffer takes its type from its code).
TEST_F(DbTest, EntmakeOfTheHostRefusesValuesOfAnotherType) {
    // The type matters for some codes and not for others. Colour 3 as a long is refused although
    // its value is in range, whereas a long 1 in group 67 is taken and a long 2 is refused for its
    // value, with 22. A text style given as a real does not stop the TEXT from being made.
    const MakeCase cases[] = {
        {"colour as a long", {{0, str("LINE")}, {62, std::int32_t{3}}, {10, kP}, {11, kQ}}, RTERROR, 27},
        {"linetype not a name", {{0, str("LINE")}, {6, S{1}}, {10, kP}, {11, kQ}}, RTERROR, 26},
        {"layer not a name", {{0, str("LINE")}, {8, S{1}}, {10, kP}, {11, kQ}}, RTERROR, 25},
        {"paper space as a long", {{0, str("LINE")}, {67, std::int32_t{1}}, {10, kP}, {11, kQ}}, RTNORM, 0},
        {"space 2 as a long", {{0, str("LINE")}, {67, std::int32_t{2}}, {10, kP}, {11, kQ}}, RTERROR, 22},
        {"extrusion not a point", {{0, str("CIRCLE")}, {10, kP}, {40, 1.0}, {210, 1.0}}, RTERROR, 42},
        {"style not a name", {{0, str("TEXT")}, {7, 2.0}, {10, kP}, {40, 1.0}, {1, str("x")}}, RTNORM, 0},
    };
    for (const auto& c : cases) {
        // Called directly, so the lists skip the result buffer and keep their odd types. Status
        // and error come back in the Outcome, which is why errno is neither cleared nor read here.
        Outcome o = planx::db::make_entity(d(), c.list);
        EXPECT_EQ(o.status, c.result) << c.what;
        if (c.result == RTERROR) {
            EXPECT_EQ(o.error, c.err) << c.what;
        }
    }
}

// Each list is made and read back, to show what the listing adds, drops and reorders compared with
// what was given.
TEST_F(DbTest, EntgetListsAreComplete) {
    // Values that equal the default vanish: linetype BYLAYER, colour 256 and thickness 0.0 are
    // given in the second case and not listed. Missing ones are filled in: a SOLID of three
    // corners lists its third, kQ, again as 13. The order is that of the kind, not of the caller:
    // an ARC shows 210 before 50 and 51, and a 67 given late comes right after the type.
    struct Case {
        GroupList made;
        GroupList listed;  // without -1 and 5
    } cases[] = {
        {{{0, str("LINE")}, {10, kP}, {11, kQ}},
         {{0, str("LINE")}, {8, str("0")}, {10, kP}, {11, kQ}, {210, kZ}}},
        {{{0, str("LINE")}, {8, str("walls")}, {6, str("BYLAYER")}, {62, S{256}}, {39, 0.0}, {10, kP}, {11, kQ}},
         {{0, str("LINE")}, {8, str("WALLS")}, {10, kP}, {11, kQ}, {210, kZ}}},
        {{{0, str("LINE")}, {62, S{1}}, {6, str("continuous")}, {67, S{1}}, {39, 2.0}, {10, kP}, {11, kQ}},
         {{0, str("LINE")}, {67, S{1}}, {8, str("0")}, {6, str("CONTINUOUS")}, {62, S{1}}, {39, 2.0}, {10, kP},
          {11, kQ}, {210, kZ}}},
        {{{0, str("CIRCLE")}, {40, 2.0}, {10, kP}},
         {{0, str("CIRCLE")}, {8, str("0")}, {10, kP}, {40, 2.0}, {210, kZ}}},
        {{{0, str("ARC")}, {10, kP}, {40, 1.0}, {50, 0.5}, {51, 1.5}},
         {{0, str("ARC")}, {8, str("0")}, {10, kP}, {40, 1.0}, {210, kZ}, {50, 0.5}, {51, 1.5}}},
        {{{0, str("POINT")}, {10, kP}, {60, S{1}}},
         {{0, str("POINT")}, {8, str("0")}, {60, S{1}}, {10, kP}, {210, kZ}, {50, 0.0}}},
        {{{0, str("TEXT")}, {10, kP}, {40, 0.5}, {1, str("Hi")}},
         {{0, str("TEXT")}, {8, str("0")}, {10, kP}, {40, 0.5}, {1, str("Hi")}, {50, 0.0}, {41, 1.0}, {51, 0.0},
          {7, str("STANDARD")}, {71, S{0}}, {72, S{0}}, {11, kO}, {210, kZ}, {73, S{0}}}},
        {{{0, str("SOLID")}, {10, kO}, {11, kP}, {12, kQ}},
         {{0, str("SOLID")}, {8, str("0")}, {10, kO}, {11, kP}, {12, kQ}, {13, kQ}, {210, kZ}}},
        {{{0, str("3DFACE")}, {10, kO}, {11, kP}, {12, kQ}, {13, kP}},
         {{0, str("3DFACE")}, {8, str("0")}, {10, kO}, {11, kP}, {12, kQ}, {13, kP}, {70, S{0}}}},
        {{{0, str("SHAPE")}, {10, kP}, {40, 1.0}, {2, str("box")}},
         {{0, str("SHAPE")}, {8, str("0")}, {10, kP}, {40, 1.0}, {2, str("box")}, {50, 0.0}, {41, 1.0}, {51, 0.0},
          {210, kZ}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(make(c.made), RTNORM) << group_str(c.made, 0);
        // Read through last(), so each case must have added its entity before the next one runs;
        // the ASSERT above stops the test if it did not.
        auto got = get(last());
        ASSERT_TRUE(got);
        EXPECT_EQ(stable(*got), c.listed) << group_str(c.made, 0);
        // The comparison above leaves out the name and the handle, as they differ from run to run,
        // so their places are checked here: -1 comes first and 5 third, with the type between
        // them.
        EXPECT_EQ(got->at(0).code, -1);
        EXPECT_EQ(got->at(2).code, 5);
    }
}

// The entity is built by hand and goes in with add and place instead of make, so its groups are
// stored just as given and the listing alone has to put them right.
TEST_F(DbTest, EntitiesReadFromAFileAreListedComplete) {
    // As an old file gives them: no extrusion, groups in another order, BYLAYER spelled out.
    auto e = std::make_unique<Entity>();
    e->type = "ARC";
    // Out of order on purpose: 51 stands before 50 and both before 40 and 10, 210 is missing, and
    // colour 256 is spelled out. The listing must reorder them, add 210 and drop the 62.
    e->groups() = {{8, str("Walls")}, {62, S{256}}, {51, 1.5}, {50, 0.5}, {40, 1.0}, {10, kP}};
    ObjId id = d().add(std::move(e));
    d().place(id);
    EXPECT_EQ(stable(*get(name_of(id))), (GroupList{{0, str("ARC")}, {8, str("WALLS")}, {10, kP}, {40, 1.0},
                                                    {210, kZ}, {50, 0.5}, {51, 1.5}}));
    // Upper-casing belongs to reading: the list says WALLS while the record keeps the spelling of
    // the file.
    EXPECT_EQ(group_str(d().entity(id)->groups(), 8), "Walls") << "storage is untouched";
}

TEST_F(DbTest, NamesReadFromAFileAreListedUpperCase) {
    // The bytes E9 and C9 are é and É in ANSI_1252, so the third row needs that code page to be in
    // force. The last row is already upper case and must come back unchanged.
    const struct {
        const char* stored;
        const char* listed;
    } cases[] = {{"Walls", "WALLS"},   {"WALLS", "WALLS"},          {"w\xE9", "W\xC9"},
                 {"A-1_b", "A-1_B"},   {"\xC9T\xC9", "\xC9T\xC9"}};
    for (const auto& c : cases) {
        auto e = std::make_unique<Entity>();
        e->type = "LINE";
        // The same name is stored as layer and as linetype, so one entity checks both codes.
        e->groups() = {{8, str(c.stored)}, {6, str(c.stored)}, {10, kP}, {11, kQ}};
        ObjId id = d().add(std::move(e));
        d().place(id);
        auto listed = get(name_of(id));
        ASSERT_TRUE(listed);
        EXPECT_EQ(group_str(*listed, 8), c.listed) << c.stored;
        EXPECT_EQ(group_str(*listed, 6), c.listed) << c.stored;
    }
}

// A caller's group 5 must have no effect. The list asks for handle 1, yet the entity gets one of
// its own, different from that of the line made before it.
TEST_F(DbTest, EntmakeGivesFreshHandlesAndIgnoresTheGivenOnes) {
    Name a = line();
    ASSERT_EQ(make({{0, str("LINE")}, {5, str("1")}, {10, kP}, {11, kQ}}), RTNORM);
    Name b = last();
    auto ha = group_str(*get(a), 5);
    auto hb = group_str(*get(b), 5);
    EXPECT_NE(ha, hb);
    EXPECT_NE(hb, "1");
    // The listed handle is text and the record's is a number, so it is parsed before comparing.
    // Text that is no handle turns into 0 and fails against a record's non-zero handle.
    EXPECT_EQ(parse_handle(hb).value_or(0), d().record(id_of(b))->handle);
}

TEST_F(DbTest, EntmakeMakesMissingLayersAndUsesTheCurrentOne) {
    // The current layer is set with mixed case, so that the listing below also shows the name in
    // upper case.
    d().edit_header_var("$CLAYER").groups = {{8, str("Current")}};
    ASSERT_NE(ensure_layer(d(), "Current"), nullptr);
    // An explicit layer 0 must win over the current layer; only the list without a group 8, made
    // next, may land on CURRENT.
    Name n = line({0, 0, 0}, {1, 1, 0}, "0");
    EXPECT_EQ(group_str(*get(n), 8), "0");
    ASSERT_EQ(make({{0, str("LINE")}, {10, kP}, {11, kQ}}), RTNORM);
    EXPECT_EQ(group_str(*get(last()), 8), "CURRENT");

    // The layer must be absent first, or finding it afterwards would not show that making the line
    // created it.
    ASSERT_EQ(d().find_entry("LAYER", "NEWLAYER"), nullptr);
    line(kP, kQ, "NewLayer");
    // Looked up in a third spelling: it was made as NewLayer, is stored as NEWLAYER, and is found
    // as newlayer. A layer made this way starts with colour 7 and linetype CONTINUOUS.
    const TableEntry* layer = d().find_entry("LAYER", "newlayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name, "NEWLAYER");
    EXPECT_EQ(group_int(layer->groups(), 62), 7);
    EXPECT_EQ(group_str(layer->groups(), 6), "CONTINUOUS");
}

// The layers a complex entity's parts name are made when it is complete, whichever of them come
// by turns or repeat.
TEST_F(DbTest, EntmakeMakesTheMissingLayersOfEveryPart) {
    // Each case uses layer names that no other case uses, since the drawing is kept between them
    // and the loop first checks that the layers are missing.
    const struct {
        const char* what;
        std::vector<GroupList> lists;
        // The main entity's layer comes first, then those of its vertices, then that of the
        // SEQEND. In the last case a VERTEX without a layer goes on 0, while a SEQEND without one
        // takes its owner's, P4.
        std::vector<const char*> layers;  // each part's, in order
    } cases[] = {
        {"vertices on new layers by turns",
         {{{0, str("POLYLINE")}, {8, str("P1")}, {66, S{1}}},
          {{0, str("VERTEX")}, {8, str("NEWA")}, {10, kP}},
          {{0, str("VERTEX")}, {8, str("newa")}, {10, kQ}},
          {{0, str("VERTEX")}, {8, str("NEWB")}, {10, kO}},
          {{0, str("VERTEX")}, {8, str("NEWA")}, {10, kP}},
          {{0, str("SEQEND")}, {8, str("P1")}}},
         {"P1", "NEWA", "NEWA", "NEWB", "NEWA", "P1"}},
        {"parts on their owner's new layer, the end on another",
         {{{0, str("POLYLINE")}, {8, str("P2")}, {66, S{1}}},
          {{0, str("VERTEX")}, {8, str("P2")}, {10, kP}},
          {{0, str("VERTEX")}, {8, str("P2")}, {10, kQ}},
          {{0, str("SEQEND")}, {8, str("P3")}}},
         {"P2", "P2", "P2", "P3"}},
        {"parts without a layer of their own",
         {{{0, str("POLYLINE")}, {8, str("P4")}, {66, S{1}}},
          {{0, str("VERTEX")}, {10, kP}},
          {{0, str("VERTEX")}, {8, str("P5")}, {10, kQ}},
          {{0, str("SEQEND")}}},
         {"P4", "0", "P5", "P4"}},
    };
    for (const auto& c : cases) {
        for (const char* layer : c.layers) {
            // Layer 0 is there from the start, so it is left out of the check for missing layers.
            if (std::string_view(layer) != "0") {
                ASSERT_EQ(d().find_entry("LAYER", layer), nullptr) << c.what << ": " << layer;
            }
        }
        for (const auto& l : c.lists) ASSERT_EQ(make(l), RTNORM) << c.what;
        const Entity* main = d().entity(id_of(last()));
        ASSERT_NE(main, nullptr) << c.what;
        // The SEQEND counts among the subs. In the first case four vertices and the end make five,
        // and the POLYLINE itself makes the six layers listed.
        ASSERT_EQ(main->subs.size() + 1, c.layers.size()) << c.what;
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            // Part 0 is the POLYLINE and part i is subs[i - 1], which lines the parts up with the
            // layers table.
            const Entity* e = i == 0 ? main : d().entity(main->subs[i - 1]);
            ASSERT_NE(e, nullptr) << c.what;
            // This reads the stored groups and not a listing: the vertex given as newa must
            // already be stored as NEWA.
            EXPECT_EQ(group_str(e->groups(), 8), c.layers[i]) << c.what << ", part " << i;
            EXPECT_NE(d().find_entry("LAYER", c.layers[i]), nullptr) << c.what << ": layer " << c.layers[i];
        }
    }
}

TEST_F(DbTest, EntmakeWorksOnFrozenAndLockedLayers) {
    ensure_layer(d(), "L");
    lock_layer("L");
    const TableEntry* e = d().find_entry("LAYER", "L");
    // Bit 1 of group 70 marks a layer as frozen. It is or'ed in so that the flags set by
    // lock_layer stay, and the layer is then frozen and locked at once.
    set_group(d().edit(e->id)->groups(), {70, S(group_int(e->groups(), 70) | 1)});
    EXPECT_EQ(make({{0, str("LINE")}, {8, str("L")}, {10, kP}, {11, kQ}}), RTNORM);
}

// The definition is made as door and inserted as Door; the listing gives DOOR. The insert names
// only a block and a point, so the scales of 1.0, the zero rotation, counts and spacings and the
// extrusion are all filled in.
TEST_F(DbTest, InsertOfAnExistingBlock) {
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("door")}, {70, S{0}}, {10, kO}}), RTNORM);
    ASSERT_EQ(make({{0, str("LINE")}, {10, kO}, {11, kP}}), RTNORM);
    // The end of a block answers RTKWORD and not RTNORM, which is how a caller can tell a finished
    // definition from an ordinary entity.
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    ASSERT_EQ(make({{0, str("INSERT")}, {2, str("Door")}, {10, kP}}), RTNORM);
    EXPECT_EQ(stable(*get(last())),
              (GroupList{{0, str("INSERT")}, {8, str("0")}, {2, str("DOOR")}, {10, kP}, {41, 1.0}, {42, 1.0},
                         {43, 1.0}, {50, 0.0}, {70, S{0}}, {71, S{0}}, {44, 0.0}, {45, 0.0}, {210, kZ}}));
}

TEST_F(DbTest, ArcWithThicknessAndExtrusionSurvivesASave) {
    // The stairs' round nosing: an arc standing in the world X-Z plane, extruded along -Y.
    const Point3 down{0, -1, 0}, centre{0.3125, 6.25, 0};
    GroupList arc{{0, str("ARC")}, {39, 1.5}, {10, centre}, {40, 0.8125}, {210, down}, {50, 1.9656}, {51, 4.3176}};
    ASSERT_EQ(make(arc), RTNORM);
    // The listing is taken before the save and kept as a value, as the drawing it came from is
    // replaced below.
    auto want = stable(*get(last()));
    EXPECT_EQ(group_real(want, 39), 1.5);
    EXPECT_EQ(group_point(want, 210), down);
    EXPECT_EQ(group_point(want, 10), centre) << "kept in its own entity system";
    std::string text = planx::dxf::dxf_write_string(d());
    auto r = planx::dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok());
    // From here on last() and get() work on the drawing read back from the text, so the comparison
    // covers the whole way out and in again.
    planx::host::set_drawing(std::move(r.drawing));
    EXPECT_EQ(stable(*get(last())), want);
}

// No presence or absence is stated outright. The test asks only that entry_exists and find_entry
// agree, after each step and for every probe, so a kept answer that has gone stale shows up as a
// difference.
TEST_F(DbTest, TableLookupsOfEntmakeFollowEveryChangeOfTheTables) {
    // The answers entmake and entmod keep between calls must be find_entry's after each change.
    const struct {
        const char* table;
        const char* name;
    } probes[] = {{"LAYER", "NEW"}, {"LAYER", "new"}, {"LAYER", "RENAMED"}, {"LAYER", "0"},
                  {"APPID", "APP"}, {"LTYPE", "CONTINUOUS"}, {"LAYER", "\xE9t\xE9"}};
    auto agree = [&](const Drawing& dr, const char* step) {
        for (const auto& p : probes)
            EXPECT_EQ(entry_exists(dr, p.table, p.name), dr.find_entry(p.table, p.name) != nullptr)
                << step << ": " << p.table << " " << p.name;
    };
    // The order matters: the rename looks up NEW and the erasure looks up RENAMED, each using the
    // entry found without a check, so each needs the step before it. The code page steps change no
    // table, yet they can change an answer: E9 and C9 are a lower and upper case pair in ANSI_1252
    // but not in DOS850. The first page is set again afterwards, as it is a setting shared with
    // the tests that follow.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a new drawing", [] {}},
        {"a layer made", [&] { ensure_layer(d(), "NEW"); }},
        {"an application registered", [&] { regapp("APP"); }},
        {"the layer renamed",
         [&] { d().edit_entry(d().find_entry("LAYER", "NEW")->id)->name = "RENAMED"; }},
        {"the layer erased", [&] { d().edit_entry(d().find_entry("LAYER", "RENAMED")->id)->erased = true; }},
        {"undone", [&] { d().journal().steps(1); }},
        {"a layer of a letter the code page upper-cases", [&] { ensure_layer(d(), "\xC9T\xC9"); }},
        {"another code page", [] { planx::fs::set_ansi_code_page("DOS850"); }},
        {"the first code page again", [] { planx::fs::set_ansi_code_page("ANSI_1252"); }},
        {"a layer made by entmake", [&] { line(kP, kQ, "NEW"); }},
    };
    // The probes are asked after each single change, so that answers are already held when the
    // next change comes and would have to be given up.
    for (const auto& s : steps) {
        s.change();
        agree(d(), s.what);
    }
    // Answers held for one drawing must not be given for another. Asking the second and then the
    // first again catches a memory that goes by table and name alone.
    auto other = Drawing::new_drawing();
    agree(*other, "another drawing");
    agree(d(), "the first drawing again");
}

namespace {

// A LINE with the extended data marker -3 followed by the given groups, unchecked, so that broken
// data can be passed as well. An empty argument still leaves the marker, with nothing behind it.
GroupList line_x(GroupList xdata) {
    GroupList g = {{0, str("LINE")}, {10, kP}, {11, kQ}, {-3, std::monostate{}}};
    g.insert(g.end(), xdata.begin(), xdata.end());
    return g;
}

// A run of lists made one after another, as a program hands them over.
struct RunCase {
    const char* what;
    std::vector<GroupList> lists;
};

// The codes and their order are the same in each list made here and only the values vary, which is
// what lets one list follow the way worked out for the one before. The order is not that of a
// listing (210 stands before 10), and 1070 comes three times, so places and not just codes have to
// match.
GroupList wall_line(const char* ltype, const char* layer, double thickness, S color, Point3 a, Point3 b,
                    const char* handle) {
    return {{0, str("LINE")},    {6, str(ltype)},     {8, str(layer)},      {39, thickness},
            {62, S{color}},      {67, S{0}},          {210, kZ},            {10, a},
            {11, b},             {-3, std::monostate{}}, {1001, str("PLANX")}, {1070, S{1}},
            {1000, str("WALL")}, {1005, str(handle)}, {1070, S{2}},         {1070, S{3}}};
}

// No answers are written down here: the test below runs each sequence twice and compares the runs.
// Refused lists are mixed in on purpose, such as colour 257 between good wall lines, a LINE inside
// an open POLYLINE or a second SEQEND, because what was remembered must not be upset by them. Face
// records vary in sign and in zero places under the same codes, as with 72 of -2 and then 2.
const RunCase run_cases[] = {
    {"wall lines of defaults and of values",
     {wall_line("CONTINUOUS", "A-WALL", 0.0, 256, kO, kP, "1A"), wall_line("BYLAYER", "a-wall", 2.0, 3, kP, kQ, "1B"),
      wall_line("CONTINUOUS", "A-WALL", 0.0, 256, kQ, kO, "1C")}},
    {"a refusal between lines of the same codes",
     {wall_line("CONTINUOUS", "A-WALL", 0.0, 256, kO, kP, "1A"), wall_line("CONTINUOUS", "A-WALL", 0.0, 257, kO, kP, "1A"),
      wall_line("CONTINUOUS", "A<B", 0.0, 7, kO, kP, "1A"), wall_line("DASHED", "A-WALL", 0.0, 7, kO, kP, "1A"),
      wall_line("CONTINUOUS", "A-WALL", 0.0, 7, kO, kP, "1A")}},
    {"values of another type",
     {{{0, str("LINE")}, {62, 3.0}, {10, kP}, {11, kQ}},
      {{0, str("LINE")}, {62, S{3}}, {10, kP}, {11, kQ}},
      {{0, str("LINE")}, {62, S{3}}, {10, str("here")}, {11, kQ}},
      {{0, str("LINE")}, {8, 1.5}, {10, kP}, {11, kQ}}}},
    {"missing groups",
     {{{0, str("CIRCLE")}, {10, kP}}, {{0, str("CIRCLE")}, {10, kQ}}, {{0, str("CIRCLE")}, {10, kQ}, {40, 2.0}},
      {{8, str("0")}, {10, kP}}, {{0, str("ARC")}, {10, kP}, {40, 1.0}, {50, 0.0}}}},
    {"odd extended data",
     {line_x({{1001, str("PLANX")}, {1002, str("{")}, {1000, str("a")}, {1002, str("}")}}),
      line_x({{1001, str("PLANX")}, {1002, str("{")}, {1000, str("a")}}),
      line_x({{1001, str("planx")}, {1000, str("a")}, {1001, str("OTHER")}}),
      line_x({{1000, str("a")}, {1001, str("PLANX")}}), line_x({{1001, str("PLANX")}, {8, str("0")}}),
      line_x({{1001, str("PLANX")}}), line_x({}), line_x({{1001, str("PLANX")}, {1040, 2.0}, {1001, str("PLANX")}})}},
    {"a polyline and its vertices",
     {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{1}}, {8, str("P")}},
      {{0, str("VERTEX")}, {10, kP}, {-3, std::monostate{}}, {1001, str("PLANX")}, {1070, S{1}}},
      {{0, str("VERTEX")}, {10, kQ}, {42, 1.0}},
      {{0, str("VERTEX")}, {10, kO}},
      {{0, str("LINE")}, {10, kP}, {11, kQ}},
      {{0, str("SEQEND")}},
      {{0, str("SEQEND")}}}},
    {"a polyface mesh",
     {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}},
      {{0, str("VERTEX")}, {10, kP}, {70, S{192}}},
      {{0, str("VERTEX")}, {10, kQ}, {70, S{192}}},
      {{0, str("VERTEX")}, {10, kO}, {70, S{192}}},
      {{0, str("VERTEX")}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{3}}},
      {{0, str("VERTEX")}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{9}}},
      {{0, str("SEQEND")}}}},
    {"a wall's mesh: vertices and face records of one set of codes, values changing",
     {{{0, str("POLYLINE")}, {8, str("A-WALL")}, {66, S{1}}, {70, S{64}}, {10, kO}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {10, kP}, {70, S{192}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {10, kQ}, {70, S{192}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {10, kO}, {70, S{192}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {10, kZ}, {70, S{192}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {6, str("BYLAYER")}, {62, S{256}}, {70, S{128}}, {71, S{1}},
       {72, S{-2}}, {73, S{3}}, {74, S{0}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {6, str("CONTINUOUS")}, {62, S{3}}, {70, S{128}}, {71, S{0}},
       {72, S{2}}, {73, S{3}}, {74, S{4}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {6, str("BYLAYER")}, {62, S{256}}, {70, S{128}}, {71, S{-1}},
       {72, S{3}}, {73, S{4}}, {74, S{2}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {6, str("BYLAYER")}, {62, S{256}}, {70, S{192}}, {71, S{1}},
       {72, S{2}}, {73, S{3}}, {74, S{0}}},
      {{0, str("SEQEND")}, {8, str("A-WALL")}},
      {{0, str("POLYLINE")}, {8, str("A-WALL")}, {66, S{1}}, {70, S{64}}, {10, kO}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {10, kP}, {70, S{192}}},
      {{0, str("VERTEX")}, {8, str("A-WALL")}, {6, str("BYLAYER")}, {62, S{256}}, {70, S{128}}, {71, S{1}},
       {72, S{1}}, {73, S{1}}, {74, S{0}}},
      {{0, str("SEQEND")}, {8, str("A-WALL")}}}},
    {"a block, its members and an insert of it",
     {{{0, str("BLOCK")}, {2, str("DOOR")}, {70, S{0}}, {10, kO}},
      {{0, str("LINE")}, {10, kP}, {11, kQ}},
      {{0, str("LINE")}, {10, kQ}, {11, kP}, {8, str("INNER")}},
      {{0, str("INSERT")}, {2, str("DOOR")}, {10, kP}},
      {{0, str("ENDBLK")}},
      {{0, str("INSERT")}, {2, str("DOOR")}, {10, kP}},
      {{0, str("INSERT")}, {2, str("door")}, {10, kQ}, {41, 2.0}},
      {{0, str("INSERT")}, {2, str("NONE")}, {10, kQ}}}},
    {"an insert with attributes",
     {{{0, str("BLOCK")}, {2, str("TAG")}, {70, S{2}}, {10, kO}},
      {{0, str("ATTDEF")}, {10, kO}, {40, 1.0}, {1, str("v")}, {2, str("T")}, {3, str("p")}},
      {{0, str("ENDBLK")}},
      {{0, str("INSERT")}, {66, S{1}}, {2, str("TAG")}, {10, kP}},
      {{0, str("ATTRIB")}, {10, kP}, {40, 1.0}, {1, str("one")}, {2, str("t")}},
      {{0, str("ATTRIB")}, {10, kQ}, {40, 1.0}, {1, str("two")}, {2, str("T")}},
      {{0, str("SEQEND")}}}},
    {"texts, solids and a table entry",
     {{{0, str("TEXT")}, {10, kP}, {40, 1.0}, {1, str("a")}, {7, str("standard")}},
      {{0, str("TEXT")}, {10, kQ}, {40, 2.0}, {1, str("b")}, {7, str("ROMANS")}},
      {{0, str("SOLID")}, {10, kO}, {11, kP}, {12, kQ}},
      {{0, str("SOLID")}, {10, kQ}, {11, kP}, {12, kO}},
      {{0, str("DIMSTYLE")}, {2, str("MINE")}, {70, S{0}}},
      {{0, str("VIEWPORT")}, {10, kP}, {40, 1.0}, {41, 1.0}}}},
};

}  // namespace

// Each list made right after one of its codes (the way it went is followed) and after a list of
// other codes (worked out afresh) answers alike and leaves the same records.
TEST_F(DbTest, ListsMadeAfterTheirOwnCodesMakeWhatTheyMakeAfterOthers) {
    // What one run leaves behind, in a form that can be compared as a whole: the status and error
    // of each list, then each record's contents.
    struct Made {
        std::vector<std::pair<int, int>> answers;
        std::vector<std::tuple<std::string, Handle, GroupList, Xdata, bool>> records;
        std::vector<std::vector<std::byte>> packed;  // each record's stored bytes
    };
    // Makes all the lists of one case in order, preparing the memory of normalize_groups before
    // each of them: with the list's own codes if primed, otherwise with others.
    auto run = [&](const RunCase& c, bool primed) {
        // Both runs have to start from the same state, since the handles and the order of the
        // records are part of what is compared.
        planx::host::reset_host();
        regapp("PLANX");
        Made m;
        for (const auto& l : c.lists) {
            // Primed with the list's own groups before -3, or with a list of codes none of them has.
            auto mark = std::find_if(l.begin(), l.end(), [](const Group& g) { return g.code == -3; });
            const Group* type = find_group(l, 0);
            // A list may lack its type, as one under missing groups does, or have a type with no
            // row. Then there is nothing to prime with, and the POINT list is used in either run.
            const KindRow* row = type != nullptr && type->str() != nullptr ? kind_row(upper(*type->str())) : nullptr;
            // Takes the normalized groups and is then dropped. The call is made only for the codes
            // it leaves remembered.
            GroupList scratch;
            if (primed && row != nullptr)
                normalize_groups(*row, GroupList(l.begin(), mark), "0", scratch);
            else
                normalize_groups(*kind_row("POINT"), GroupList{{10, kP}}, "0", scratch);
            Outcome o = make_entity(d(), GroupList(l));
            m.answers.emplace_back(o.status, o.error);
        }
        // Ids start at 1, and next_id() is the first one not yet given out. Going through record()
        // rather than entity() brings in table entries and erased records too, and dead() is noted
        // for each.
        for (ObjId id = 1; id < d().next_id(); ++id)
            if (const Record* r = d().record(id)) {
                // The bytes are copied out, so that the result of this run stands by itself once
                // the next run resets the host. Comparing them is stricter than comparing the
                // decoded lists, which could be equal with a different packing.
                std::vector<std::byte> bytes(r->packed_groups().begin(), r->packed_groups().end());
                bytes.insert(bytes.end(), r->packed_xdata().begin(), r->packed_xdata().end());
                m.packed.push_back(std::move(bytes));
                m.records.emplace_back(r->type, r->handle, r->groups(), r->xdata(), r->dead());
            }
        return m;
    };
    for (const auto& c : run_cases) {
        Made fresh = run(c, false);
        Made followed = run(c, true);
        EXPECT_EQ(followed.answers, fresh.answers) << c.what;
        EXPECT_EQ(followed.records.size(), fresh.records.size()) << c.what;
        EXPECT_TRUE(followed.records == fresh.records) << c.what;
        EXPECT_TRUE(followed.packed == fresh.packed) << c.what << ": the same bytes stored";
        // Two runs that refuse everything would be equal as well. At least one list has to be
        // accepted for the comparison to mean anything; the RTKWORD of an ENDBLK counts as
        // accepted.
        EXPECT_TRUE(std::any_of(fresh.answers.begin(), fresh.answers.end(),
                                [](const auto& a) { return a.first != RTERROR; }))
            << c.what << ": something is made";
    }
}

namespace {

// One change to the drawing, with a name for the trace of a failure.
struct PackStep {
    const char* what;
    std::function<void()> run;
};

}  // namespace

// What ads_entmake and ads_entmod store stays packed: the entity lists through a read what it
// lists once decoded, an edit that fits writes over its own bytes, and undo gives back each list
// as it was read before.
TEST_F(DbTest, MadeAndChangedEntitiesStayPackedAndReadAsDecoded) {
    // Both applications are used by the steps below, and extended data under an unregistered name
    // would be refused.
    regapp("PLANX");
    regapp("OTHER");
    const Name a = line(kO, kQ);
    // Takes the list by value and adds the marker, the application and one string, so the caller's
    // groups always come before the extended data.
    auto with_xdata = [&](GroupList g, const char* app, std::string text) {
        g.push_back({-3, std::monostate{}});
        g.push_back({1001, str(app)});
        g.push_back({1000, std::move(text)});
        return g;
    };
    // The address, not the content, of the stored bytes: an unchanged address shows that an edit
    // wrote over them in place.
    auto a_bytes = [&] { return d().record(id_of(a))->packed_groups().data(); };
    // An edit no longer than the stored lists writes over the record's own bytes.
    auto in_place = [&](const char* text) {
        const std::byte* was = a_bytes();
        // An ASSERT that fails in this lambda leaves only the lambda. The failure is recorded, but
        // the rest of the step loop still runs.
        ASSERT_EQ(mod(with_xdata({{-1, EntRef{id_of(a)}}}, "PLANX", text)), RTNORM);
        EXPECT_EQ(a_bytes(), was);
    };
    // The order carries the sizes: the PLANX string goes from 4 characters to 4, then to 300, and
    // later down to 1, and the two steps in place rely on the room left by those before them. The
    // line is erased last, as the steps above still change it, and the step that changes the
    // insert needs it to be the last entity made.
    const PackStep steps[] = {
        {"extended data given", [&] { ASSERT_EQ(mod(with_xdata({{-1, EntRef{id_of(a)}}}, "PLANX", "wall")), RTNORM); }},
        {"the same size again, in place", [&] { in_place("door"); }},
        {"longer", [&] { ASSERT_EQ(mod(with_xdata({{-1, EntRef{id_of(a)}}}, "PLANX", std::string(300, 'w'))), RTNORM); }},
        {"a second application", [&] { ASSERT_EQ(mod(with_xdata({{-1, EntRef{id_of(a)}}}, "OTHER", "x")), RTNORM); }},
        {"shorter, in place", [&] { in_place("w"); }},
        {"groups changed", [&] { ASSERT_EQ(mod({{-1, EntRef{id_of(a)}}, {11, kP}, {62, S{3}}}), RTNORM); }},
        {"a polyline with its vertices",
         [&] {
             ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}}), RTNORM);
             ASSERT_EQ(make(with_xdata({{0, str("VERTEX")}, {10, kP}}, "PLANX", "v")), RTNORM);
             ASSERT_EQ(make({{0, str("VERTEX")}, {10, kQ}, {42, 1.0}}), RTNORM);
             ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
         }},
        {"a text", [&] { ASSERT_EQ(make({{0, str("TEXT")}, {10, kP}, {40, 1.0}, {1, std::string(40, 't')}}), RTNORM); }},
        {"a block and an insert of it (its column and row counts of 0 are the model's)",
         [&] {
             ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("door")}, {70, S{0}}, {10, kO}}), RTNORM);
             ASSERT_EQ(make({{0, str("LINE")}, {10, kO}, {11, kP}}), RTNORM);
             ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
             ASSERT_EQ(make(with_xdata({{0, str("INSERT")}, {2, str("Door")}, {10, kP}}, "PLANX", "i")), RTNORM);
         }},
        {"the insert changed", [&] { ASSERT_EQ(mod({{-1, EntRef{id_of(last())}}, {10, kQ}}), RTNORM); }},
        {"erased", [&] { ASSERT_EQ(ads_entdel(a.data()), RTNORM); }},
    };
    // Every record's read (with all its extended data), by id; none for an erased one.
    auto reads = [&] {
        // The entry for an id sits at index id - 1. Erased or absent entities keep an empty place,
        // so that the indexes still match the ids when two of these lists are compared.
        std::vector<std::optional<GroupList>> out;
        for (ObjId id = 1; id < d().next_id(); ++id)
            out.push_back(d().entity(id) != nullptr ? getx(name_of(id), {"*"}) : std::nullopt);
        return out;
    };
    // before[i] holds the reads taken just before step i, which is the state that undoing step i
    // has to bring back.
    std::vector<std::vector<std::optional<GroupList>>> before;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        before.push_back(reads());
        // Each change is wrapped in one journal step, however many lists it makes, so that
        // steps(1) further down takes back exactly that change.
        d().journal().begin_step(s.what);
        s.run();
        d().journal().end_step();
        const auto now = reads();
        // The drawing is written the same with every entity decoded.
        planx::dxf::DxfError err;
        // Written while the entities are packed; this text is the measure for the second writing
        // below, when they are all decoded.
        const std::string written = planx::dxf::dxf_write_string(d(), &err);
        ASSERT_FALSE(written.empty()) << err.text();
        for (ObjId id = 1; id < d().next_id(); ++id) {
            const Entity* e = d().entity(id);
            if (e == nullptr) continue;
            SCOPED_TRACE(e->type);
            // (a definition's ENDBLK is the drawing's own, made as its one group)
            GroupList scratch;
            if (e->type != "ENDBLK") {
                // An entity without groups has nothing to pack, so the flag must be set exactly
                // when the view holds something. The same goes for extended data below.
                EXPECT_EQ(e->packed_state().groups, !e->groups_view(scratch).empty());
            }
            EXPECT_EQ(e->packed_state().xdata, e->has_xdata());
            // Decoded, it reads the same; packed again too (the journal kept quiet: no change).
            Journal::Quiet quiet(d().journal());
            // The two calls on the editable record are made for their effect: they decode its
            // lists, which the check after them confirms for the groups. The read must equal the
            // one taken while packed, and again once keep_packed has packed the record anew.
            Record* r = d().edit(id);
            r->groups();
            r->xdata();
            EXPECT_FALSE(r->packed_state().groups);
            EXPECT_EQ(getx(name_of(id), {"*"}), now[id - 1]);
            d().keep_packed(*d().edit(id));
            EXPECT_EQ(getx(name_of(id), {"*"}), now[id - 1]);
        }
        // Lives to the end of the step, so it covers both the decoding here and the packing after
        // the second writing. Were these edits journaled, the undo loop would no longer meet one
        // journal step for each change.
        Journal::Quiet quiet(d().journal());
        for (ObjId id = 1; id < d().next_id(); ++id)
            if (d().entity(id) != nullptr) {
                d().edit(id)->groups();
                d().edit(id)->xdata();
            }
        EXPECT_EQ(planx::dxf::dxf_write_string(d(), &err), written);
        // Everything is packed again before the next step, since the steps in place compare
        // addresses of packed bytes and the checks above expect packed entities.
        for (ObjId id = 1; id < d().next_id(); ++id)
            if (d().entity(id) != nullptr) d().keep_packed(*d().edit(id));
    }
    // Counts down with an unsigned index: the test comes before the decrement, so the eleven steps
    // are undone from 10 to 0 and the loop ends without going below zero.
    for (std::size_t i = std::size(steps); i-- > 0;) {
        SCOPED_TRACE(steps[i].what);
        // An empty answer would mean that there was nothing to undo, and the comparison after it
        // would be made against the wrong state.
        ASSERT_FALSE(d().journal().steps(1).empty());
        const auto now = reads();
        // Only the ids that existed before the step are compared, so now may be the longer list; j
        // + 1 turns the index back into the record's id.
        for (std::size_t j = 0; j < before[i].size(); ++j) EXPECT_EQ(now[j], before[i][j]) << "record " << j + 1;
    }
}
