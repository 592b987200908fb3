/*
 * Prepares a drawing session in which the opening builders can run, and turns the blocks they make
 * into plain vectors that tests can compare. The base set-up comes first because it provides the
 * install tree; the part files, units and calculator follow, then the component list that rec
 * points into. in_block wraps loose builder output in a definition, while make lets the window
 * builder create its own; both kinds are read back by name through read_block.
 */
#include "opening_model/openings_fixture.h"

#include "core/prefs.h"
#include "drawing/al_props.h"
#include "drawing/calc.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/props.h"
#include "drawing/tbl.h"
#include "host/db/db_entmake.h"
#include "host/session/host_state.h"
#include "opening_model/opening_frame.h"
#include "opening_model/window_block.h"

#include <strings.h>

#include <cmath>

namespace openings_test {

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
    // A first entity name of two zeros means an empty block and skips the loop. Otherwise the walk
    // moves e on in place until ENDBLK, a failed read or the end of the entities.
    for (int more = b.first[0] || b.first[1]; more; more = ads_entnext(e, e) == RTNORM) {
        ent_any any;
        if (!ent_read_any(e, any, COORD_STORED, nullptr) || any.type == ET_ENDBLK) break;
        switch (any.type) {
        case ET_POLYLINE: out.bands.push_back({any.store.polyline, {}}); break;
        // Vertices follow their polyline in the block, so each belongs to the last band begun; one
        // with no polyline before it is dropped.
        case ET_VERTEX:
            if (!out.bands.empty()) out.bands.back().v.push_back(any.store.vertex);
            break;
        case ET_3DFACE: out.faces.push_back(any.store.face); break;
        case ET_INSERT: out.inserts.push_back(any.store.insert); break;
        default: break;
        }
        ent_free_parts(any);
    }
    return out;
}

// A bulge is the tangent of a quarter of the arc's angle, which gives the angle, then the radius
// from the chord. A half circle with chord 12 and bulge 1 has angle pi and radius 6, so length
// 18.85. Any vertex count other than two gives -1, which no real bar can have.
double bar_length(const band& b) {
    if (b.v.size() != 2) return -1.0;
    const double chord = std::hypot(b.v[1].point[0] - b.v[0].point[0], b.v[1].point[1] - b.v[0].point[1]);
    const double bulge = b.v[0].bulge;
    // A straight bar must leave here, since angle 0 would divide by sin 0 below.
    if (bulge == 0.0) return chord;
    const double angle = 4 * std::atan(std::fabs(bulge));
    return chord / (2 * std::sin(angle / 2)) * angle;
}

// Sums the cross products of neighbouring corners, which is twice the area: a 36 x 60 rectangle
// gives 4320, so 2160. The absolute value makes the corner direction irrelevant, and a triangle
// whose fourth corner repeats the first adds nothing for that edge.
double face_area(const ent_3dface& f) {
    const double* p[4] = {f.p1, f.p2, f.p3, f.p4};
    double twice = 0.0;
    for (int i = 0; i < 4; ++i) twice += p[i][0] * p[(i + 1) % 4][2] - p[(i + 1) % 4][0] * p[i][2];
    return std::fabs(twice) / 2;
}

void OpeningsTest::SetUp() {
    DlgSession::SetUp();
    const stdfs::path folder = install / "Blks" / "08";
    stdfs::create_directories(folder);
    for (const char* f : {"08pwic01.dxf", "08pwic02.dxf", "08pwsp02.dxf"})
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "blks" / "08" / f, folder / f);
    baseunits_load(planx::settings().baseunits);
    settings_defaults();  // the base unit again, from the table just read
    planx::settings().spy = planx::settings().verbose = 0;
    calc_init();
    const ads_point none = {0, 0, 0};
    const struct {
        const char* name;
        const char* layer;
        int color;
        double id;
    } components[] = {{"Frames", "W-FRAME", 1, WINDOW_PART_FRAMES},
                      {"Glass", "W-GLASS", 4, WINDOW_PART_GLASS},
                      {"Muntins", "W-MUNTIN", 3, WINDOW_PART_MUNTINS},
                      {"Sashes", "W-SASH", 2, WINDOW_PART_SASHES}};
    for (const auto& c : components)
        nlist_insert(slot_of(parts), props_node_new(c.name, PROPS_MODE_KEEP, "NONE", c.layer, c.color, "BYLAYER", "", c.id, none),
                     NLIST_LAST);
    // Looked up by id once the list is complete. The record only borrows these nodes, so parts
    // must outlive its use.
    rec.part_frames = nlist_find_real(parts.get(), WINDOW_PART_FRAMES);
    rec.part_glass = nlist_find_real(parts.get(), WINDOW_PART_GLASS);
    rec.part_muntins = nlist_find_real(parts.get(), WINDOW_PART_MUNTINS);
    rec.part_sashes = nlist_find_real(parts.get(), WINDOW_PART_SASHES);
    clear_output();
}

void OpeningsTest::TearDown() {
    DlgSession::TearDown();
}

// A body that returns 0 has its definition cancelled, so that later entities do not land in a
// half-made block; the caller then gets 0 and must not read the block.
int OpeningsTest::in_block(const std::string& name, const std::function<int()>& body) {
    tbl_block b;
    tbl_init_block(b);
    ent_set_text(b.name, name.c_str());
    EXPECT_EQ(entmake_block(b, ENT_MAKE, COORD_WCS), 1);
    const int ok = body();
    if (!ok) {
        entmake_cancel();
        return 0;
    }
    EXPECT_EQ(entmake_endblk(nullptr, 0), 1) << name;
    return 1;
}

void OpeningsTest::define_library_blocks() {
    // A failed assertion leaves only this function, so the calling test goes on.
    for (const char* b : {frame_member_block, glass_plan_block, window_symbol_block})
        ASSERT_EQ(opening_library_block_define(b), 1) << b;
}

void WindowBlockTest::SetUp() {
    OpeningsTest::SetUp();
    oak = style_entry("oak");
    style = &oak;
    rec.width = 36;
    rec.height = 60;
    rec.spring = 12;
}

void WindowBlockTest::TearDown() {
    oak = style_entry();
    style = nullptr;
    OpeningsTest::TearDown();
}

// The two settings are independent: in_3d sets the first alone, simple_2d the second alone, both
// sets both and in_2d clears both. They are global, so choose the mode before calling make.
void WindowBlockTest::use(mode m) {
    planx::settings().draw_3d = m == in_3d || m == both;
    planx::settings().simple_2d = m == simple_2d || m == both;
}

// The builder chooses the block's name, which is needed to read the definition back.
block_contents WindowBlockTest::make(std::string* out) {
    std::string name;
    EXPECT_EQ(window_make_block(rec, name, style), 1) << output();
    EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
    if (out) *out = name;
    return read_block(name);
}

}  // namespace openings_test
