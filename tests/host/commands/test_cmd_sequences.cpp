// The answer sequences the application sends, each as one call: the command ends (or waits, as
// noted), and its journal entry holds the name and the answers as given.
#include "cmd_fixture.h"

namespace planx::host::cmd::testing {
namespace {

using End = JournalEntry::End;

// One row of the table: what is sent in a single call and what must be found afterwards. The last
// two fields have defaults, so a row that simply finishes in model space needs only its label,
// answers and journal.
struct Sequence {
    const char* label;
    std::vector<A> answers;  // the command name first
    // The expected answers without the command name, written as the journal keeps them. RETURN
    // becomes an empty string, P(0, 0) becomes "0,0,0" and R(0.1) becomes "0.1", while strings
    // stay exactly as sent, so "<<45" is not turned into an angle. A command refused before it
    // takes an answer, as in "mview_tiled", has an empty list, but "unknown_option" keeps the
    // answer that was refused.
    std::vector<std::string> journal;
    End end = End::Done;
    // MSPACE, MVIEW and VPLAYER each have rows with this set that finish and a "_tiled" row
    // without it that must fail.
    bool layout = false;  // tilemode 0 and one model viewport first
};

class Sequences : public CmdTest, public ::testing::WithParamInterface<Sequence> {
protected:
    // Prepares the drawing for each row afresh, so a row can delete, rename or unload what it
    // finds without affecting the others.
    void SetUp() override {
        CmdTest::SetUp();
        // What several sequences need: a saved UCS, a block and an entity.
        send({S("_.UCS"), S("_Save"), S("_NRV_PLANX_TMP")});
        // The point has to be the newest entity when ads_entlast runs below, because that name is
        // what BLOCK receives as its selection.
        send({S("_.POINT"), P(0, 0)});
        ads_name n;
        ads_entlast(n);
        // The final RETURN closes the object selection and so completes the block. The "rename",
        // "insert" and "insert_define" rows refer to this block by name.
        send({S("_.BLOCK"), S("_NRV_PLANX_DOOR_SWING"), P(0, 0), E(n), kEnter});
        send({S("_.MENULOAD"), S(std::string(PLANX_HOST_DATA) + "/acad.pat")});  // any file names a menu group
        // Setup commands are journalled too. Without this the test would find UCS at the front of
        // the journal instead of the command it sent.
        cmd_journal_clear();
        transcript().clear();
    }
};

// Sends one row in one call, then compares the return code, the journal entry and the active
// state. The three must agree: a Failed row returns RTERROR and leaves nothing active, a Done row
// returns RTNORM with nothing active, and an Active row returns RTNORM while the command still
// waits.
TEST_P(Sequences, EndAndJournal) {
    const Sequence& s = GetParam();
    if (s.layout) {
        // Tilemode must be 0 before MVIEW is sent, since MVIEW fails in tiled mode. The viewport's
        // own journal entry is then cleared, so that the front entry is again the row's command.
        sv_set_int("tilemode", 0);
        ASSERT_EQ(send({S("_.MVIEW"), P(0, 0), P(4, 3)}), RTNORM) << transcript().text();
        cmd_journal_clear();
    }
    int rc = send(s.answers);
    // Waiting for more input is not an error: "arc_start" stops after one point and still expects
    // RTNORM.
    EXPECT_EQ(rc, s.end == End::Failed ? RTERROR : RTNORM) << transcript().text();
    // This has to be an ASSERT, because calling front() on an empty journal is undefined.
    ASSERT_FALSE(cmd_journal().empty());
    const JournalEntry& e = cmd_journal().front();
    // The journal keeps the command as it was sent, prefix included, so "'_.LAYER" is expected
    // with its apostrophe, underscore and dot.
    EXPECT_EQ(e.sent, s.answers.front().s);
    EXPECT_EQ(e.answers, s.journal) << transcript().text();
    EXPECT_EQ(e.end, s.end) << transcript().text();
    EXPECT_EQ(cmd_active(), s.end == End::Active);
}

// Watch which prompt each RETURN answers. In "pline" the one after the width 0 belongs to the
// width option, since two more points follow, and only the last one ends the command. "pline_open"
// stops after that first RETURN and is therefore still Active. In "vplayer_current" two are needed
// for the same reason: one is taken inside Freeze and the next ends the command.
const Sequence kSequences[] = {
    {"undo_group", {S("_.UNDO"), S("_Group")}, {"_Group"}},
    {"undo_end", {S("_.UNDO"), S("_End")}, {"_End"}},
    {"undo_two", {S("_.UNDO"), S("2")}, {"2"}},
    {"u", {S("_.U")}, {}},
    {"ucs_save", {S("_.UCS"), S("_Save"), S("_nrv_tmp_save")}, {"_Save", "_nrv_tmp_save"}},
    {"ucs_restore", {S("_.UCS"), S("_Restore"), S("_NRV_PLANX_TMP")}, {"_Restore", "_NRV_PLANX_TMP"}},
    {"ucs_delete", {S("_.UCS"), S("_Delete"), S("_nrv_tmp_*")}, {"_Delete", "_nrv_tmp_*"}},
    {"ucs_zaxis", {S("_.UCS"), S("_ZAxis"), kEnter, P3(0, 1, 0)}, {"_ZAxis", "", "0,1,0"}},
    {"ucs_world", {S("_.UCS"), S("_World")}, {"_World"}},
    {"ucs_view", {S("_.UCS"), S("_View")}, {"_View"}},
    {"ucs_3point", {S("_.UCS"), S("_3point"), P3(0, 0, 0), P3(1, 0, 0), P3(0, 0, 1)}, {"_3point", "0,0,0", "1,0,0", "0,0,1"}},
    {"ucs_axis", {S("_.UCS"), S("Z"), R(30)}, {"Z", "30"}},
    {"handles", {S("_.HANDLES"), S("_On")}, {"_On"}},
    {"linetype", {S("'_.LINETYPE"), S("_Load"), S("DASHDOT"), S("acad.lin"), kEnter}, {"_Load", "DASHDOT", "acad.lin", ""}},
    {"layer", {S("'_.LAYER"), S("_Make"), S("_nrv_temp_layer"), S("_New"), S("_bogus_nrv_control"), S("_Freeze"),
               S("~_nrv_temp_layer"), kEnter},
     {"_Make", "_nrv_temp_layer", "_New", "_bogus_nrv_control", "_Freeze", "~_nrv_temp_layer", ""}},
    {"rename", {S("_.RENAME"), S("_Block"), S("_NRV_PLANX_DOOR_SWING"), S("_NRV_PX_SWING")},
     {"_Block", "_NRV_PLANX_DOOR_SWING", "_NRV_PX_SWING"}},
    {"text", {S("_.TEXT"), S("_Style"), S("STANDARD"), S("_Just"), S("Middle"), P3(1, 1, 0), R(2), R(0), S("T")},
     {"_Style", "STANDARD", "_Just", "Middle", "1,1,0", "2", "0", "T"}},
    {"text_ce", {S("_.TEXT"), S("_Ce"), P(0, 0), R(1), S("90"), S("1")}, {"_Ce", "0,0,0", "1", "90", "1"}},
    {"zoom_window", {S("_.ZOOM"), S("_Window"), P(0, 0), P(10, 10)}, {"_Window", "0,0,0", "10,10,0"}},
    {"zoom_xp", {S("_.ZOOM"), S("0.020000xp")}, {"0.020000xp"}},
    {"zoom_ce", {S("_.ZOOM"), S("_Ce"), P(5, 5), kEnter}, {"_Ce", "5,5,0", ""}},
    {"zoom_extents", {S("_.ZOOM"), S("_Extents")}, {"_Extents"}},
    {"zoom_x", {S("_.ZOOM"), S(".9x")}, {".9x"}},
    {"mspace", {S("_.MSPACE")}, {}, End::Done, true},
    {"pspace", {S("_.PSPACE")}, {}, End::Done, true},
    {"mspace_tiled", {S("_.MSPACE")}, {}, End::Failed},
    {"mview", {S("_.MVIEW"), P3(2, 2, 0), P3(6, 5, 0)}, {"2,2,0", "6,5,0"}, End::Done, true},
    {"mview_hideplot", {S("_.MVIEW"), S("_Hideplot"), S("_On"), S("_Last"), kEnter}, {"_Hideplot", "_On", "_Last", ""},
     End::Done, true},
    {"mview_tiled", {S("_.MVIEW"), P3(2, 2, 0), P3(6, 5, 0)}, {}, End::Failed},
    {"vpoint", {S("_.VPOINT"), S("0,-1,0")}, {"0,-1,0"}},
    {"dview_clip_off", {S("_.DVIEW"), S("_Last"), kEnter, S("_Clip"), S("_Off"), kEnter},
     {"_Last", "", "_Clip", "_Off", ""}},
    {"dview_perspective",
     {S("_.DVIEW"), S("_Last"), kEnter, S("_Points"), P3(10, 10, 0), P3(0, 0, 5), S("_Distance"), kEnter, S("_Zoom"),
      R(35), kEnter},
     {"_Last", "", "_Points", "10,10,0", "0,0,5", "_Distance", "", "_Zoom", "35", ""}},
    {"dview_section",
     {S("_.DVIEW"), S("_Last"), kEnter, S("_Points"), P3(10, 0, 1), P3(0, 0, 1), S("_Clip"), S("_Back"), R(-120),
      S("_Clip"), S("_Front"), R(10), kEnter},
     {"_Last", "", "_Points", "10,0,1", "0,0,1", "_Clip", "_Back", "-120", "_Clip", "_Front", "10", ""}},
    {"vplayer_current", {S("_.VPLAYER"), S("_Freeze"), S("0"), kEnter, kEnter}, {"_Freeze", "0", "", ""}, End::Done,
     true},
    {"vplayer_vpvisdflt", {S("_.VPLAYER"), S("Vpvisdflt"), S("0"), S("Frozen"), kEnter}, {"Vpvisdflt", "0", "Frozen", ""},
     End::Done, true},
    {"vplayer_tiled", {S("_.VPLAYER"), S("_Freeze"), S("0"), kEnter, kEnter}, {}, End::Failed},
    {"ddlmodes", {S("_.DDLMODES")}, {}},
    {"regen", {S("_.REGEN")}, {}},
    {"menuunload", {S("_.MENUUNLOAD"), S("acad")}, {"acad"}},
    {"pline", {S("_.PLINE"), P(0, 0), S("_Width"), R(0), kEnter, P(1, 0), P(1, 1), kEnter},
     {"0,0,0", "_Width", "0", "", "1,0,0", "1,1,0", ""}},
    {"pline_open", {S("_.PLINE"), P(0, 0), S("_Width"), R(0.1), kEnter}, {"0,0,0", "_Width", "0.1", ""}, End::Active},
    {"doughnut", {S("_.DOUGHNUT"), R(1), R(3), P(0, 0), kEnter}, {"1", "3", "0,0,0", ""}},
    {"arc_start", {S("_.ARC"), P(0, 0)}, {"0,0,0"}, End::Active},
    {"insert_define", {S("_.INSERT"), S("_NRV_PLANX_DOOR_SWING")}, {"_NRV_PLANX_DOOR_SWING"}, End::Active},
    {"insert", {S("_.INSERT"), S("_NRV_PLANX_DOOR_SWING"), P(1, 1), R(1), R(1), R(0)},
     {"_NRV_PLANX_DOOR_SWING", "1,1,0", "1", "1", "0"}},
    {"unknown_option", {S("_.HANDLES"), S("_Off")}, {"_Off"}, End::Failed},
    {"dim1_horizontal", {S("_.DIM1"), S("_Horizontal"), P(0, 0), P(10, 3), P(5, 6), S("")},
     {"_Horizontal", "0,0,0", "10,3,0", "5,6,0", ""}},
    {"dim1_vertical", {S("_.DIM1"), S("_Vertical"), P(0, 0), P(10, 3), P(-2, 1), S("")},
     {"_Vertical", "0,0,0", "10,3,0", "-2,1,0", ""}},
    {"text_typed_angle", {S("_.TEXT"), S("_Ce"), P(0, 0), R(1), S("<<45"), S("A")}, {"_Ce", "0,0,0", "1", "<<45", "A"}},
    {"pedit_waits_for_a_polyline", {S("_.PEDIT")}, {}, End::Active},
    {"trim_every_edge_nothing_picked", {S("_.TRIM"), kEnter, kEnter}, {"", ""}},
    {"fillet_radius_then_waits", {S("_.FILLET"), S("_Radius"), R(2)}, {"_Radius", "2"}, End::Active},
    {"stretch_crossing", {S("_.STRETCH"), S("_Crossing"), P(-1, -1), P(1, 1), kEnter, P(0, 0), P(1, 0)},
     {"_Crossing", "-1,-1,0", "1,1,0", "", "0,0,0", "1,0,0"}},
};

// The label becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, Sequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.label); });

// A point given without Z takes it from the elevation, whether it arrives as a point value or as
// typed text; a point with its own Z keeps it.
TEST_F(CmdTest, ElevationGoesIntoTwoDimensionalPoints) {
    sv_set_real("elevation", 5);
    // The two ends are sent in different forms on purpose. Groups 10 and 11 are the line's start
    // and end, and both must come out at Z 5.
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), S("1,0"), kEnter}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {0, 0, 5});
    expect_point(db::group_point(last()->groups(), 11), {1, 0, 5});
    ASSERT_EQ(send({S("_.CIRCLE"), P(0, 0), R(1)}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {0, 0, 5});
    // The elevation is still 5 here. The expected Z is 1, neither 5 nor 6, so the elevation
    // neither replaces nor adds to a given Z.
    ASSERT_EQ(send({S("_.LINE"), P3(0, 0, 1), P3(1, 0, 1), kEnter}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {0, 0, 1});
}

}  // namespace
}  // namespace planx::host::cmd::testing
