// The commands that change the drawing's state: UNDO, U and REDO, UCS, LAYER, LINETYPE, HANDLES,
// RENAME, ZOOM, the spaces, menus and the recorded ones.
#include "cmd_fixture.h"
#include "host/commands/cmd_table.h"
#include "host/dxf/dxf.h"
#include "host/geom/geom_vec.h"
#include "support/dxf_out.h"
#include "support/temp_dir.h"

#include <fstream>
#include <set>
#include <sstream>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

using End = JournalEntry::End;

// ---- UNDO and U ----

TEST_F(CmdTest, UndoNumberTakesBackCommands) {
    // Three POINT commands make three steps. UNDO 2 takes back the last two and names each one in
    // its message, which leaves one entity for U.
    send({S("_.POINT"), P(1, 1)});
    send({S("_.POINT"), P(2, 2)});
    send({S("_.POINT"), P(3, 3)});
    ASSERT_EQ(send({S("_.UNDO"), S("2")}), RTNORM);
    EXPECT_EQ(live_count(), 1u);
    EXPECT_TRUE(said("POINT POINT"));
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
    // A U with nothing left to take back still ends with RTNORM and only prints its message. An
    // error is kept for the case where undo is switched off.
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_TRUE(said("Everything has been undone"));
}

// Everything between Group and End counts as one step. The single U therefore removes the second
// POINT and the LINE together, and the first POINT, made before the group, stays.
TEST_F(CmdTest, UndoGroupMakesOneStep) {
    send({S("_.POINT"), P(1, 1)});
    ASSERT_EQ(send({S("_.UNDO"), S("_Group")}), RTNORM);
    send({S("_.POINT"), P(2, 2)});
    send({S("_.LINE"), P(0, 0), P(1, 0), kEnter});
    ASSERT_EQ(send({S("_.UNDO"), S("_End")}), RTNORM);
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(live_count(), 1u);
    EXPECT_TRUE(said("GROUP"));
}

// Groups do not nest. The second Group ends the first and opens its own, so the two points lie in
// two steps and each U takes back one of them. Nesting would have let the first U remove both.
TEST_F(CmdTest, UndoGroupWhileOneIsOpenClosesIt) {
    send({S("_.UNDO"), S("_Group")});
    send({S("_.POINT"), P(1, 1)});
    send({S("_.UNDO"), S("_Group")});  // closes the first group
    send({S("_.POINT"), P(2, 2)});
    send({S("_.UNDO"), S("_End")});
    send({S("_.U")});
    EXPECT_EQ(live_count(), 1u);
    send({S("_.U")});
    EXPECT_EQ(live_count(), 0u);
}

// Back undoes every command since the mark, however many there are: the two later points go, and
// the point made before the mark stays.
TEST_F(CmdTest, UndoMarkAndBack) {
    send({S("_.POINT"), P(1, 1)});
    send({S("_.UNDO"), S("_Mark")});
    send({S("_.POINT"), P(2, 2)});
    send({S("_.POINT"), P(3, 3)});
    ASSERT_EQ(send({S("_.UNDO"), S("_Back")}), RTNORM);
    EXPECT_EQ(live_count(), 1u);
}

// Undo covers more than entities. Make both adds the table entry and changes CLAYER, and one U has
// to put back both, or CLAYER would name a layer that is gone.
TEST_F(CmdTest, UndoRestoresVariablesAndTables) {
    send({S("_.LAYER"), S("_Make"), S("A"), kEnter});
    EXPECT_EQ(sv_get_str("clayer"), "A");
    send({S("_.U")});
    EXPECT_EQ(sv_get_str("clayer"), "0");
    EXPECT_EQ(drawing().find_entry("LAYER", "A"), nullptr);
}

TEST_F(CmdTest, UndoControlNoneTurnsUndoOff) {
    ASSERT_EQ(send({S("_.UNDO"), S("_Control"), S("_None")}), RTNORM);
    EXPECT_EQ(sv_get_int("undoctl"), 0);
    // With undo off, U fails with RTERROR. This differs from an empty journal, where U ends
    // normally with a message.
    EXPECT_EQ(send({S("_.U")}), RTERROR);
    ASSERT_EQ(send({S("_.UNDO"), S("_Control"), S("_All")}), RTNORM);
    // Only bit 1 of UNDOCTL is tested, so other option bits may be set as well. The journal is
    // asked too, since the variable alone would not show that recording has started again.
    EXPECT_EQ(sv_get_int("undoctl") & 1, 1);
    EXPECT_TRUE(drawing().journal().enabled());
}

