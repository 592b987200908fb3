// Doors placed in a wall: the insert and its marker with exactly their extended data in order,
// where the swing picked puts the insertion point and the scale signs, End doors measured from a
// base point, the header level in 2D and 3D; and a cancelled swing that leaves nothing behind.
#include "app/pick.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/doors/door_command.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/doors/door_lisp.h"
#include "doors_windows/doors/door_place.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "support/drawing_builder.h"
#include "support/hooks_double.h"
#include "wall_engine/wall_baseline.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

using namespace doors_test;
using ::testing::ElementsAre;

// The items of an application's extended data after its 1001, as "code value" texts.
std::vector<std::string> items(const ads_name e, const char* app) {
    // Starting at the node after the head leaves out the application's own name.
    rb_ptr x;
    xdata_get(e, app, slot_of(x));
    std::vector<std::string> out;
    for (const resbuf* r = x ? x->rbnext : nullptr; r; r = r->rbnext) {
        std::ostringstream s;
        // Ten digits let whole numbers print bare, as "1040 80", while still showing real
        // differences.
        s.precision(10);
        s << r->restype << " ";
        switch (r->restype) {
        case 1000:
        case 1005:
        case 1002: s << (r->resval.rstring ? r->resval.rstring : ""); break;
        case 1040: s << r->resval.rreal; break;
        case 1070: s << r->resval.rint; break;
        case 1010:
        case 1011:
        case 1012:
        case 1013: s << r->resval.rpoint[X] << "," << r->resval.rpoint[Y] << "," << r->resval.rpoint[Z]; break;
        // An unlisted group code still produces an entry, so a comparison fails on it and does not
        // pass over it.
        default: s << "?"; break;
        }
        // Another 1001 opens the next application's data. The break comes before the push, so that
        // name is not listed.
        if (r->restype == 1001) break;
        out.push_back(s.str());
    }
    return out;
}

// Extended data refers to other entities by handle (group 1005), so tests compare handles where
// they check links.
std::string handle_of(const ads_name e) {
    std::string h;
    ent_handle(e, h);
    return h;
}

// One straight wall along the X axis, from 0 to 120, with the door record ready in add mode and a
// block built for the 2D look. A test places a door with place(), then usually fetches the door
// and its marker with made().
class DoorPlace : public DoorTest {
protected:
    ads_name baseline = {0, 0};
    std::string baseline_handle;
    // The name belongs to the look and sizes the record had when it was built. A test that changes
    // the look must ask for it again before placing, as the header level test does.
    std::string block;

    void SetUp() override {
        DoorTest::SetUp();
        // An application has to be registered before entities can carry extended data under its
        // name.
        ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
        ASSERT_EQ(style_load(rec), 1);
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        rec.header_height = rec.header_elevation = 80;
        use(in_2d);
        wall_baseline b;
        ent_set_text(b.line.r.h.layer, "A-WALL_BLINE");
        b.line.r.end[X] = 120;
        // The normal points up the world Z axis, so the wall's own coordinates and world
        // coordinates agree.
        b.line.r.extrusion[Z] = 1;
        b.style = "standard";
        b.start_height = b.end_height = 96;
        b.layer = "A-WALL";
        ASSERT_EQ(wall_baseline_write(b, ENT_MAKE, COORD_WCS), 1);
        // Read directly after the wall is made, while it is still the last entity. The name and
        // handle kept here are what later checks compare doors, markers and wall sets against.
        ASSERT_EQ(ads_entlast(baseline), RTNORM);
        baseline_handle = handle_of(baseline);
        ASSERT_EQ(opening_make_primitive_blocks(), 1);
        ASSERT_EQ(door_block_for_record(rec, block), 1);
    }
    // A point on the arc of one swing candidate at x, y: the swing block's base lies half a unit
    // along its X axis, so the arc of radius w is centred half the width back from the door's
    // centre; its point at 45 degrees belongs to that candidate alone.
    static std::string swing_pick(double x, double y, double w, int sx, int sy) {
        std::ostringstream s;
        // Full precision keeps the typed point on the arc; the default six digits would move it
        // off slightly.
        s.precision(15);
        // For x 40, y 0 and width 30, signs 1, 1 give 40 + 21.213 - 15 = 46.213 and 21.213. With
        // sx -1 the X becomes 33.787.
        s << x + sx * (w * std::sqrt(0.5) - w / 2) << "," << y + sy * w * std::sqrt(0.5);
        return s.str();
    }
    // Queues the answers before the call, because the swing question is asked inside it. The
    // result is 1 for a door made, 0 for a cancelled swing and -1 for a door refused. Without a
    // base point the origin is passed.
    int place(const ads_point near_pt, const std::vector<std::string>& picks, const ads_point base = nullptr,
              int offset_used = 0) {
        actions(picks);
        const ads_point origin = {0, 0, 0};
        return door_insert_in_wall(block, rec, base ? base : origin, near_pt, offset_used, baseline);
    }
    // The door made last and its marker.
    void made(insert_rec& door, insert_rec& marker, ads_name door_name, ads_name marker_name) {
        // Counts on the door being the newest entity, so it has to be called before anything else
        // is drawn. The marker is found through the tag in the door's data, which also proves that
        // link.
        ASSERT_EQ(ads_entlast(door_name), RTNORM);
        ASSERT_EQ(ent_read_insert(door_name, door.r, COORD_WCS, xtag_default_app, nullptr), 1);
        ASSERT_EQ(xtag_entity(door_name, OPEN_TAG_MARKER, marker_name, xtag_default_app), 1);
        ASSERT_EQ(ent_read_insert(marker_name, marker.r, COORD_WCS, wall_baseline_app, nullptr), 1);
    }
};

