// A fresh session for each test: a new drawing, default variables, errno 0.
#pragma once

#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

class FreshSession : public ::testing::Test {
protected:
    void SetUp() override { planx::host::reset_host(); }
};
