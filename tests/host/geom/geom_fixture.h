// A fresh session for each test: a new drawing, default variables, errno 0.
#pragma once

#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

class FreshSession : public ::testing::Test {
protected:
    void SetUp() override {
        planx::host::set_drawing(planx::db::Drawing::new_drawing());
        planx::host::sv_reset_session();
        planx::host::set_errno(0);
    }
};
