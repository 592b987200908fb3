/*
 * Sets up and clears away the drawing session that door tests run in, and reads finished block
 * definitions back so that tests can compare what was drawn. The set-up goes from files to
 * settings to the shared door record, which is hung only once its tables are built; the take-down
 * starts by unhanging it. The remaining helpers write into the global settings or into that same
 * record, so they depend on the set-up having run. Reading a block walks its entities in order and
 * sorts them by kind.
 */
#include "doors_windows/test_door_fixture.h"

#include "core/prefs.h"
#include "core/rundefs.h"
#include "doors_windows/doors/door_block.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "drawing/al_props.h"
#include "drawing/calc.h"
#include "drawing/ent_read.h"
#include "drawing/props.h"
#include "drawing/style_kind.h"
#include "drawing/style_ref.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"

#include <strings.h>

namespace doors_test {

std::vector<ent_insert> block_contents::inserts_of(const char* block) const {
    std::vector<ent_insert> out;
    for (const ent_insert& i : inserts)
        if (strcasecmp(i.block, block) == 0) out.push_back(i);
    return out;
}

block_contents read_block(const std::string& name) {
    block_contents out;
    tbl_block b;
    tbl_init_block(b);
    EXPECT_EQ(tbl_read_block(name.c_str(), b, 1, nullptr), 1) << name;
    ads_name e;
    ads_name_set(b.first, e);
    // A first name of two zeros means an empty definition, so the loop is not entered and the
    // lists stay empty. Each step writes the next entity's name over e.
    for (int more = b.first[0] || b.first[1]; more; more = ads_entnext(e, e) == RTNORM) {
        ent_any any;
        if (!ent_read_any(e, any, COORD_STORED, nullptr) || any.type == ET_ENDBLK) break;
        switch (any.type) {
        case ET_POLYLINE: out.bands.push_back({any.store.polyline, {}}); break;
        case ET_VERTEX:
            // Vertices follow their polyline in the drawing, so each belongs to the band pushed
            // last. One with no polyline before it is dropped.
            if (!out.bands.empty()) out.bands.back().v.push_back(any.store.vertex);
            break;
        case ET_INSERT: out.inserts.push_back(any.store.insert); break;
        case ET_ARC: out.arcs.push_back(any.store.arc); break;
        default: break;
        }
        ent_free_parts(any);
    }
    return out;
}

void DoorTest::SetUp() {
    DlgSession::SetUp();
    const stdfs::path folder = install / "Blks" / "08";
    stdfs::create_directories(folder);
    for (const auto& f : stdfs::directory_iterator(shipped("blks/08")))
        stdfs::copy_file(f.path(), folder / f.path().filename());
    stdfs::create_directories(door_styles_dir());
    stdfs::copy_file(shipped("dclswin/styles.dcl"), install / "DclsWin" / "styles.dcl");
    baseunits_load(planx::settings().baseunits);
    settings_defaults();
    planx::settings().spy = planx::settings().verbose = 0;
    dfl_registry_init(dfl_registry);
    calc_init();
    ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
    host::sv_set_str("dwgname", "PLAN.DWG");
    rec.styles.clear();
    style_mesh_refs_clear();
    door_current_style = "standard";
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_TABLES), 1);
    // Hung only after the tables are built, as the steps that follow work on the current record.
    hang.emplace(rec);
    door_style_reset(rec);
    door_autolayer_nodes();
    clear_output();
}

void DoorTest::TearDown() {
    // Unhung before its styles are cleared, so nothing reaches a half-emptied record through the
    // work scope.
    hang.reset();
    rec.styles.clear();
    style_mesh_refs_clear();
    dfl_registry.reset();
    DlgSession::TearDown();
}

void DoorTest::use_unit(const char* abbreviation) {
    planx::settings().baseunit = find_baseunit(abbreviation, 1);
    metric_from_unit(planx::settings().baseunit, &planx::settings().metric);
}

void DoorTest::use(look l) {
    // At most one flag is on: in_2d matches neither test and so clears both.
    planx::settings().draw_3d = l == in_3d;
    planx::settings().simple_2d = l == simple_2d;
}

void DoorTest::sizes(double width, double height, double percent_open, double spring, double leaf) {
    // The init puts default sizes into the record, so it must come before the values; afterwards
    // it would overwrite them.
    door_tool_init(rec, DOOR_MODE_ADD);
    rec.size_eb[DOOR_EB_WIDTH].value = width;
    rec.size_eb[DOOR_EB_HEIGHT].value = height;
    rec.size_eb[DOOR_EB_PERCENT_OPEN].value = percent_open;
    rec.size_eb[DOOR_EB_SPRING].value = spring;
    rec.size_eb[DOOR_EB_LEAF_WIDTH].value = leaf;
}

void DoorTest::own_layers() {
    const struct {
        double id;
        const char* layer;
        int color;
    } parts[] = {{DOOR_PART_FRAME, "D-FRAME", 1}, {DOOR_PART_STOP, "D-STOP", 2},
                 {DOOR_PART_DOOR, "D-DOOR", 3},   {DOOR_PART_HARDWARE, "D-HARDWARE", 4},
                 {DOOR_PART_SWING, "D-SWING", 5}, {DOOR_PART_GLASS, "D-GLASS", 6},
                 {DOOR_PART_MAIN, "D-MAIN", 7}};
    for (const auto& p : parts) {
        nlist* n = nlist_find_real(rec.props.get(), p.id);
        ASSERT_NE(n, nullptr) << p.id;
        nlist_set_str(&n->STR3, p.layer);
        n->INT1 = PROPS_MODE_KEEP;
        n->INT2 = p.color;
    }
    // The nodes are resolved once all seven parts carry their new layer and colour.
    door_autolayer_nodes();
}

}  // namespace doors_test
