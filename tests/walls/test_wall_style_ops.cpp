// Wall styles through the style manager: "standard" made when missing, the WALLSTYLE mesh written
// and read back through a saved and reopened drawing, a failed save that keeps the old mesh, the
// style merge of drawings that were combined, and the purge of styles no wall uses.
#include "app/cmdtable.h"
#include "core/owned.h"
#include "drawing/layer.h"
#include "drawing/style_file.h"
#include "drawing/style_impexp.h"
#include "drawing/style_merge.h"
#include "drawing/style_ops.h"
#include "drawing/style_purge.h"
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"
#include "wall_engine/wall_state.h"
#include "walls/wall_style_ops.h"
#include "walls/wall_style_text.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace walls_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Styles pass through three places here: the fields of the working record, the encoded entries in
// its list of styles, and the mesh in the drawing. The helpers fill the fields, encode them into
// an entry and save the entries as a mesh; going back, a load fills the list and a decode fills
// the fields. All of them share the one record, so a test that wants to see what the drawing holds
// has to clear the list before it loads.
class WallStyleOps : public WallsTest {
protected:
    // A loaded style from the record as it stands.
    void add_style(const char* name, const char* description) {
        // Encoding packs the fields as they stand, so the description has to be set before it.
        rec.description = description;
        resbuf* node_xdata = nullptr;
        style_op_encode(rec, name, &node_xdata, nullptr);
        // The entry takes over the encoded list through rb_ptr and frees it with itself.
        rec.styles.insert(style_entry(name, rb_ptr(node_xdata)));
    }
    // A WALLSTYLE mesh branded with the drawing's name, holding the styles; forgotten afterwards,
    // as when it came in with another drawing.
    void mesh(const char* drawing, const std::vector<std::pair<const char*, const char*>>& styles) {
        // The name has to be set before the save, which stamps it on the mesh. "OTHER.DWG" is
        // found again by meshes() as "OTHER".
        host::sv_set_str("dwgname", std::string(drawing) + ".DWG");
        rec.styles.clear();
        // Forgetting the mesh of the former call lets a second mesh stand beside it, which the
        // merge tests need.
        style_mesh_refs_clear();
        wall_style_reset(rec);
        wall_style_complete(rec);
        for (const auto& s : styles) add_style(s.first, s.second);
        EXPECT_EQ(wall_style_save_mesh(rec), 1);
        rec.styles.clear();
        style_mesh_refs_clear();
        // Whatever follows runs as the drawing PLAN, whichever name the mesh was given.
        host::sv_set_str("dwgname", "PLAN.DWG");
    }
    // The drawing names of the WALLSTYLE meshes that are not erased, in drawing order.
    static std::vector<std::string> meshes() {
        std::vector<std::string> out;
        ads_name ss;
        rb_ptr filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, 0));
        // "_X" searches the whole drawing and passes over erased entities. When nothing matches,
        // no set is made, so the freeing stays inside this branch.
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) == RTNORM) {
            int32_t n = 0;
            ads_sslength(ss, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name e;
                ads_ssname(ss, i, e);
                rb_ptr x;
                // A polyline on the control layer without data of this application is no style
                // mesh.
                if (!xdata_get(e, xtag_default_app, slot_of(x))) continue;
                std::string kind, dwg;
                xtag_get_string(x.get(), 12000, kind, 0);
                xtag_get_string(x.get(), 10003, dwg, 0);
                // Meshes of another kind can lie on the same layer, so the kind tag decides.
                if (kind == "WALLSTYLE") out.push_back(dwg);
            }
            ads_ssfree(ss);
        }
        return out;
    }
    std::string description_of(const char* name) {
        style_entry* n = rec.styles.find(name);
        if (!n) return "(not loaded)";
        // Decoding overwrites the fields of the shared record: after this call they hold the style
        // that was asked for.
        style_op_decode(rec, n->xdata.get());
        return rec.description;
    }
    std::vector<std::string> loaded() const { return names_of(rec.styles); }
    // A baseline as an older drawing may hold it: the style name as it was typed.
    static void raw_baseline(const char* style, const char* layer) {
        // Made as a raw entity because wall_baseline_write would turn the style name into lower
        // case. It has no height groups either, which the purge test relies on.
        planx::test::make_entity({{0, std::string("LINE")}, {8, std::string(layer)}, {10, P{0, 0, 0}},
                                  {11, P{10, 0, 0}}, {-3, std::monostate{}}, {1001, std::string(wall_baseline_app)},
                                  {1070, std::int16_t(12000)}, {1000, std::string("BASELINE")},
                                  {1070, std::int16_t(10001)}, {1000, std::string(style)}});
    }
};

