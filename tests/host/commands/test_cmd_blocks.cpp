// INSERT, MINSERT, BLOCK, WBLOCK and DDATTE: block files along the search path, redefinition,
// define-then-cancel, scale and rotation, attributes.
#include "cmd_fixture.h"
#include "host/ads/ads_entity.h"
#include "host/dxf/dxf.h"
#include "host/session/in_findfile.h"
#include "support/dxf_out.h"

#include <filesystem>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

// Feeds answer lists to the block commands and then checks the drawing database, the transcript or
// the file written. Most tests start with write_door, which builds a small drawing with the same
// commands, saves it with WBLOCK and puts a new empty drawing in its place, so the INSERT that
// follows has to get the block from disk. The drawing, system variables, search path and
// transcript are shared host state, which the fixture sets before a test and resets after it. A
// send may stop in the middle of a command: RTNORM then means only that the answers so far were
// taken, and cmd_active() tells whether a prompt is still open.
constexpr double kPi = std::numbers::pi;

class BlockTest : public CmdTest {
protected:
    // The base class resets the host first, so the search path set here is put on a fresh session.
    // With the test's own folder as the only directory given, a bare name such as "door" finds the
    // file this test wrote.
    void SetUp() override {
        CmdTest::SetUp();
        // One folder per test: the tests run in parallel processes.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::path(planx::test::dxf_out("cmdblocks_" + name));
        std::filesystem::create_directories(dir_);
        planx::host::set_search_dirs({dir_.string()});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the search path is emptied before the base class
        // resets the host.
        planx::host::set_search_dirs({});
        CmdTest::TearDown();
    }
    // A block drawing file DOOR.DXF: a line on layer DOORS and an attribute definition.
    void write_door(const std::string& file, double length) {
        // The current drawing is thrown away here and again at the end, so call this before making
        // anything the test needs, and fetch entity pointers and names only afterwards.
        auto d = db::Drawing::new_drawing();
        auto keep = std::unique_ptr<db::Drawing>();
        set_drawing(std::move(d));
        // Make also sets DOORS current, which puts the line below on it; the first empty answer
        // takes the layer the colour is offered for and the second ends LAYER.
        send({S("_.LAYER"), S("_Make"), S("DOORS"), S("_Color"), I(2), kEnter, kEnter});
        send({S("_.LINE"), P(0, 0), P(length, 0), kEnter});
        db::GroupList att{{0, std::string("ATTDEF")}, {8, std::string("0")}, {10, Point3{0, 1, 0}}, {40, 0.25},
                          {1, std::string("D1")}, {3, std::string("Door number")}, {2, std::string("NUM")},
                          {70, std::int16_t{0}}};
        ASSERT_EQ(ads::make_entity(att), RTNORM);
        std::vector<db::ObjId> all(drawing().entities().begin(), drawing().entities().end());
        std::string path = (dir_ / file).string();
        // WBLOCK asks before replacing a file, so one left by an earlier run would leave the
        // command waiting at that question.
        std::filesystem::remove(path);
        ASSERT_EQ(send({S("_.WBLOCK"), S(path), S("*")}), RTNORM) << transcript().text();
        set_drawing(db::Drawing::new_drawing());
        // Clears what making the file left behind, so that said() finds only text from the test's
        // own commands.
        drawing().journal().clear();
        cmd_journal_clear();
        transcript().clear();
    }
    std::filesystem::path dir_;
};

TEST_F(BlockTest, InsertOfAFileThenCancelDefinesTheBlockOnly) {
    write_door("door.dxf", 3);
    // The file on disk is door.dxf, so this also checks that a name in other case and with the DWG
    // extension finds it. The answers stop before the insertion point, with the block already
    // defined.
    ASSERT_EQ(send({S("_.INSERT"), S((dir_ / "DOOR.DWG").string())}), RTNORM) << transcript().text();
    EXPECT_TRUE(cmd_active());
    ASSERT_EQ(ads_command(RTNONE), RTNORM);
    const db::TableEntry* b = drawing().find_entry("BLOCK", "DOOR");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(db::group_int(b->groups(), 70) & 2, 2);  // it has attribute definitions
    // The line and the attribute definition.
    EXPECT_EQ(b->block->members().size(), 2u);
    EXPECT_EQ(live_count(), 0u);
    EXPECT_NE(drawing().find_entry("LAYER", "DOORS"), nullptr);
    EXPECT_EQ(db::group_int(drawing().find_entry("LAYER", "DOORS")->groups(), 62), 2);
}

