// The door block builder: the worked single door of the standard style, every door type's entities
// in 3D, 2D and simple 2D, the layouts' points, the library blocks by leaf type, shape and
// hardware, the push bar, units, refused shapes, blocks reused and pruned, and every block through
// the outside check.
#include "doors_windows/doors/door_block.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/style_kind.h"
#include "drawing/tbl.h"
#include "host/db/db_entmake.h"
#include "host/session/host_state.h"
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using namespace doors_test;
using ::testing::HasSubstr;

constexpr double pi = std::numbers::pi;
// Expected coordinates below are typed to four decimals, such as 1.6643, so they can be off by up
// to 0.00005; this tolerance leaves room for that. Several exact values are checked to 1e-9
// instead.
constexpr double eps = 1e-4;

// An angle in [0, 2 pi).
double norm(double a) {
    // fmod keeps the sign of its first argument, so -90 degrees stays -90 here and the next line
    // lifts it to 270.
    a = std::fmod(a, 2 * pi);
    return a < 0 ? a + 2 * pi : a;
}
double deg(double d) { return d * pi / 180; }

void expect_angle(double got, double want, const std::string& what) {
    // Both angles are brought into one turn first, yet 359.999 and 0 degrees still lie almost a
    // full turn apart. Taking the smaller of d and 2 pi - d measures the short way round, so a
    // rounding error just below zero does not fail the check.
    const double d = std::fabs(norm(got) - norm(want));
    EXPECT_LT(std::min(d, 2 * pi - d), eps) << what << ": " << got << " vs " << want;
}

// A band's outer box in its own plane: x along the wall, y up; an open band has no bottom member.
struct box {
    double x0, x1, y0, y1;
};
// Vertices lie on the band's centre line, so half the width is added at the left, the right and
// the top; the bottom stays, as the open ends stop at the floor. For the standard frame, 1.5 wide,
// x from -0.75 to 36.75 and y from -80 to 0.75 give a box from (-1.5, -80) to (37.5, 1.5). Bulges
// are not looked at, so the box holds for straight members.
box band_box(const band& b, double width) {
    // Starts inside out, so the first vertex sets the four limits; a band without vertices would
    // keep these values.
    box r{1e300, -1e300, 1e300, -1e300};
    for (const ent_vertex& v : b.v) {
        r.x0 = std::min(r.x0, v.point[0]);
        r.x1 = std::max(r.x1, v.point[0]);
        r.y0 = std::min(r.y0, v.point[1]);
        r.y1 = std::max(r.y1, v.point[1]);
    }
    return {r.x0 - width / 2, r.x1 + width / 2, r.y0, r.y1 + width / 2};
}

// Gives a test a standard style in inches, a 36 x 80 door half open and the 3D look.
// door_make_block writes its entry to standard_entry, which this fixture owns apart from
// rec.styles, so tests can read style->blocks directly.
class DoorBlock : public DoorTest {
protected:
    style_entry standard_entry;
    style_entry* style = nullptr;

    void SetUp() override {
        DoorTest::SetUp();
        use_unit("in");
        standard_entry = style_entry("standard");
        style = &standard_entry;
        own_layers();
        // Width, height and percent open; the spring and the leaf width left out here come out as
        // 30 and 15, which the check of the style's entry and the door_find_block calls below rely
        // on.
        sizes(36, 80, 50);
        use(in_3d);
    }
    void TearDown() override {
        // Emptied in place before the base class tears down; left alone, the entry's contents
        // would live until the fixture object itself is destroyed, which is after
        // DoorTest::TearDown.
        standard_entry = style_entry();
        style = nullptr;
        DoorTest::TearDown();
    }
    // Builds the block for the current record and reads it back by the name door_make_block
    // returns. The checks are EXPECT because a function returning a value cannot use ASSERT, so a
    // failed build still goes on to read_block. The check for an open definition runs on each
    // call, so a block left unfinished is caught where it happens.
    block_contents make(std::string* out = nullptr) {
        std::string name;
        EXPECT_EQ(door_make_block(name, style), 1) << output();
        EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
        if (out) *out = name;
        return read_block(name);
    }
    // The leaves: inserts of the leaf block.
    static std::vector<ent_insert> leaves(const block_contents& b, const char* block) { return b.inserts_of(block); }
};

