// Window blocks in a drawing: the plan symbols whose inserts are flat across the wall (the glass
// with Y scale 0, the simple 2D jambs a hairline wide) selected, snapped to, moved and exploded
// with every value staying finite; and the blocks of every window type and top shape in every
// display mode saved to a DXF that the outside check reads, and read back unchanged.
#include "core/owned.h"
#include "drawing/entmake.h"
#include "drawing/tbl.h"
#include "host/dxf/dxf.h"
#include "opening_model/opening_frame.h"
#include "opening_model/openings_fixture.h"
#include "support/dxf_out.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

namespace {

using namespace openings_test;

// ads_name is an array, which a vector cannot hold and a function cannot return; wrapping the pair
// in a struct makes it copyable. It starts at zero, so an unfilled reference names no entity.
struct name_ref {
    ads_name n = {0, 0};
};

// Every real and point of the entity finite.
bool all_finite(const ads_name e) {
    // rb_ptr owns the list, so the early return below needs no release of its own. An entity whose
    // data cannot be read counts as not finite, and the caller's check fails instead of passing
    // over it.
    const rb_ptr list{ads_entget(e)};
    if (!list) return false;
    bool ok = true;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        const int c = rb->restype;
        if ((c >= 10 && c <= 39) || c == 210) {
            for (int i = 0; i < 3; ++i) ok = ok && std::isfinite(rb->resval.rpoint[i]);
        } else if (c >= 40 && c <= 59) {
            ok = ok && std::isfinite(rb->resval.rreal);
        }
    }
    return ok;
}

// Every entity of a block definition finite.
bool block_finite(const std::string& name) {
    tbl_block b;
    tbl_init_block(b);
    if (tbl_read_block(name.c_str(), b, 1, nullptr) != 1) return false;
    ads_name e;
    ads_name_set(b.first, e);
    bool ok = true;
    // The first name comes from the table record, and a pair of zeros means an empty block, which
    // passes as finite. ads_entnext reads and overwrites the same e, so the step must come after
    // the check. Once ok is false the walk goes on but checks no further entity.
    for (int more = b.first[0] || b.first[1]; more; more = ads_entnext(e, e) == RTNORM) ok = ok && all_finite(e);
    return ok;
}

// The entities of model space, in order.
std::vector<name_ref> model_space() {
    std::vector<name_ref> out;
    name_ref e;
    // A null name asks for the drawing's first entity; after that each name leads to the next.
    // push_back copies the pair, so overwriting e in the step leaves the stored names alone.
    for (int more = ads_entnext(nullptr, e.n) == RTNORM; more; more = ads_entnext(e.n, e.n) == RTNORM)
        out.push_back(e);
    return out;
}

struct placed_insert {
    name_ref e;
    std::string block;
    ads_point point;
    double xscale, yscale;
};

std::vector<placed_insert> inserts_in_model_space() {
    std::vector<placed_insert> out;
    for (const name_ref& e : model_space()) {
        const rb_ptr list{ads_entget(e.n)};
        // Both scales start at 1, so an insert whose list leaves out group 41 or 42 reads as
        // unscaled.
        placed_insert p{e, "", {0, 0, 0}, 1, 1};
        bool insert = false;
        for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            // Groups 2, 10, 41 and 42 have other meanings in other kinds of entity. They are
            // collected regardless, and the record is kept only if group 0 said INSERT.
            if (rb->restype == 0) insert = std::string(rb->resval.rstring) == "INSERT";
            if (rb->restype == 2) p.block = rb->resval.rstring;
            if (rb->restype == 10) ads_point_set(rb->resval.rpoint, p.point);
            if (rb->restype == 41) p.xscale = rb->resval.rreal;
            if (rb->restype == 42) p.yscale = rb->resval.rreal;
        }
        if (insert) out.push_back(p);
    }
    return out;
}