// REDO works only directly after an undo, and once. The first REDO brings the circle back, and a
// second finds nothing. Then U removes the circle again and a LINE is drawn, which drops what REDO
// could have restored: the point and the line remain, two entities, and the last is the LINE.
TEST_F(CmdTest, RedoTakesBackTheLastUndoUntilSomethingChanges) {
    send({S("_.POINT"), P(1, 1)});
    send({S("_.CIRCLE"), P(0, 0), R(2)});
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(live_count(), 1u);
    ASSERT_EQ(send({S("_.REDO")}), RTNORM);
    EXPECT_EQ(live_count(), 2u);
    EXPECT_EQ(last()->type, "CIRCLE");
    // The same message is looked for twice in this test, so the transcript is cleared before each
    // REDO. Otherwise the first message would satisfy the second check.
    transcript().clear();
    ASSERT_EQ(send({S("_.REDO")}), RTNORM);
    EXPECT_TRUE(said("Previous command did not undo things.")) << "a REDO takes back one U";
    EXPECT_EQ(live_count(), 2u);
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    send({S("_.LINE"), P(0, 0), P(1, 0), kEnter});
    transcript().clear();
    ASSERT_EQ(send({S("_.REDO")}), RTNORM);
    EXPECT_TRUE(said("Previous command did not undo things.")) << "nothing after a new change";
    EXPECT_EQ(live_count(), 2u);
    EXPECT_EQ(last()->type, "LINE");
}

