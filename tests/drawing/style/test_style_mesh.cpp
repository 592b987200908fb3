// Style meshes: the descriptor of each kind, the mesh written and read back, "standard" made when
// missing, the remembered mesh and its fallback, several meshes, duplicates and making a style
// current.
#include "host/dxf/dxf.h"
#include "core/owned.h"
#include "drawing/owned_rec.h"
#include "style_fixture.h"
#include "support/dxf_out.h"

#include <gmock/gmock.h>

using planx::settings;

namespace {

using namespace style_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

struct kind_row {
    int code;
    const char* display;
    const char* object_kind;
    const char* folder;
    const char* extension;
    const char* mesh;
};

const kind_row kind_rows[] = {
    {STYLE_WINDOW, "Window", "WINDOW", "window", "WIN", "WINSTYLE"},
    {STYLE_DOOR, "Door", "DOOR", "door", "DOR", "DOORSTYLE"},
    {STYLE_WALL, "Wall", "", "wall", "WAL", "WALLSTYLE"},
    {STYLE_STAIR, "Stair", "STAIR", "stair", "STR", "STAIRSTYLE"},
    {STYLE_RECORD, "Record", "", "record", "REC", "RECORDSTYLE"},
    {STYLE_CASING, "Casing", "CASING", "casing", "CAS", "CASINGSTYLE"},
};

TEST(StyleKind, InitFillsEachKind) {
    for (const kind_row& row : kind_rows) {
        style_kind k;
        k.list_pos = "7";
        k.flag1 = k.flag2 = 1;
        ASSERT_EQ(style_kind_init(row.code, k), 1) << row.code;
        EXPECT_EQ(k.display_name, row.display);
        EXPECT_EQ(k.object_kind, row.object_kind);
        EXPECT_EQ(k.folder, row.folder);
        EXPECT_EQ(k.extension, row.extension);
        EXPECT_EQ(k.list_pos, "0");
        EXPECT_EQ(k.flag1 + k.flag2, 0);
        EXPECT_STREQ(style_mesh_kind_name(row.code), row.mesh);
    }
}

TEST(StyleKind, UnknownCodeKeepsTheTexts) {
    for (int code : {0, 9, 16, -11}) {
        style_kind k;
        k.display_name = "Mine";
        k.flag1 = 1;
        EXPECT_EQ(style_kind_init(code, k), 0);
        EXPECT_EQ(k.code, code);
        EXPECT_EQ(k.display_name, "Mine");
        EXPECT_EQ(k.list_pos, "0");
        EXPECT_EQ(k.flag1, 0);
        EXPECT_STREQ(style_mesh_kind_name(code), "");
    }
}

class StyleMesh : public StyleTest {};

// Every kind writes its styles as a control polyline and reads them back through its decoder.
TEST_F(StyleMesh, RoundTripForEachKind) {
    for (const kind_row& row : kind_rows) {
        SCOPED_TRACE(row.display);
        host::set_drawing(db::Drawing::new_drawing());
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        style_mesh_refs_clear();
        use(row.code);
        add_style("oak", "Oak veneer", 30.0);
        add_style("brick", "Brick", 12.5);
        save_and_forget();
        style_mesh_refs_clear();

        ASSERT_EQ(style_load(rec), 1);
        EXPECT_THAT(names(), ElementsAre("brick", "oak", "standard"));
        EXPECT_EQ(rec.styles.standard_created, 1);
        std::string name = "oak";
        ASSERT_EQ(style_apply(name, rec), 1);
        EXPECT_EQ(rec.description, "Oak veneer");
        EXPECT_EQ(rec.size, 30.0);
        EXPECT_EQ(rec.kind.list_pos, "1");
        EXPECT_EQ(mesh_count(), 1);
        int loaded = 0;
        EXPECT_FALSE(remembered(&loaded).empty());
        EXPECT_EQ(loaded, 1);
        rec.styles.clear();
    }
}

// The stored form: an invisible 3D polyline in colour 1 on the control layer, branded with kind
// and drawing, a safety vertex without data, one vertex per style, all with vertex flags 32.
TEST_F(StyleMesh, StoredForm) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    ads_name mesh;
    ASSERT_EQ(ads_handent(remembered().c_str(), mesh), RTNORM);
    owned_rec<ent_polyline, ent_init_polyline> pl_rec;
    ent_polyline& pl = pl_rec.r;
    int found = 0;
    ASSERT_EQ(ent_read_polyline(mesh, pl, COORD_STORED, "", &found), 1);
    EXPECT_STREQ(pl.h.layer, style_control_layer);
    EXPECT_EQ(pl.h.invisible, 1);
    EXPECT_EQ(pl.h.color, 1);
    EXPECT_EQ(pl.flags & 8, 8);
    std::string kind, dwg;
    EXPECT_EQ(xtag_get_string(pl.xdata, STYLE_TAG_KIND, kind, 0), 1);
    EXPECT_EQ(xtag_get_string(pl.xdata, STYLE_TAG_DWGNAME, dwg, 0), 1);
    EXPECT_EQ(kind, "DOORSTYLE");
    EXPECT_EQ(dwg, "PLAN");

