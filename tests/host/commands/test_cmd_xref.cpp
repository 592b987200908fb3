// XREF: a drawing file attached as an xref block with its dependent layers, linetypes and blocks,
// picked into, frozen by wildcard, detached, undone; missing and unreadable files refused whole.
#include "cmd_fixture.h"
#include "host/db/db_resbuf.h"
#include "support/dxf_out.h"
#include "support/temp_dir.h"

#include <fstream>

namespace planx::host::cmd::testing {
namespace {

// Each test starts with two drawings: DESK.DXF in the temporary directory, and a host drawing that
// holds one line of its own. The text of the second is kept in before_, so detach, undo and
// refusals can be checked by comparing whole drawings.
class XrefTest : public CmdTest {
protected:
    planx::test::TempDir tmp{"planx-xref"};

    // DESK.DXF: a dashed red WALLS line, a control circle and a CHAIR block inserted at 5,5.
    void SetUp() override {
        CmdTest::SetUp();
        ASSERT_EQ(send({S("_.LINETYPE"), S("_Load"), S("DASHED"), kEnter, kEnter}), RTNORM) << transcript().text();
        ASSERT_EQ(send({S("_.LAYER"), S("_Make"), S("WALLS"), S("_Color"), S("1"), kEnter, S("_Ltype"), S("DASHED"),
                        kEnter, kEnter}),
                  RTNORM)
            << transcript().text();
        // _Make also makes the layer current, so this line lands on WALLS, and the circle below
        // lands on _NRV_CONTROL.
        send({S("_.LINE"), P(0, 0), P(10, 0), kEnter});
        ASSERT_EQ(send({S("_.LAYER"), S("_Make"), S("_NRV_CONTROL"), kEnter}), RTNORM);
        send({S("_.CIRCLE"), P(20, 20), R(1)});
        ASSERT_EQ(send({S("_.LAYER"), S("_Set"), S("WALLS"), kEnter}), RTNORM);
        send({S("_.LINE"), P(0, 0), P(1, 1), kEnter});
        // _L takes the line just drawn into CHAIR, so it leaves the drawing. The file then holds
        // three entities: a line, a circle and an insert.
        ASSERT_EQ(send({S("_.BLOCK"), S("CHAIR"), P(0, 0), S("_L"), kEnter}), RTNORM) << transcript().text();
        ASSERT_EQ(send({S("_.INSERT"), S("CHAIR"), P(5, 5), kEnter, kEnter, kEnter}), RTNORM);
        ASSERT_FALSE(dxf::dxf_write(drawing(), (tmp / "desk.dxf").string()).has_value());
        reset_host();
        ASSERT_EQ(send({S("_.LINE"), P(-5, -5), P(-6, -6), kEnter}), RTNORM);  // a drawing of its own
        before_ = without_handseed(dxf_text());
    }
    // Only desk.dxf is written, yet the tests ask for DESK.DWG. A successful attach therefore
    // shows that the command found the DXF of the same base name.
    std::string desk() { return (tmp / "DESK.DWG").string(); }
    // The three empty answers accept the defaults of the scale and rotation prompts after the
    // insertion point.
    int attach(const std::string& file) { return send({S("_.XREF"), S("_Attach"), S(file), P3(0, 0, 0), kEnter, kEnter, kEnter}); }
    // Returns group 70 of the entry, or -1 when the table has no such entry; the tests compare
    // with -1 to show that a symbol is absent.
    int flags(const char* table, const char* name) {
        const db::TableEntry* e = drawing().find_entry(table, name);
        return e ? db::group_int(e->groups(), 70) : -1;
    }
    std::string before_;
};

TEST_F(XrefTest, AttachMakesTheXrefBlockItsDependentSymbolsAndOneInsert) {
    ASSERT_EQ(attach(desk()), RTNORM) << transcript().text();
    const db::TableEntry* b = drawing().find_entry("BLOCK", "DESK");
    ASSERT_NE(b, nullptr);
    // Bit 4 of a block's flags marks an external reference. Group 1 keeps the path as it was
    // typed, with .DWG, not the name of the DXF.
    EXPECT_EQ(db::group_int(b->groups(), 70) & 4, 4);
    EXPECT_EQ(db::group_str(b->groups(), 1), desk());
    struct Case {
        const char* table;
        const char* name;
    } dependents[] = {{"LAYER", "DESK|WALLS"}, {"LAYER", "DESK|_NRV_CONTROL"}, {"LTYPE", "DESK|DASHED"}, {"BLOCK", "DESK|CHAIR"}};
    // 48 is 16, dependent on an xref, plus 32, xref resolved.
    for (const Case& k : dependents) EXPECT_EQ(flags(k.table, k.name) & 48, 48) << k.name;
    EXPECT_EQ(flags("LAYER", "WALLS"), -1) << "the file's layers enter only under the xref's name";
    EXPECT_EQ(db::group_str(drawing().find_entry("LAYER", "DESK|WALLS")->groups(), 6), "DESK|DASHED");
    const db::Entity* ins = last();
    ASSERT_EQ(ins->type, "INSERT");
    EXPECT_EQ(db::group_str(ins->groups(), 2), "DESK");
    expect_point(db::group_point(ins->groups(), 10), {0, 0, 0});
    EXPECT_EQ(db::group_real(ins->groups(), 41, 1), 1);
    EXPECT_EQ(db::group_real(ins->groups(), 50, 0), 0);
    std::size_t members = 0;
    // The block's direct members are the line, the circle and the insert of DESK|CHAIR. The
    // chair's own line belongs to the nested block and is not counted here.
    for (db::ObjId m : b->block->members()) {
        const db::Entity* e = drawing().entity(m);
        ++members;
        std::string layer = db::group_str(e->groups(), 8);
        EXPECT_TRUE(layer.rfind("DESK|", 0) == 0) << layer;
        if (e->type == "INSERT") {
            EXPECT_EQ(db::group_str(e->groups(), 2), "DESK|CHAIR");
        }
    }
    EXPECT_EQ(members, 3u);

    // The program's control layers of the reference are reached by a wildcard.
    ASSERT_EQ(send({S("'_.LAYER"), S("_Freeze"), S("*_nrv_control"), kEnter}), RTNORM);
    // Bit 1 is frozen. The leading * of the pattern covers the DESK| prefix and case does not
    // matter, while DESK|WALLS does not match and stays thawed.
    EXPECT_EQ(flags("LAYER", "DESK|_NRV_CONTROL") & 1, 1);
    EXPECT_EQ(flags("LAYER", "DESK|WALLS") & 1, 0);

    // A saved drawing keeps the reference, not the referenced file's contents.
    std::string out = planx::test::dxf_out("cmdxref_attached.dxf");
    ASSERT_FALSE(dxf::dxf_write(drawing(), out).has_value());
}

TEST_F(XrefTest, APickInsideTheXrefNamesItsInsertAsTheContainer) {
    ASSERT_EQ(attach(desk()), RTNORM) << transcript().text();
    db::ObjId xref_insert = db::last_entity(drawing());
    // (5, 0) lies on the line from 0,0 to 10,0, directly inside DESK, so there is one container.
    // The chair's line from 0,0 to 1,1 is inserted at 5,5 and passes through (5.5, 5.5), inside
    // both the chair's insert and the xref's.
    struct Case {
        double x, y;
        const char* type;
        std::size_t depth;
    } cases[] = {{5, 0, "LINE", 1}, {5.5, 5.5, "LINE", 2}};
    for (const Case& k : cases) {
        ads_name e;
        ads_point p = {k.x, k.y, 0};
        ads_matrix m;
        resbuf* chain = nullptr;
        // The nonzero fourth argument makes the call use the point in p instead of asking the user
        // for a pick.
        ASSERT_EQ(ads_nentselp(nullptr, e, p, 1, m, &chain), RTNORM) << k.x;
        const db::ResbufPtr chain_owner(chain);
        EXPECT_EQ(drawing().entity(db::name_id(drawing(), e))->type, k.type);
        std::vector<db::ObjId> ids;
        // The chain runs from the innermost container outwards, so the last name is the insert in
        // the drawing itself.
        for (resbuf* r = chain; r; r = r->rbnext) ids.push_back(db::name_id(drawing(), r->resval.rlname));
        ASSERT_EQ(ids.size(), k.depth) << k.x;
        EXPECT_EQ(ids.back(), xref_insert) << "the outermost container is the xref's insert";
    }
}

TEST_F(XrefTest, DetachTakesItAllOutAndUndoTakesEachStepBack) {
    ASSERT_EQ(attach(desk()), RTNORM) << transcript().text();
    std::string attached = without_handseed(dxf_text());
    ASSERT_EQ(send({S("_.XREF"), S("_Detach"), S("desk")}), RTNORM) << transcript().text();
    for (const char* n : {"DESK", "DESK|CHAIR"}) EXPECT_EQ(flags("BLOCK", n), -1) << n;
    EXPECT_EQ(flags("LAYER", "DESK|WALLS"), -1);
    EXPECT_EQ(flags("LTYPE", "DESK|DASHED"), -1);
    EXPECT_TRUE(live("INSERT").empty());
    EXPECT_EQ(without_handseed(dxf_text()), before_);
    // The first U takes back the detach and must restore the attached text exactly; the second
    // takes back the attach and leaves the line SetUp drew.
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), attached);
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), before_);
    EXPECT_EQ(send({S("_.XREF"), S("_Detach"), S("NOSUCH")}), RTERROR);
}

