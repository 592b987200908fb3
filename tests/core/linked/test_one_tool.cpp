// A test over the program core that links one tool's test library (the records tool) has that
// tool registered, and only it: its commands, hooks and drawing-info section beside the core's.
#include "core/dwginfo_sections.h"
#include "core/linked_commands.h"
#include "core/tool_hooks.h"
#include "program/planx_register.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace planx::test;

struct OneTool : ::testing::Test {
    void SetUp() override {
        reset_session();
        reset_program();
    }
};

// What answers beyond the core is exactly the records tool's three commands.
TEST_F(OneTool, TheLinkedToolsCommandsAndNoOther) {
    const auto available = available_commands();
    const auto core = core_commands();
    EXPECT_TRUE(std::includes(available.begin(), available.end(), core.begin(), core.end()));
    std::set<std::string> added;
    std::set_difference(available.begin(), available.end(), core.begin(), core.end(),
                        std::inserter(added, added.end()));
    EXPECT_EQ(added, (std::set<std::string>{"C:NRV_PLANX_RECORDS", "C:NRV_PLANX_REPORTS", "C:NRV_PLANX_TAGS"}));
}

// The tool's hooks and its section are there; the hooks other tools give are not.
TEST_F(OneTool, TheLinkedToolsHooksAndSection) {
    const tool_hooks& hooks = tool_hooks_now();
    EXPECT_NE(hooks.record_styles, nullptr);
    EXPECT_NE(hooks.tags.attach, nullptr);
    EXPECT_EQ(hooks.walls_project, nullptr);
    EXPECT_EQ(hooks.casings_update, nullptr);
    EXPECT_EQ(hooks.swaps.stairs, nullptr);
    const dwg_info_section* records = dwg_info_section_of(12045);
    ASSERT_NE(records, nullptr);
    EXPECT_STREQ(records->name, "records");
}

// Linked tools register in the order of their ranks, whatever order they were linked in; one
// linked twice registers once.
std::vector<char> calls;
reg_status first() { calls.push_back('a'); return reg_status::ok; }
reg_status last() { calls.push_back('z'); return reg_status::ok; }
reg_status records_probe() { calls.push_back('r'); return reg_status::ok; }

TEST_F(OneTool, LinkedToolsRegisterInRankOrderOnce) {
    planx_link_tool(1000, last);
    planx_link_tool(-1, first);
    planx_link_tool(1000, last);
    planx_link_tool(6, records_probe);
    calls.clear();
    const auto before = available_commands();
    EXPECT_EQ(planx_register_tools(), reg_status::ok);
    EXPECT_EQ(calls, (std::vector<char>{'a', 'r', 'z'}));
    EXPECT_EQ(available_commands(), before) << "registering again changes nothing";
}

}  // namespace