    std::vector<std::string> vertices;
    ads_name cur, next;
    ads_name_set(mesh, cur);
    while (ads_entnext(cur, next) == RTNORM) {
        owned_rec<ent_vertex, ent_init_vertex> v_rec;
        ent_vertex& v = v_rec.r;
        if (!ent_read_vertex(next, v, COORD_STORED, "", &found, nullptr) || !found) break;
        EXPECT_EQ(v.flags & VTX_3DPOLY, VTX_3DPOLY);
        EXPECT_EQ(v.h.invisible, 1);
        std::string name = "(none)";
        if (v.xdata) xtag_get_string(v.xdata, STYLE_TAG_NAME, name, 0);
        vertices.push_back(name);
        ads_name_set(next, cur);
    }
    EXPECT_THAT(vertices, ElementsAre("(none)", "oak"));
}

// Kinds without generated blocks store none, also after a load that searched for the mesh.
TEST_F(StyleMesh, WallStylesCarryNoBlockTags) {
    for (int kind : {STYLE_WALL, STYLE_RECORD}) {
        use(kind);
        add_style("brick", "Brick", 12.0);
        save_and_forget();
        style_mesh_refs_clear();
        ASSERT_EQ(style_load(rec), 1);
        EXPECT_THAT(out(), Not(HasSubstr("Resolving")));
        ads_name mesh, vertex;
        ASSERT_EQ(ads_handent(remembered().c_str(), mesh), RTNORM);
        ASSERT_EQ(ads_entnext(mesh, vertex), RTNORM);
        ASSERT_EQ(ads_entnext(vertex, vertex), RTNORM);
        rb_ptr xdata;
        ASSERT_EQ(xdata_get(vertex, xtag_default_app, slot_of(xdata)), 1);
        EXPECT_EQ(xtag_find(xdata.get(), STYLE_TAG_BLOCKS, nullptr), nullptr);
        EXPECT_EQ(xtag_find(xdata.get(), STYLE_TAG_BLOCKS_OLD, nullptr), nullptr);
        rec.styles.clear();
    }
}

// A vertex with data but without a style name is skipped like the safety vertex.
TEST_F(StyleMesh, SafetyVertexIsNeverAStyle) {
    add_style("oak", "Oak", 30.0);
    resbuf* nameless_xdata = nullptr;
    xtag_set_string(&nameless_xdata, STYLE_TAG_DESCRIPTION, "no name", nullptr);
    rec.styles.insert(style_entry("zz", rb_ptr(nameless_xdata)));
    save_and_forget();
    style_mesh_refs_clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_THAT(names(), ElementsAre("oak"));
}

TEST_F(StyleMesh, NoMeshGivesStandardEveryTime) {
    settings().verbose = 1;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(style_load(rec), 1);
        EXPECT_THAT(names(), ElementsAre("standard"));
        EXPECT_EQ(rec.styles.standard_created, 1);
        EXPECT_EQ(rec.description, standard_description);
        EXPECT_EQ(rec.size, standard_size);
    }
    EXPECT_THAT(out(), HasSubstr("\nNo Door styles found ... "));
    EXPECT_THAT(out(), Not(HasSubstr("ERROR")));
    EXPECT_EQ(mesh_count(), 0);
    // The built-in standard was encoded by the kind under its name.
    std::string name;
    ASSERT_EQ(xtag_get_string(rec.styles.front().xdata.get(), STYLE_TAG_NAME, name, 0), 1);
    EXPECT_EQ(name, "standard");
    EXPECT_THAT(calls(), ElementsAre("door_style_reset", "door_style_to_xdata", "door_style_reset",
                                     "door_style_to_xdata"));
}