TEST_F(DoorPlace, TheInsertAndItsMarkerCarryTheirData) {
    const ads_point near_pt = {40, 5, 0};
    ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1) << output();
    insert_rec door, marker;
    ads_name d, m;
    made(door, marker, d, m);
    // The frame width comes from the record, so its text is built here with the same precision
    // that items() uses.
    std::ostringstream frame;
    frame.precision(10);
    frame << "1040 " << rec.frame_width;
    // The match is exact in order and number, so an added, missing or moved tag fails it. A 1070
    // tag stands before its value.
    EXPECT_THAT(items(d, xtag_default_app),
                ElementsAre("1070 12000", "1000 DOOR", "1070 10001", "1000 standard", "1070 18802", "1040 80",
                            "1070 18801", "1040 30", "1070 18816", "1040 15", "1070 13000", "1005 " + baseline_handle,
                            "1070 18808", "1005 " + handle_of(m), "1070 18803", "1040 80", "1070 18809", "1040 0",
                            "1070 18813", "1040 30", "1070 18804", "1070 1", "1070 17406", "1070 50", "1070 18805",
                            "1070 2", "1070 18812", frame.str(), "1070 12022", "1070 4"));
    // The links run both ways: the marker ends with the door's handle, the door holds the
    // marker's, and both name the wall.
    EXPECT_THAT(items(m, wall_baseline_app),
                ElementsAre("1070 12000", "1000 S_DOOR", "1070 13000", "1005 " + baseline_handle, "1070 18806",
                            "1040 0", "1070 12015", "1002 {", "1010 0,0,0", "1010 1,0,0", "1010 0,1,0", "1002 }",
                            "1070 18807", "1005 " + handle_of(d)));
    EXPECT_STREQ(marker.r.block, opening_block_open);
    EXPECT_STREQ(marker.r.h.layer, "A-WALL_BLINE");
    // Block names do not depend on case, unlike the layer and block texts compared before.
    EXPECT_STRCASEEQ(door.r.block, block.c_str());
}

// A door that would lie beyond its wall is refused before the swing is asked, with nothing made.
TEST_F(DoorPlace, ADoorOffItsWallIsRefusedBeforeTheSwing) {
    // The wall ends at 120, so a door centred near 150 lies wholly beyond it.
    const ads_point near_pt = {150, 5, 0};
    // No answer is queued, since the call must end before it asks for one.
    EXPECT_EQ(place(near_pt, {}), -1);
    EXPECT_THAT(output(), ::testing::HasSubstr("Door not placed: it lies beyond the ends of its wall."));
    EXPECT_THAT(output(), ::testing::Not(::testing::HasSubstr("swing")));
    ads_name last;
    ASSERT_EQ(ads_entlast(last), RTNORM);
    EXPECT_EQ(ads_name_equal(last, baseline), 1) << "nothing was made after the wall";
}

