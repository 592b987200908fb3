// Reading a value in a test, where a read error is a test failure.
#pragma once

#include "host/lisp/lisp_read.h"

#include <gtest/gtest.h>

#include <string>

// A case's text as a one-line test name.
inline std::string shown(const std::string& text) {
    // A name ending in a backslash would upset the test list of the build.
    if (text.empty() || text.back() == '\\') return "[" + text + "]";
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

inline planx::lisp::Value rd(const std::string& text) {
    planx::lisp::ReadResult r = planx::lisp::read(text);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.error ? r.error->text() : "");
    return r.value;
}
