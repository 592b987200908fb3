/*
 * Puts test entities into the current drawing and reads back what the tests compare. Each maker
 * fills a storage record or a chain of extended data, writes it in world coordinates and then
 * takes the handle of the drawing's last entity, so nothing else may be made between the write and
 * that lookup. Openings, casings and markers share one insert maker; the readers go from an entity
 * name to its handle, data, links or point.
 */
#include "walls/walls_fixture.h"

#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/tbl.h"
#include "opening_model/opening_ops.h"
#include "support/drawing_builder.h"

namespace walls_test {

namespace {

// Returns nothing because ASSERT_EQ can only leave a void function; the name goes out through the
// parameter, which may be null.
void last(ads_name out) {
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    if (out) ads_name_set(e, out);
}

std::string last_handle(ads_name out) {
    ads_name e;
    last(e);
    if (out) ads_name_set(e, out);
    std::string h;
    ent_handle(e, h);
    return h;
}

// The block is a line one unit long from the origin, so an insert's x scale is its width: scale 36
// draws 36 units. The early return lets each maker call this freely.
void opening_block() {
    if (tbl_exists("BLOCK", "OPENING")) return;
    planx::test::add_block("OPENING", {{{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                        {11, P{1, 0, 0}}}});
}

// An INSERT of the block with the chain as its extended data (taken over).
std::string make_insert(const char* block, P at, double rotation, double xscale, double yscale, const char* layer,
                        resbuf* xdata, ads_name out) {
    insert_rec r;
    ent_set_text(r.r.h.layer, layer);
    ent_set_text(r.r.block, block);
    for (int i = 0; i < 3; ++i) r.r.point[i] = at[i];
    r.r.rotation = rotation;
    r.r.xscale = xscale;
    r.r.yscale = yscale;
    r.set_xdata(xdata);
    // EXPECT rather than ASSERT, as this function returns a value.
    EXPECT_EQ(entmake_insert(r.r, ENT_MAKE, COORD_WCS), 1);
    return last_handle(out);
}

}  // namespace

std::string WallsTest::baseline(P from, P to, const char* style, const char* layer, ads_name out, double height,
                                P normal) {
    wall_baseline b;
    ent_set_text(b.line.r.h.layer, layer);
    for (int i = 0; i < 3; ++i) {
        b.line.r.start[i] = from[i];
        b.line.r.end[i] = to[i];
        b.line.r.extrusion[i] = normal[i];
    }
    b.style = style;
    b.start_height = b.end_height = height;
    b.layer = "A-WALL";
    EXPECT_EQ(wall_baseline_write(b, ENT_MAKE, COORD_WCS), 1);
    return last_handle(out);
}

std::string WallsTest::marker(P at, double rotation, double width, const opening_marker& m, ads_name out) {
    // The marker blocks must exist before the insert that names them, and each call must report 1,
    // also when an earlier marker made them.
    EXPECT_EQ(opening_make_primitive_blocks(), 1);
    resbuf* x = nullptr;
    opening_marker_encode(m, &x);
    return make_insert(opening_block_open, at, rotation, width, 1.0, "A-WALL_BLINE", x, out);
}

std::string WallsTest::opening(P at, const opening_insert& o, ads_name out) {
    opening_block();
    resbuf* x = nullptr;
    opening_insert_encode(o, &x);
    ads_regapp("ADE");
    resbuf* ade = ads_buildlist(1001, "ADE", 1002, "{", 1000, "_NRV|door|cost=12", 1002, "}", 0);
    // The ADE group is joined to the end of the encoded chain, so the encoding has to come first
    // and one chain carries both applications' data.
    rb_last(x)->rbnext = ade;
    return make_insert("OPENING", at, 0.0, o.width, 1.0, "A-DOOR", x, out);
}

std::string WallsTest::casing(P at, const std::string& baseline, const std::string& insert, ads_name out) {
    opening_block();
    // The chain starts null and each setter adds its tag to it; 13000 links the baseline and 18807
    // the opening insert.
    resbuf* x = nullptr;
    xtag_set_string(&x, 12000, "CASING", xtag_default_app);
    xtag_set_handle(&x, 13000, baseline.c_str(), xtag_default_app);
    xtag_set_handle(&x, 18807, insert.c_str(), xtag_default_app);
    xtag_set_real(&x, 18817, 2.5, xtag_default_app);
    return make_insert("OPENING", at, 0.0, 1.0, 1.0, "A-DOOR", x, out);
}

std::string WallsTest::handle_of(const ads_name e) {
    std::string h;
    ent_handle(e, h);
    return h;
}

rb_ptr WallsTest::data_of(const ads_name e, const char* app) {
    rb_ptr x;
    xdata_get(e, app, slot_of(x));
    return x;
}

std::string WallsTest::link_of(const ads_name e, const char* app, int tag) {
    rb_ptr x = data_of(e, app);
    std::string h;
    // Handles are hexadecimal, so "(none)" cannot be mistaken for one in a comparison.
    if (!xtag_get_handle(x.get(), tag, h, 0)) h = "(none)";
    return h;
}

P WallsTest::point_of(const ads_name insert) {
    insert_rec r;
    int found = 0;
    EXPECT_EQ(ent_read_insert(insert, r.r, COORD_WCS, nullptr, &found), 1);
    return {r.r.point[0], r.r.point[1], r.r.point[2]};
}

}  // namespace walls_test
