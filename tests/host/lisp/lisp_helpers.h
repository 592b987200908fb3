// Reading a value in a test, where a read error is a test failure.
#pragma once

#include "host/lisp/lisp_read.h"

#include <gtest/gtest.h>

#include <string>

// A case's text on one line, as its row is printed (and named, by planx::test::PrintedName).
inline std::string shown(const std::string& text) {
    // An empty text, or one ending in a backslash, is shown in brackets so that it stands out.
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