// Each drawing keeps its own journal: after OPEN or NEW, U finds nothing of the drawing before.
TEST_F(CmdTest, UAfterOpenOrNewTouchesNothingOfTheNewDrawing) {
    const std::string path = planx::test::dxf_out("cmd_undo_open.dxf");
    struct Case {
        const char* what;
        std::string line;
        std::size_t live;  // in the drawing opened or started
    } cases[] = {{"OPEN", "OPEN " + path, 1}, {"NEW", "NEW", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh host, so that the journal and entities of the OPEN case
        // cannot reach the NEW case.
        reset_host();
        send({S("_.LINE"), P(0, 0), P(5, 0), kEnter});
        // The file is written before the circle is drawn. OPEN therefore brings back one entity,
        // the line, while the circle exists only in the drawing being left. The writer returns a
        // value only when it fails.
        ASSERT_FALSE(dxf::dxf_write(drawing(), path).has_value());
        send({S("_.CIRCLE"), P(0, 0), R(2)});
        script({"No"});  // the circle is not saved
        run_command_line(c.line);
        ASSERT_EQ(live_count(), c.live);
        // The whole drawing is kept as text, so that the last comparison catches a change to
        // tables or variables too, not just to the number of entities.
        std::string opened = dxf::dxf_write_string(drawing());
        transcript().clear();
        ASSERT_EQ(send({S("_.U")}), RTNORM);
        EXPECT_TRUE(said("Everything has been undone")) << transcript().text();
        EXPECT_FALSE(said("CIRCLE"));
        ASSERT_EQ(send({S("_.REDO")}), RTNORM);
        EXPECT_EQ(dxf::dxf_write_string(drawing()), opened);
    }
}

// A count has to be a positive whole number. Both a negative real and a fraction typed as text end
// the command with an error.
TEST_F(CmdTest, UndoRefusesABadCount) {
    EXPECT_EQ(send({S("_.UNDO"), R(-1)}), RTERROR);
    EXPECT_EQ(send({S("_.UNDO"), S("1.5")}), RTERROR);
}

// ---- UCS ----

Point3 org() { return sv_get_point("ucsorg"); }
Point3 xdir() { return sv_get_point("ucsxdir"); }
Point3 ydir() { return sv_get_point("ucsydir"); }

// WORLDUCS follows the current UCS: 0 once the origin has moved, 1 after World. Prev then returns
// to the UCS in force before World, the one at (5,6), and not to the one the test began with.
TEST_F(CmdTest, UcsOriginAndWorld) {
    ASSERT_EQ(send({S("_.UCS"), S("_Origin"), P(5, 6)}), RTNORM);
    expect_point(org(), {5, 6, 0});
    EXPECT_EQ(sv_get_int("worlducs"), 0);
    ASSERT_EQ(send({S("_.UCS"), S("_World")}), RTNORM);
    expect_point(org(), {0, 0, 0});
    EXPECT_EQ(sv_get_int("worlducs"), 1);
    ASSERT_EQ(send({S("_.UCS"), S("_Prev")}), RTNORM);
    expect_point(org(), {5, 6, 0});
}

// RETURN at the origin prompt keeps the current origin, and the next point gives the direction of
// the new Z axis. No variable read here holds Z, so it is computed as the cross product of the X
// and Y directions.
TEST_F(CmdTest, UcsZAxisKeepsOriginWithEmptyAnswer) {
    ASSERT_EQ(send({S("_.UCS"), S("_ZAxis"), kEnter, P3(1, 0, 0)}), RTNORM);
    Point3 z = geom::geom_cross(xdir(), ydir());
    expect_point(z, {1, 0, 0});
    expect_point(org(), {0, 0, 0});
}

TEST_F(CmdTest, Ucs3PointAndRotations) {
    // The second point lies at (0,1) from the origin, which gives the X direction. The third lies
    // at (-1,0) from it, which gives the Y direction. Both are directions from the new origin, not
    // the points as typed.
    ASSERT_EQ(send({S("_.UCS"), S("_3point"), P3(1, 1, 0), P3(1, 2, 0), P3(0, 1, 0)}), RTNORM);
    expect_point(org(), {1, 1, 0});
    expect_point(xdir(), {0, 1, 0});
    expect_point(ydir(), {-1, 0, 0});
    ASSERT_EQ(send({S("_.UCS"), S("_World")}), RTNORM);
    // The return to World makes the result easy to work out: a quarter turn about X carries Y from
    // (0,1,0) to (0,0,1). The turns about Y and Z after it are only checked for being accepted, a
    // zero angle included.
    ASSERT_EQ(send({S("_.UCS"), S("_X"), R(90)}), RTNORM);
    expect_point(ydir(), {0, 0, 1});
    ASSERT_EQ(send({S("_.UCS"), S("_Y"), R(90)}), RTNORM);
    ASSERT_EQ(send({S("_.UCS"), S("_Z"), R(0)}), RTNORM);
}

TEST_F(CmdTest, UcsSaveRestoreDelete) {
    send({S("_.UCS"), S("_Origin"), P(2, 3)});
    ASSERT_EQ(send({S("_.UCS"), S("_Save"), S("_nrv_tmp_save")}), RTNORM);
    // The name is stored in upper case, while the lookups find it as typed in lower case.
    EXPECT_EQ(sv_get_str("ucsname"), "_NRV_TMP_SAVE");
    ASSERT_NE(drawing().find_entry("UCS", "_nrv_tmp_save"), nullptr);
    send({S("_.UCS"), S("_World")});
    ASSERT_EQ(send({S("_.UCS"), S("_Restore"), S("_nrv_tmp_save")}), RTNORM);
    expect_point(org(), {2, 3, 0});
    // Delete takes a wildcard pattern, and the one saved UCS matches it. The Restore that follows
    // must fail, and its message gives the name in upper case.
    ASSERT_EQ(send({S("_.UCS"), S("_Delete"), S("_nrv_tmp_*")}), RTNORM);
    EXPECT_EQ(drawing().find_entry("UCS", "_nrv_tmp_save"), nullptr);
    EXPECT_EQ(sv_get_str("ucsname"), "");
    EXPECT_EQ(send({S("_.UCS"), S("_Restore"), S("_nrv_tmp_save")}), RTERROR);
    EXPECT_TRUE(said("Cannot find UCS _NRV_TMP_SAVE."));
}

TEST_F(CmdTest, UcsSaveOverAnExistingNameAsksUnlessExpert) {
    send({S("_.UCS"), S("_Save"), S("A")});
    send({S("_.UCS"), S("_Origin"), P(1, 0)});
    ASSERT_EQ(send({S("_.UCS"), S("_Save"), S("A")}), RTNORM);
    EXPECT_TRUE(cmd_active());  // "Replace it?" waits
    ASSERT_EQ(send({S("_Yes")}), RTNORM);
    // Group 10 of the table entry is the saved origin. The first Save stored (0,0,0), so (1,0,0)
    // shows that the answer Yes really replaced the entry.
    expect_point(db::group_point(drawing().find_entry("UCS", "A")->groups(), 10), {1, 0, 0});
    sv_set_int("expert", 5);
    // The new origin is given in the current UCS, not in world coordinates. That UCS already sits
    // at (1,0,0), so the same answer P(1,0) leads to (2,0,0). EXPERT at 5 drops the question, and
    // the Save replaces the entry at once.
    send({S("_.UCS"), S("_Origin"), P(1, 0)});
    ASSERT_EQ(send({S("_.UCS"), S("_Save"), S("A")}), RTNORM);
    EXPECT_FALSE(cmd_active());
    expect_point(db::group_point(drawing().find_entry("UCS", "A")->groups(), 10), {2, 0, 0});
}

// Entity puts the origin at the circle's centre. For View only the normal end in the journal is
// checked, since its axes depend on the current view.
TEST_F(CmdTest, UcsEntityOfACircleAndView) {
    send({S("_.CIRCLE"), P(3, 4), R(1)});
    ads_name n;
    ASSERT_EQ(ads_entlast(n), RTNORM);
    ASSERT_EQ(send({S("_.UCS"), S("_Entity"), E(n)}), RTNORM);
    expect_point(org(), {3, 4, 0});
    ASSERT_EQ(send({S("_.UCS"), S("_View")}), RTNORM);
    EXPECT_EQ(journal_last().end, End::Done);
}

struct UcsKeyword {
    const char* answer;
    bool ok;
};

class UcsKeywords : public CmdTest, public ::testing::WithParamInterface<UcsKeyword> {};

// Only the acceptance of the keyword is tested, not what it does. RTERROR means the answer was
// refused; any other result passes, including one where UCS goes on to ask for more.
TEST_P(UcsKeywords, Abbreviations) {
    ASSERT_EQ(send({S("_.UCS"), S("_Origin"), P(1, 1)}), RTNORM);  // a previous UCS to go back to
    int rc = send({S("_.UCS"), S(GetParam().answer)});
    if (GetParam().ok) {
        EXPECT_NE(rc, RTERROR) << GetParam().answer;
        // Keywords such as E or R leave the command waiting for a further answer. This call
        // without arguments ends it, so that nothing stays open when the test finishes.
        ads_command(RTNONE);
    } else {
        EXPECT_EQ(rc, RTERROR) << GetParam().answer;
    }
}

// An abbreviation may stop short of the full keyword but may not depart from it: ZA is accepted
// for ZAxis, while ZAP is refused although it begins with the same letters. Case and a leading
// underscore make no difference.
INSTANTIATE_TEST_SUITE_P(All, UcsKeywords,
                         ::testing::Values(UcsKeyword{"W", true}, UcsKeyword{"_World", true}, UcsKeyword{"o", true},
                                           UcsKeyword{"ZA", true}, UcsKeyword{"_ZAxis", true}, UcsKeyword{"3", true},
                                           UcsKeyword{"_3point", true}, UcsKeyword{"E", true}, UcsKeyword{"P", true},
                                           UcsKeyword{"_Previous", true}, UcsKeyword{"R", true}, UcsKeyword{"D", true},
                                           UcsKeyword{"Del", true}, UcsKeyword{"_Delete", true}, UcsKeyword{"?", true},
                                           UcsKeyword{"Q", false}, UcsKeyword{"ZAP", false}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, and each name must be unique. Other characters become
                             // underscores and the row's index is added, so the row for ? is
                             // called __14. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string n;
                             for (char c : std::string(info.param.answer))
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string("_");
                             return n + "_" + std::to_string(info.index);
                         });

// ---- LAYER ----

const db::TableEntry* layer(const char* n) { return drawing().find_entry("LAYER", n); }

TEST_F(CmdTest, LayerSequenceOfTheApplication) {
    // Make also sets the new layer current. The pattern with ~ means every layer except the one
    // named, so Freeze reaches layer 0 and the control layer but not the current one, which could
    // not be frozen. Bit 1 of group 70 is the frozen flag.
    ASSERT_EQ(send({S("'_.LAYER"), S("_Make"), S("_nrv_temp_layer"), S("_New"), S("_bogus_nrv_control"), S("_Freeze"),
                    S("~_nrv_temp_layer"), kEnter}),
              RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(sv_get_str("clayer"), "_NRV_TEMP_LAYER");
    ASSERT_NE(layer("_BOGUS_NRV_CONTROL"), nullptr);
    EXPECT_EQ(db::group_int(layer("_bogus_nrv_control")->groups(), 70) & 1, 1);
    EXPECT_EQ(db::group_int(layer("0")->groups(), 70) & 1, 1);
    EXPECT_EQ(db::group_int(layer("_nrv_temp_layer")->groups(), 70) & 1, 0);
}

// A refused option is no error for the command: send returns RTNORM, LAYER stays active, and the
// next send carries on with the same command. The list B,C makes two layers from one answer.
TEST_F(CmdTest, FreezingTheCurrentLayerIsRefusedAndTheCommandGoesOn) {
    ASSERT_EQ(send({S("_.LAYER"), S("_Freeze"), S("0")}), RTNORM);
    EXPECT_TRUE(said("Cannot freeze layer 0.  It is the CURRENT layer."));
    EXPECT_TRUE(cmd_active());
    ASSERT_EQ(send({S("_New"), S("B,C"), kEnter}), RTNORM);
    EXPECT_NE(layer("B"), nullptr);
    EXPECT_NE(layer("C"), nullptr);
    EXPECT_EQ(db::group_int(layer("0")->groups(), 70) & 1, 0);
}

TEST_F(CmdTest, LayerColorLinetypeOnOffLockThaw) {
    send({S("_.LINETYPE"), S("_Load"), S("DASHED"), S("acad.lin"), kEnter});
    // New does not make W current, so it can be switched off without a question. A layer that is
    // off keeps its colour as a negative number, which is why colour 3 reads as -3. Bit 4 of group
    // 70 is the lock.
    ASSERT_EQ(send({S("_.LAYER"), S("_New"), S("W"), S("_Color"), I(3), S("W"), S("_Ltype"), S("dashed"), S("W"),
                    S("_OFF"), S("W"), S("_LOck"), S("W"), kEnter}),
              RTNORM);
    const db::TableEntry* w = layer("W");
    EXPECT_EQ(db::group_int(w->groups(), 62), -3);
    EXPECT_EQ(db::group_str(w->groups(), 6), "DASHED");
    EXPECT_EQ(db::group_int(w->groups(), 70) & 4, 4);
    // The last Color is answered with RETURN for the layer, which picks the current layer, 0; the
    // second RETURN ends the command. The pointer w is read again afterwards, so this test relies
    // on table entries staying in place while they are edited.
    ASSERT_EQ(send({S("_.LAYER"), S("_ON"), S("W"), S("_Unlock"), S("W"), S("_Freeze"), S("W"), S("_Thaw"), S("W"),
                    S("_Color"), S("red"), kEnter, kEnter}),
              RTNORM);
    EXPECT_EQ(db::group_int(w->groups(), 62), 3);
    EXPECT_EQ(db::group_int(w->groups(), 70), 0);
    EXPECT_EQ(db::group_int(layer("0")->groups(), 62), 1);  // the current layer by default
}

// A frozen layer, a missing layer and a missing linetype each give a message and let the command
// go on. A colour of 300 is beyond the highest colour number, 255, and fails the whole command.
TEST_F(CmdTest, LayerSetRefusesMissingAndFrozenLayers) {
    send({S("_.LAYER"), S("_New"), S("F"), S("_Freeze"), S("F"), kEnter});
    ASSERT_EQ(send({S("_.LAYER"), S("_Set"), S("F"), S("_Set"), S("nosuch"), kEnter}), RTNORM);
    EXPECT_TRUE(said("Cannot set current layer to a frozen layer."));
    EXPECT_TRUE(said("Cannot find layer NOSUCH."));
    EXPECT_EQ(sv_get_str("clayer"), "0");
    EXPECT_EQ(send({S("_.LAYER"), S("_Color"), S("300")}), RTERROR);
    EXPECT_EQ(send({S("_.LAYER"), S("_Ltype"), S("NOSUCH"), kEnter}), RTNORM);
    EXPECT_TRUE(said("Linetype NOSUCH not found."));
}

// ---- LINETYPE ----

TEST_F(CmdTest, LinetypeLoadFromTheHostsFile) {
    // FILEDIA at 0 makes the command ask for the file at the prompt instead of in a dialog.
    sv_set_int("filedia", 0);
    ASSERT_EQ(send({S("'_.LINETYPE"), S("_Load"), S("hidden2"), S("acad.lin"), kEnter}), RTNORM);
    EXPECT_FALSE(cmd_active());
    const db::TableEntry* lt = drawing().find_entry("LTYPE", "HIDDEN2");
    ASSERT_NE(lt, nullptr);
    // Group 73 counts the dashes and gaps of the pattern and group 40 gives their total length: a
    // dash of 0.125 and a gap of 0.0625 make 0.1875.
    EXPECT_EQ(db::group_int(lt->groups(), 73), 2);
    EXPECT_DOUBLE_EQ(db::group_real(lt->groups(), 40), 0.1875);
    EXPECT_TRUE(said("Linetype HIDDEN2 loaded."));
    // The first RETURN accepts the default file and the second ends the command. The wildcard
    // loads all the linetypes that match, so CENTERX2 arrives without being named.
    ASSERT_EQ(send({S("_.LINETYPE"), S("_Load"), S("CENTER*"), kEnter, kEnter}), RTNORM);
    EXPECT_NE(drawing().find_entry("LTYPE", "CENTERX2"), nullptr);
    EXPECT_EQ(send({S("_.LINETYPE"), S("_Load"), S("X"), S("nosuch.lin")}), RTERROR);
    ASSERT_EQ(send({S("_.LINETYPE"), S("_Set"), S("hidden2"), kEnter}), RTNORM);
    EXPECT_EQ(sv_get_str("celtype"), "HIDDEN2");
}

// ---- HANDLES, RENAME ----

TEST_F(CmdTest, HandlesOnSetsTheVariable) {
    sv_set_int("handles", 0);
    ASSERT_EQ(send({S("_.HANDLES"), S("_On")}), RTNORM);
    EXPECT_EQ(sv_get_int("handles"), 1);
    EXPECT_EQ(send({S("_.HANDLES"), S("_Destroy")}), RTERROR);
}

// An INSERT refers to its block by name in group 2. RENAME has to rewrite that name along with the
// table entry, or the insert would point at a block that no longer exists.
TEST_F(CmdTest, RenameBlockFollowsInserts) {
    send({S("_.POINT"), P(0, 0)});
    ads_name n;
    ads_entlast(n);
    ASSERT_EQ(send({S("_.BLOCK"), S("_NRV_PLANX_PRIM_OPENING"), P(0, 0), E(n), kEnter}), RTNORM) << transcript().text();
    // The three RETURNs take the defaults for the two scales and the rotation.
    ASSERT_EQ(send({S("_.INSERT"), S("_NRV_PLANX_PRIM_OPENING"), P(1, 1), kEnter, kEnter, kEnter}), RTNORM);
    ASSERT_EQ(send({S("_.RENAME"), S("_Block"), S("_NRV_PLANX_PRIM_OPENING"), S("_NRV_PX_OPEN")}), RTNORM);
    EXPECT_EQ(drawing().find_entry("BLOCK", "_NRV_PLANX_PRIM_OPENING"), nullptr);
    ASSERT_NE(drawing().find_entry("BLOCK", "_NRV_PX_OPEN"), nullptr);
    EXPECT_EQ(db::group_str(last()->groups(), 2), "_NRV_PX_OPEN");
    EXPECT_EQ(send({S("_.RENAME"), S("_Block"), S("nosuch"), S("x")}), RTERROR);
}

// Both the point's group 8 and CLAYER hold the layer by name, so both must follow the change. The
// three refusals cover renaming layer 0, taking a name already in use, and a character not allowed
// in names.
TEST_F(CmdTest, RenameLayerFollowsEntitiesAndClayer) {
    send({S("_.LAYER"), S("_Make"), S("OLD"), kEnter});
    send({S("_.POINT"), P(0, 0)});
    ASSERT_EQ(send({S("_.RENAME"), S("_LAyer"), S("old"), S("new")}), RTNORM);
    EXPECT_EQ(db::group_str(last()->groups(), 8), "NEW");
    EXPECT_EQ(sv_get_str("clayer"), "NEW");
    EXPECT_EQ(send({S("_.RENAME"), S("_LAyer"), S("0"), S("zero")}), RTERROR);
    EXPECT_EQ(send({S("_.RENAME"), S("_LAyer"), S("new"), S("0")}), RTERROR);
    EXPECT_EQ(send({S("_.RENAME"), S("_LAyer"), S("new"), S("a<b")}), RTERROR);
}

// ---- ZOOM and the spaces ----

TEST_F(CmdTest, ZoomWindowCenterAndPrevious) {
    // The screen is twice as wide as high, so a window 10 wide needs a view 10 / 2 = 5 high. That
    // is more than the window's own height of 2, and VIEWSIZE, the height of the view, becomes 5.
    sv_set_point("screensize", {400, 200, 0});
    ASSERT_EQ(send({S("_.ZOOM"), S("_Window"), P(0, 0), P(10, 2)}), RTNORM);
    expect_point(sv_get_point("viewctr"), {5, 1, 0});
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 5.0);
    // RETURN at the height prompt keeps the present height, and only the centre moves. Then 2x
    // halves the height to 2.5, and Previous brings back 5.
    ASSERT_EQ(send({S("_.ZOOM"), S("_Ce"), P(1, 1), kEnter}), RTNORM);
    expect_point(sv_get_point("viewctr"), {1, 1, 0});
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 5.0);
    ASSERT_EQ(send({S("_.ZOOM"), S("2x")}), RTNORM);
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 2.5);
    ASSERT_EQ(send({S("_.ZOOM"), S("_Previous")}), RTNORM);
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 5.0);
}