TEST_F(DoorPlace, TheSwingPickedPlacesTheDoor) {
    // A Center door 30 wide picked near x 40: marker at the pick's foot, the door 15 back along the
    // wall, at the other end when the hinge is mirrored.
    const struct {
        int sx, sy;
        double door_x, xscale, yscale;
    } rows[] = {{1, 1, 25, 1, 1}, {-1, 1, 55, -1, 1}, {-1, -1, 55, -1, -1}, {1, -1, 25, 1, -1}};
    for (const auto& r : rows) {
        const ads_point near_pt = {40, 5, 0};
        // Each row adds another door at the same place; made() then reads the newest, so the
        // earlier ones do not matter.
        ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, r.sx, r.sy)}), 1) << r.sx << r.sy;
        insert_rec door, marker;
        ads_name d, m;
        made(door, marker, d, m);
        EXPECT_NEAR(marker.r.point[X], 40, 1e-9);
        EXPECT_NEAR(marker.r.point[Y], 0, 1e-9);
        // The marker's scale carries both the width and the signs, so a mirrored hinge gives -30.
        EXPECT_NEAR(marker.r.xscale, 30 * r.sx, 1e-9);
        EXPECT_NEAR(marker.r.yscale, 30 * r.sy, 1e-9);
        // The door sits half its width from the marker, against the sign of the hinge: 40 - 15 =
        // 25, or 40 + 15 = 55 when mirrored.
        EXPECT_NEAR(door.r.point[X], r.door_x, 1e-9) << r.sx << r.sy;
        EXPECT_NEAR(door.r.point[Y], 0, 1e-9);
        // The door's block is drawn at full size, so its scales are only signs and can be compared
        // exactly.
        EXPECT_EQ(door.r.xscale, r.xscale);
        EXPECT_EQ(door.r.yscale, r.yscale);
    }
}

// The swing is picked with the snap off; the snap the user had is there again afterwards, on or
// off, and the door is the same either way.
TEST_F(DoorPlace, TheSnapIsAsBeforeAfterTheSwingPick) {
    // Indexed by the snap value itself, 0 or 1.
    double door_x[2] = {0, 0};
    for (int snap : {1, 0}) {
        ASSERT_EQ(setvar_int("SNAPMODE", snap), RTNORM);
        const ads_point near_pt = {40, 5, 0};
        ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1) << output();
        // Begins at a value the snap never has, so a failed read cannot pass for a restored
        // setting.
        int after = -1;
        getvar_int("SNAPMODE", &after);
        EXPECT_EQ(after, snap);
        insert_rec door, marker;
        ads_name d, m;
        made(door, marker, d, m);
        door_x[snap] = door.r.point[X];
    }
    // Compared exactly, since even a small shift would mean that the snap had moved a point.
    EXPECT_EQ(door_x[0], door_x[1]);
    EXPECT_NEAR(door_x[0], 25, 1e-9);
}

TEST_F(DoorPlace, EndDoorsFromABasePoint) {
    // 24 from a base point at x 10: the marker 24 + 15 on, justification 5 when measured along the
    // wall, 9 against it.
    const struct {
        double base_x, near_x;
        double marker_x;
        int justification;
    } rows[] = {{10, 60, 49, 5}, {100, 20, 61, 9}};
    for (const auto& r : rows) {
        // Placement writes 5 or 9 back into the record, so each row has to start again from 1, the
        // End choice.
        rec.justification = 1;
        rec.size_eb[DOOR_EB_OFFSET_ALONG].value = 24;
        const ads_point base = {r.base_x, 8, 0}, near_pt = {r.near_x, 3, 0};
        const double sign = r.justification == 5 ? 1 : -1;
        // The distance to the centre is the offset of 24 plus half the width, 39 in all: 10 + 39 =
        // 49 going up the wall, 100 - 39 = 61 going down. The near point decides the direction by
        // the side of the base it lies on.
        ASSERT_EQ(place(near_pt, {swing_pick(r.base_x + sign * 39, 0, 30, 1, 1)}, base, 1), 1);
        insert_rec door, marker;
        ads_name d, m;
        made(door, marker, d, m);
        EXPECT_NEAR(marker.r.point[X], r.marker_x, 1e-9);
        EXPECT_EQ(rec.justification, r.justification);
        int stored = 0;
        xtag_get_int(door.r.xdata, OPEN_TAG_JUST, &stored, 0);
        // The direction has to be kept with the door too, as a later change of width relies on it
        // to know which edge stays.
        EXPECT_EQ(stored, r.justification);
    }
}