TEST_F(DoorBlock, StandardSingleDoorIn3D) {
    std::string name;
    const block_contents b = make(&name);
    // *U is the prefix of an anonymous block, whose number the drawing gives, so just the start of
    // the name can be fixed.
    EXPECT_THAT(name, ::testing::StartsWith("*U"));
    EXPECT_DOUBLE_EQ(rec.frame_width, 1.5);

    // Frame: corner (-1.5, -80, 0), overall 81.5 x 39, open at the floor; the stop round the clear
    // opening with its centre 0.25 behind the wall's centre line.
    ASSERT_EQ(b.bands.size(), 2u);
    const band& frame = b.bands[0];
    EXPECT_STREQ(frame.pl.h.layer, "D-FRAME");
    // Bit 1 of the polyline flags means closed; without it there is no member along the floor.
    EXPECT_EQ(frame.pl.flags & 1, 0);
    EXPECT_DOUBLE_EQ(frame.pl.thickness, 5.5);
    // The thickness extrudes from the point's z, so 5.5 from -2.75 reaches 2.75 and the frame is
    // centred on the wall.
    EXPECT_DOUBLE_EQ(frame.pl.point[2], -2.75);
    const box fb = band_box(frame, 1.5);
    EXPECT_NEAR(fb.x0, -1.5, 1e-9);
    EXPECT_NEAR(fb.x1 - fb.x0, 39, 1e-9);
    EXPECT_NEAR(fb.y0, -80, 1e-9);
    EXPECT_NEAR(fb.y1 - fb.y0, 81.5, 1e-9);
    const band& stop = b.bands[1];
    EXPECT_STREQ(stop.pl.h.layer, "D-STOP");
    EXPECT_DOUBLE_EQ(stop.pl.thickness, 1.5);
    // Centre -0.25 less half the 1.5 depth puts one side of the stop at -1.0 and the other at 0.5.
    EXPECT_DOUBLE_EQ(stop.pl.point[2], -0.25 - 0.75);
    const box sb = band_box(stop, 1.5);
    EXPECT_NEAR(sb.x0, 0, 1e-9);
    EXPECT_NEAR(sb.x1, 36, 1e-9);
    EXPECT_NEAR(sb.y0, -80, 1e-9);
    EXPECT_NEAR(sb.y1, 0, 1e-9);

    // The library leaf is a unit block, so its scales are the leaf's width, thickness and height.
    // It hangs at y 2.75, half the frame depth of 5.5, and starts at the floor, z -80, since the
    // door block's origin is at the head. Fifty percent open turns a swinging leaf by half of 180
    // degrees.
    const auto leaf = b.inserts_of("08zdrr02");
    ASSERT_EQ(leaf.size(), 1u);
    EXPECT_STREQ(leaf[0].h.layer, "D-DOOR");
    EXPECT_NEAR(leaf[0].point[0], 0, eps);
    EXPECT_NEAR(leaf[0].point[1], 2.75, eps);
    EXPECT_NEAR(leaf[0].point[2], -80, eps);
    EXPECT_NEAR(leaf[0].xscale, 36, eps);
    EXPECT_NEAR(leaf[0].yscale, 1.75, eps);
    EXPECT_NEAR(leaf[0].zscale, 80, eps);
    expect_angle(leaf[0].rotation, deg(90), "leaf");

    // Pull knob, then push knob on the far face.
    const auto knobs = b.inserts_of("08zdnb01");
    ASSERT_EQ(knobs.size(), 2u);
    // Measured for the leaf standing at 90 degrees: y is 2.75 + 36 - 2, two inches in from the
    // leaf's free edge, z is 41 above the floor, and the x values lie one leaf thickness of 1.75
    // apart. The push knob is mirrored by a y scale of -1.
    const struct { double x, y, z, sy, r; } want[] = {{0, 36.75, -39, 1, deg(180)}, {1.75, 36.75, -39, -1, 0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(knobs[i].h.layer, "D-HARDWARE");
        EXPECT_NEAR(knobs[i].point[0], want[i].x, eps) << i;
        EXPECT_NEAR(knobs[i].point[1], want[i].y, eps) << i;
        EXPECT_NEAR(knobs[i].point[2], want[i].z, eps) << i;
        EXPECT_NEAR(knobs[i].xscale, 1, eps) << i;
        EXPECT_NEAR(knobs[i].yscale, want[i].sy, eps) << i;
        expect_angle(knobs[i].rotation, want[i].r, "knob");
    }

    ASSERT_EQ(b.arcs.size(), 1u);
    EXPECT_STREQ(b.arcs[0].h.layer, "D-SWING");
    EXPECT_NEAR(b.arcs[0].center[0], 0, eps);
    EXPECT_NEAR(b.arcs[0].center[1], 2.75, eps);
    EXPECT_NEAR(b.arcs[0].center[2], -80, eps);
    EXPECT_NEAR(b.arcs[0].radius, 36, eps);
    expect_angle(b.arcs[0].start_angle, 0, "arc start");
    expect_angle(b.arcs[0].end_angle, deg(90), "arc end");
    // One leaf and two knobs; the total catches a stray insert of another block that the lookups
    // by name would miss.
    EXPECT_EQ(b.inserts.size(), 3u);

    // The style's list: name, style, display mode 5, percent open, frame width, (H, W, S), leaf.
    ASSERT_FALSE(style->blocks.empty());
    // A new entry goes to the front of the list, so front() is the block just made. The sizes,
    // percent open and mode stored here are what a later door_find_block has to match before it
    // reuses the block.
    const style_block* entry = &style->blocks.front();
    EXPECT_EQ(entry->name, name);
    EXPECT_EQ(entry->style, "standard");
    EXPECT_EQ(entry->mode, 5);
    EXPECT_EQ(entry->variant, 50);
    EXPECT_DOUBLE_EQ(entry->frame, 1.5);
    EXPECT_DOUBLE_EQ(entry->height, 80);
    EXPECT_DOUBLE_EQ(entry->width, 36);
    EXPECT_DOUBLE_EQ(entry->spring, 30);
    ASSERT_TRUE(entry->extra.has_value());
    EXPECT_DOUBLE_EQ(*entry->extra, 15);
}

TEST_F(DoorBlock, AMissingComponentLeavesItsPartsTheEntityDefaults) {
    nlist* swing = nlist_find_real(rec.props.get(), DOOR_PART_SWING);
    ASSERT_NE(swing, nullptr);
    nlist_delete_node(slot_of(rec.props), swing, nullptr, nullptr, 0);
    // Sets the part pointers again from the shortened list; without this call part_swing would
    // still refer to the node just deleted. The missing component gives null, and the arc is then
    // made on layer 0 with colour 256, which is BYLAYER.
    door_autolayer_nodes();
    EXPECT_EQ(rec.part_swing, nullptr);
    EXPECT_NE(rec.part_door, nullptr);
    const block_contents b = make();
    ASSERT_EQ(b.arcs.size(), 1u);
    EXPECT_STREQ(b.arcs[0].h.layer, "0");
    EXPECT_EQ(b.arcs[0].h.color, 256);
    EXPECT_STREQ(b.inserts_of("08zdrr02")[0].h.layer, "D-DOOR");
}

TEST_F(DoorBlock, SpyTellsOfEveryNewBlock) {
    planx::settings().spy = 1;
    char w[ADS_MAXFMT + 1] = "", h[ADS_MAXFMT + 1] = "";
    // Mode and precision of -1 mean the drawing's current units settings, so the expected text
    // follows those and is not tied to a fixed number of decimals.
    ads_rtos(36, -1, -1, w);
    ads_rtos(80, -1, -1, h);
    make();
    EXPECT_THAT(output(), HasSubstr("\nSPY: Creating new Door block (S=standard, W=" + std::string(w) +
                                    ", H=" + std::string(h) + ", OP=50)"));
}

TEST_F(DoorBlock, EntitiesOfEveryDoorTypeInEachMode) {
    // Counted by hand from the layouts with the standard style (round knobs on both sides, a flush
    // rectangular leaf): 3D frame and stop are one band each, a leaf one insert, each hardware
    // call two knobs; 2D frame and stop are two jamb inserts each; simple 2D has neither frame
    // width, stop nor hardware. Overhead doors draw their sections in 3D, one rectangle in plan.
    const struct {
        int type;
        int stop, leaves, hardware, arcs, plan_leaves;
    } rows[] = {
        {60, 1, 1, 1, 1, 1}, {61, 1, 2, 2, 2, 2}, {62, 0, 2, 2, 2, 2}, {64, 0, 4, 4, 4, 4}, {73, 0, 2, 2, 2, 2},
        {74, 1, 2, 2, 2, 2}, {75, 0, 4, 4, 4, 4}, {76, 0, 2, 2, 2, 2}, {65, 1, 2, 1, 0, 2}, {66, 1, 4, 2, 0, 4},
        {67, 0, 1, 1, 0, 1}, {68, 0, 2, 2, 0, 2}, {69, 0, 2, 1, 0, 2}, {70, 0, 3, 2, 0, 3}, {72, 0, 4, 4, 0, 4},
        {71, 1, 6, 0, 0, 1}, {77, 1, 5, 0, 0, 1}, {78, 1, 4, 0, 0, 1}, {79, 1, 1, 0, 0, 1}, {63, 0, 0, 0, 0, 0},
    };
    // Traced for type 61: in 3D two leaves and 2 * 2 knobs make six inserts beside two bands; in
    // 2D two leaves, 2 + 2 jambs and four knobs make ten; in simple 2D the two leaves stand alone.
    // Type 63 has no leaf, so its simple 2D block holds neither inserts nor arcs and must still be
    // made.
    for (const auto& r : rows) {
        for (look l : {in_3d, in_2d, simple_2d}) {
            SCOPED_TRACE("type " + std::to_string(r.type) + " look " + std::to_string(l));
            use(l);
            rec.door_type = r.type;
            sizes(36, 80, 50, 30, 12);
            const block_contents b = make();
            const char* leaf = l == in_3d ? "08zdrr02" : "08pdrr02";
            const char* knob = l == in_3d ? "08zdnb01" : "08pdnb01";
            const std::size_t knobs = l == simple_2d ? 0 : 2 * r.hardware;
            EXPECT_EQ(b.inserts_of(knob).size(), knobs);
            EXPECT_EQ(b.arcs.size(), static_cast<std::size_t>(r.arcs));
            if (l == in_3d) {
                EXPECT_EQ(b.bands.size(), static_cast<std::size_t>(1 + r.stop));
                EXPECT_EQ(b.inserts_of(leaf).size(), static_cast<std::size_t>(r.leaves));
                // The counts by name and the total work together: they show that nothing but
                // leaves and knobs was inserted.
                EXPECT_EQ(b.inserts.size(), r.leaves + knobs);
            } else {
                // Plan leaves and jambs share the unit rectangle.
                const std::size_t jambs = l == simple_2d ? 0 : 2 + 2 * r.stop;
                EXPECT_TRUE(b.bands.empty());
                EXPECT_EQ(b.inserts_of(leaf).size(), r.plan_leaves + jambs);
                EXPECT_EQ(b.inserts.size(), r.plan_leaves + jambs + knobs);
            }
            // Every part on its component's layer; the plan symbol lies at z = 0.
            for (const ent_insert& i : b.inserts) {
                if (l != in_3d) {
                    EXPECT_NEAR(i.point[2], 0, 1e-9) << i.block;
                }
                // Knobs can be told by their block name in each look. Leaves cannot in plan, where
                // the jambs use the same block, so no layer is checked for them here.
                if (std::string(i.block) == knob) {
                    EXPECT_STREQ(i.h.layer, "D-HARDWARE");
                }
            }
            for (const ent_arc& a : b.arcs) {
                EXPECT_STREQ(a.h.layer, "D-SWING");
                EXPECT_NEAR(a.center[2], l == in_3d ? -80 : 0, 1e-9);
            }
        }
    }
}

TEST_F(DoorBlock, LayoutPointsAtFortyPercent) {
    // W 36, H 80, T 1.75, FD 5.5, FW 1.5, 40 % open (A = 72 degrees).
    struct leaf_at {
        // A negative xscale mirrors the leaf, so a right-hand leaf runs back from its hinge at x
        // 36 and its rotation is negative too.
        double x, y, xscale, rotation;
    };
    // Type 62's second leaf swings about (0, -0.875) and starts one thickness off: 1.75 sin 72 =
    // 1.6643 and -0.875 + 1.75 cos 72 = -0.3342. Type 65 folds by 40 percent of 90 degrees, so its
    // second leaf starts at x 18 cos 36 + 2 * 1.75 sin 36 = 16.6196 and y 2.75 + 18 sin 36 =
    // 13.3301.
    const struct {
        int type;
        // Sliding types move by 40 percent of a leaf: type 67 by 14.4 of 36, type 68 by 7.2 of 18
        // to each side, and type 69's second leaf from 18 back to 10.8. Type 72 turns about (18,
        // 0): a start 0.875 out and 0.875 across, turned by 72 degrees, gives (17.4382, 1.1026),
        // and 18 - 0.875 = 17.125 is left as its length.
        std::vector<leaf_at> leaves;
    } rows[] = {
        {60, {{0, 2.75, 36, deg(72)}}},
        {61, {{0, 2.75, 18, deg(72)}, {36, 2.75, -18, deg(-72)}}},
        {62, {{0, 0.875, 36, deg(72)}, {1.6643, -0.3342, 36, deg(-72)}}},
        {65, {{0, 2.75, 18, deg(36)}, {16.6196, 13.3301, 18, deg(-36)}}},
        {67, {{-14.4, 0.875, 36, 0}}},
        {68, {{-7.2, 0.875, 18, 0}, {43.2, 0.875, -18, 0}}},
        {69, {{0, 1.75, 18, 0}, {10.8, 0, 18, 0}}},
        {72, {{17.4382, 1.1026, 17.125, deg(72)}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        rec.door_type = r.type;
        sizes(36, 80, 40);
        const auto got = make().inserts_of("08zdrr02");
        // Type 72 has four leaves but lists the first alone, so at least as many is enough. The
        // rows rely on the order in which the builder inserts the leaves.
        ASSERT_GE(got.size(), r.leaves.size());
        for (std::size_t i = 0; i < r.leaves.size(); ++i) {
            EXPECT_NEAR(got[i].point[0], r.leaves[i].x, eps) << i;
            EXPECT_NEAR(got[i].point[1], r.leaves[i].y, eps) << i;
            EXPECT_NEAR(got[i].xscale, r.leaves[i].xscale, eps) << i;
            expect_angle(got[i].rotation, r.leaves[i].rotation, "leaf " + std::to_string(i));
        }
    }
    // Arcs: the Double's right leaf from 108 to 180 degrees; the Single-Dhung's second about (0, -0.875).
    rec.door_type = DOOR_DOUBLE;
    // No new sizes() here: the 36 x 80 door at 40 percent from the last pass still holds. Arcs run
    // counterclockwise, so the right leaf, closed at 180 degrees and open at 180 - 72, has its
    // open position as the start angle.
    block_contents b = make();
    ASSERT_EQ(b.arcs.size(), 2u);
    expect_angle(b.arcs[1].start_angle, deg(108), "double start");
    expect_angle(b.arcs[1].end_angle, deg(180), "double end");
    // Its right leaf's pull knob (the sides swap on a right-hand hinge) from (34.3357, 2.2092) at 108 degrees.
    const auto knobs = b.inserts_of("08zdnb01");
    ASSERT_EQ(knobs.size(), 4u);
    // The base point is the right hinge (36, 2.75) less 1.75 sin 72 and 1.75 cos 72. From there
    // the knob lies 18 - 2 = 16 along the leaf's direction of 108 degrees, and the pull side is
    // turned 90 degrees further, to 198.
    EXPECT_NEAR(knobs[2].point[0], 34.3357 + 16 * std::cos(deg(108)), eps);
    EXPECT_NEAR(knobs[2].point[1], 2.2092 + 16 * std::sin(deg(108)), eps);
    expect_angle(knobs[2].rotation, deg(198), "right pull");
    rec.door_type = DOOR_SINGLE_DHUNG;
    b = make();
    ASSERT_EQ(b.arcs.size(), 2u);
    EXPECT_NEAR(b.arcs[1].center[1], -0.875, eps);
    // The second leaf swings to the other side of the wall, so its arc starts at minus the opening
    // angle and ends at the closed position, 0.
    expect_angle(b.arcs[1].start_angle, deg(-72), "dhung start");
    expect_angle(b.arcs[1].end_angle, 0, "dhung end");
}

TEST_F(DoorBlock, OverheadSections) {
    rec.door_type = DOOR_OVERHEAD_6;
    // The six sections share 80 - 1.5, so each is 13.0833 high; they start at -80, -66.9167 and so
    // on, and the top one ends at -1.5.
    const double q = 78.5 / 6;
    // Closed: six upright sections from the floor.
    sizes(36, 80, 0);
    auto panels = make().inserts_of("08zdrr02");
    ASSERT_EQ(panels.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // In the panel's own system x runs along -Y and y up.
        EXPECT_NEAR(panels[i].point[1], -80 + i * q, eps) << i;
        EXPECT_NEAR(panels[i].xscale, q, eps) << i;
        // With the extrusion along -X, the arbitrary axis rule makes the local y world Z, so
        // point[1] above is a height. The scale along that normal is negative, which carries the
        // 36 of width toward +X.
        EXPECT_NEAR(panels[i].zscale, -36, eps) << i;
        EXPECT_NEAR(panels[i].extrusion[0], -1, eps);
        expect_angle(panels[i].rotation, pi / 2, "upright");
    }
    // Open: one section tilted, five level just above the head.
    sizes(36, 80, 100);
    panels = make().inserts_of("08zdrr02");
    ASSERT_EQ(panels.size(), 6u);
    // Local x points along -Y, so turning from 90 toward 180 degrees tips a section back toward
    // +Y. The first is still on its way, while the others have reached level.
    EXPECT_GT(norm(panels[0].rotation), pi / 2 + 0.1);
    for (int i = 1; i < 6; ++i) {
        EXPECT_NEAR(panels[i].point[1], 0.8128, 1e-3) << i;
        expect_angle(panels[i].rotation, pi, "level");
    }
    // In plan a closed door is a rectangle as deep as the leaf.
    use(in_2d);
    sizes(36, 80, 0);
    const auto plan = make().inserts_of("08pdrr02");
    ASSERT_EQ(plan.size(), 5u);  // the frame's and the stop's jambs, the door
    // The door is inserted after the four jambs, which use the same block, so its place in the
    // list tells it from them.
    const ent_insert& door = plan.back();
    EXPECT_NEAR(door.point[1], 1.0, eps);
    EXPECT_NEAR(door.yscale, -1.75, eps);
    EXPECT_NEAR(door.xscale, 36, eps);
}

TEST_F(DoorBlock, LibraryBlocksByLeafTypeShapeAndMode) {
    // Names start with 08z in 3D and 08p in both plan looks, where the shaped row gets the plain
    // rectangle. The unknown leaf type 99 falls back to the block of type 40. Where the shape
    // calls for it, the lower part and the top are separate blocks, and shape 2 takes a different
    // top for type 61 than for type 60.
    const struct {
        int leaf, shape, type;
        look l;
        const char *block, *top, *glass, *glass_top;
    } rows[] = {
        {40, 1, 60, in_3d, "08zdrr02", "08zdrr02", "", ""},
        {99, 1, 60, in_3d, "08zdrr02", "08zdrr02", "", ""},
        {41, 3, 60, in_3d, "08zdrb08", "08zdrh08", "", "08zdgh08"},
        {41, 1, 60, in_3d, "08zdrr08", "08zdrr08", "08zdgr08", ""},
        {44, 2, 61, in_3d, "08zdrb11", "08zdrf11", "08zdgb11", "08zdgf11"},
        {44, 2, 60, in_3d, "08zdrb11", "08zdrg11", "08zdgb11", "08zdgg11"},
        {46, 9, 61, in_3d, "08zdrb07", "08zdrt07", "08zdgb07", "08zdgt07"},
        {45, 12, 60, in_3d, "08zdrb01", "08zdrh01", "", ""},
        {53, 4, 60, in_3d, "08zdrb14", "08zdrq14", "", ""},
        {51, 8, 60, in_3d, "08zdrb12", "08zdrt12", "08zdgb12", "08zdgt12"},
        {42, 3, 67, in_3d, "08zdrr09", "08zdrr09", "08zdgr09", ""},
        {52, 5, 60, in_3d, "08zdrr13", "08zdrr13", "08zdgr13", ""},
        {52, 3, 60, in_2d, "08pdrr02", "08pdrr02", "", ""},
        {52, 3, 60, simple_2d, "08pdrr02", "08pdrr02", "", ""},
    };
    for (const auto& r : rows) {
        use(r.l);
        rec.type_type = r.leaf;
        rec.top_type = r.shape;
        rec.door_type = r.type;
        std::string a, b, c, d;
        ASSERT_EQ(door_leaf_block_names(a, b, c, d), 1) << r.leaf << "/" << r.shape << output();
        EXPECT_EQ(a, r.block) << r.leaf << "/" << r.shape;
        EXPECT_EQ(b, r.top) << r.leaf << "/" << r.shape;
        EXPECT_EQ(c, r.glass) << r.leaf << "/" << r.shape;
        EXPECT_EQ(d, r.glass_top) << r.leaf << "/" << r.shape;
        // A name alone is not enough: the definition has to be in the drawing once the call
        // returns, since an insert refers to it by that name.
        for (const std::string* n : {&a, &b, &c, &d})
            if (!n->empty()) {
                EXPECT_TRUE(tbl_exists("BLOCK", n->c_str())) << *n;
            }
    }
    const struct {
        int on, code;
        look l;
        const char* name;
    } hardware[] = {{1, 80, in_3d, "08zdnb01"}, {1, 81, in_3d, "08zdnb02"}, {1, 84, in_3d, "08zdnb06"},
                    {1, 85, in_3d, "08zdnb05"}, {1, 89, in_3d, "08zdnb11"}, {1, 12, in_3d, "08zdnb01"},
                    {1, 83, in_2d, "08pdnb04"}, {1, 84, in_2d, "08pdnb06"}, {0, 84, in_3d, ""}};
    for (const auto& h : hardware) {
        use(h.l);
        // Filled beforehand so that the last row shows the name being cleared when the hardware is
        // off; that case still returns 1, as having no hardware is not a failure. Code 12 is
        // unknown and gives the same block as 80.
        std::string name = "x";
        ASSERT_EQ(door_hardware_block_name(h.on, h.code, name), 1) << h.code;
        EXPECT_EQ(name, h.name) << h.code;
    }
    // The rows ask for code 84 in both looks and get the bracket's name; the bar's own block has
    // to be in the drawing as well, because a push bar is drawn from both.
    EXPECT_TRUE(tbl_exists("BLOCK", "08zdnb07")) << "the push bar's bar";
    EXPECT_TRUE(tbl_exists("BLOCK", "08pdnb07"));
}

TEST_F(DoorBlock, ShapedLeavesAndTheirTops) {
    // A View Glass leaf on a half-round single door 36 x 80: the lower part 80 - 18 high, the top
    // 36 high from the top of the lower part, glass in the top only.
    rec.type_type = LEAF_VIEW_GLASS;
    rec.top_type = 3;
    const block_contents b = make();
    const auto lower = b.inserts_of("08zdrb08"), top = b.inserts_of("08zdrh08"), glass = b.inserts_of("08zdgh08");
    ASSERT_EQ(lower.size(), 1u);
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(glass.size(), 1u);
    // The half-round top takes 36 / 2 = 18, so the lower part ends at -80 + 62 = -18, where the
    // top begins.
    EXPECT_NEAR(lower[0].zscale, 62, eps);
    EXPECT_NEAR(top[0].point[2], -18, eps);
    EXPECT_NEAR(top[0].zscale, 36, eps);
    EXPECT_STREQ(glass[0].h.layer, "D-GLASS");
    EXPECT_NEAR(glass[0].zscale, 36, eps);
}

TEST_F(DoorBlock, SpringBoxCountsOnlyWhereTheShapeLeavesItFree) {
    // Two blocks that differ only in the spring box have the same frame when the shape fixes the
    // spring (Quarter-round: the width; Gothic on a swinging door: the equilateral arch), and
    // different ones where the box is used (Trapezoid; Gothic on a pocket door).
    const struct {
        int shape, type;
        bool same;
    } rows[] = {{4, 60, true}, {2, 60, true}, {2, 62, true}, {8, 60, false}, {2, 67, false}, {2, 63, false}};
    // Returns x, y and bulge of the frame's vertices; the bulge matters because two different arcs
    // can share their end points. In 3D the frame is the first band.
    auto frame_of = [&](double spring) {
        sizes(36, 80, 50, spring);
        const block_contents b = make();
        std::vector<std::array<double, 3>> v;
        if (!b.bands.empty())
            for (const ent_vertex& p : b.bands[0].v) v.push_back({p.point[0], p.point[1], p.bulge});
        return v;
    };
    for (const auto& r : rows) {
        rec.top_type = r.shape;
        rec.door_type = r.type;
        const auto a = frame_of(10), b = frame_of(20);
        // Two empty lists would compare equal and pass the rows marked same, so the frame must be
        // there before comparing. The comparison is exact, without a tolerance.
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a == b, r.same) << r.shape << "/" << r.type;
    }
}

TEST_F(DoorBlock, ShapesThatDoNotFitAreRefused) {
    const struct {
        int shape;
        bool made;
    } rows[] = {{3, true}, {4, false}, {2, false}};
    // At 36 wide and 30 high the half-round arch needs 18 and fits; the quarter-round needs the
    // full 36 and the Gothic one 36 sqrt(.75) = 31.18, so both are refused.
    for (const auto& r : rows) {
        rec.top_type = r.shape;
        sizes(36, 30, 50);
        clear_output();
        std::string name;
        // Emptied for each row, so an entry found afterwards comes from this call; a refused door
        // must leave none.
        style->blocks.clear();
        EXPECT_EQ(door_make_block(name, style), r.made ? 1 : 0) << r.shape;
        EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing())) << "nothing left open";
        EXPECT_EQ(!style->blocks.empty(), r.made);
        if (!r.made) {
            EXPECT_THAT(alerts(),
                        ::testing::Contains("The door width must be less than the\ndoor height for this shape type."));
        }
    }
    rec.top_type = 1;
    // One past 79, the highest type in the tables above; the refusal has its own message and must
    // leave no block definition open either.
    rec.door_type = 80;
    clear_output();
    std::string name;
    EXPECT_EQ(door_make_block(name, style), 0);
    EXPECT_THAT(alerts(), ::testing::Contains("Door type selected is not supported."));
    EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
}

