/*
 * Starts a tool session and readies the window record before each test, then takes both down in
 * reverse order, so that styles and mesh references do not pass from one test to the next.
 */
#include "doors_windows/test_window_fixture.h"

#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_kind.h"
#include "drawing/style_ref.h"
#include "support/tool_session.h"

namespace windows_test {

void WindowTest::SetUp() {
    DlgSession::SetUp();
    stdfs::create_directories(window_styles_dir());
    ASSERT_NO_FATAL_FAILURE(planx::test::tool_session_start());
    rec.styles.clear();
    style_mesh_refs_clear();
    window_current_style = "standard";
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_TABLES), 1);
    // Hung only after the tables are built.
    hang.emplace(rec);
    window_style_reset(rec);
    clear_output();
}

void WindowTest::TearDown() {
    // Unhung first, while the record's styles and the session still exist.
    hang.reset();
    rec.styles.clear();
    style_mesh_refs_clear();
    planx::test::tool_session_end();
    DlgSession::TearDown();
}

void WindowTest::use_unit(const char* abbreviation) {
    planx::test::use_base_unit(abbreviation);
}

}  // namespace windows_test