TEST_F(WallStyleOps, TheWallToolOwnsItsKind) {
    clear_output();
    style_op_reset(rec);
    EXPECT_EQ(out(), "") << "no longer the stand-in";
    EXPECT_EQ(style_op_unused(STYLE_WALL, "nosuch"), 1);
    // The reset is called through the style manager and has to reach the variable of the wall
    // tool.
    wall_current_style = "oak";
    style_current_names_reset();
    EXPECT_EQ(wall_current_style, "standard");
}

TEST_F(WallStyleOps, StandardIsMadeWhenMissing) {
    // The unit is set before the load because the default component is made in it: 300 wide from
    // an offset of -150, so it runs from -150 to 150 about the baseline.
    use_unit("mm");
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(loaded(), ElementsAre("standard"));
    EXPECT_EQ(rec.styles.standard_created, 1);
    // Stored with empty groups; loading it gives the default component.
    resbuf* group = xtag_find(rec.styles.front().xdata.get(), 13006, nullptr);
    ASSERT_NE(group, nullptr);
    // The closing brace follows the opening one directly, so the stored group is empty. The
    // component seen further down is therefore supplied when the style is applied.
    EXPECT_STREQ(group->rbnext->resval.rstring, "{");
    EXPECT_STREQ(group->rbnext->rbnext->resval.rstring, "}");
    // An empty name is accepted and gives the standard style, the one style loaded here.
    std::string name = "";
    ASSERT_EQ(style_apply(name, rec), 1);
    EXPECT_THAT(components_text(rec), ElementsAre("wall:-150,300,0,0,1,0,50"));
    EXPECT_EQ(wall_style_unit(rec), "mm");
}