TEST_F(CmdTest, ZoomExtentsCoversTheEntities) {
    // On a square screen the larger side of the extents is the view's height. The circle reaches
    // (12,12) and the line starts at (0,0), so the view is 12 high about (6,6). The circle's
    // radius counts, not just its centre.
    sv_set_point("screensize", {100, 100, 0});
    send({S("_.CIRCLE"), P(10, 10), R(2)});
    send({S("_.LINE"), P(0, 0), P(4, 0), kEnter});
    ASSERT_EQ(send({S("_.ZOOM"), S("_Extents")}), RTNORM);
    expect_point(sv_get_point("viewctr"), {6, 6, 0});
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 12.0);
    EXPECT_EQ(send({S("_.ZOOM"), S("_Dynamic")}), RTERROR);
    EXPECT_EQ(send({S("_.ZOOM"), S("abc")}), RTERROR);
}

// CVPORT is 1 in paper space, and a viewport made by MVIEW gets the next number, 2. MSPACE
// therefore fails twice for different reasons: first because TILEMODE is on, then because the
// layout has no viewport to enter.
TEST_F(CmdTest, SpacesNeedALayout) {
    EXPECT_EQ(send({S("_.MSPACE")}), RTERROR);
    EXPECT_TRUE(said("** Command not allowed unless TILEMODE is set to 0 **"));
    sv_set_int("tilemode", 0);
    EXPECT_EQ(sv_get_int("cvport"), 1) << "the first layout is paper space";
    EXPECT_EQ(send({S("_.MSPACE")}), RTERROR) << "no model viewport yet";
    ASSERT_EQ(send({S("_.MVIEW"), P(1, 1), P(5, 4)}), RTNORM);
    ASSERT_EQ(send({S("_.MSPACE")}), RTNORM);
    EXPECT_EQ(sv_get_int("cvport"), 2);
    ASSERT_EQ(send({S("_.PSPACE")}), RTNORM);
    EXPECT_EQ(sv_get_int("cvport"), 1);
}