// Reading a block file makes entities of its own, which must not end up in, or close, a block or
// polyline the application is still building through entmake.
TEST_F(BlockTest, InsertOfAFileLeavesTheApplicationsConstructionOpen) {
    write_door("door.dxf", 3);
    const db::GroupList line{{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 1, 0}}};
    struct Case {
        const char* what;
        std::vector<db::GroupList> opened, closed;  // made before and after the INSERT
        std::vector<std::string> walk;              // what the application's block holds at its end
    } cases[] = {
        {"a block definition",
         {{{0, std::string("BLOCK")}, {2, std::string("*nrv")}, {70, std::int16_t{1}}, {10, Point3{0, 0, 0}}}, line},
         {},
         {"LINE", "INSERT"}},
        {"a polyline inside a block definition",
         {{{0, std::string("BLOCK")}, {2, std::string("*nrv")}, {70, std::int16_t{1}}, {10, Point3{0, 0, 0}}},
          {{0, std::string("POLYLINE")}, {66, std::int16_t{1}}},
          {{0, std::string("VERTEX")}, {10, Point3{0, 0, 0}}}},
         {{{0, std::string("VERTEX")}, {10, Point3{1, 0, 0}}}, {{0, std::string("SEQEND")}}},
         {"POLYLINE"}},
    };
    for (const auto& c : cases) {
        // Each case starts with no block or polyline half made, even if the one before stopped
        // early.
        db::db_abandon_construction(drawing());
        for (const auto& l : c.opened) ASSERT_EQ(ads::make_entity(l), RTNORM) << c.what;
        // Defined from the file and then cancelled: nothing is placed.
        ASSERT_EQ(send({S("_.INSERT"), S("DOOR=" + (dir_ / "door.dxf").string())}), RTNORM) << transcript().text();
        ASSERT_EQ(ads_command(RTNONE), RTNORM);
        EXPECT_NE(drawing().find_entry("BLOCK", "DOOR"), nullptr) << c.what;
        EXPECT_TRUE(db::db_making_block(drawing())) << c.what;
        for (const auto& l : c.closed) ASSERT_EQ(ads::make_entity(l), RTNORM) << c.what;
        // The application's insert of the new block goes into its definition.
        if (c.walk.back() == "INSERT") {
            ASSERT_EQ(ads::make_entity({{0, std::string("INSERT")}, {2, std::string("DOOR")}, {10, Point3{0, 0, 0}}}), RTNORM);
        }
        // ENDBLK answers RTKWORD instead of RTNORM, and the block is then looked up under the last
        // block name, since "*nrv" is not the name it is stored by.
        ASSERT_EQ(ads::make_entity({{0, std::string("ENDBLK")}}), RTKWORD) << c.what;
        const db::TableEntry* b = drawing().find_entry("BLOCK", db::db_last_block_name(drawing()));
        ASSERT_NE(b, nullptr) << c.what;
        std::vector<std::string> walk;
        // Vertices are not members in their own right, so the polyline case expects a single
        // POLYLINE.
        for (db::ObjId m : b->block->members()) walk.push_back(drawing().entity(m)->type);
        EXPECT_EQ(walk, c.walk) << c.what;
    }
}

