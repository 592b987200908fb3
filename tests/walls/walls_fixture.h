// A session over a fresh install tree (defaults and the base-unit table, the wall style folder,
// the dialog files of the style manager) with the program and the dialog engine wired, the settings at their defaults and a walls tool record prepared for
// work without a dialog on cur_tool; makers for baselines, markers and opening inserts, and
// readers of what the tests check.
#pragma once

#include "core/context.h"
#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "core/prefs.h"
#include "core/rbuf.h"
#include "core/rundefs.h"
#include "core/work_record.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "support/drawing_builder.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_style.h"
#include "wall_engine/wall_tool.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>
#include <optional>

namespace walls_test {

using namespace core_test;
using P = std::array<double, 3>;

class WallsTest : public DlgSession {
protected:
    wall_tool_rec rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override {
        DlgSession::SetUp();
        stdfs::create_directories(install / "Styles" / "wall");
        for (const char* f : {"styles.dcl", "walls.dcl"})
            stdfs::copy_file(shipped(std::string("dclswin/") + f), install / "DclsWin" / f);
        baseunits_load(planx::settings().baseunits);
        settings_defaults();
        planx::settings().spy = planx::settings().verbose = 0;
        dfl_registry_init(dfl_registry);
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
        host::sv_set_str("dwgname", "PLAN.DWG");
        rec.styles.clear();
        style_mesh_refs_clear();
        ASSERT_EQ(wall_tool_prepare(rec, WALL_DLG_NONE), 1);
        hang.emplace(rec);
        clear_output();
    }
    void TearDown() override {
        hang.reset();
        rec.styles.clear();
        style_mesh_refs_clear();
        dfl_registry.reset();
        DlgSession::TearDown();
    }

    // The drawing's base unit, and whether it is metric.
    static void use_unit(const char* abbreviation) {
        planx::settings().baseunit = find_baseunit(abbreviation, 1);
        metric_from_unit(planx::settings().baseunit, &planx::settings().metric);
    }
    stdfs::path defaults_dir() const { return install / "Defaults"; }
    stdfs::path wall_styles_dir() const { return install / "Styles" / "wall"; }
    static stdfs::path shipped(const std::string& relative) { return stdfs::path(PLANX_SOURCE_DIR) / "support" / relative; }

    // A baseline LINE made through the storage record (points in the WCS, both heights as given,
    // extruded along normal) on a layer of its own; its name goes to out when given. Gives its
    // handle.
    static std::string baseline(P from, P to, const char* style, const char* layer = "A-WALL_BLINE",
                                ads_name out = nullptr, double height = 96.0, P normal = {0, 0, 1});
    // An opening marker on the baseline layer: "_NRV_PX_OPEN" at the point, turned and scaled by
    // the width, with the marker's data.
    static std::string marker(P at, double rotation, double width, const opening_marker& m, ads_name out = nullptr);
    // An opening insert or a casing of the test block "OPENING" with _NRV_PLANX data (and an ADE
    // record group, which copies must keep).
    static std::string opening(P at, const opening_insert& o, ads_name out = nullptr);
    static std::string casing(P at, const std::string& baseline, const std::string& insert, ads_name out = nullptr);

    static std::string handle_of(const ads_name e);
    // The entity's data of one application (the caller's chain), null without any.
    static rb_ptr data_of(const ads_name e, const char* app);
    static std::string link_of(const ads_name e, const char* app, int tag);
    static P point_of(const ads_name insert);
};

}  // namespace walls_test
