// The table of host calls: empty, it answers as a host without those calls; filled, every call
// of the program goes to what it holds.
#include "core/hostcall.h"
#include "core/hostcmd.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct HostCalls : ::testing::Test {
    void SetUp() override { th::reset(); }
    // Puts the host_calls_ads() table back, so that a table set by one test does not stay in force
    // for the next.
    void TearDown() override { host_calls_set(host_calls_ads()); }
};

std::vector<std::string> seen;

int find_here(const char* name, char* result) {
    seen.push_back(std::string("find ") + name);
    std::snprintf(result, 512, "C:\\SUPPORT\\%s", name);
    return RTNORM;
}

int refuse(const resbuf* list) {
    // A null list is noted as an empty string, which is how the host_cmd(nullptr) call shows up in
    // seen.
    seen.push_back(list && list->restype == RTSTR ? list->resval.rstring : "");
    return RTERROR;
}

TEST_F(HostCalls, AnEmptyTableAnswersAsAHostWithoutTheCalls) {
    host_calls_set({});
    // The string starts non-empty so that the check below can tell a cleared path from one left
    // alone.
    std::string path = "unchanged";
    EXPECT_EQ(host_findfile("acad.lin", path), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(host_has_commands(), 0);
    EXPECT_EQ(host_cmd_texts({"_.UNDO", "_Group"}), RTERROR);
    EXPECT_EQ(host_cmd(nullptr), RTNORM);  // nothing to cancel
    host_command_cancel();
    EXPECT_EQ(th::printed(), "");
}

TEST_F(HostCalls, TheProgramsCallsGoWhereTheTableSays) {
    seen.clear();
    host_calls_set({.findfile = find_here, .cmd = refuse});
    std::string path;
    EXPECT_EQ(host_findfile("acad.pat", path), 1);
    EXPECT_EQ(path, "C:\\SUPPORT\\acad.pat");
    EXPECT_EQ(host_cmd_texts({"_.LAYER", "_Thaw"}), RTERROR);
    EXPECT_EQ(host_cmd(nullptr), RTERROR);
    // The entries stand in the order of the calls, and refuse notes only the first text of a list,
    // so "_Thaw" does not appear.
    EXPECT_EQ(seen, (std::vector<std::string>{"find acad.pat", "_.LAYER", ""}));
}

}  // namespace
