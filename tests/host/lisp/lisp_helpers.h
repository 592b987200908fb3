// Reading and evaluating values in a test, where a read error is a test failure.
#pragma once

#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>

// A case's text on one line, as its row is printed (and named, by planx::test::PrintedName).
inline std::string shown(const std::string& text) {
    // An empty text, or one ending in a backslash, is shown in brackets so that it stands out.
    if (text.empty() || text.back() == '\\') return "[" + text + "]";
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// A case's text as a test name gtest takes: its letters and digits, the rest as single
// underscores, then the row's index (rows may share their letters).
inline std::string case_name(const std::string& text, std::size_t index) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    if (out.size() > 48) out.resize(48);
    if (!out.empty() && out.back() != '_') out += '_';
    return out + std::to_string(index);
}

inline planx::lisp::Value rd(const std::string& text) {
    planx::lisp::ReadResult r = planx::lisp::read(text);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.error ? r.error->text() : "");
    return r.value;
}

// One expression and what the command line shows for it: the value printed, or the error line.
struct LispCase {
    const char* text;
    const char* want;
};

inline std::ostream& operator<<(std::ostream& os, const LispCase& c) { return os << shown(c.text); }

inline std::string lisp_case_name(const ::testing::TestParamInfo<LispCase>& i) {
    return case_name(i.param.text, i.index);
}

// The tables of expressions, one instantiation per area; the test itself is in test_lisp_eval.cpp.
class LispValues : public ::testing::TestWithParam<LispCase> {};

inline std::string outcome(planx::lisp::Evaluator& e, const std::string& text) {
    planx::lisp::Result r = e.eval_text(text);
    return r.ok() ? planx::lisp::print(r.value) : r.line();
}