// ---- menus and recorded commands ----

TEST_F(CmdTest, MenuLoadAndUnload) {
    std::string menu = std::string(PLANX_HOST_DATA) + "/acad.lin";  // any existing file names a group
    ASSERT_EQ(send({S("_.MENULOAD"), S(menu)}), RTNORM);
    EXPECT_FALSE(cmd_active());
    // The same file again is loaded anew.
    transcript().clear();
    EXPECT_EQ(send({S("_.MENULOAD"), S(menu)}), RTNORM);
    EXPECT_TRUE(said("Menu group \"ACAD\" loaded."));
    EXPECT_FALSE(cmd_active());
    // The group from another file is refused and the command waits for another file.
    EXPECT_EQ(send({S("_.MENULOAD"), S(std::string(PLANX_HOST_DATA) + "/acad.pat")}), RTNORM);
    EXPECT_TRUE(said("Menu group \"ACAD\" is already loaded."));
    EXPECT_TRUE(cmd_active());
    // MENULOAD is still waiting for a file name. Without the cancel, the next command would be
    // taken as its answer.
    cmd_cancel();
    ASSERT_EQ(send({S("_.MENUUNLOAD"), S("acad")}), RTNORM);
    // The group went with the first MENUUNLOAD, so a second one finds nothing and fails.
    EXPECT_EQ(send({S("_.MENUUNLOAD"), S("acad")}), RTERROR);
    EXPECT_EQ(send({S("_.MENULOAD"), S("/no/such/menu.mnu")}), RTERROR);
}