TEST_F(BlockTest, InsertByNameFindsTheFileAlongTheSearchPath) {
    write_door("door.dxf", 3);
    sv_set_int("attreq", 0);
    // The answers are the point, X scale 2, an empty answer that makes Y equal to X, and the
    // rotation in degrees; group 50 holds it in radians.
    ASSERT_EQ(send({S("_.INSERT"), S("door"), P(10, 0), R(2), kEnter, R(90)}), RTNORM) << transcript().text();
    const db::Entity* ins = last();
    ASSERT_EQ(ins->type, "INSERT");
    EXPECT_EQ(db::group_str(ins->groups(), 2), "DOOR");
    expect_point(db::group_point(ins->groups(), 10), {10, 0, 0});
    EXPECT_DOUBLE_EQ(db::group_real(ins->groups(), 41), 2.0);
    EXPECT_DOUBLE_EQ(db::group_real(ins->groups(), 42), 2.0);
    EXPECT_NEAR(db::group_real(ins->groups(), 50), kPi / 2, 1e-12);
    // attreq 0: the attribute takes its default without a prompt.
    ASSERT_EQ(ins->subs.size(), 2u);
    const db::Entity* a = drawing().entity(ins->subs[0]);
    EXPECT_EQ(db::group_str(a->groups(), 1), "D1");
    // Worked through: (0,1) becomes (0,2) when scaled, (-2,0) when turned, and (8,0) once moved to
    // the insertion point (10,0).
    expect_point(db::group_point(a->groups(), 10), {8, 0, 0});  // (0,1) scaled by 2 and turned by 90 degrees
    EXPECT_DOUBLE_EQ(db::group_real(a->groups(), 40), 0.5);
}

TEST_F(BlockTest, InsertAsksAttributesWithAttreq) {
    write_door("door.dxf", 3);
    // The three empty answers take the defaults for X scale, Y scale and rotation, so "101"
    // reaches the attribute prompt.
    ASSERT_EQ(send({S("_.INSERT"), S("door"), P(0, 0), kEnter, kEnter, kEnter, S("101")}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_TRUE(said("Door number <D1>: 101"));
    EXPECT_EQ(db::group_str(drawing().entity(last()->subs[0])->groups(), 1), "101");
}

TEST_F(BlockTest, InsertWithAttdiaTakesTheValuesFromTheScript) {
    write_door("door.dxf", 3);
    sv_set_int("attdia", 1);
    script({"B7"});
    // No attribute value is sent here; the command can finish only by taking "B7" from the
    // script's lines.
    ASSERT_EQ(send({S("_.INSERT"), S("door"), P(0, 0), kEnter, kEnter, kEnter}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(db::group_str(drawing().entity(last()->subs[0])->groups(), 1), "B7");
}

TEST_F(BlockTest, NameEqualsFileRedefines) {
    write_door("door.dxf", 3);
    send({S("_.INSERT"), S("door")});
    ads_command(RTNONE);
    write_door("door2.dxf", 5);
    send({S("_.INSERT"), S("door")});
    ads_command(RTNONE);
    const db::TableEntry* b = drawing().find_entry("BLOCK", "DOOR");
    auto line_end = [&] { return db::group_point(drawing().entity(b->block->members()[0])->groups(), 11); };
    expect_point(line_end(), {3, 0, 0});  // the drawing's definition is used as it is
    ASSERT_EQ(send({S("_.INSERT"), S("door=door2")}), RTNORM);
    ads_command(RTNONE);
    // Looked up again because the redefinition may have replaced the entry; line_end holds b by
    // reference and so reads the new one.
    b = drawing().find_entry("BLOCK", "DOOR");
    expect_point(line_end(), {5, 0, 0});
}

TEST_F(BlockTest, MissingFileFails) {
    // The failure comes at the name itself, and the command must not stay open waiting for a
    // point.
    EXPECT_EQ(send({S("_.INSERT"), S("nosuchblock")}), RTERROR);
    EXPECT_TRUE(said("Can't find file in search path."));
    EXPECT_FALSE(cmd_active());
}

TEST_F(BlockTest, ScaleAndRotateBeforeThePoint) {
    write_door("door.dxf", 3);
    sv_set_int("attreq", 0);
    // Scale and rotation given ahead of the point are not asked for again, so the point ends the
    // command. Scale sets all three axes, which is why Z is 3 as well.
    ASSERT_EQ(send({S("_.INSERT"), S("door"), S("_Scale"), R(3), S("_Rotate"), R(45), P(1, 1)}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 43), 3.0);
    EXPECT_NEAR(db::group_real(last()->groups(), 50), kPi / 4, 1e-12);
    // XYZ asks for the three factors one by one, and the last answer is the rotation.
    ASSERT_EQ(send({S("_.INSERT"), S("door"), P(1, 1), S("_XYZ"), R(1), R(2), R(3), R(0)}), RTNORM);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 42), 2.0);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 43), 3.0);
}

