/*
 * Puts the program's global state in place for a tool's tests and lets them switch the base unit.
 */
#include "support/tool_session.h"

#include "core/nlist.h"
#include "core/prefs.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/xtag.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

namespace planx::test {

void tool_session_start() {
    baseunits_load(settings().baseunits);
    settings_defaults();
    // Must come after settings_defaults, which would overwrite both values.
    settings().spy = settings().verbose = 0;
    dfl_registry_init(dfl_registry);
    calc_init();
    // On failure this returns at once, leaving the drawing's name unset.
    ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
    host::sv_set_str("dwgname", "PLAN.DWG");
}

void tool_session_end() { dfl_registry.reset(); }

void use_base_unit(const char* abbreviation) {
    settings().baseunit = find_baseunit(abbreviation, 1);
    metric_from_unit(settings().baseunit, &settings().metric);
}

}  // namespace planx::test
