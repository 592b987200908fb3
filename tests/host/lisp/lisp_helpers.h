// Reading a value in a test, where a read error is a test failure.
#pragma once

#include "host/lisp/lisp_read.h"

#include <gtest/gtest.h>

#include <string>

inline planx::lisp::Value rd(const std::string& text) {
    planx::lisp::ReadResult r = planx::lisp::read(text);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.error ? r.error->text() : "");
    return r.value;
}