TEST_F(StyleMesh, ExistingLoadAddsNoStandard) {
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_TRUE(rec.styles.empty());
    add_style("standard", "Saved", 20.0);
    save_and_forget();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_EQ(rec.styles.standard_created, 0);
    EXPECT_THAT(names(), ElementsAre("standard"));
}

TEST_F(StyleMesh, RememberedHandleSparesTheSearch) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    settings().spy = 1;
    clear_out();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(out(), HasSubstr("\nSPY: Using polymesh handle ..."));
    EXPECT_THAT(out(), Not(HasSubstr("Retrieving")));
    EXPECT_THAT(names(), ElementsAre("oak", "standard"));
}

TEST_F(StyleMesh, StaleHandleFallsBackToTheSearch) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    std::string real = remembered();
    // The remembered handle now names a polyline that is not a mesh (as from another drawing).
    ObjId other = polyline({{0, 0, 0}, {1, 0, 0}});
    ads_name e;
    name_of(other, e);
    ads_name pl_name;
    ASSERT_EQ(ent_owner(e, pl_name), 1);
    std::string foreign;
    ASSERT_EQ(ent_handle(pl_name, foreign), 1);
    style_mesh_handle_set(code(), foreign.c_str(), 1);
    settings().spy = 1;
    clear_out();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(out(), HasSubstr("\nSPY: Stale polymesh handle ..."));
    EXPECT_THAT(out(), HasSubstr("\nRetrieving Door styles ... "));
    EXPECT_THAT(out(), HasSubstr("\nSPY: Found 1 polymesh(s) with current drawing name."));
    EXPECT_THAT(names(), ElementsAre("oak", "standard"));
    EXPECT_EQ(remembered(), real);

    // An erased mesh leaves no styles and forgets the handle.
    ads_name mesh;
    ASSERT_EQ(ads_handent(real.c_str(), mesh), RTNORM);
    ASSERT_EQ(ads_entdel(mesh), RTNORM);
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(names(), ElementsAre("standard"));
    EXPECT_EQ(remembered(), "");
}

TEST_F(StyleMesh, SavingReplacesThePreviousMesh) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    std::string first = remembered();
    ASSERT_EQ(style_load(rec), 1);
    add_style("pine", "Pine", 28.0);
    save_and_forget();
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_NE(remembered(), first);
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(names(), ElementsAre("oak", "pine", "standard"));
}

// A mesh that cannot be made leaves the previous one in place and remembered.
TEST_F(StyleMesh, FailedSaveKeepsThePreviousMesh) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    std::string first = remembered();
    add_style("pine", "Pine", 28.0);
    dialog_up();  // no entity is made while a dialog is active
    EXPECT_EQ(style_mesh_write(rec), 0);
    host::sv_set_cmdactive_hook(nullptr);
    EXPECT_THAT(alerts(), ::testing::Contains("ERROR: Could not save Door styles in drawing."));
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_EQ(remembered(), first);
    rec.styles.clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_THAT(names(), ElementsAre("oak"));
}

// A style whose generated-block list outgrows the extended data of one vertex cannot be saved:
// the failed vertex abandons the new mesh, so the save fails as a whole and the previous mesh,
// still remembered, keeps every style it held.
TEST_F(StyleMesh, StyleTooLargeForItsVertexKeepsThePreviousMesh) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    const std::string first = remembered();
    ASSERT_EQ(style_load(rec), 1);
    style_entry* pine = add_style("pine", "Pine", 28.0);
    const double extra = 0.5;
    for (int i = 0; i < 400; ++i) {
        ads_point p = {30.0 + i, 80, 2};
        std::string name = "*U" + std::to_string(1000 + i);
        pine->blocks.push_back(block_node(name.c_str(), p, 1, 2, 1.0, &extra));
    }
    EXPECT_EQ(style_op_save_mesh(rec), 0);
    EXPECT_THAT(out(), HasSubstr("\nCould not save Door style \"pine\" in the drawing."));
    EXPECT_THAT(alerts(), ::testing::Contains("ERROR: Could not save Door styles in drawing."));
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_EQ(remembered(), first);
    rec.styles.clear();
    style_mesh_refs_clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_THAT(names(), ElementsAre("oak"));
}