// Header mode 1 stores the header height and mode 0 the elevation. Only a 3D door is raised to
// that level; a 2D door stays at Z 0 but still records it.
TEST_F(DoorPlace, HeaderLevelIn3DAnd2D) {
    const struct {
        look mode;
        int hdr_tog;
        double header_height, header_elevation;
        double door_z, stored_header;
    } rows[] = {{in_3d, 1, 80, 0, 80, 80}, {in_3d, 0, 80, 100, 100, 100}, {in_2d, 0, 80, 100, 0, 100},
                {in_2d, 1, 70, 0, 0, 70}};
    for (const auto& r : rows) {
        use(r.mode);
        // The look decides which block is drawn, so the block is fetched again after each change
        // of look.
        ASSERT_EQ(door_block_for_record(rec, block), 1);
        rec.hdr_tog = r.hdr_tog;
        rec.header_height = r.header_height;
        rec.header_elevation = r.header_elevation;
        const ads_point near_pt = {40, 5, 0};
        ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1);
        insert_rec door, marker;
        ads_name d, m;
        made(door, marker, d, m);
        EXPECT_NEAR(door.r.point[Z], r.door_z, 1e-9) << r.hdr_tog;
        double header = 0;
        xtag_get_real(door.r.xdata, OPEN_TAG_HEADER, &header, 0);
        EXPECT_NEAR(header, r.stored_header, 1e-9) << r.hdr_tog;
    }
}

TEST_F(DoorPlace, ACancelledSwingLeavesNothing) {
    ads_name before;
    // New entities go to the end of the drawing, so an unchanged last entity shows that neither a
    // door nor a marker remains.
    ASSERT_EQ(ads_entlast(before), RTNORM);
    const ads_point near_pt = {40, 5, 0};
    EXPECT_EQ(place(near_pt, {"^C"}), 0);
    ads_name after;
    ASSERT_EQ(ads_entlast(after), RTNORM);
    EXPECT_TRUE(ads_name_equal(before, after));
}

TEST_F(DoorPlace, RemoveTakesTheMarkerAndNamesTheWall) {
    const ads_point near_pt = {40, 5, 0};
    ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1);
    insert_rec door, marker;
    ads_name d, m;
    made(door, marker, d, m);
    ads_name doors, walls;
    // A null set as second argument makes a new one: here one set with the door in it and one
    // empty set for the walls.
    ads_ssadd(d, nullptr, doors);
    ads_ssadd(nullptr, nullptr, walls);
    // Erasing a door adds its wall to the second set, which tells the caller what to rebuild.
    ASSERT_EQ(door_erase(doors, walls), 1);
    insert_rec gone;
    // Reading an erased entity fails, so 0 here and for the marker means that both are gone.
    EXPECT_EQ(ent_read_insert(d, gone.r, COORD_WCS, nullptr, nullptr), 0);
    EXPECT_EQ(ent_read_insert(m, gone.r, COORD_WCS, nullptr, nullptr), 0);
    int32_t n = 0;
    ads_sslength(walls, &n);
    ASSERT_EQ(n, 1);
    ads_name w;
    ads_ssname(walls, 0, w);
    EXPECT_TRUE(ads_name_equal(w, baseline));
    // Selection sets are a limited resource in AutoCAD and are not released on their own.
    ads_ssfree(doors);
    ads_ssfree(walls);
}

// The Center door goes from 40 - 15 = 25 to 40 - 18 = 22, its marker staying at 40. The End door
// covers 40 to 70; its edge at 40 stays, so the insertion point goes to 40 + 36 = 76 and the
// marker to 58.
TEST_F(DoorPlace, ModifyKeepsEachDoorsFixedEdge) {
    // Width 30 to 36: a Center door keeps its centre (3 back against the rotation); an End door
    // (centre 15 on from the pick, justification 5) mirrored keeps its hinge edge (6 along the
    // rotation, its marker 3).
    const struct {
        int justification, sx;
        double centre_x, door_x, marker_x;
    } rows[] = {{2, 1, 40, 22, 40}, {5, -1, 55, 76, 58}};
    for (const auto& r : rows) {
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        rec.header_height = rec.header_elevation = 80;
        // An End door starts as 1, and placement turns it into the 5 that the row expects.
        rec.justification = r.justification == 2 ? 2 : 1;
        const ads_point near_pt = {40, 5, 0};
        // The swing candidates are drawn around the door's centre, not the pick: an End door
        // picked at 40 is centred at 55.
        ASSERT_EQ(place(near_pt, {swing_pick(r.centre_x, 0, 30, r.sx, 1)}), 1);
        insert_rec door, marker;
        ads_name d, m;
        made(door, marker, d, m);
        ads_name doors, walls;
        ads_ssadd(d, nullptr, doors);
        ads_ssadd(nullptr, nullptr, walls);
        ss_new(rec.recase_set);
        // Change mode is entered first, then the door's values are loaded, and only then is the
        // width altered. Loading after the edit would put 30 back.
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
        door_selection_load(doors);
        EXPECT_EQ(rec.size_eb[DOOR_EB_WIDTH].value, 30);
        EXPECT_EQ(rec.justification, r.justification);
        rec.size_eb[DOOR_EB_WIDTH].value = 36;
        long count = 0;
        ASSERT_EQ(door_apply(doors, &count, walls, 0), 1);
        EXPECT_EQ(count, 1);
        insert_rec after, marker_after;
        ASSERT_EQ(ent_read_insert(d, after.r, COORD_WCS, xtag_default_app, nullptr), 1);
        ASSERT_EQ(ent_read_insert(m, marker_after.r, COORD_WCS, nullptr, nullptr), 1);
        EXPECT_NEAR(after.r.point[X], r.door_x, 1e-9) << r.justification;
        EXPECT_NEAR(marker_after.r.point[X], r.marker_x, 1e-9) << r.justification;
        // The mirrored door's marker has a negative scale, so only the size is compared.
        EXPECT_NEAR(std::fabs(marker_after.r.xscale), 36, 1e-9);
        double width = 0;
        xtag_get_real(after.r.xdata, OPEN_TAG_WIDTH, &width, 0);
        EXPECT_EQ(width, 36);
        int32_t n = 0;
        ads_sslength(walls, &n);
        EXPECT_EQ(n, 1) << "the wall is cut again";
        ads_ssfree(doors);
        ads_ssfree(walls);
        ads_ssfree(rec.recase_set);
    }
}

