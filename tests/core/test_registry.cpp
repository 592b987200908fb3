#include "core/registry.h"

#include "core/tool_hooks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <string>

using ::testing::ElementsAre;

namespace {

int one() { return 1; }
int two() { return 2; }

struct Registry : ::testing::Test {
    void SetUp() override { th::reset(); }
};

// One key, one entry: a second entry under a key is refused with a message naming it and the
// first stays; the same entry again is no claim; entries keep the order they came in.
TEST_F(Registry, ASecondClaimIsRefusedAndTheFirstStays) {
    registry<std::string, int (*)()> r("The probe");
    struct row {
        const char* key;
        int (*entry)();
        reg_status result;
    };
    const row rows[] = {
        {"A", one, reg_status::ok},
        {"B", two, reg_status::ok},
        {"A", one, reg_status::ok},
        {"A", two, reg_status::duplicate},
        {"B", one, reg_status::duplicate},
    };
    for (const row& w : rows) EXPECT_EQ(r.add(w.key, w.entry), w.result) << w.key;
    ASSERT_NE(r.find("A"), nullptr);
    EXPECT_EQ(*r.find("A"), one);
    EXPECT_EQ(*r.find("B"), two);
    std::vector<std::string> keys;
    for (const auto& [key, entry] : r) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("A", "B"));
    EXPECT_EQ(th::printed(),
              "\nP_ERROR: The probe \"A\" is registered twice.\nP_ERROR: The probe \"B\" is registered twice.");
    EXPECT_EQ(r.remove("A"), 1);
    EXPECT_EQ(r.add("A", two), reg_status::ok) << "a key given up is free again";
}

// reg_all runs every registration and answers with the first refusal.
TEST_F(Registry, AllRegistrationsRunAndTheFirstRefusalIsTheAnswer) {
    registry<int, int> r("The number");
    EXPECT_EQ(reg_all({r.add(1, 10), r.add(1, 11), r.add(2, 20), r.add(3, 30)}), reg_status::duplicate);
    EXPECT_NE(r.find(2), nullptr);
    EXPECT_NE(r.find(3), nullptr);
    EXPECT_EQ(reg_all({}), reg_status::ok);
    EXPECT_EQ(th::printed(), "\nP_ERROR: The number 1 is registered twice.");
}

int project_a(nlist*) { return 1; }
int project_b(nlist*) { return 0; }

// A hook belongs to the tool that gave it first; the same hook again changes nothing, and a hook
// left out is not the giver's.
TEST_F(Registry, AHookIsTheFirstGiversOnly) {
    const tool_hooks saved = tool_hooks_now();
    tool_hooks_clear();
    EXPECT_EQ(tool_hooks_provide({.walls_project = project_a}), reg_status::ok);
    EXPECT_EQ(tool_hooks_provide({.walls_project = project_a}), reg_status::ok);
    EXPECT_EQ(tool_hooks_provide({.walls_project = project_b, .record_styles = nullptr}), reg_status::duplicate);
    EXPECT_EQ(tool_hooks_now().walls_project, project_a);
    EXPECT_EQ(th::printed(), "\nP_ERROR: The hook walls_project is registered twice.");
    tool_hooks_clear();
    EXPECT_EQ(tool_hooks_provide(saved), reg_status::ok);
}

}  // namespace
