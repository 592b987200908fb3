// The materials link automatic layering and the object-properties dialog need: the material
// file, the drawing's material-by-layer record with its merge of stray copies, and the material
// chooser.
#include "al_fixture.h"
#include "core/owned.h"
#include "drawing/al_layer.h"
#include "drawing/al_resolve.h"
#include "drawing/xtag.h"
#include "host/session/link_rb.h"
#include "host/session/link_session.h"
#include "views/mat_layers.h"
#include "views/mat_load.h"
#include "views/mat_state.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace al_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps the list's order and its duplicates, so an ElementsAre on the result checks sorting and
// merging as well as content. A row WALL with BRICK becomes "WALL=BRICK".
std::vector<std::string> pairs(const layer_material_list& list) {
    std::vector<std::string> v;
    for (const layer_material_row& n : list) v.push_back(n.layer + "=" + n.material);
    return v;
}

// A name has no layer to pair with, so it ends in a bare "=": STEEL becomes "STEEL=". The expected
// names in the tests below carry that sign for this reason.
std::vector<std::string> pairs(const material_name_list& list) {
    std::vector<std::string> v;
    for (const std::string& n : list) v.push_back(n + "=");
    return v;
}

// The remembered record handle and material file path are globals that outlive a test, so both are
// cleared before and after. Materials start switched on; a test of the off state sets 0 itself.
// The drawing name is fixed because the merge of records depends on which drawing saved them.
struct Mat : AlSession {
    void SetUp() override {
        AlSession::SetUp();
        settings().materials = 1;
        matbylayer_handle = {};
        mat_file_path.clear();
        planx::host::sv_set_str("dwgname", "PLAN.DWG");
    }
    void TearDown() override {
        matbylayer_handle = {};
        mat_file_path.clear();
        AlSession::TearDown();
    }
    // The material-by-layer records of the drawing and the data vertices of the remembered one.
    static int mesh_count() {
        // Walks the drawing from its first entity and counts those whose _NRV_RDX data holds the
        // string MATBYLAYER under tag 12000. It does not use matbylayer_handle, so records the
        // program has lost track of are counted too.
        int n = 0;
        ads_name e;
        // A null name asks for the first entity. After that e is both the starting point and the
        // result, and the loop ends at the first return other than RTNORM.
        for (bool more = ads_entnext(nullptr, e) == RTNORM; more; more = ads_entnext(e, e) == RTNORM) {
            rb_ptr xd;
            if (!xdata_get(e, "_NRV_RDX", slot_of(xd))) continue;
            std::string kind;
            if (xtag_get_string(xd.get(), 12000, kind, 0) && kind == "MATBYLAYER") ++n;
        }
        return n;
    }
    static std::vector<int> pairs_per_vertex() {
        std::vector<int> v;
        ads_name e;
        // An unset or stale handle gives an empty list, the same answer as a record without data
        // vertices, so mesh_count is needed to tell the two apart.
        if (ads_handent(matbylayer_handle.handle.c_str(), e) != RTNORM) return v;
        // Starts at the entity after the record's header and runs to the end of the drawing,
        // passing over entities without _NRV_RDX data. The counts are right as long as no other
        // entity carrying that data follows the record.
        while (ads_entnext(e, e) == RTNORM) {
            rb_ptr xd;
            if (!xdata_get(e, "_NRV_RDX", slot_of(xd))) continue;
            int strings = 0;
            // Group 1000 is an extended-data string. A pair is stored as two strings, layer and
            // material, so 50 strings on a vertex count as 25 pairs.
            for (resbuf* rb = xd.get(); rb; rb = rb->rbnext) strings += rb->restype == 1000;
            v.push_back(strings / 2);
        }
        return v;
    }
    // The rows come from the drawing's layers first and the record then fills in their materials.
    // A layer that is missing from the record therefore shows NONE, and a recorded layer that is
    // missing from the drawing does not show.
    static std::vector<std::string> read_back() {
        layer_material_list list;
        matbylayer_layer_list(list);
        matbylayer_read(list, 0);
        return pairs(list);
    }
    // Builds rows in the order given and keeps repeated layers, which the tests of precedence rely
    // on.
    static layer_material_list layer_list(std::initializer_list<std::pair<const char*, const char*>> items) {
        layer_material_list list;
        for (auto [l, m] : items) list.push_back({.layer = l, .material = m});
        return list;
    }
};

