// UNDO restores a drawing exactly: its DXF text after a run of commands and UNDO Back is the
// text before them (the handle seed aside: handles are never given out twice).
#include "cmd_fixture.h"
#include "support/dxf_out.h"

#include <fstream>

namespace planx::host::cmd::testing {
namespace {

// Compares a drawing's DXF text before a run of changes with its text after UNDO, and after REDO
// in one test. The setup builds a small base drawing. Each test then takes the text, opens a mark
// or a group, calls the shared run of changes and undoes it, so the mark or group has to come
// before the changes.
class UndoDxf : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        send({S("_.LAYER"), S("_Make"), S("BASE"), kEnter});
        send({S("_.LINE"), P(0, 0), P(10, 0), kEnter});
        send({S("_.TEXT"), P(1, 1), R(0.5), R(0), S("before")});
        // Drops what the setup recorded, so the steps to undo start with the test's own.
        drawing().journal().clear();
    }
    // A failed ASSERT here leaves only this function; the calling test goes on.
    void run_changes() {
        // Making WALLS current first lets BASE be frozen, as the current layer can't be.
        ASSERT_EQ(send({S("_.LAYER"), S("_Make"), S("WALLS"), S("_Color"), I(1), S("BASE"), S("_Freeze"), S("BASE"),
                        kEnter}),
                  RTNORM);
        ASSERT_EQ(send({S("'_.LINETYPE"), S("_Load"), S("DASHED"), S("acad.lin"), kEnter}), RTNORM);
        sv_set_str("celtype", "DASHED");
        ASSERT_EQ(send({S("_.PLINE"), P(0, 0), S("_Width"), R(0.2), kEnter, P(5, 0), P(5, 5), S("_Close")}), RTNORM);
        ASSERT_EQ(send({S("_.CIRCLE"), P(2, 2), R(1)}), RTNORM);
        ASSERT_EQ(send({S("_.UCS"), S("_Origin"), P(3, 3)}), RTNORM);
        ASSERT_EQ(send({S("_.UCS"), S("_Save"), S("WORK")}), RTNORM);
        // Points are now in the moved UCS: (1,0) here is (4,3) in the WCS.
        ASSERT_EQ(send({S("_.ARC"), P(1, 0), P(0, 1), P(-1, 0)}), RTNORM);
        ads_name n;
        // Taken before BLOCK, which removes the arc from the drawing.
        ads_entlast(n);
        ASSERT_EQ(send({S("_.BLOCK"), S("ARCB"), P(0, 0), E(n), kEnter}), RTNORM);
        ASSERT_EQ(send({S("_.INSERT"), S("ARCB"), P(4, 4), R(2), kEnter, R(30)}), RTNORM);
        ASSERT_EQ(send({S("_.RENAME"), S("_Block"), S("ARCB"), S("ARC2")}), RTNORM);
        ASSERT_EQ(send({S("_.TEXT"), S("_Ce"), P(0, 0), R(1), R(0), S("after")}), RTNORM);
        ASSERT_EQ(send({S("_.ZOOM"), S("_Extents")}), RTNORM);
        ASSERT_EQ(send({S("_.HANDLES"), S("_On")}), RTNORM);
    }
};

TEST_F(UndoDxf, BackRestoresTheDrawingByteForByte) {
    std::string before = dxf_text();
    ASSERT_EQ(send({S("_.UNDO"), S("_Mark")}), RTNORM);
    run_changes();
    std::string changed = dxf_text();
    // Without a real change, the comparison after Back would prove nothing.
    ASSERT_NE(without_handseed(changed), without_handseed(before));
    ASSERT_EQ(send({S("_.UNDO"), S("_Back")}), RTNORM);
    std::string after = dxf_text();
    // EXPECT, not ASSERT, so both files are still written for comparison when the texts differ.
    EXPECT_EQ(without_handseed(after), without_handseed(before));
    std::ofstream(planx::test::dxf_out("cmd_undo_before.dxf")) << before;
    std::ofstream(planx::test::dxf_out("cmd_undo_after.dxf")) << after;
}

TEST_F(UndoDxf, RedoAfterBackGivesTheChangedDrawingAgain) {
    std::string before = dxf_text();
    ASSERT_EQ(send({S("_.UNDO"), S("_Mark")}), RTNORM);
    run_changes();
    std::string changed = dxf_text();
    ASSERT_EQ(send({S("_.UNDO"), S("_Back")}), RTNORM);
    // One REDO brings back all that Back undid.
    ASSERT_EQ(send({S("_.REDO")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), without_handseed(changed));
    ASSERT_EQ(send({S("_.UNDO"), S("_Back")}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), without_handseed(before)) << "the steps redone are steps again";
}

TEST_F(UndoDxf, GroupAndCountRestoreAlike) {
    std::string before = dxf_text();
    ASSERT_EQ(send({S("_.UNDO"), S("_Group")}), RTNORM);
    run_changes();
    ASSERT_EQ(send({S("_.UNDO"), S("_End")}), RTNORM);
    // The closed group counts as one step, so 1 undoes every command in it.
    ASSERT_EQ(send({S("_.UNDO"), I(1)}), RTNORM);
    EXPECT_EQ(without_handseed(dxf_text()), without_handseed(before));
}

}  // namespace
}  // namespace planx::host::cmd::testing
