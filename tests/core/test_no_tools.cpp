// The core's tests run over the program core, which links no tool: registering the program there
// registers the application frame and the drawing layer, and nothing of any tool.
#include "core/dwginfo_sections.h"
#include "core/linked_commands.h"
#include "core/tool_hooks.h"
#include "program/planx_register.h"
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

using namespace planx::test;

struct NoTools : ::testing::Test {
    void SetUp() override {
        reset_session();
        reset_program();
    }
};

// Every name that answers is the core's; a tool's command answers with the notice.
TEST_F(NoTools, OnlyTheCoresCommandsAnswer) {
    EXPECT_EQ(available_commands(), core_commands());
    // One command of each tool, by hand.
    for (const char* tool_command : {"C:NRV_PLANX_WALLS", "C:NRV_PLANX_DOORS", "C:NRV_PLANX_CASINGS",
                                     "C:NRV_PLANX_STAIRS", "C:NRV_PLANX_ROOFS", "C:NRV_PLANX_LDR_LINE",
                                     "C:NRV_PLANX_RECORDS", "C:NRV_PLANX_SECTIONS", "C:NRV_PLANX_NAV",
                                     "C:NRV_PLANX_PARKING"})
        EXPECT_EQ(available_commands().count(tool_command), 0u) << tool_command;
}

// No tool gave a hook or a drawing-info section; the drawing layer's section is there.
TEST_F(NoTools, NoToolHookOrSection) {
    const tool_hooks& hooks = tool_hooks_now();
    EXPECT_EQ(hooks.walls_project, nullptr);
    EXPECT_EQ(hooks.casings_update, nullptr);
    EXPECT_EQ(hooks.record_styles, nullptr);
    EXPECT_EQ(hooks.swaps.stairs, nullptr);
    EXPECT_EQ(hooks.tags.attach, nullptr);
    EXPECT_EQ(dwg_info_section_of(12045), nullptr) << "the records' tag";
    const dwg_info_section* menus = dwg_info_section_of(12040);
    ASSERT_NE(menus, nullptr);
    EXPECT_STREQ(menus->name, "drawing");
}

// With no tool linked the tools' registration registers nothing and succeeds, again and again.
TEST_F(NoTools, RegisteringTheToolsAddsNothing) {
    const auto before = available_commands();
    EXPECT_EQ(planx_register_tools(), reg_status::ok);
    EXPECT_EQ(planx_register(), reg_status::ok);
    EXPECT_EQ(available_commands(), before);
}

}  // namespace