TEST_F(DoorBlock, PushBarOnTheFarFace) {
    rec.push_code = HARDWARE_PUSH_BAR;
    // With the pull side off, the brackets and the bar found below belong to the push side.
    rec.pull_hardware = 0;
    const block_contents b = make();
    const auto brackets = b.inserts_of("08zdnb06"), bar = b.inserts_of("08zdnb07");
    ASSERT_EQ(brackets.size(), 2u);
    ASSERT_EQ(bar.size(), 1u);
    // The brackets sit 2 in from either end of the 36 leaf, which leaves 32 between them, and the
    // bar is scaled to that length. Its y scale is negative on the push side, like the push
    // knob's.
    EXPECT_NEAR(std::hypot(brackets[1].point[0] - brackets[0].point[0], brackets[1].point[1] - brackets[0].point[1]),
                32, eps);
    EXPECT_NEAR(bar[0].yscale, -32, eps);
    for (const ent_insert& i : brackets) EXPECT_NEAR(i.point[0], 1.75, eps) << "on the far face";
}

TEST_F(DoorBlock, HardwareOffDrawsNone) {
    rec.hardware = 0;
    rec.push_code = 12345;  // not looked up either
    const block_contents b = make();
    EXPECT_TRUE(b.inserts_of("08zdnb01").empty());
    EXPECT_EQ(b.inserts.size(), 1u) << "the leaf alone";
    // One side off: only the other side's knob.
    rec.hardware = 1;
    // With the main switch on again the code is looked up, so it has to be a real one.
    rec.push_code = HARDWARE_ROUND_KNOB;
    rec.pull_hardware = 0;
    const auto knobs = make().inserts_of("08zdnb01");
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_NEAR(knobs[0].yscale, -1, eps) << "the push side's";
}