// The group a menu file declares, found with or without the extension.
TEST_F(CmdTest, MenuGroupDeclaredInTheFile) {
    planx::test::TempDir dir("planx-menu");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before MENULOAD reads it. The spaces round the declared name are deliberate: they must be
    // trimmed, and the name put in upper case.
    std::ofstream(dir / "planxwin.mnu") << "//  a menu\n***menugroup=  planx \n***POP1\n";
    std::ofstream(dir / "other.mnu") << "***POP1\n[Other]^C^C_LINE\n";
    ASSERT_EQ(send({S("_.MENULOAD"), S((dir / "planxwin").string())}), RTNORM);
    EXPECT_TRUE(said("Menu group \"PLANX\" loaded."));
    // This file declares no group, so its base name serves as the group name.
    ASSERT_EQ(send({S("_.MENULOAD"), S((dir / "other.mnu").string())}), RTNORM);
    EXPECT_TRUE(said("Menu group \"OTHER\" loaded."));
    // Once a file declares a group, only that name unloads it; the file's own name is not known.
    EXPECT_EQ(send({S("_.MENUUNLOAD"), S("planxwin")}), RTERROR);
    EXPECT_EQ(send({S("_.MENUUNLOAD"), S("planx")}), RTNORM);
}

// HELP prints a topic of the host's help file: a command name as typed (prefixes and case do not
// matter), RETURN for the contents; a name without a topic says so. It changes nothing and ends.
TEST_F(CmdTest, HelpPrintsATopicOfTheHostsHelpFile) {
    struct row {
        const char* typed;
        std::vector<std::string> shown;
    };
    const row rows[] = {
        {"", {"\nContents\nType a command name", "Session:    SAVE QSAVE SAVEAS"}},
        {"saveas", {"\nSAVEAS\nSAVEAS PATH writes the drawing to a new file"}},
        {"_.HELP", {"\nHELP\nHELP asks for a command name"}},
        {"NOSUCH", {"\nNo help topic \"NOSUCH\" in ", "acad.hlp."}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed);
        // Each row must find its text in its own output, not in that of an earlier row.
        transcript().clear();
        ASSERT_EQ(send({S("_.HELP"), S(r.typed)}), RTNORM);
        EXPECT_FALSE(cmd_active());
        for (const std::string& text : r.shown) EXPECT_TRUE(said(text)) << transcript().text();
    }
}