// The drawing was saved under another name: its one mesh is read as usual.
TEST_F(StyleMesh, MeshOfAnotherDrawingNameIsRead) {
    host::sv_set_str("dwgname", "OLDNAME.DWG");
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    host::sv_set_str("dwgname", "PLAN.DWG");
    style_mesh_refs_clear();
    settings().spy = 1;
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(out(), HasSubstr("\nSPY: Found 1 polymesh(s) with other drawing names."));
    EXPECT_THAT(names(), ElementsAre("oak", "standard"));
}

TEST_F(StyleMesh, TwoMeshesOfOneKindFailTheLoad) {
    add_style("oak", "Oak", 30.0);
    save_and_forget();
    // Another drawing's mesh came in with an inserted drawing.
    style_mesh_refs_clear();
    host::sv_set_str("dwgname", "OTHER.DWG");
    add_style("pine", "Pine", 28.0);
    save_and_forget();
    host::sv_set_str("dwgname", "PLAN.DWG");
    style_mesh_refs_clear();
    ASSERT_EQ(mesh_count(), 2);
    // A mesh of another kind does not count.
    use(STYLE_WINDOW);
    add_style("wide", "Wide", 48.0);
    save_and_forget();
    use(STYLE_DOOR);

    EXPECT_EQ(style_load(rec), 0);
    EXPECT_TRUE(rec.styles.empty());
    EXPECT_THAT(alerts(), ElementsAre("WARNING: Multiple Style polymeshes were encountered.\nThis is most likely "
                                      "the result of merging two drawings.\nRun the \"Style Merge\" command to "
                                      "update style information properly."));
    int loaded = 1;
    remembered(&loaded);
    EXPECT_EQ(loaded, 0);
    use(STYLE_WINDOW);
    EXPECT_EQ(style_load(rec), 1);
}

// Names match without regard to case: the first one read wins and is marked changed.
TEST_F(StyleMesh, DuplicateNameIsIgnored) {
    add_style("brick", "First", 10.0);
    rec.description = "Second";
    resbuf* second = nullptr;
    style_op_encode(rec, "Brick", &second, nullptr);
    rec.styles.push_back(style_entry("Brick", rb_ptr(second)));
    save_and_forget();
    style_mesh_refs_clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_THAT(out(), HasSubstr("\nDuplicate Door style \"Brick\" found, ignored ..."));
    ASSERT_THAT(names(), ElementsAre("brick"));
    EXPECT_EQ(rec.styles.front().changed, 1);
    std::string name = "BRICK";
    ASSERT_EQ(style_apply(name, rec), 1);
    EXPECT_EQ(rec.description, "First");
}

// The host's previous selection set is selected again after the load.
TEST_F(StyleMesh, PreviousSelectionSurvives) {
    planx::select::sel_set_previous({line({0, 0, 0}, {1, 1, 0})});
    requests.clear();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_THAT(requests, ElementsAre("_.SELECT|?|"));
}

struct apply_row {
    const char* given;
    const char* kept;
    const char* description;
    const char* pos;
};

TEST_F(StyleMesh, ApplyFallsBackToStandard) {
    add_style("oak", "Oak", 30.0);
    add_style("standard", "Plain", 36.0);
    const apply_row rows[] = {
        {"", "standard", "Plain", "1"},         {"VARIES", "standard", "Plain", "1"},
        {"*VARIES*", "standard", "Plain", "1"}, {"nosuch", "standard", "Plain", "1"},
        {"OAK", "OAK", "Oak", "0"},
    };
    for (const apply_row& row : rows) {
        std::string name = row.given;
        ASSERT_EQ(style_apply(name, rec), 1) << row.given;
        EXPECT_EQ(name, row.kept);
        EXPECT_EQ(rec.description, row.description);
        EXPECT_EQ(rec.kind.list_pos, row.pos);
    }
}

TEST_F(StyleMesh, ApplyWithoutStandardFails) {
    add_style("oak", "Oak", 30.0);
    std::string name = "pine";
    EXPECT_EQ(style_apply(name, rec), 0);
    EXPECT_EQ(name, "standard");
}

// A drawing holding the meshes of all six kinds, for the outside reader.
TEST_F(StyleMesh, DrawingWithMeshesIsValidDxf) {
    for (const kind_row& row : kind_rows) {
        use(row.code);
        add_style("oak", "Oak", 30.0);
        add_style("standard", "Plain", 36.0);
        save_and_forget();
    }
    EXPECT_EQ(mesh_count(), 6);
    auto err = planx::dxf::dxf_write(d(), planx::test::dxf_out("style-meshes.dxf"));
    EXPECT_FALSE(err.has_value());
}

}  // namespace
