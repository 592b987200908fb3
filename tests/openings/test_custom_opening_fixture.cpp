#include "openings/test_custom_opening_fixture.h"

#include "core/prefs.h"
#include "core/rundefs.h"
#include "drawing/calc.h"
#include "drawing/xtag.h"

namespace custom_opening_test {

void CustomOpeningTest::SetUp() {
    DlgSession::SetUp();
    for (const char* f : {"custopen.dcl", "generic.dcl"})
        stdfs::copy_file(shipped(std::string("dclswin/") + f), install / "DclsWin" / f);
    baseunits_load(&planx::settings().baseunits);
    settings_defaults();
    planx::settings().spy = planx::settings().verbose = 0;
    dfl_registry_init(&dfl_registry);
    calc_init();
    ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
    host::sv_set_str("dwgname", "PLAN.DWG");
    cur_tool = &rec;
    clear_output();
}

void CustomOpeningTest::TearDown() {
    cur_tool = nullptr;
    nlist_free(&dfl_registry);
    DlgSession::TearDown();
}

void CustomOpeningTest::use_unit(const char* abbreviation) {
    planx::settings().baseunit = find_baseunit(abbreviation, 1);
    metric_from_unit(planx::settings().baseunit, &planx::settings().metric);
}

}  // namespace custom_opening_test