class WindowBlockDrawing : public WindowBlockTest {
protected:
    // Builds a new block from the current rec and display mode, so set both before calling. The
    // name returned is what place() inserts.
    std::string block() {
        std::string name;
        make(&name);
        return name;
    }
    static name_ref place(const std::string& block, double x, double y) {
        ent_insert ins;
        ent_init_insert(ins);
        ent_set_text(ins.block, block.c_str());
        ins.point[0] = x;
        ins.point[1] = y;
        EXPECT_EQ(entmake_insert(ins, ENT_MAKE, COORD_WCS), 1) << block;
        name_ref e;
        // The new insert is the last entity in the drawing, which is how its name is found. Call
        // this straight after entmake, before anything else is added.
        ads_entlast(e.n);
        return e;
    }
    // Turns a selection result into a number and frees the set, so ss must not be used afterwards.
    // Any code but RTNORM gives 0 without touching ss, which then holds no set.
    static long count(int rc, ads_name ss) {
        if (rc != RTNORM) return 0;
        int32_t n = 0;
        ads_sslength(ss, &n);
        ads_ssfree(ss);
        return n;
    }
    static long selected(const char* mode, double x0, double y0, double x1, double y1) {
        const ads_point a = {x0, y0, 0}, b = {x1, y1, 0};
        ads_name ss;
        // ss is passed as a pointer to its array, so the order in which the two arguments are
        // evaluated does not matter: count reads the name only after ads_ssget has filled it.
        return count(ads_ssget(mode, a, b, nullptr, ss), ss);
    }
    static long picked(double x, double y) {
        const ads_point a = {x, y, 0};
        ads_name ss;
        return count(ads_ssget(nullptr, a, nullptr, nullptr, ss), ss);
    }
    static int move(const name_ref& e, double dx, double dy) {
        const ads_point from = {0, 0, 0}, to = {dx, dy, 0};
        // The empty string ends the object selection; the two points that follow give the
        // displacement.
        return ads_command(RTSTR, "_.MOVE", RTENAME, e.n, RTSTR, "", RTPOINT, from, RTPOINT, to, RTNONE);
    }
    static int explode(const name_ref& e) { return ads_command(RTSTR, "_.EXPLODE", RTENAME, e.n, RTNONE); }
    // Checks the entities of model space by their own data. An insert's block is not opened here;
    // block_finite does that.
    static void expect_all_finite() {
        for (const name_ref& e : model_space()) EXPECT_TRUE(all_finite(e.n));
    }
};

TEST_F(WindowBlockDrawing, FlatPlanInsertsSelectSnapMoveAndExplodeWithFiniteValues) {
    // A plan single-hung window at (100, 50): its lower pane's glass runs from 101.5 to 134.5
    // at 50.75, the plan symbol flat across the wall.
    use(in_2d);
    const name_ref window = place(block(), 100, 50);
    // The frame runs from 98.5 to 137.5 along the wall (100 - 1.5, then 39 overall), so the window
    // encloses it with room to spare.
    EXPECT_EQ(selected("_W", 90, 40, 150, 60), 1);
    // The box is only 0.1 high around the glass line at 50.75, to try a crossing selection on the
    // flat insert nested in the window.
    EXPECT_EQ(selected("_C", 110, 50.7, 111, 50.8), 1);
    EXPECT_EQ(picked(120, 50.75), 1);
    ads_point snap;
    // Close to the lower glass's left end at (101.5, 50.75): 0.1 along and 0.01 across.
    const ads_point near_end = {101.6, 50.76, 0};
    ASSERT_EQ(ads_osnap(near_end, "_END", snap), RTNORM);
    EXPECT_TRUE(std::isfinite(snap[0]) && std::isfinite(snap[1]) && std::isfinite(snap[2]));
    ASSERT_EQ(ads_osnap(near_end, "_NEA", snap), RTNORM);
    EXPECT_TRUE(std::isfinite(snap[0]) && std::isfinite(snap[1]) && std::isfinite(snap[2]));

    ASSERT_EQ(move(window, 10, 5), RTNORM);
    EXPECT_EQ(picked(130, 55.75), 1) << "the glass moved with the window";
    // Exploding puts the window's members into model space as inserts of their own, which the
    // checks below depend on.
    ASSERT_EQ(explode(window), RTNORM);
    expect_all_finite();

    // The members in model space: the glass keeps its flat Y scale.
    std::vector<placed_insert> glass;
    for (const placed_insert& p : inserts_in_model_space())
        if (strcasecmp(p.block.c_str(), glass_plan_block) == 0) glass.push_back(p);
    // One glass insert for each sash. The lower pane's comes first, as in the block.
    ASSERT_EQ(glass.size(), 2u);
    EXPECT_DOUBLE_EQ(glass[0].yscale, 0.00001);
    EXPECT_DOUBLE_EQ(glass[0].xscale, 33);
    // 100 for the insertion, 1.5 for the sash width and 10 for the move; across the wall 50 + 0.75
    // + 5.
    EXPECT_NEAR(glass[0].point[0], 111.5, 1e-9);
    EXPECT_NEAR(glass[0].point[1], 55.75, 1e-9);
    const ads_point glass_end = {111.6, 55.76, 0};
    ASSERT_EQ(ads_osnap(glass_end, "_END", snap), RTNORM);
    EXPECT_TRUE(std::isfinite(snap[0]) && std::isfinite(snap[1]));
    const ads_point on_glass = {120, 55.75, 0};
    ASSERT_EQ(ads_osnap(on_glass, "_NEA", snap), RTNORM);
    EXPECT_TRUE(std::isfinite(snap[0]) && std::isfinite(snap[1]));
    EXPECT_NEAR(snap[1], 55.75, 1e-6);
    ASSERT_EQ(move(glass[0].e, 0, 1), RTNORM);
    // The glass has gone from 55.75 to 56.75. The other members are separate inserts by now, so
    // any that the box touched would raise the count above 1.
    EXPECT_EQ(selected("_C", 120, 56.7, 121, 56.8), 1) << "the moved glass alone";
    // A flat insert scales unevenly: the host keeps it whole rather than exploding it.
    EXPECT_EQ(explode(glass[0].e), RTERROR);
    expect_all_finite();
}

