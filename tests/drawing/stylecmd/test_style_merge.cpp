// The style merge: a drawing that took in another drawing's style meshes is left with one mesh per
// kind holding every style once, the current drawing's styles winning over duplicates.
#include "app/cmdtable.h"
#include "drawing/style_merge.h"
#include "host/db/db_group.h"
#include "host/db/db_undo.h"
#include "host/dxf/dxf.h"
#include "stylecmd_fixture.h"
#include "support/dxf_out.h"

#include <gmock/gmock.h>

using planx::settings;

namespace {

using namespace stylecmd_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class StyleMerge : public StyleCmdTest {
protected:
    // Every kind as a merged drawing has it: the inserted drawing's mesh first in the drawing,
    // then this drawing's own.
    void merged_drawing() {
        for (int c : all_kinds) {
            use(c);
            mesh("OTHER", {{"standard", "other standard"}, {"pine", "other pine"}});
            mesh("PLAN", {{"standard", "plan standard"}, {"oak", "plan oak"}});
        }
        use(STYLE_DOOR);
    }
    std::vector<std::string> merge_calls() {
        std::vector<std::string> out;
        for (const std::string& c : calls())
            if (c.find("_style_merge") != std::string::npos) out.push_back(c);
        return out;
    }
};

TEST_F(StyleMerge, CommandIsInTheTable) {
    const struct cmd_entry* e = cmd_find(43);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "C:NRV_PLANX_STYL_MERGE");
    EXPECT_EQ(e->handler, style_merge_command);
    EXPECT_EQ(cmd_is_available(43), 1);
}

TEST_F(StyleMerge, CommandLeavesOneMeshPerKind) {
    merged_drawing();
    for (std::string* n : current_names()) *n = "oak";
    style_mesh_handle_set(STYLE_DOOR, "FFFF", 1);

    EXPECT_EQ(style_merge_command(), RSRSLT);

    EXPECT_THAT(merge_calls(), ElementsAre("window_style_merge", "door_style_merge", "stair_style_merge",
                                           "wall_style_merge", "rec_style_merge", "casing_style_merge"));
    for (std::string* n : current_names()) EXPECT_EQ(*n, "standard");
    EXPECT_THAT(alerts(), IsEmpty());
    for (int c : all_kinds) {
        use(c);
        const std::string display = rec.kind.display_name;
        EXPECT_THAT(meshes_of(c), ElementsAre("PLAN")) << display;
        EXPECT_THAT(out(), HasSubstr("\nDuplicate " + display + " style \"standard\" found, ignored ..."));
        EXPECT_THAT(out(), HasSubstr("\n1 " + display + " was updated to accomplish the style merge."));
        // The new mesh is the one remembered, and it loads without the several-meshes alert.
        int loaded = 0;
        EXPECT_THAT(mesh_handles(c), ElementsAre(remembered(c, &loaded))) << display;
        EXPECT_EQ(loaded, 1);
        ASSERT_EQ(style_load(rec), 1) << display;
        EXPECT_THAT(names(), ElementsAre("oak", "pine", "standard"));
        EXPECT_EQ(description_of("standard"), "plan standard") << display;
        EXPECT_EQ(description_of("pine"), "other pine");
        EXPECT_EQ(description_of("oak"), "plan oak");
        for (const style_entry& s : rec.styles) EXPECT_EQ(s.changed, 0) << "saved styles are unchanged";
    }
    EXPECT_EQ(rec.styles.standard_created, 0);
}

// Only the meshes' styles are read, the current drawing's first; duplicates are marked changed.
TEST_F(StyleMerge, DuplicatesAreMarkedChanged) {
    merged_drawing();
    ASSERT_EQ(style_merge_kind(rec), 1);
    ASSERT_THAT(names(), ElementsAre("oak", "pine", "standard"));
    std::vector<int> changed;
    for (const style_entry& s : rec.styles) changed.push_back(s.changed);
    EXPECT_THAT(changed, ElementsAre(0, 0, 1));
    EXPECT_EQ(description_of("standard"), "plan standard");
    EXPECT_EQ(rec.styles.standard_created, 0);
    EXPECT_EQ(count(out(), "Duplicate"), 1);
    EXPECT_THAT(out(), HasSubstr("\nRetrieving Door styles ... "));
    EXPECT_THAT(out(), HasSubstr("\nResolving Door block references ..."));
}

// Which mesh the merge keeps (the first of this drawing's, else the first of the others') and
// that it alone stays: the others are erased, the kept one is never handed to the delete call.
TEST_F(StyleMerge, KeepsOneMeshAndErasesTheOthers) {
    struct Case {
        std::vector<const char*> drawings;  // in drawing order
        int kept;                           // position of the mesh kept
    };
    const Case cases[] = {
        {{"PLAN"}, 0},
        {{"OTHER"}, 0},
        {{"OTHER", "PLAN"}, 1},
        {{"PLAN", "OTHER"}, 0},
        {{"A", "B"}, 0},
        {{"PLAN", "PLAN"}, 0},
        {{"A", "PLAN", "B", "PLAN"}, 1},
    };
    for (const Case& c : cases) {
        host::set_drawing(db::Drawing::new_drawing());
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        style_state_clear(rec);
        std::vector<std::string> handles;
        for (const char* d : c.drawings) handles.push_back(mesh(d, {{"oak", d}}));
        const std::string trace = std::to_string(c.drawings.size()) + " meshes, kept " + std::to_string(c.kept);

        ASSERT_EQ(style_read_all_meshes(rec), 1);
        int loaded = 0;
        EXPECT_EQ(remembered(code(), &loaded), handles[static_cast<std::size_t>(c.kept)]) << trace;
        EXPECT_EQ(loaded, 1);
        EXPECT_THAT(mesh_handles(code()), ElementsAre(handles[static_cast<std::size_t>(c.kept)])) << trace;
        EXPECT_EQ(description_of("oak"), c.drawings[static_cast<std::size_t>(c.kept)]) << trace;
    }
}