TEST_F(WallStyleOps, MeshSurvivesASavedAndReopenedDrawing) {
    for (const char* file : {"exterior.wal", "interior.wal"})
        write_file(wall_styles_dir() / file, read_file(shipped(std::string("styles/wall/") + file)));
    style_kind& kind = rec.kind;
    std::string dir;
    ASSERT_EQ(style_dir_find(kind, dir), 1);
    std::vector<std::vector<std::string>> expected;
    for (const char* name : {"exterior", "interior"}) {
        std::string path;
        ASSERT_EQ(style_file_path(dir, name, kind, path), 1);
        ASSERT_EQ(style_import_file(name, rec, path), 1) << name;
    }
    // The standard style is added before the save, so it is stored in the mesh with the two that
    // were imported.
    style_ensure_standard(rec);
    // The control layer is unlocked just for the save and locked again after it, so the drawing
    // goes to the file with the layer locked.
    ASSERT_EQ(control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK), 1);
    ASSERT_EQ(wall_style_save_mesh(rec), 1);
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    EXPECT_THAT(meshes(), ElementsAre("PLAN"));
    // Every style is flattened to text: components, pouches and properties, then the description
    // and unit as one line. The same order is used after reopening, so the two lists can be
    // compared whole.
    std::vector<std::string> before;
    for (const char* name : {"exterior", "interior", "standard"}) {
        std::string n = name;
        ASSERT_EQ(style_apply(n, rec), 1);
        for (const auto& t : {components_text(rec), pouches_text(rec), props_text(rec)})
            before.insert(before.end(), t.begin(), t.end());
        before.push_back(rec.description + "|" + wall_style_unit(rec));
    }

    const std::string path = planx::test::dxf_out("walls-wallstyle-mesh.dxf");
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
    auto reopened = planx::dxf::dxf_read(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error.text();
    host::set_drawing(std::move(reopened.drawing));
    // The entries in memory and the references to the former drawing's mesh both have to go, or
    // the load could be answered without reading the new drawing.
    rec.styles.clear();
    style_mesh_refs_clear();

    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(loaded(), ElementsAre("exterior", "interior", "standard"));
    // Standard came out of the mesh this time and was not made anew, unlike in a drawing without
    // styles.
    EXPECT_EQ(rec.styles.standard_created, 0);
    std::vector<std::string> after;
    for (const char* name : {"exterior", "interior", "standard"}) {
        std::string n = name;
        ASSERT_EQ(style_apply(n, rec), 1);
        for (const auto& t : {components_text(rec), pouches_text(rec), props_text(rec)})
            after.insert(after.end(), t.begin(), t.end());
        after.push_back(rec.description + "|" + wall_style_unit(rec));
    }
    EXPECT_EQ(after, before);
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(WallStyleOps, AStyleThatCannotBeSavedKeepsTheOldMesh) {
    wall_style_reset(rec);
    wall_style_complete(rec);
    // This style is in the mesh that has to survive the failed save below.
    add_style("oak", "saved before");
    ASSERT_EQ(wall_style_save_mesh(rec), 1);
    ASSERT_THAT(meshes(), ElementsAre("PLAN"));
    // Too many components for one vertex's extended data.
    for (int i = 0; i < 400; ++i) {
        // Each component gets a name of its own, c0 to c399, so none takes the place of another
        // and the list really grows to 400.
        std::string name = "c" + std::to_string(i);
        wall_list_replace(slot_of(rec.components), wall_component_new(name.c_str(), "0", 1, 50, 0, i, 1, 0));
    }
    // The entry is encoded from the completed record, so the oversized list has to be in place
    // before this point.
    wall_style_complete(rec);
    add_style("huge", "too large");
    clear_output();
    // "oak" is still loaded and would fit, but one style that does not fit fails the whole save.
    EXPECT_EQ(wall_style_save_mesh(rec), 0);
    EXPECT_THAT(out(), HasSubstr("\nCould not save Wall style \"huge\" in the drawing."));
    EXPECT_THAT(meshes(), ElementsAre("PLAN")) << "one mesh, the old one";
    rec.styles.clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    // "huge" left no trace in the drawing, not even a part of it.
    EXPECT_THAT(loaded(), ElementsAre("oak"));
    EXPECT_EQ(description_of("oak"), "saved before");
}

// A style file holding more than a style's vertex can keep is refused when it is read: the
// loaded style of its name stays, and nothing else is lost when the styles are saved.
TEST_F(WallStyleOps, AStyleFileTooLargeForTheDrawingIsNotImported) {
    std::string text = "UNIT                : in\nDESCRIPTION         : too large\n";
    // 400 component lines give a style too large for its vertex; the small file has a single line
    // of the same form.
    for (int i = 0; i < 400; ++i) text += "WALL_COMPONENT      : c" + std::to_string(i) + ",0,1,0,0,1,0,50\n";
    write_file(wall_styles_dir() / "huge.wal", text);
    write_file(wall_styles_dir() / "small.wal", "UNIT                : in\nDESCRIPTION         : fits\n"
                                                "WALL_COMPONENT      : c0,0,1,0,0,1,0,50\n");
    wall_style_reset(rec);
    wall_style_complete(rec);
    // A style of the same name is loaded first, to show that the refused file does not replace it.
    add_style("huge", "loaded before");
    std::string dir;
    ASSERT_EQ(style_dir_find(rec.kind, dir), 1);
    // The file that is refused comes first, so the one after it also shows that a refusal leaves
    // the record fit for use.
    for (const char* name : {"huge", "small"}) {
        std::string path;
        ASSERT_EQ(style_file_path(dir, name, rec.kind, path), 1);
        EXPECT_EQ(style_import_file(name, rec, path), std::string(name) == "small" ? 1 : 0) << name;
    }
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("Wall style \"huge\" is too large to be kept in the drawing"));
    EXPECT_EQ(description_of("huge"), "loaded before");
    // The save succeeds because "huge" is still the small style loaded before; the oversized one
    // never entered the list.
    ASSERT_EQ(wall_style_save_mesh(rec), 1);
    rec.styles.clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_THAT(loaded(), ElementsAre("huge", "small"));
    EXPECT_EQ(description_of("small"), "fits");
}