TEST_F(WindowBlockDrawing, HairlineJambsOfTheSimpleSymbolSelectSnapMoveAndExplode) {
    use(simple_2d);
    const name_ref window = place(block(), 0, 0);
    EXPECT_EQ(selected("_W", -5, -5, 40, 5), 1);
    EXPECT_EQ(picked(0, 1), 1) << "on the left hairline jamb";
    ASSERT_EQ(move(window, 0, 10), RTNORM);
    ASSERT_EQ(explode(window), RTNORM);
    std::vector<placed_insert> jambs;
    // The scale test keeps the two jambs, 0.0001 wide, and drops the member across the opening,
    // whose X scale is 36.
    for (const placed_insert& p : inserts_in_model_space())
        if (strcasecmp(p.block.c_str(), frame_member_block) == 0 && p.xscale < 1) jambs.push_back(p);
    ASSERT_EQ(jambs.size(), 2u);
    EXPECT_DOUBLE_EQ(jambs[0].xscale, 0.0001);
    // The right jamb starts a hairline short of 36 so that its outer side ends on the nominal
    // width. The move by (0, 10) left X alone.
    EXPECT_DOUBLE_EQ(jambs[1].point[0], 36 - 0.0001);
    const ads_point near_jamb = {36, 11, 0};
    ads_point snap;
    ASSERT_EQ(ads_osnap(near_jamb, "_END", snap), RTNORM);
    EXPECT_TRUE(std::isfinite(snap[0]) && std::isfinite(snap[1]));
    ASSERT_EQ(move(jambs[1].e, 5, 0), RTNORM);
    EXPECT_EQ(explode(jambs[1].e), RTERROR);
    expect_all_finite();
}

TEST_F(WindowBlockDrawing, EveryTypeShapeAndModeSavesAndReadsBack) {
    // The shapes the window tool offers for each type, with divided lites on.
    const std::vector<int> hung = {2, 12, 3, 9, 4, 5, 1, 8}, casement = {2, 3, 9, 1, 8},
                           all = {7, 2, 12, 3, 10, 11, 9, 4, 5, 1, 6, 8};
    // The map holds pointers to the lists above, so those must outlive it. Type 27 takes the full
    // list too, though it has no sashes.
    const std::map<int, const std::vector<int>*> shapes = {{20, &hung}, {21, &hung},     {22, &hung}, {23, &casement},
                                                           {24, &hung}, {25, &all},      {26, &hung}, {27, &all}};
    rec.divided_lites = 1;
    rec.lite_height = 10;
    rec.lite_width = 11;
    rec.muntin_width = 0.5;
    rec.muntin_depth = 0.75;
    const mode modes[] = {in_3d, both, in_2d, simple_2d};
    std::map<std::string, std::size_t> made;  // entities per block
    double y = 0;
    for (const mode m : modes) {
        use(m);
        double x = 0;
        for (const auto& [type, list] : shapes)
            for (int shape : *list) {
                SCOPED_TRACE("type " + std::to_string(type) + ", shape " + std::to_string(shape));
                rec.window_type = type;
                rec.top_type = shape;
                const std::string name = block();
                const block_contents b = read_block(name);
                made[name] = b.bands.size() + b.faces.size() + b.inserts.size();
                EXPECT_GT(made[name], 0u);
                EXPECT_TRUE(block_finite(name));
                // The reading after the reload starts from inserts in model space, so a block that
                // was not placed would be missing from the comparison. Columns 50 apart keep
                // windows 39 wide overall from overlapping, with one row for each mode.
                place(name, x, y);
                x += 50;
            }
        y += 100;
    }
    // Five types with 8 shapes, the casement with 5 and two types with 12 make 69 for each mode,
    // 276 in all. The map is keyed by name, so a repeated block name would leave it short.
    EXPECT_EQ(made.size(), 4u * (5 * 8 + 5 + 2 * 12));

    const std::string path = planx::test::dxf_out("openings-window-blocks.dxf");
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
    auto reopened = planx::dxf::dxf_read(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error.text();
    // From here the entity calls read the reopened drawing, so the counts below come from the file
    // and not from the blocks made above.
    host::set_drawing(std::move(reopened.drawing));
    std::map<std::string, std::size_t> read;
    for (const placed_insert& p : inserts_in_model_space()) {
        const block_contents b = read_block(p.block);
        read[p.block] = b.bands.size() + b.faces.size() + b.inserts.size();
    }
    // Compares block names as well as entity counts, so a block lost, renamed or short of an
    // entity fails.
    EXPECT_EQ(read, made);
}

}  // namespace
