/*
 * Prepares a test around one custom-opening record: the dialog files are copied into the install
 * tree, the tool session starts and rec is hung in it, and teardown goes the opposite way. A 3D
 * drawing is added on request by opening_drawing().
 */
#include "openings/test_custom_opening_fixture.h"

#include "core/settings.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "support/drawing_builder.h"
#include "support/tool_session.h"

#include <array>

namespace custom_opening_test {

void CustomOpeningTest::SetUp() {
    DlgSession::SetUp();
    for (const char* f : {"custopen.dcl", "generic.dcl"})
        stdfs::copy_file(shipped(std::string("dclswin/") + f), install / "DclsWin" / f);
    // A fatal failure here returns from SetUp() at once, so rec is not hung without a session.
    ASSERT_NO_FATAL_FAILURE(planx::test::tool_session_start());
    hang.emplace(rec);
    clear_output();
}

void CustomOpeningTest::TearDown() {
    hang.reset();
    planx::test::tool_session_end();
    DlgSession::TearDown();
}

void CustomOpeningTest::opening_drawing() {
    using P = std::array<double, 3>;
    planx::settings().draw_3d = 1;
    ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
    planx::test::add_block("ARCH", {{{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                     {11, P{1, 0, 0}}}});
    ASSERT_EQ(opening_make_primitive_blocks(), 1);
}

void CustomOpeningTest::use_unit(const char* abbreviation) {
    planx::test::use_base_unit(abbreviation);
}

}  // namespace custom_opening_test
