// The RECORDSTYLE mesh: the record styles of a drawing survive a save and a new reading of the
// file, a save that cannot write every style keeps the mesh it would replace, the purge check
// finds a style's records on any object, and the style merge joins the meshes of two drawings.
#include "rec_session.h"

#include "drawing/layer.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ref.h"
#include "host/db/db_resbuf.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"
#include "records/rec_state.h"
#include "records/rec_style_ops.h"
#include "support/drawing_builder.h"
#include "support/dxf_out.h"

namespace rec_test {
namespace {

using RecordMesh = RecSession;
using planx::test::add_line;

const std::vector<std::pair<std::string, std::string>> some_styles = {
    {"door", "Door data|cost:N=*0;exterior:B=TRUE,*FALSE;frame:C=*HM,WD"},
    {"empty", "nothing yet|"},
    {"room", "|name:C=!office,*\\!storage;number:C="},
};

void save_styles(RecSession& s, record_tool& tool, const std::vector<std::pair<std::string, std::string>>& list) {
    tool.styles.clear();
    for (const auto& [name, text] : list) {
        (void)s;
        from_summary(tool, text);
        resbuf* node_xdata = nullptr;
        rec_style_to_xdata(tool, name.c_str(), &node_xdata);
        tool.styles.insert(style_entry(name, rb_ptr(node_xdata)));
    }
    ASSERT_EQ(rec_style_save_mesh(tool), 1);
}

TEST_F(RecordMesh, StylesSurviveSavedAndReopenedDrawing) {
    save_styles(*this, tool, some_styles);
    ASSERT_EQ(mesh_count(), 1);
    const std::string path = planx::test::dxf_out("records-mesh-reopened.dxf");
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
    auto read = planx::dxf::dxf_read(path);
    ASSERT_TRUE(read.ok());
    host::set_drawing(std::move(read.drawing));
    style_mesh_refs_clear();
    EXPECT_EQ(drawing_styles(), some_styles);
    EXPECT_EQ(mesh_count(), 1);
}

TEST_F(RecordMesh, SavingAgainReplacesTheMesh) {
    save_styles(*this, tool, some_styles);
    save_styles(*this, tool, {{"door", "changed|cost:N=*5"}});
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_EQ(drawing_styles(), (std::vector<std::pair<std::string, std::string>>{{"door", "changed|cost:N=*5"}}));
}

// A style too large for one vertex: nothing is replaced, every style the drawing had is kept.
TEST_F(RecordMesh, FailedSaveKeepsThePreviousMesh) {
    save_styles(*this, tool, some_styles);
    std::string huge = "big|f:C=";
    for (int i = 0; i < 90; ++i) huge += (i ? "," : "") + std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i);
    load_style("huge", huge);
    EXPECT_EQ(rec_style_save_mesh(tool), 0);
    EXPECT_NE(out().find("Could not save Record style \"huge\""), std::string::npos) << out();
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_EQ(drawing_styles(), some_styles);
}

TEST_F(RecordMesh, PurgeCheckFindsRecordsOnAnyObject) {
    struct row {
        const char* what;
        std::vector<std::string> texts;  // one object's, none: no "ADE" data at all
        int unused;
    } rows[] = {
        {"no records in the drawing", {}, 1},
        {"a numeric field of the style", {"#_NRV|Door|cost=3"}, 0},
        {"a character field", {"_NRV|DOOR|frame=HM"}, 0},
        {"another style only", {"_NRV|room|name=x"}, 1},
        {"another application's field", {"door=1", "#_NRVX=2"}, 1},
        {"an escaped style name", {"_NRV|do\\|or|f=1"}, 1},
    };
    for (const row& r : rows) {
        db::ObjId id = add_line({0, 0, 0}, {1, 0, 0});
        if (!r.texts.empty()) set_ade(id, r.texts);
        EXPECT_EQ(rec_style_is_unused("door"), r.unused) << r.what;
        ads_name e;
        db::make_name(host::drawing(), id, e);
        ads_entdel(e);
    }
}

// Two drawings' meshes: the merge keeps one with every style; a style both have is the current
// drawing's, and the objects carrying it are brought in line with it.
TEST_F(RecordMesh, MergeJoinsTheMeshesOfTwoDrawings) {
    ASSERT_EQ(control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK), 1);
    save_styles(*this, tool, {{"a", "|f:C=*x"}, {"shared", "mine|kept:N=*7"}});
    style_mesh_refs_clear();
    planx::host::sv_set_str("dwgname", "OTHER.DWG");
    save_styles(*this, tool, {{"b", "|g:C="}, {"shared", "theirs|dropped:C=*q"}});
    planx::host::sv_set_str("dwgname", "PLAN.DWG");
    style_mesh_refs_clear();
    ASSERT_EQ(mesh_count(), 2);
    db::ObjId carrier = add_line({0, 0, 0}, {1, 0, 0});
    set_ade(carrier, {"_NRV|shared|dropped=q"});
    clear_output();
    rec_style_merge();
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_EQ(drawing_styles(), (std::vector<std::pair<std::string, std::string>>{
                                    {"a", "|f:C=*x"}, {"b", "|g:C="}, {"shared", "mine|kept:N=*7"}, {"standard", "|"}}));
    EXPECT_EQ(ade_texts(carrier), (std::vector<std::string>{"#_NRV|shared|kept=7"}));
    EXPECT_NE(out().find("1 Record was updated to accomplish the style merge."), std::string::npos) << out();
}

}  // namespace
}  // namespace rec_test