// The host's journal holds every erase and restore: stepping back through what the merge did, the
// kept mesh is there at every step, so it was never erased on the way.
TEST_F(StyleMerge, KeptMeshIsNeverErasedOnTheWay) {
    for (int c : {STYLE_WALL, STYLE_DOOR}) {
        host::set_drawing(db::Drawing::new_drawing());
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        style_state_clear(rec);
        use(c);
        const std::string before = mesh("OTHER", {{"oak", "other oak"}});
        const std::string kept = mesh("PLAN", {{"pine", "plan pine"}});
        const std::string after = mesh("ANNEX", {{"birch", "annex birch"}});
        db::Journal& journal = d().journal();
        journal.set_enabled(true);
        journal.clear();

        ASSERT_EQ(style_read_all_meshes(rec), 1);
        ASSERT_THAT(mesh_handles(c), ElementsAre(kept)) << rec.kind.display_name;

        int undone = 0;
        while (journal.size() > 0) {
            journal.steps(1);
            ++undone;
            EXPECT_THAT(mesh_handles(c), ::testing::Contains(kept)) << rec.kind.display_name << ", step " << undone;
        }
        EXPECT_THAT(mesh_handles(c), ElementsAre(before, kept, after)) << rec.kind.display_name;
    }
}

TEST_F(StyleMerge, DrawingWithoutMeshesGetsStandardForEachKind) {
    settings().verbose = 1;
    EXPECT_EQ(style_merge_command(), RSRSLT);
    for (int c : all_kinds) {
        use(c);
        const std::string display = rec.kind.display_name;
        EXPECT_THAT(out(), HasSubstr("\nNo " + display + " styles found ... "));
        EXPECT_THAT(out(), HasSubstr("\nNo existing " + display + "s were affected by the style merge."));
        EXPECT_THAT(meshes_of(c), ElementsAre("PLAN")) << display;
        ASSERT_EQ(style_load_existing(rec), 1);
        EXPECT_THAT(names(), ElementsAre("standard"));
        EXPECT_EQ(description_of("standard"), standard_description);
    }
}

// Equal blocks that the two drawings generated for one style become one; the other drawing's
// style keeps the block its objects use.
TEST_F(StyleMerge, GeneratedBlocksOfTheDrawingsAreResolved) {
    const std::string theirs = anon_block(), mine = anon_block(), pine = anon_block();
    ObjId a = generated(theirs, "DOOR", "standard", 30, 80);
    ObjId b = generated(mine, "DOOR", "standard", 30, 80, {50, 0, 0});
    ObjId p = generated(pine, "DOOR", "pine", 28, 80, {100, 0, 0});
    merged_drawing();

    EXPECT_EQ(style_merge_command(), RSRSLT);

    EXPECT_EQ(block_of(a), block_of(b));
    EXPECT_EQ(block_of(p), pine);
    use(STYLE_DOOR);
    ASSERT_EQ(style_load_existing(rec), 1);
    ASSERT_NE(rec.styles.find("standard"), nullptr);
    ASSERT_EQ(rec.styles.find("standard")->blocks.size(), 1u);
    EXPECT_EQ(rec.styles.find("standard")->blocks.front().name, block_of(a));
    ASSERT_EQ(rec.styles.find("pine")->blocks.size(), 1u);
    EXPECT_EQ(rec.styles.find("pine")->blocks.front().name, pine);
    EXPECT_TRUE(rec.styles.find("oak")->blocks.empty());
}

// A merge part that cannot unlock the control layer leaves its kind as it was.
TEST_F(StyleMerge, ControlLayerThatStaysLockedLeavesTheKind) {
    merged_drawing();
    const db::TableEntry* layer = d().find_entry("LAYER", style_control_layer);
    ASSERT_NE(layer, nullptr);
    db::set_group(d().edit(layer->id)->groups(), {70, S(4)});
    refuse_prefix = "'_.LAYER";

    EXPECT_EQ(style_merge_part(rec, nullptr), 0);

    EXPECT_THAT(alerts(), ElementsAre("Could not unlock layer \"_NRV_CONTROL\"."));
    EXPECT_THAT(meshes_of(STYLE_DOOR), ElementsAre("OTHER", "PLAN"));
    EXPECT_TRUE(rec.styles.empty());
}

TEST_F(StyleMerge, MergedTwiceIsStillOneMeshPerKind) {
    const std::string block = anon_block();
    generated(block, "DOOR", "pine", 28, 80);
    merged_drawing();
    EXPECT_EQ(style_merge_command(), RSRSLT);
    // Another drawing comes in once more, then the merge runs again.
    for (int c : all_kinds) {
        use(c);
        mesh("ANNEX", {{"standard", "annex standard"}, {"birch", "annex birch"}});
    }
    style_mesh_refs_clear();
    EXPECT_EQ(style_merge_command(), RSRSLT);
    for (int c : all_kinds) {
        use(c);
        EXPECT_THAT(meshes_of(c), ElementsAre("PLAN"));
        ASSERT_EQ(style_load_existing(rec), 1);
        EXPECT_THAT(names(), ElementsAre("birch", "oak", "pine", "standard"));
        EXPECT_EQ(description_of("standard"), "plan standard");
    }
    rec.styles.clear();
    EXPECT_FALSE(planx::dxf::dxf_write(d(), planx::test::dxf_out("stylecmd-merged-twice.dxf")).has_value());
}

}  // namespace
