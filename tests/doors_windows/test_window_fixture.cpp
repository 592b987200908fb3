#include "doors_windows/test_window_fixture.h"

#include "core/prefs.h"
#include "core/rundefs.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/calc.h"
#include "drawing/style_kind.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"

namespace windows_test {

void WindowTest::SetUp() {
    DlgSession::SetUp();
    stdfs::create_directories(window_styles_dir());
    baseunits_load(&planx::settings().baseunits);
    settings_defaults();
    planx::settings().spy = planx::settings().verbose = 0;
    dfl_registry_init(&dfl_registry);
    calc_init();
    ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
    host::sv_set_str("dwgname", "PLAN.DWG");
    style_list_free();
    style_mesh_refs_clear();
    window_current_style = "standard";
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_TABLES), 1);
    cur_tool = &rec;
    window_style_reset(rec);
    clear_output();
}

void WindowTest::TearDown() {
    cur_tool = nullptr;
    style_list_free();
    style_mesh_refs_clear();
    nlist_free(&dfl_registry);
    DlgSession::TearDown();
}

void WindowTest::use_unit(const char* abbreviation) {
    planx::settings().baseunit = find_baseunit(abbreviation, 1);
    metric_from_unit(planx::settings().baseunit, &planx::settings().metric);
}

}  // namespace windows_test