// Every entity of the drawing by type, counted.
int count_of(const char* type) {
    ads_name all;
    // A single filter node with group code 0 matches on the entity type.
    resbuf filter{nullptr, 0, {}};
    filter.restype = 0;
    filter.resval.rstring = const_cast<char*>(type);
    // The "X" mode searches the whole drawing. A search that finds nothing fails and gives no set,
    // so there is nothing to free and the count is 0.
    if (ads_ssget("X", nullptr, nullptr, &filter, all) != RTNORM) return 0;
    int32_t n = 0;
    ads_sslength(all, &n);
    ads_ssfree(all);
    return n;
}

// The door still holds the handle of an erased wall. It must then count as a wall door without a
// wall and not as one set in parallel lines, or nearby lines would be cut or joined.
TEST_F(DoorPlace, ADoorWhoseWallIsGoneIsNoDoorInParallelLines) {
    const ads_point near_pt = {40, 5, 0};
    ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1);
    insert_rec door, marker;
    ads_name d, m;
    made(door, marker, d, m);
    // Two LINEs where a parallel-line cut of the door would fall.
    planx::test::add_line({20, -3, 0}, {60, -3, 0});
    planx::test::add_line({20, 3, 0}, {60, 3, 0});
    // Erased after the door is placed, so the door's data keeps pointing at it.
    ASSERT_EQ(ads_entdel(baseline), RTNORM);
    // Counted after the two test lines are drawn, so any cut or join shows as a difference.
    const int lines = count_of("LINE");
    ASSERT_GE(lines, 2);
    ads_name doors, walls;
    ads_ssadd(d, nullptr, doors);
    ads_ssadd(nullptr, nullptr, walls);
    ss_new(rec.recase_set);
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
    door_selection_load(doors);
    rec.size_eb[DOOR_EB_WIDTH].value = 36;
    long count = 0;
    // Losing the wall is no failure: the change still reports success.
    EXPECT_EQ(door_apply(doors, &count, walls, 0), 1);
    EXPECT_EQ(count_of("LINE"), lines) << "no lines cut";
    EXPECT_EQ(door_erase(doors, walls), 1);
    EXPECT_EQ(count_of("LINE"), lines) << "no lines joined or erased";
    insert_rec gone;
    EXPECT_EQ(ent_read_insert(m, gone.r, COORD_WCS, nullptr, nullptr), 0) << "its marker goes with it";
    int32_t n = 0;
    ads_sslength(walls, &n);
    // With the wall erased there is nothing to rebuild, so neither the change nor the erasure may
    // add to this set.
    EXPECT_EQ(n, 0);
    ads_ssfree(doors);
    ads_ssfree(walls);
    ads_ssfree(rec.recase_set);
}

