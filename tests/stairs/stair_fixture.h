// A session for the stair tool's tests: the install tree with the stair dialogs, defaults and
// slide, the base-unit table, the program's application registered, and a stair working record
// on cur_tool prepared as the command prepares it. Readers of what the builders made: the
// entities of a block, an insert and its extended data.
#pragma once

#include "core/context.h"
#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "core/prefs.h"
#include "core/work_record.h"
#include "drawing/calc.h"
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"
#include "stairs/stair_builder.h"
#include "stairs/stair_item.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <optional>

namespace stair_test {

using namespace core_test;

// One entity of a block as read back: its kind, layer, colour, linetype, corners (or line ends,
// or an insert's point), edge flags, and for arcs and inserts their own values.
struct block_entity {
    std::string type, layer, ltype, block;
    int color = 0;
    int flags = 0;
    std::vector<stair_pt> pts;
    double radius = 0, start = 0, end = 0, thickness = 0, rotation = 0;
    stair_pt extrusion;
};

class StairTest : public DlgSession {
protected:
    stair_work rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override {
        DlgSession::SetUp();
        for (const char* f : {"stairs.dcl", "styles.dcl", "props.dcl", "generic.dcl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / "stairadd.dfl",
                         install / "Defaults" / "stairadd.dfl");
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "slds" / "px_stair.sld",
                         install / "Slds" / "px_stair.sld");
        baseunits_load(planx::settings().baseunits);
        planx::settings().baseunit = find_baseunit("in", 1);
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        calc_init();
        style_mesh_refs_clear();
        rec.styles.clear();
        stair_current_style = "standard";
        hang.emplace(rec);
        stair_eb_init();
        ASSERT_EQ(stair_init(0), 1);
        stair_style_reset();
        clear_output();
    }
    void TearDown() override {
        hang.emplace(rec);
        stair_free_lists();
        rec.styles.clear();
        style_mesh_refs_clear();
        hang.reset();
        DlgSession::TearDown();
    }

    // A metric drawing: millimetres as the base unit.
    static void metric() {
        planx::settings().baseunit = find_baseunit("mm", 1);
        planx::settings().metric = 1;
    }

    // The main values of a stair: total rise, tread rise and run, risers.
    void main_values(double tread_rise, double tread_run, int risers) {
        rec.tread_rise() = tread_rise;
        rec.tread_run() = tread_run;
        rec.total_risers = risers;
        rec.total_rise() = tread_rise * risers;
        rec.total_run = tread_run * risers;
    }

    // A loaded style "standard" of the record's style fields, and the initial flight of the main
    // values tread rise 7, run 11 and 17 risers; the style's node.
    style_entry* standard_with_one_flight() {
        resbuf* style_xdata = nullptr;
        stair_style_to_xdata("standard", &style_xdata, nullptr);
        style_entry* style = &rec.styles.insert(style_entry("standard", rb_ptr(style_xdata)));
        main_values(7, 11, 17);
        stair_item_defaults();
        EXPECT_EQ(stair_first_flight(), 1);
        return style;
    }

    // Items by their labels ("S1", "L1", ...) and their rows as the list shows them.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const nlist* n = rec.items.get(); n; n = n->NEXT) out.push_back(n->STR1 ? n->STR1 : "");
        return out;
    }
    nlist* item(int i) { return nlist_nth(rec.items.get(), i); }

    static std::vector<block_entity> block_entities(const std::string& name) {
        std::vector<block_entity> out;
        const rb_ptr head{ads_tblsearch("BLOCK", name.c_str(), 0)};
        if (!head) return out;
        ads_name e{0, 0};
        for (resbuf* rb = head.get(); rb; rb = rb->rbnext)
            if (rb->restype == -2) ads_name_set(rb->resval.rlname, e);
        for (bool more = e[0] != 0; more; more = ads_entnext(e, e) == RTNORM) {
            ent_any any;
            if (!ent_read_any(e, any, COORD_STORED, nullptr) || any.type == ET_ENDBLK) break;
            out.push_back(convert(any));
            ent_any_free(any);
        }
        return out;
    }

    static block_entity convert(ent_any& any) {
        block_entity b;
        const ent_header& h = *any.header();
        b.type = h.type;
        b.layer = h.layer;
        b.ltype = h.ltype;
        b.color = h.color;
        auto pt = [](const ads_point p) { return stair_pt{p[0], p[1], p[2]}; };
        switch (any.type) {
        case ET_3DFACE:
            b.pts = {pt(any.store.face.p1), pt(any.store.face.p2), pt(any.store.face.p3), pt(any.store.face.p4)};
            b.flags = any.store.face.edge_flags;
            break;
        case ET_LINE: b.pts = {pt(any.store.line.start), pt(any.store.line.end)}; break;
        case ET_ARC:
            b.pts = {pt(any.store.arc.center)};
            b.radius = any.store.arc.radius;
            b.start = any.store.arc.start_angle;
            b.end = any.store.arc.end_angle;
            b.thickness = any.store.arc.thickness;
            b.extrusion = pt(any.store.arc.extrusion);
            break;
        case ET_INSERT:
            b.block = any.store.insert.block;
            b.pts = {pt(any.store.insert.point)};
            b.rotation = any.store.insert.rotation;
            break;
        default: break;
        }
        return b;
    }

    static int count(const std::vector<block_entity>& ents, const std::string& type) {
        int n = 0;
        for (const auto& e : ents) n += e.type == type;
        return n;
    }
};

inline bool near(double a, double b, double tol = 1e-4) { return std::fabs(a - b) <= tol; }
inline bool near(stair_pt a, stair_pt b, double tol = 1e-4) {
    return near(a.x, b.x, tol) && near(a.y, b.y, tol) && near(a.z, b.z, tol);
}
inline std::string text(stair_pt p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace stair_test
