// The program state a tool's tests start from once the install tree is in place: the base units
// read from it, the settings at their defaults and quiet, the defaults-file registry, the
// calculator, the program's application registered and the drawing named PLAN.DWG.
#pragma once

namespace planx::test {

// Fails fatally when the application cannot be registered: call it under ASSERT_NO_FATAL_FAILURE.
void tool_session_start();
// What tool_session_start holds that the session reset does not free.
void tool_session_end();
// The drawing's base unit (by abbreviation), and whether it is metric.
void use_base_unit(const char* abbreviation);

}  // namespace planx::test