// The pair lies 6 apart, far from the fixture's wall. The cancelled attempt comes first, on whole
// lines, so the second one also proves that it left them usable.
TEST_F(DoorPlace, ParallelLinesAreCutOnlyForADoorMade) {
    ads_name first, second;
    planx::test::add_line({300, 0, 0}, {400, 0, 0});
    ASSERT_EQ(ads_entlast(first), RTNORM);
    planx::test::add_line({300, 6, 0}, {400, 6, 0});
    ASSERT_EQ(ads_entlast(second), RTNORM);
    const int lines = count_of("LINE");
    const ads_point origin = {0, 0, 0}, near_pt = {340, 0, 0};
    actions({"^C"});
    EXPECT_EQ(door_insert_in_lines(block, rec, origin, near_pt, 0, first, second), 0);
    EXPECT_EQ(count_of("LINE"), lines) << "a cancelled swing leaves the lines whole";
    EXPECT_EQ(count_of("INSERT"), 0);
    // The door is centred between the lines, so the swing is measured from Y 3, half of 6.
    actions({swing_pick(340, 3, 30, 1, 1)});
    ASSERT_EQ(door_insert_in_lines(block, rec, origin, near_pt, 0, first, second), 1);
    // Each line in two pieces, a jamb line at each side of the opening and its two header lines.
    EXPECT_EQ(count_of("LINE"), lines + 6);
    ads_name inserts, d;
    resbuf filter{nullptr, 0, {}};
    filter.resval.rstring = const_cast<char*>("INSERT");
    // No INSERT existed before this placement, as the count after the cancelled swing showed, so
    // what is found here comes from it.
    ASSERT_EQ(ads_ssget("X", nullptr, nullptr, &filter, inserts), RTNORM);
    ASSERT_EQ(ads_ssname(inserts, 0, d), RTNORM);
    ads_ssfree(inserts);
    insert_rec door;
    ASSERT_EQ(ent_read_insert(d, door.r, COORD_WCS, xtag_default_app, nullptr), 1);
    // The base starts at -1, so a 0 read from the tag cannot be mistaken for a value never
    // written.
    double distance = 0, base = -1;
    EXPECT_EQ(xtag_get_real(door.r.xdata, OPEN_TAG_PARL_DIST, &distance, 0), 1);
    EXPECT_EQ(xtag_get_real(door.r.xdata, OPEN_TAG_PARL_BASE, &base, 0), 1);
    EXPECT_NEAR(distance, 6, 1e-9);
    EXPECT_NEAR(base, 0, 1e-9);
    // A door in lines has no baseline to refer to; the two distances tell how it sits.
    EXPECT_EQ(xtag_find(door.r.xdata, WALL_TAG_BASELINE, nullptr), nullptr);
}

TEST_F(DoorPlace, MatchingADoorTakesItsValues) {
    // These differ from the defaults, so that finding them again later proves they came from the
    // door and not from the init.
    rec.size_eb[DOOR_EB_OFFSET_IN_WALL].value = 2;
    rec.size_eb[DOOR_EB_PERCENT_OPEN].value = 70;
    const ads_point near_pt = {40, 5, 0};
    ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1);
    // Another record's values, then the door matched: a pick at its insertion point (a LINE is
    // refused first).
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    // Wrong values are put in on purpose, including the mark for a mixed selection, which the
    // match has to clear.
    rec.size_eb[DOOR_EB_WIDTH].value = 44;
    rec.size_eb[DOOR_EB_WIDTH].varies = 1;
    rec.justification = 1;
    rec.header_height = rec.header_elevation = 0;
    planx::test::add_line({500, 0, 0}, {510, 0, 0});
    // The first pick falls on the LINE from 500 to 510 and is turned down; the second is the
    // door's insertion point, 40 - 15 = 25.
    actions({"505,0", "25,0"});
    clear_output();
    door_pick_value(DOOR_PICK_MATCH);
    EXPECT_THAT(output(), ::testing::HasSubstr("Select a Door to match: "));
    const eb_dist* b = rec.size_eb;
    EXPECT_EQ(b[DOOR_EB_WIDTH].value, 30);
    EXPECT_EQ(b[DOOR_EB_WIDTH].varies, 0);
    EXPECT_EQ(b[DOOR_EB_HEIGHT].value, 80);
    EXPECT_EQ(b[DOOR_EB_OFFSET_IN_WALL].value, 2);
    EXPECT_EQ(b[DOOR_EB_PERCENT_OPEN].value, 70);
    EXPECT_EQ(rec.justification, 2);
    // The door stores one header level, and matching fills both the height and the elevation with
    // it.
    EXPECT_EQ(rec.header_height, 80);
    EXPECT_EQ(rec.header_elevation, 80);
    EXPECT_EQ(door_current_style, "standard");
}

// Outside the test because the lambda set as the hook captures nothing and can only reach a
// variable like this one.
int casing_rebuilds = 0;