// The accepted lines give the third word in upper case, split at blanks or tabs, with later words
// ignored. Mat_str fails because the keyword's case counts, "mat_str 5" has no name, and the #
// hides the rest of its line. The result is sorted and keeps the repeated STEEL.
TEST_F(Mat, MaterialFileLines) {
    write_file(root / "mats.dft",
               "# materials\n"
               "mat_str 3 steel\n"
               "Mat_str 4 COPPER\n"
               "mat_str 5\n"
               "mat_str #6 HIDDEN\n"
               "\n"
               "mat_str\t7\tbrick_red  trailing words\n"
               "mat_str 8 STEEL\n"
               "other 9 WOOD\n");
    material_name_list list;
    ASSERT_EQ(mat_read_file(dos(root / "mats.dft"), list), 1);
    EXPECT_THAT(pairs(list), ElementsAre("BRICK_RED=", "STEEL=", "STEEL="));
    list.clear();
    // A missing file is reported by the return value of 0, and the list stays empty.
    EXPECT_EQ(mat_read_file(dos(root / "none.dft"), list), 0);
    EXPECT_TRUE(list.empty());
}

// mat_load returns 1 in the three situations here, even with materials off or no material file, so
// a caller must look at the lists to learn whether there is anything to choose from. The STALE
// entries prove that old contents are dropped even when nothing is read.
TEST_F(Mat, LoadGivesLayersAndNames) {
    add_layer("WALLS");
    material_name_list names{"STALE"};
    layer_material_list layers{{.layer = "STALE"}};
    settings().materials = 0;
    EXPECT_EQ(mat_load(names, layers), 1);
    EXPECT_TRUE(names.empty()) << "emptied first";
    EXPECT_TRUE(layers.empty()) << "emptied first";

    // No material file anywhere: layers but no names.
    settings().materials = 1;
    EXPECT_EQ(mat_load(names, layers), 1);
    EXPECT_EQ(alerts().back(), "Cannot find an RDX-90 material file.\nNo materials are available.");
    // The layers are listed although the material file is missing; with no record to read, their
    // material is NONE.
    EXPECT_THAT(pairs(layers), ElementsAre("0=NONE", "WALLS=NONE"));
    EXPECT_TRUE(names.empty());

    write_file(install / "Defaults" / "rdxmat.dft", "mat_str 1 glass\nmat_str 2 BRICK\n");
    EXPECT_EQ(mat_load(names, layers), 1);
    // The file has glass before BRICK; the names come back in upper case and sorted.
    EXPECT_THAT(pairs(names), ElementsAre("BRICK=", "GLASS="));
    EXPECT_EQ(mat_file_path, dos(install / "Defaults" / "rdxmat.dft"));
}

// A vertex takes at most 25 pairs and the rest spill onto the next one. With 26 layers the first
// vertex holds 25 and the second holds 1; an empty list still writes a record, but one with no
// data vertices.
TEST_F(Mat, TheRecordHoldsTwentyFivePairsAVertex) {
    struct Case {
        int layers;
        std::vector<int> vertices;
    };
    const Case cases[] = {{0, {}}, {25, {25}}, {26, {25, 1}}};
    for (const Case& c : cases) {
        layer_material_list list;
        for (int i = 0; i < c.layers; ++i) {
            std::string name = "L" + std::to_string(100 + i);
            add_layer(name.c_str());
            list.push_back({.layer = name});
        }
        // The cases share one drawing, so the second and third saves meet the record of the case
        // before. That is what makes the count of one record below a test of replacement.
        ASSERT_EQ(matbylayer_save(list), 1);
        EXPECT_EQ(pairs_per_vertex(), c.vertices) << c.layers;
        EXPECT_EQ(mesh_count(), 1) << c.layers;  // the old record is replaced
    }
}

