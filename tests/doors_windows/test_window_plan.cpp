/*
 * Prepares a drawing with two walls and a loaded window style, and turns what is found in a
 * drawing into plain text and records that tests can compare. SetUp fills the install tree, loads
 * the style into the fixture's record, sets the window's sizes and draws the baselines, after
 * which inserts, only_window and tagged read results back. The chains of extended data read by
 * only_window stay with the fixture, so the records it hands out hold good until its next call or
 * TearDown.
 */
#include "doors_windows/test_window_plan.h"

#include "core/owned.h"
#include "core/rbuf.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "wall_engine/wall_baseline.h"

#include <sstream>

namespace windows_test {

std::string num(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

// Each item is a 1070 tag followed by its value, so 1070 5 then 1040 2.5 gives "5 2.5". Reading
// ends at the next application's 1001, or at anything but a 1070 where a tag belongs. An entity
// without the data gives an empty list.
std::vector<std::string> tagged(const ads_name e, const char* app) {
    rb_ptr x;
    std::vector<std::string> out;
    if (!xdata_get(e, app, slot_of(x))) return out;
    resbuf* rb = x->rbnext;
    while (rb && rb->restype != 1001) {
        if (rb->restype != 1070) break;
        std::string item = std::to_string(rb->resval.rint) + " ";
        rb = rb->rbnext;
        if (!rb) break;
        if (rb->restype == 1002) {
            item += "{";
            // Stops on the closing brace, which the common step at the end of the loop then
            // passes.
            for (rb = rb->rbnext; rb && rb->restype != 1002; rb = rb->rbnext)
                item += num(rb->resval.rpoint[0]) + "," + num(rb->resval.rpoint[1]) + "," + num(rb->resval.rpoint[2]) +
                        (rb->rbnext && rb->rbnext->restype != 1002 ? " " : "");
            item += "}";
        } else if (rb->restype == 1040) {
            item += num(rb->resval.rreal);
        } else if (rb->restype == 1070) {
            item += std::to_string(rb->resval.rint);
        } else if (rb->restype == 1000 || rb->restype == 1005) {
            item += rb->resval.rstring;
        }
        out.push_back(item);
        if (rb) rb = rb->rbnext;
    }
    return out;
}

std::string handle_of(const ads_name e) {
    std::string h;
    ent_handle(e, h);
    return h;
}

insert_list inserts(bool markers) {
    insert_list out;
    ads_name e;
    for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) {
        insert_rec read;
        ent_insert& r = read.r;
        int found = 0;
        if (!ent_read_insert(e, r, COORD_WCS, "*", &found) || !found) continue;
        // Comparing the block test with the flag lets one walk serve both calls: true keeps the
        // opening_block_open inserts, false keeps the rest.
        if ((std::string(r.block) == opening_block_open) == markers) {
            out.add(r);
            r.xdata = nullptr;  // the list's now
        }
    }
    return out;
}

void make_baseline(P from, P to, const char* layer, ads_name out) {
    wall_baseline b;
    ent_set_text(b.line.r.h.layer, layer);
    for (int i = 0; i < 3; ++i) {
        b.line.r.start[i] = from[i];
        b.line.r.end[i] = to[i];
    }
    b.line.r.extrusion[2] = 1;
    b.style = "standard";
    b.start_height = b.end_height = 96;
    b.layer = "A-WALL";
    // A failed assertion returns here and leaves out unset. ads_entlast gives the baseline only
    // while nothing else is added after the write.
    ASSERT_EQ(wall_baseline_write(b, ENT_MAKE, COORD_WCS), 1);
    ads_entlast(out);
}

void WindowPlan::SetUp() {
    WindowTest::SetUp();
    // Extended data needs a registered application name, so this must come before the baselines
    // are written.
    ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
    // The layering list of the install and the window parts of the library that 2D windows draw.
    stdfs::copy(shipped("autolayr"), install / "autolayr", stdfs::copy_options::recursive);
    stdfs::create_directories(library());
    for (const char* f : {"08pwic01.dxf", "08pwic02.dxf", "08pwsp02.dxf"})
        stdfs::copy_file(shipped("blks/08/" + std::string(f)), library() / f);
    planx::settings().draw_3d = 1;
    planx::settings().simple_2d = 0;
    ASSERT_EQ(style_load(rec), 1);
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    rec.height = 48;
    rec.width = 36;
    rec.spring = 12;
    rec.hdr_tog = 1;
    rec.header_height = rec.header_elevation = 84;
    baseline({0, 0, 0}, {200, 0, 0}, wall);
    baseline({300, 0, 0}, {300, 200, 0}, wall_y);
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, walls), RTNORM);
    clear_output();
}

void WindowPlan::TearDown() {
    windows_read.release();
    markers_read.release();
    ads_ssfree(walls);
    WindowTest::TearDown();
}

void WindowPlan::only_window(ent_insert& window, ent_insert& marker) {
    windows_read = inserts(false);
    markers_read = inserts(true);
    ASSERT_EQ(windows_read.size(), 1u);
    ASSERT_EQ(markers_read.size(), 1u);
    window = windows_read[0];
    marker = markers_read[0];
}

long WindowPlan::walls_count() const {
    int32_t n = 0;
    ads_sslength(walls, &n);
    return n;
}

}  // namespace windows_test