TEST_F(WallStyleOps, MergeLeavesOneMeshWhenTheDrawingHasWalls) {
    // The door part of the merge reads the door defaults an install ships.
    write_file(defaults_dir() / "dooradd.dfl", read_file(shipped("defaults/dooradd.dfl")));
    write_file(defaults_dir() / "wall_lay.dfl", read_file(shipped("defaults/wall_lay.dfl")));
    // Both meshes hold a "standard". The one from OTHER comes first in drawing order and still
    // loses to that of the current drawing, PLAN.
    mesh("OTHER", {{"standard", "other standard"}, {"pine", "other pine"}});
    mesh("PLAN", {{"standard", "plan standard"}, {"oak", "plan oak"}});
    // The merge needs a wall on an unlocked layer to go ahead. Its style "oak" comes from PLAN and
    // is not changed by the merge, so no wall is reported as affected.
    baseline({0, 0, 0}, {100, 0, 0}, "oak");
    clear_output();
    EXPECT_EQ(style_merge_command(), RSRSLT);
    EXPECT_THAT(meshes(), ElementsAre("PLAN"));
    EXPECT_THAT(out(), HasSubstr("\nDuplicate Wall style \"standard\" found, ignored ..."));
    EXPECT_THAT(out(), HasSubstr("\nNo existing Walls were affected by the style merge."));
    EXPECT_THAT(out(), Not(HasSubstr("The Wall tool is not available")));
    EXPECT_THAT(alerts(), IsEmpty());
    ASSERT_EQ(style_load(rec), 1);
    // The styles found in one mesh alone are both kept, next to the single "standard".
    EXPECT_THAT(loaded(), ElementsAre("oak", "pine", "standard"));
    EXPECT_EQ(description_of("standard"), "plan standard");
    EXPECT_EQ(description_of("pine"), "other pine");
    // The merge works with a record of its own and has to hang the caller's again before it
    // returns.
    EXPECT_EQ(work_hung(), &rec) << "the caller's record is back";
}

TEST_F(WallStyleOps, MergeLeavesDrawingsWithoutUnlockedWallsAlone) {
    write_file(defaults_dir() / "wall_lay.dfl", read_file(shipped("defaults/wall_lay.dfl")));
    // The printed text is compared whole, so an empty string means that the merge said nothing at
    // all.
    const struct {
        const char* name;
        bool wall;
        bool locked;
        const char* printed;
    } rows[] = {{"no walls", false, false, ""},
                {"walls on a locked layer", true, true, "\nLayer \"LOCKED_BLINE\" is locked, 1 wall(s) excluded."}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts in a new session, which also drops what the fixture had set up. The
        // program, both application names and the drawing name have to be set again before the
        // meshes are written.
        planx::test::reset_session();
        planx::test::register_program();
        ads_regapp(xtag_default_app);
        ads_regapp(wall_baseline_app);
        host::sv_set_str("dwgname", "PLAN.DWG");
        mesh("OTHER", {{"pine", "other pine"}});
        mesh("PLAN", {{"oak", "plan oak"}});
        if (r.wall) baseline({0, 0, 0}, {100, 0, 0}, "oak", "LOCKED_BLINE");
        // The layer is locked after the baseline has been drawn on it.
        if (r.locked) layer_set(0, "LOCKED_BLINE", -1, nullptr, -1, -1, 1);
        clear_output();
        style_op_merge(STYLE_WALL);
        // Without a wall to work on, both meshes stay; neither is merged into the other.
        EXPECT_THAT(meshes(), ElementsAre("OTHER", "PLAN"));
        EXPECT_EQ(out(), r.printed);
    }
}