TEST_F(DoorPlace, SwapRebuildsTheDoorsWallsAndCasings) {
    const ads_point near_pt = {40, 5, 0};
    ASSERT_EQ(place(near_pt, {swing_pick(40, 0, 30, 1, 1)}), 1);
    insert_rec door, marker;
    ads_name d, m;
    made(door, marker, d, m);
    casing_rebuilds = 0;
    ads_name doors;
    {
        // The counting hook is needed only around the swap, so the double is confined to this
        // block.
        planx::test::hooks_double casings(
            [](tool_hooks& t) { t.casings_update = [](const ads_name) { ++casing_rebuilds; }; });
        // The door was placed in the 2D look. Changing the setting first is what gives the swap
        // another block to put in.
        use(in_3d);
        ads_ssadd(d, nullptr, doors);
        clear_output();
        door_swap(doors);
    }
    // The swap may hang a record of its own while it works, so the test checks that this one is
    // current again.
    EXPECT_EQ(work_hung(), &rec) << "the caller's record is back";
    EXPECT_THAT(output(), ::testing::HasSubstr("1 Door was modified."));
    EXPECT_EQ(casing_rebuilds, 1);
    insert_rec after;
    ASSERT_EQ(ent_read_insert(d, after.r, COORD_WCS, xtag_default_app, nullptr), 1);
    int display = 0;
    xtag_get_int(after.r.xdata, OPEN_TAG_DISPLAY, &display, 0);
    EXPECT_EQ(display, 1 + 4);
    // In 2D the same door lay at Z 0, so the swap has to move it as well as change its block.
    EXPECT_NEAR(after.r.point[Z], 80, 1e-9) << "a 3D door hangs at its header";
    EXPECT_STRNE(after.r.block, door.r.block) << "a block of the 3D look";
    // The wall was regenerated: its baseline lists what was drawn for it.
    wall_baseline b;
    ASSERT_EQ(wall_baseline_read(baseline, b, COORD_WCS), 1);
    // The generated list is looked at only after the data read has been decoded.
    wall_baseline_decode(b);
    EXPECT_FALSE(b.generated.empty());
    ads_ssfree(doors);
}