TEST_F(DoorBlock, PullBarLengthIsNotConvertedTwice) {
    // A drawing in feet, the style in inches: the offsets shrink by 12, the bar runs between the
    // brackets in drawing units.
    use_unit("ft");
    rec.pull_code = HARDWARE_PUSH_BAR;
    rec.push_hardware = 0;
    sizes(3, 7, 50);
    const block_contents b = make();
    const auto bar = b.inserts_of("08zdnb07"), brackets = b.inserts_of("08zdnb06");
    ASSERT_EQ(bar.size(), 1u);
    ASSERT_EQ(brackets.size(), 2u);
    // The 2 inch inset in feet is 0.1667, so the bar is 3 - 0.3333 = 2.6667 long; converting that
    // length from inches once more would give 0.2222. The bar's x scale does shrink to 1 / 12.
    const double f = 2.0 / 12;
    EXPECT_NEAR(bar[0].yscale, 3 - 2 * f, eps);
    EXPECT_NEAR(bar[0].xscale, 1.0 / 12, eps);
    EXPECT_NEAR(std::hypot(brackets[1].point[0] - brackets[0].point[0], brackets[1].point[1] - brackets[0].point[1]),
                3 - 2 * f, eps);
}

TEST_F(DoorBlock, MillimetreStyleInAnInchDrawing) {
    use_unit("mm");
    // The reset runs while the unit is mm, so the style takes millimetre defaults, and switching
    // to inches afterwards leaves them as they are. In the other order there would be nothing to
    // convert.
    door_style_reset(rec);
    own_layers();
    use_unit("in");
    sizes(36, 80, 50);
    const block_contents b = make();
    // Read after the build, the record's frame width is in drawing units: 20 mm is 0.7874 in. The
    // leaf's y of 150 / 25.4 further down is half the 300 mm frame depth.
    EXPECT_NEAR(rec.frame_width, 20 / 25.4, 1e-9);
    ASSERT_EQ(b.bands.size(), 2u);
    EXPECT_NEAR(b.bands[0].pl.thickness, 300 / 25.4, 1e-9);
    const auto leaf = b.inserts_of("08zdrr02");
    ASSERT_EQ(leaf.size(), 1u);
    EXPECT_NEAR(leaf[0].xscale, 36, 1e-9) << "sizes stay in drawing units";
    EXPECT_NEAR(leaf[0].yscale, 50 / 25.4, 1e-9);
    EXPECT_NEAR(leaf[0].point[1], 150 / 25.4, 1e-9);
}