// NONE counts as no material, so a later real one may take its place, but a real one is not
// replaced by another. The stored order is the reverse of the list, so WALL meets NONE and then
// BRICK and ends as BRICK, while DOOR meets OAK before GLASS and keeps OAK.
TEST_F(Mat, SavedMaterialsReadBackAndTheFirstRealOneWins) {
    add_layer("WALL");
    add_layer("DOOR");
    // GONE is not a layer of the drawing, so its saved material must not produce a row on reading
    // back.
    layer_material_list list = layer_list({{"WALL", "BRICK"}, {"WALL", "NONE"}, {"DOOR", "GLASS"}, {"DOOR", "OAK"}, {"GONE", "X"}});
    ASSERT_EQ(matbylayer_save(list), 1);
    // Stored in reverse within the vertex: DOOR OAK before DOOR GLASS, WALL NONE before WALL BRICK.
    EXPECT_THAT(read_back(), ElementsAre("0=NONE", "DOOR=OAK", "WALL=BRICK", "_NRV_CONTROL=NONE"));
}

// Two records are made under different drawing names. The one of OTHER.DWG is saved first and so
// comes first in the drawing; BRICK can win only if the record of the current drawing, PLAN.DWG,
// is taken ahead of it.
TEST_F(Mat, StrayRecordsAreMergedWithThisDrawingsFirst) {
    add_layer("WALL");
    planx::host::sv_set_str("dwgname", "OTHER.DWG");
    layer_material_list list = layer_list({{"WALL", "GLASS"}});
    ASSERT_EQ(matbylayer_save(list), 1);
    planx::host::sv_set_str("dwgname", "PLAN.DWG");
    list = layer_list({{"WALL", "BRICK"}});
    matbylayer_handle = {};  // the second save must not delete the first
    ASSERT_EQ(matbylayer_save(list), 1);
    ASSERT_EQ(mesh_count(), 2);

    matbylayer_handle = {};  // as after loading the drawing
    EXPECT_THAT(read_back(), ElementsAre("0=NONE", "WALL=BRICK", "_NRV_CONTROL=NONE"));
    // Reading has a side effect: the two records become one, and the handle that was cleared above
    // is valid again, so the next save can find the record it has to replace.
    EXPECT_EQ(mesh_count(), 1);
    EXPECT_EQ(matbylayer_handle.valid, 1);
}

// The caller gets BYLAYER, while the real material, BRICK, goes into the drawing's record under
// the new layer.
TEST_F(Mat, AutomaticLayeringRecordsTheMaterialOfANewLayer) {
    Resolved r;
    al_resolve("Walls", "Walls", r.layer, &r.color, r.ltype, r.material);
    EXPECT_EQ(r.material, "BYLAYER");
    EXPECT_THAT(read_back(), ElementsAre("0=NONE", "WALLS=BRICK", "_NRV_CONTROL=NONE"));

    // A layer that has a material keeps it (the record now lists only what was saved).
    layer_material_list list = layer_list({{"0", "NONE"}, {"SPACED", "STEEL"}});
    add_layer("SPACED");
    ASSERT_EQ(matbylayer_save(list), 1);
    std::string material = "GLASS";
    // SPACED already has STEEL in the record, so the GLASS offered here must not replace it. WALLS
    // falls back to NONE below because the save just above replaced the whole record with one that
    // does not list it.
    al_assign_material("SPACED", material);
    EXPECT_THAT(read_back(), ElementsAre("0=NONE", "SPACED=STEEL", "WALLS=NONE", "_NRV_CONTROL=NONE"));

    settings().materials = 0;
    al_assign_material("SPACED", material);
    EXPECT_EQ(material, "BYLAYER");
}

