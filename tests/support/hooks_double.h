// Doubles in the table of tool hooks: the table changed in place of the tools' own hooks (a tool
// may not give a hook that another gave, so a test takes the table over), and put back.
#pragma once

#include "core/tool_hooks.h"

#include <gtest/gtest.h>

#include <functional>

namespace planx::test {

// The table as change leaves it.
inline void hooks_set(const std::function<void(tool_hooks&)>& change) {
    tool_hooks next = tool_hooks_now();
    change(next);
    tool_hooks_clear();
    EXPECT_EQ(tool_hooks_provide(next), reg_status::ok);
}

// The change while the object lives; the table as it was afterwards.
class hooks_double {
public:
    explicit hooks_double(const std::function<void(tool_hooks&)>& change) : saved_(tool_hooks_now()) {
        hooks_set(change);
    }
    ~hooks_double() {
        hooks_set([this](tool_hooks& t) { t = saved_; });
    }
    hooks_double(const hooks_double&) = delete;
    hooks_double& operator=(const hooks_double&) = delete;

private:
    tool_hooks saved_;
};

}  // namespace planx::test
