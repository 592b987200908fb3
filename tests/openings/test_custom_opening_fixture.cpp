#include "openings/test_custom_opening_fixture.h"

#include "support/tool_session.h"

namespace custom_opening_test {

void CustomOpeningTest::SetUp() {
    DlgSession::SetUp();
    for (const char* f : {"custopen.dcl", "generic.dcl"})
        stdfs::copy_file(shipped(std::string("dclswin/") + f), install / "DclsWin" / f);
    ASSERT_NO_FATAL_FAILURE(planx::test::tool_session_start());
    hang.emplace(rec);
    clear_output();
}

void CustomOpeningTest::TearDown() {
    hang.reset();
    planx::test::tool_session_end();
    DlgSession::TearDown();
}

void CustomOpeningTest::use_unit(const char* abbreviation) {
    planx::test::use_base_unit(abbreviation);
}

}  // namespace custom_opening_test