TEST_F(DoorBlock, Simple2DKeepsTheStylesFrameWidthInItsEntry) {
    use(simple_2d);
    const block_contents b = make();
    EXPECT_TRUE(b.bands.empty());
    const auto leaf = b.inserts_of("08pdrr02");
    ASSERT_EQ(leaf.size(), 1u) << "no jambs, no stop";
    // The simple plan draws the leaf 0.0325 deep in place of the style's 1.75; the entry keeps the
    // frame width of 1.5 although no jamb shows it.
    EXPECT_NEAR(leaf[0].yscale, 0.0325, 1e-9);
    EXPECT_EQ(style->blocks.front().mode, 2);
    EXPECT_DOUBLE_EQ(style->blocks.front().frame, 1.5);
    use(in_2d);
    make();
    // The second block's entry is now at the front. The mode tells the looks apart in the list: 2
    // for simple 2D, 4 for 2D and 5 for 3D.
    EXPECT_EQ(style->blocks.front().mode, 4);
}

TEST_F(DoorBlock, BlocksAreReusedAndGoneOnesPruned) {
    // door_find_block goes by style name, so this test puts the style into rec.styles and does not
    // use the fixture's own entry. The pointer is to the stored entry, the one the lookup reads.
    style_entry* node = &rec.styles.insert(style_entry("standard"));
    std::string made;
    ASSERT_EQ(door_make_block(made, node), 1);
    std::string found;
    double frame = 0;
    // Height comes before width here, the reverse of sizes(). The frame width is an output,
    // returned along with the block's name.
    EXPECT_EQ(door_find_block("standard", 80, 36, 15, 50, found, 30, &frame), 1);
    EXPECT_EQ(found, made);
    EXPECT_EQ(frame, 1.5);
    // Each row changes one value from the block just made, the last one the look, so a lookup that
    // ignored that value would fail its row.
    const struct {
        double h, w, leaf;
        int open;
        double spring;
        look l;
    } misses[] = {{81, 36, 15, 50, 30, in_3d}, {80, 35, 15, 50, 30, in_3d}, {80, 36, 14, 50, 30, in_3d},
                  {80, 36, 15, 40, 30, in_3d}, {80, 36, 15, 50, 31, in_3d}, {80, 36, 15, 50, 30, in_2d}};
    for (const auto& m : misses) {
        use(m.l);
        EXPECT_EQ(door_find_block("standard", m.h, m.w, m.leaf, m.open, found, m.spring, &frame), 0) << m.h << m.w;
    }
    use(in_3d);
    EXPECT_EQ(door_find_block("birch", 80, 36, 15, 50, found, 30, &frame), 0);
    // A block gone from the drawing loses its entry.
    node->blocks.front().name = "*NRV999";
    EXPECT_EQ(door_find_block("standard", 80, 36, 15, 50, found, 30, &frame), 0);
    EXPECT_TRUE(node->blocks.empty());
}

TEST_F(DoorBlock, EveryBlockPassesTheOutsideCheck) {
    // Twenty types in three looks put sixty blocks into one drawing. Leaf types alternate with odd
    // and even type numbers, while the arched tops, the push bar and the fully open overhead door
    // are given to single types, so they are covered without trying each combination.
    const int types[] = {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
    for (look l : {in_3d, in_2d, simple_2d})
        for (int t : types) {
            use(l);
            rec.door_type = t;
            rec.type_type = t % 2 ? LEAF_FRENCH : LEAF_FLUSH;
            rec.top_type = t == 60 ? 3 : t == 61 ? 2 : 1;
            rec.push_code = t == 62 ? HARDWARE_PUSH_BAR : HARDWARE_ROUND_KNOB;
            sizes(36, 80, t == 71 ? 100 : 40, 30, 12);
            make();
        }
    // dxf_write gives back a value on failure, so an empty result means the file was written. The
    // test itself shows that the blocks are made and the file is written; the file is then there
    // to be examined outside.
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), planx::test::dxf_out("doors-door-blocks.dxf")).has_value());
}

}  // namespace