TEST_F(BlockTest, MinsertMakesAnArray) {
    write_door("door.dxf", 3);
    // Rows come before columns in the answers: 2 rows, 3 columns, 4 between rows, 5 between
    // columns. The entity keeps columns in groups 70 and 44 and rows in 71 and 45.
    ASSERT_EQ(send({S("_.MINSERT"), S("door"), P(0, 0), kEnter, kEnter, kEnter, I(2), I(3), R(4), R(5)}), RTNORM);
    const db::Entity* m = last();
    EXPECT_EQ(db::group_int(m->groups(), 70), 3);
    EXPECT_EQ(db::group_int(m->groups(), 71), 2);
    EXPECT_DOUBLE_EQ(db::group_real(m->groups(), 44), 5.0);
    EXPECT_DOUBLE_EQ(db::group_real(m->groups(), 45), 4.0);
}

TEST_F(BlockTest, BlockTakesTheSelectedEntitiesOut) {
    send({S("_.LINE"), P(0, 0), P(1, 1), kEnter});
    ads_name n;
    ads_entlast(n);
    ASSERT_EQ(send({S("_.BLOCK"), S("B1"), P(0, 0), E(n), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
    ASSERT_NE(drawing().find_entry("BLOCK", "B1"), nullptr);
    send({S("_.LINE"), P(0, 0), P(2, 2), kEnter});
    // Stops at the question whether to redefine B1; the next send goes on from there, with "L"
    // selecting the last entity made.
    ASSERT_EQ(send({S("_.BLOCK"), S("B1")}), RTNORM);
    EXPECT_TRUE(said("Block B1 already exists."));
    ASSERT_EQ(send({S("_Yes"), P(0, 0), S("L"), kEnter}), RTNORM);
    expect_point(db::group_point(drawing().entity(drawing().find_entry("BLOCK", "B1")->block->members()[0])->groups(), 11),
                 {2, 2, 0});
    // An empty selection makes no block and fails the command.
    EXPECT_EQ(send({S("_.BLOCK"), S("B2"), P(0, 0), kEnter}), RTERROR);
}

TEST_F(BlockTest, WblockOfABlockWritesAReadableDrawing) {
    send({S("_.CIRCLE"), P(1, 1), R(1)});
    ads_name n;
    ads_entlast(n);
    send({S("_.BLOCK"), S("RING"), P(1, 1), E(n), kEnter});
    std::string path = (dir_ / "ring.dxf").string();
    std::filesystem::remove(path);
    // Asked for as RING.DWG but read back below from ring.dxf, the name the writer really uses.
    ASSERT_EQ(send({S("_.WBLOCK"), S((dir_ / "RING.DWG").string()), S("RING")}), RTNORM) << transcript().text();
    auto r = dxf::dxf_read(path);
    ASSERT_TRUE(r.ok()) << r.error.text();
    ASSERT_EQ(r.drawing->entities().size(), 1u);
    EXPECT_EQ(r.drawing->entity(r.drawing->entities()[0])->type, "CIRCLE");
    // The block's base point becomes the drawing's insertion base, so inserting the file places
    // the ring as the block would.
    expect_point(db::group_point(r.drawing->header_var("$INSBASE")->groups, 10), {1, 1, 0});
    // An existing file is replaced only when asked.
    ASSERT_EQ(send({S("_.WBLOCK"), S(path)}), RTNORM);
    EXPECT_TRUE(cmd_active());
    ASSERT_EQ(send({S("_No")}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(send({S("_.WBLOCK"), S((dir_ / "x.dxf").string()), S("NOSUCH")}), RTERROR);
}

TEST_F(BlockTest, DdatteTakesValuesFromTheScript) {
    write_door("door.dxf", 3);
    sv_set_int("attreq", 0);
    send({S("_.INSERT"), S("door"), P(0, 0), kEnter, kEnter, kEnter});
    ads_name n;
    ads_entlast(n);
    script({"A-12"});
    ASSERT_EQ(send({S("_.DDATTE"), E(n)}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(db::group_str(drawing().entity(last()->subs[0])->groups(), 1), "A-12");
    send({S("_.POINT"), P(0, 0)});
    ads_entlast(n);
    // A point carries no attributes, so there is nothing to edit and the command is refused.
    EXPECT_EQ(send({S("_.DDATTE"), E(n)}), RTERROR);
}

}  // namespace
}  // namespace planx::host::cmd::testing