// Follows the pattern of the add table, but each list begins with a selection set and the record
// starts in change mode. Rows share the same two doors, which works because reading arguments
// fills only the record and does not alter the doors.
TEST_F(DoorPlace, ModArgumentTable) {
    // Two doors of the south wall: 30 wide Center and 30 wide mirrored, then the DOORMOD list.
    ads_name set;
    ads_ssadd(nullptr, nullptr, set);
    for (double x : {40.0, 90.0}) {
        const ads_point near_pt = {x, 5, 0};
        ASSERT_EQ(place(near_pt, {swing_pick(x, 0, 30, 1, 1)}), 1);
        ads_name d;
        // A placed door is the last entity made, so it can be collected straight after place().
        ads_entlast(d);
        ads_ssadd(d, set, set);
    }
    ads_ssadd(baseline, set, set);  // not a door: filtered out
    ss_new(rec.recase_set);
    const struct {
        const char* what;
        std::function<resbuf*()> args;
        std::vector<std::string> answers;
        int result;
        const char* values;
        const char* message;
    } rows[] = {
        {"no selection set", [] { return ads_buildlist(RTSTR, "standard", 0); }, {}, 0, nullptr,
         "ERROR: No selection set passed in thru API!"},
        {"values given",
         [&] {
             // The order is set, style, height, width, leaf width, spring, header mode, header
             // distance, offset in wall, percent, mirror hinge, mirror swing. There is no offset
             // along the wall or justification. The set in front moves the numbers up by one, so
             // height is argument 3 and percent is 10.
             return ads_buildlist(RTPICKS, set, RTSTR, "", RTREAL, 84.0, RTREAL, 36.0, RTREAL, 20.0, RTREAL, 12.0,
                                  RTSHORT, 1, RTREAL, 82.0, RTREAL, 1.0, RTSHORT, 40, RTSHORT, 1, RTSHORT, 0, 0);
         },
         {}, 1, "h84 w36 l15 s30 hdr82 in1 p40 hinge1 swing0", nullptr},
        {"strings skip: each door keeps its own",
         [&] {
             // A string where a number belongs is read past, so the values loaded from the doors
             // stay. The header mode and the two mirrors are still given as integers.
             return ads_buildlist(RTPICKS, set, RTSTR, "", RTSTR, "", RTSTR, "", RTSTR, "", RTSTR, "", RTSHORT, 1,
                                  RTSTR, "", RTSTR, "", RTSTR, "", RTSHORT, 0, RTSHORT, 0, 0);
         },
         {}, 1, "h80 w30 l15 s30 hdr80 in0 p50 hinge0 swing0", nullptr},
        {"nil asks; Enter at the mirrors takes Yes",
         [&] {
             // Eleven nils follow the set but only eight questions come: style, leaf width and
             // spring ask nothing. Enter at the header distance keeps 80.
             return ads_buildlist(RTPICKS, set, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL,
                                  RTNIL, 0);
         },
         {"90", "32", "H", "", "2", "60", "", ""}, 1, "h90 w32 l15 s30 hdr80 in2 p60 hinge1 swing1", nullptr},
        {"a cancelled mirror question ends the call",
         [&] {
             // Everything up to the percent is given, so the hinge mirror is the first question
             // and takes the cancel.
             return ads_buildlist(RTPICKS, set, RTNIL, RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTSHORT, 1, RTREAL,
                                  80.0, RTREAL, 0.0, RTSHORT, 50, RTNIL, 0);
         },
         {"^C"}, 0, nullptr, nullptr},
        {"a zero height is refused",
         [&] { return ads_buildlist(RTPICKS, set, RTNIL, RTREAL, 0.0, 0); }, {}, 0, nullptr,
         "(LISP) Invalid argument #3 passed to function."},
        {"101 percent is refused",
         [&] {
             return ads_buildlist(RTPICKS, set, RTNIL, RTREAL, 84.0, RTREAL, 36.0, RTNIL, RTNIL, RTSHORT, 1, RTREAL,
                                  80.0, RTREAL, 0.0, RTSHORT, 101, 0);
         },
         {}, 0, nullptr, "(LISP) Invalid argument #10 passed to function."},
    };
    for (const auto& r : rows) {
        // Begins every row from a fresh change record, so values from the previous row cannot pass
        // for loaded ones.
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
        rec.api = 1;
        door_current_style = "standard";
        clear_output();
        actions(r.answers);
        const rb_ptr args{r.args()};
        // Set to a null name so that the ss_free below has a defined value to work on, even where
        // the call ends before it makes a set.
        ads_name doors = {0, 0};
        int imported = 0;
        EXPECT_EQ(door_api_mod_args(args.get(), doors, &imported), r.result) << r.what;
        if (r.values) {
            const eb_dist* b = rec.size_eb;
            std::ostringstream got;
            got << "h" << b[DOOR_EB_HEIGHT].value << " w" << b[DOOR_EB_WIDTH].value << " l"
                << b[DOOR_EB_LEAF_WIDTH].value << " s" << b[DOOR_EB_SPRING].value << " hdr" << rec.header_height
                << " in" << b[DOOR_EB_OFFSET_IN_WALL].value << " p" << b[DOOR_EB_PERCENT_OPEN].value << " hinge"
                << rec.mirror_hinge << " swing" << rec.mirror_swing;
            EXPECT_EQ(got.str(), r.values) << r.what;
        }
        // The set holds three entities, two doors and the wall, so one is filtered out. The call
        // gives back a separate set with only the doors.
        if (r.result) {
            int32_t n = 0;
            ads_sslength(doors, &n);
            EXPECT_EQ(n, 2) << r.what << ": the doors of the set";
            EXPECT_THAT(output(), ::testing::HasSubstr("1 entity filtered out, 2 door(s) selected.")) << r.what;
        }
        if (r.message) {
            EXPECT_THAT(output() + (alerts().empty() ? "" : alerts().back()), ::testing::HasSubstr(r.message))
                << r.what;
        }
        ss_free(doors);
    }
    // A set holding no door ends the call after the count: no value is asked.
    ads_name none;
    ads_ssadd(baseline, nullptr, none);
    clear_output();
    // Answers are queued although none should be used; the missing height prompt in the output
    // proves that the call ended first.
    actions({"90", "32"});
    const rb_ptr args{ads_buildlist(RTPICKS, none, RTNIL, RTNIL, RTNIL, 0)};
    ads_name doors = {0, 0};
    int imported = 0;
    EXPECT_EQ(door_api_mod_args(args.get(), doors, &imported), 0);
    EXPECT_THAT(output(), ::testing::HasSubstr("0 door(s) selected."));
    EXPECT_THAT(output(), ::testing::Not(::testing::HasSubstr("Door height")));
    ss_free(doors);
    ads_ssfree(none);
    ads_ssfree(set);
    ads_ssfree(rec.recase_set);
}

}  // namespace