// The contents list every host command and no name that is none: the help cannot fall behind
// the table.
TEST_F(CmdTest, HelpContentsListEveryHostCommand) {
    transcript().clear();
    ASSERT_EQ(send({S("_.HELP"), S("")}), RTNORM);
    const std::string text = transcript().text();
    const std::size_t from = text.find("\nContents\n");
    ASSERT_NE(from, std::string::npos);
    std::set<std::string> listed;
    // Each label is the end of a heading in the contents, searched for from the start of that
    // topic. A new heading in the help file has to be added to this list, or its commands will be
    // missing from the set and the comparison fails.
    for (const char* group : {"Drawing:", "Blocks:", "Changing:", "dimensions:", "tables:", "output:", "Menus:",
                              "Undo:", "Selection:", "Help:"}) {
        std::size_t at = text.find(group, from);
        ASSERT_NE(at, std::string::npos) << group;
        at += std::string(group).size();
        // The names up to the next group's line: continuation lines start with blanks.
        std::size_t end = at;
        for (;;) {
            end = text.find('\n', end);
            if (end == std::string::npos || end + 1 >= text.size() || text[end + 1] != ' ') break;
            // Step past the line break just found, or the next search would stop at the same one
            // for ever.
            ++end;
        }
        // The last group may run to the end of the text, where there is no line break to measure
        // from; npos then takes all that remains.
        std::istringstream words(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        for (std::string w; words >> w;) listed.insert(w);
    }
    // Comparing the two sets for equality catches both kinds of mismatch: a command absent from
    // the help, and a listed name absent from the table.
    std::set<std::string> known;
    for (const CommandDef& d : cmd_table()) known.insert(d.name);
    EXPECT_EQ(listed, known);
}

TEST_F(CmdTest, RecordedCommandsEndAtOnce) {
    for (const char* c : {"_.DDLMODES", "_.REGEN"}) {
        ASSERT_EQ(send({S(c)}), RTNORM) << c;
        EXPECT_FALSE(cmd_active());
        EXPECT_EQ(journal_last().end, End::Done);
    }
}

// This depends on the fixture starting with no UCS change, so that there is nothing to go back to.
TEST_F(CmdTest, PreviousUcsWithoutOneFails) {
    EXPECT_EQ(send({S("_.UCS"), S("_Prev")}), RTERROR);
    EXPECT_TRUE(said("No previous UCS saved."));
}

TEST_F(CmdTest, EveryTableCommandHasAName) {
    for (const CommandDef& d : cmd_table()) EXPECT_TRUE(cmd_known(std::string("_.") + d.name)) << d.name;
}

}  // namespace
}  // namespace planx::host::cmd::testing