TEST_F(XrefTest, AMissingOrUnreadableFileIsRefusedWithNothingMade) {
    // Group 10 needs a number, so reading this LINE fails. The file is asked for as BROKEN.DWG,
    // the same way DESK is, while NONE has no file under either extension.
    std::ofstream(tmp / "broken.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    const std::string missing = (tmp / "NONE.DWG").string(), broken = (tmp / "BROKEN.DWG").string();
    struct Case {
        std::string file;
        const char* says;
    } cases[] = {{missing, "Can't find file"}, {broken, "Cannot read the xref"}};
    for (const Case& k : cases) {
        EXPECT_EQ(attach(k.file), RTERROR) << k.file;
        EXPECT_TRUE(said(k.says)) << transcript().text();
        // A refusal must also end the command, or the next send would be answering its prompts.
        EXPECT_FALSE(cmd_active());
        EXPECT_EQ(without_handseed(dxf_text()), before_) << k.file;
    }
    // A block of that name that is no xref stays as it is.
    ASSERT_EQ(send({S("_.BLOCK"), S("DESK"), P(0, 0), S("_L"), kEnter}), RTNORM);
    // DESK is now an ordinary block made from SetUp's line. The attach must stop before it brings
    // in dependent layers, which the -1 below confirms.
    EXPECT_EQ(attach(desk()), RTERROR);
    EXPECT_TRUE(said("already in use by a block"));
    EXPECT_EQ(flags("LAYER", "DESK|WALLS"), -1);
}

}  // namespace
}  // namespace planx::host::cmd::testing