// One scripted run of the chooser. A refused entry leaves the box open, so those scripts end with
// ^C, and they expect result 0 and an empty chosen name.
struct GetMatCase {
    const char* what;
    std::vector<std::string> actions;
    // Nonzero lets the words BYLAYER and BYBLOCK through; NONE is accepted without it.
    int allow_by;
    int result;
    const char* chosen;
    const char* alert;  // null: none
};

// The names are inserted out of order and kept sorted, so row 1 is STEEL. A listed name typed in
// another case is accepted and returned as typed, while NONE, BYLAYER and BYBLOCK come back in
// capitals.
TEST_F(Mat, TheChooserAcceptsListedNamesAndTheWordsItAllows) {
    material_name_list names;
    material_name_insert(names, "STEEL");
    material_name_insert(names, "BRICK");
    const GetMatCase cases[] = {
        {"a row", {"[get_mat]", "list1=1", "!accept"}, 0, 1, "STEEL", nullptr},
        {"typed, as typed", {"[get_mat]", "edit1=steel", "!accept"}, 0, 1, "steel", nullptr},
        {"none in any case", {"[get_mat]", "edit1=nOne", "!accept"}, 0, 1, "NONE", nullptr},
        // The box keeps 49 characters: a longer name is cut there and then refused.
        {"a name longer than kept",
         {"[get_mat]", "edit1=" + std::string(50, 'W'), "!accept", "^C"},
         1,
         0,
         "",
         "\"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\" is not a valid material."},
        {"by layer allowed", {"[get_mat]", "edit1=bylayer", "!accept"}, 1, 1, "BYLAYER", nullptr},
        {"by block button", {"[get_mat]", "!button2", "!accept"}, 1, 1, "BYBLOCK", nullptr},
        {"by layer refused",
         {"[get_mat]", "edit1=bylayer", "!accept", "^C"},
         0,
         0,
         "",
         "The \"BYLAYER\" designation is not allowed for this selection."},
        {"unknown", {"[get_mat]", "edit1=wood", "!accept", "^C"}, 1, 0, "", "\"wood\" is not a valid material."},
        {"blank", {"[get_mat]", "edit1= ", "!accept", "^C"}, 1, 0, "", "A material name must be entered."},
    };
    for (const GetMatCase& c : cases) {
        // alerts() reads from the transcript, so clearing it keeps the alerts of earlier cases out
        // of the exact comparisons below.
        host::transcript().clear();
        actions(c.actions);
        std::string out;
        EXPECT_EQ(get_mat(names, out, "BRICK", c.allow_by, -1, nullptr), c.result) << c.what;
        EXPECT_EQ(out, c.chosen) << c.what;
        if (c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.what;
        } else {
            EXPECT_THAT(alerts(), IsEmpty()) << c.what;
        }
    }
    // The set-up: the default selected, BY buttons off, the earlier material shown.
    actions({"[get_mat]", "^C"});
    std::string out;
    // The default STEEL selects row 1. The last argument is the earlier material, and "*VARIES*"
    // stands for a mixed selection, which gets its own wording instead of a quoted name.
    get_mat(names, out, "STEEL", 0, -1, "*VARIES*");
    EXPECT_EQ(last().tile("list1")->value, "1");
    EXPECT_EQ(last().tile("edit1")->value, "STEEL");
    EXPECT_FALSE(last().tile("button1")->enabled);
    EXPECT_EQ(last().tile("error")->value, "Original materials vary.");
    actions({"[get_mat]", "^C"});
    // With no default the first row, BRICK, is put in the box; the earlier material OAK need not
    // be in the list to be shown.
    get_mat(names, out, nullptr, 1, -1, "OAK");
    EXPECT_EQ(last().tile("edit1")->value, "BRICK");
    EXPECT_EQ(last().tile("error")->value, "Original material: \"OAK\"");
}

