/*
 * Sets up a drawing session for the casing tests and reads back what the casing code put into the
 * drawing. SetUp builds the folders and dialog files, starts the session, hangs the working record
 * and only then prepares it; TearDown undoes this in reverse. Tests then pick a look, load the
 * styles into the record and add openings, whose xdata and baseline the casing code reads. The
 * readers at the top walk a block definition, and the ones at the end follow handles and kinds
 * stored in xdata.
 */
#include "openings/test_casing_fixture.h"

#include "core/owned.h"
#include "core/rbuf.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ref.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "openings/casings/casing_style.h"
#include "openings/op_state.h"
#include "support/drawing_builder.h"
#include "support/tool_session.h"

namespace casing_test {

namespace {

// Walks a block definition's entities, each read as stored.
template <class F>
void each_member(const std::string& block, F f) {
    tbl_block b;
    tbl_init_block(b);
    // Fatal assertions need a function returning void, so results leave through f. If the block is
    // missing, f is not called and the callers return an empty list or 0.
    ASSERT_EQ(tbl_read_block(block.c_str(), b, 1, nullptr), 1) << block;
    ads_name e;
    ads_name_set(b.first, e);
    // A first name of two zeros means an empty block, and the loop is not entered.
    for (int more = b.first[0] || b.first[1]; more; more = ads_entnext(e, e) == RTNORM) {
        ent_any any;
        if (!ent_read_any(e, any, COORD_STORED, nullptr) || any.type == ET_ENDBLK) break;
        f(any);
        // The parts are released right after f returns, so f has to copy what it wants to keep.
        ent_free_parts(any);
    }
}

}  // namespace

std::vector<plan_section> block_sections(const std::string& block) {
    std::vector<plan_section> out;
    each_member(block, [&](const ent_any& any) {
        // Bit 1 of the flags marks a closed polyline. Its vertices follow it in the walk, so each
        // belongs to the last polyline added.
        if (any.type == ET_POLYLINE) out.push_back({(any.store.polyline.flags & 1) != 0, {}});
        if (any.type == ET_VERTEX && !out.empty())
            out.back().points.emplace_back(any.store.vertex.point[0], any.store.vertex.point[1]);
    });
    return out;
}

int block_count(const std::string& block, const char* type) {
    int n = 0;
    each_member(block, [&](const ent_any& any) {
        if (std::string(any.store.polyline.h.type) == type) ++n;
    });
    return n;
}

void CasingTest::SetUp() {
    DlgSession::SetUp();
    stdfs::create_directories(casing_styles_dir());
    for (const char* f : {"casings.dcl", "styles.dcl"})
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
    // Stops here if the session did not start, as everything below works on its drawing.
    ASSERT_NO_FATAL_FAILURE(planx::test::tool_session_start());
    rec.styles.clear();
    style_mesh_refs_clear();
    casing_current_style = "standard";
    // The record must be hung before casing_prepare runs, and TearDown takes it down first, while
    // the record is still whole.
    hang.emplace(rec);
    ASSERT_EQ(casing_prepare(rec, CASING_MODE_SETUP), 1);
    casing_eb_init(rec);
    casing_style_reset(rec);
    using P = planx::db::Point3;
    // add_opening inserts this block by name, so it has to exist before the first opening is
    // added.
    planx::test::add_block("OPENBLK", {{{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}}, {11, P{1, 0, 0}}}});
    clear_output();
}

void CasingTest::TearDown() {
    hang.reset();
    rec.styles.clear();
    style_mesh_refs_clear();
    planx::test::tool_session_end();
    DlgSession::TearDown();
}

void CasingTest::use_unit(const char* abbreviation) {
    planx::test::use_base_unit(abbreviation);
}

// simple_2d is switched off for the other two looks, so nothing is left over from an earlier call.
void CasingTest::use(look l) {
    planx::settings().draw_3d = l == in_3d;
    planx::settings().simple_2d = l == simple_2d;
}

void CasingTest::load_styles() {
    ASSERT_EQ(style_load(rec), 1);
    ASSERT_EQ(style_apply(casing_current_style, rec), 1);
}

void CasingTest::add_opening(const opening_case& s, double x, ads_name out) {
    opening_insert o;
    o.kind = s.kind;
    o.style = s.style;
    o.width = s.width;
    o.height = s.height;
    o.header_height = s.header;
    o.shape = s.shape;
    o.frame_width = s.frame;
    o.spring = s.spring;
    o.display_mode = s.display;
    o.thickness = s.thickness;
    if (s.in_wall) {
        planx::test::add_line({x - 100, 0, 0}, {x + 100, 0, 0});
        ads_name line;
        ASSERT_EQ(ads_entlast(line), RTNORM);
        o.baseline = handle_of(line);
        o.marker = "0";
    } else {
        o.parl_distance = 6;
        o.parl_base = 0;
        o.has_parl_base = 1;
    }
    insert_rec made;
    ent_insert& r = made.r;
    ent_set_text(r.block, "OPENBLK");
    r.point[0] = x;
    // The 1 bit of the display mode raises the insert to its header: mode 5 gives z = 80 with the
    // defaults, mode 4 gives 0.
    r.point[2] = (s.display & 1) ? s.header : 0.0;
    r.xscale = s.xscale;
    r.xdata = nullptr;
    opening_insert_encode(o, &r.xdata);
    ASSERT_EQ(entmake_insert(r, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(out), RTNORM);
}

std::string CasingTest::link_of(const ads_name e, int tag) {
    rb_ptr x;
    std::string h;
    // Without xdata the string stays empty, so a missing link and a missing tag look the same to
    // the caller.
    if (xdata_get(e, xtag_default_app, slot_of(x))) xtag_get_handle(x.get(), tag, h, 0);
    return h;
}

std::string CasingTest::handle_of(const ads_name e) {
    std::string h;
    ent_handle(e, h);
    return h;
}

std::vector<std::string> CasingTest::inserts_of_kind(const char* kind) {
    std::vector<std::string> out;
    ads_name e;
    for (int more = ads_entnext(nullptr, e) == RTNORM; more; more = ads_entnext(e, e) == RTNORM) {
        rb_ptr x;
        std::string k;
        const bool read = xdata_get(e, xtag_default_app, slot_of(x));
        // Entities without xdata, such as the wall lines, are skipped before their kind is
        // compared.
        if (read && xtag_get_string(x.get(), 12000, k, 0) && k == kind) out.push_back(handle_of(e));
    }
    return out;
}

}  // namespace casing_test