TEST_F(WallStyleOps, StylesInUseIgnoreTheCaseOfTheirNames) {
    // One name is stored in capitals, the other goes through the normal writer. The LINE without
    // wall data must neither count as a use nor cause a message.
    raw_baseline("OAK", "A-WALL_BLINE");
    baseline({0, 5, 0}, {100, 5, 0}, "Pine");
    planx::test::add_line({0, 9, 0}, {9, 9, 0});
    clear_output();
    const struct {
        const char* name;
        // 1 means that no wall uses the style. The empty name matches no wall and counts as
        // unused.
        int unused;
    } rows[] = {{"oak", 0}, {"OAK", 0}, {"pine", 0}, {"PINE", 0}, {"birch", 1}, {"", 1}};
    for (const auto& r : rows) EXPECT_EQ(wall_style_unused(r.name), r.unused) << r.name;
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_EQ(out(), "") << "missing heights are no concern of the purge";
    const style_entry oak("oak");
    EXPECT_EQ(style_unused(rec.kind, &oak), 0) << "the manager's purge asks the tool";
}

TEST_F(WallStyleOps, PurgeInTheImportExportDialogKeepsStylesInUse) {
    raw_baseline("BRICK", "A-WALL_BLINE");
    wall_style_reset(rec);
    wall_style_complete(rec);
    for (const char* name : {"brick", "standard", "stud"}) add_style(name, name);
    // The names in brackets are the dialogs expected to open, and the entries after each are the
    // controls pressed in it. The yes/no dialog opens from within the first one, which then takes
    // over again until it is accepted.
    actions({"[style_imp_exp]", "!button1", "!button4", "[px_yes_nod]", "!button1", "[style_imp_exp]", "!accept"});
    style_imp_exp(rec);
    // "standard" is purged like "stud": being the standard style does not protect it when no wall
    // uses it.
    EXPECT_THAT(loaded(), ElementsAre("brick"));
    EXPECT_THAT(alerts(), ElementsAre("Style \"brick\" is still referenced and cannot be purged."));
}

TEST_F(WallStyleOps, ExportAndImportUseLowerCaseFileNames) {
    wall_style_reset(rec);
    wall_style_complete(rec);
    add_style("brick", "exported");
    std::string dir, path;
    ASSERT_EQ(style_dir_find(rec.kind, dir), 1);
    // The path is asked for in capitals, and the same path later serves both the export and the
    // import.
    ASSERT_EQ(style_file_path(dir, "BRICK", rec.kind, path), 1);
    ASSERT_EQ(style_export_one(*rec.styles.find("brick"), rec, path), 1);
    EXPECT_TRUE(stdfs::exists(wall_styles_dir() / "brick.wal"));
    // The keyword is padded to 20 characters before the colon, the same layout as the style files
    // written by the tests above.
    EXPECT_THAT(read_file(wall_styles_dir() / "brick.wal"), HasSubstr("DESCRIPTION         : exported\n"));
    // With the list emptied, the style found afterwards can come from the file alone.
    rec.styles.clear();
    ASSERT_EQ(style_import_file("brick", rec, path), 1);
    EXPECT_THAT(loaded(), ElementsAre("brick"));
    EXPECT_EQ(description_of("brick"), "exported");
}

}  // namespace