// No script is queued because the dialog must not open in either case. The caller's string keeps
// its value, so it needs no saving beforehand.
TEST_F(Mat, TheChooserRefusesWithoutMaterials) {
    std::string out = "kept";
    EXPECT_EQ(get_mat(material_name_list{}, out, "NONE", 0, -1, nullptr), 0);
    EXPECT_THAT(alerts(), ElementsAre("No material file has been specified,\nor no RDX-90 materials are available."));
    settings().materials = 0;
    const material_name_list names{"BRICK"};
    // The list has a name this time, so the refusal comes from the setting alone.
    EXPECT_EQ(get_mat(names, out, "NONE", 0, -1, nullptr), 0);
    EXPECT_EQ(alerts().back(), "RDX-90 Materials are disabled.\nUse the PLANX Variables function to enable them.");
    EXPECT_EQ(out, "kept");
}

// One combination of the materials setting and the add-on. The expected names and layers are
// written in the form that pairs() gives, such as "BRICK=" and "0=NONE".
struct state_case {
    const char* what;
    int materials;
    bool addon;
    std::vector<std::string> names;
    std::vector<std::string> layers;
    std::vector<std::string> calls;  // the add-on's functions called, in order
};

struct MatStates : Mat, ::testing::WithParamInterface<state_case> {};

// mat_load with materials off or on and the rendering add-on loaded or not: the names come from
// the add-on's material file when it is there, else from the shipped defaults; with materials off
// nothing is read and the add-on is not asked.
TEST_P(MatStates, LoadInEachState) {
    const state_case& c = GetParam();
    add_layer("WALLS");
    // Both material files exist in each of the four states, so which one is read depends on the
    // setting and the add-on, not on which file can be found.
    write_file(install / "Defaults" / "rdxmat.dft", "mat_str 1 glass\nmat_str 2 BRICK\n");
    write_file(root / "addon.mat", "mat_str 1 marble\n");
    std::vector<std::string> calls;
    const std::string addon_file = dos(root / "addon.mat");
    // The functions capture calls and addon_file by reference, so they may be called only while
    // this test body is running.
    if (c.addon)
        planx::host::load_stand_in("C:/RDX/RDX90.EXP",
                                   {{"C:NRV_RDX90_GET_MATFILE",
                                     [&](const resbuf*, resbuf** result) {
                                         calls.push_back("GET_MATFILE");
                                         *result = planx::host::link::rb_string(addon_file);
                                         return RTNORM;
                                     }},
                                    {"C:NRV_RDX90_GET_PMESH", [&](const resbuf*, resbuf**) {
                                         // Reports success without setting a result; the test
                                         // needs no more than the fact and the order of the call.
                                         calls.push_back("GET_PMESH");
                                         return RTNORM;
                                     }}});
    settings().materials = c.materials;
    material_name_list names;
    layer_material_list layers;
    EXPECT_EQ(mat_load(names, layers), 1);
    EXPECT_EQ(pairs(names), c.names);
    EXPECT_EQ(pairs(layers), c.layers);
    EXPECT_EQ(calls, c.calls);
    // With materials off no file is chosen, so there is no path to compare.
    if (c.materials) {
        EXPECT_EQ(mat_file_path, c.addon ? addon_file : dos(install / "Defaults" / "rdxmat.dft"));
    }
}

// The case's what field becomes the end of the test's name, so it must be unique here and use only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    FourStates, MatStates,
    ::testing::Values(state_case{"off_alone", 0, false, {}, {}, {}}, state_case{"off_with_addon", 0, true, {}, {}, {}},
                      state_case{"on_alone", 1, false, {"BRICK=", "GLASS="}, {"0=NONE", "WALLS=NONE"}, {}},
                      state_case{"on_with_addon", 1, true, {"MARBLE="}, {"0=NONE", "WALLS=NONE"},
                                 {"GET_PMESH", "GET_MATFILE"}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
