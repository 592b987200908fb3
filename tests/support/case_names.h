// Names of the rows of a parameterised test, which become the ctest names: letters, digits and
// '_' only, so that every name is readable and the same in every build (a row printed as raw
// bytes would name it by its addresses).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <type_traits>

namespace planx::test {

// A row's name from a text that describes it: each run of other characters than letters and
// digits becomes one '_', cut to a readable length ("row_<index>" when nothing else is left).
// `taken` holds the names of the rows before it: a name taken already gets the row's index.
inline std::string case_name(const std::string& text, std::size_t index, std::set<std::string>& taken) {
    constexpr std::size_t kLongest = 48;
    std::string name;
    for (unsigned char c : text) {
        if (name.size() >= kLongest) break;
        if (std::isalnum(c)) name += static_cast<char>(c);
        else if (name.empty() || name.back() != '_') name += '_';
    }
    while (name.size() > 1 && name.back() == '_') name.pop_back();
    if (name.empty() || name == "_") name = "row_" + std::to_string(index);
    if (!taken.insert(name).second) {
        name += "_" + std::to_string(index);
        taken.insert(name);
    }
    return name;
}

// A name generator naming each row by what the row prints (its operator<< or PrintTo), or by
// the text itself for a row that is one. GoogleTest names the rows of one instantiation in order,
// from index 0, once for each test of the suite.
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        static thread_local std::set<std::string> taken;
        if (info.index == 0) taken.clear();
        if constexpr (std::is_convertible_v<Param, std::string>)
            return case_name(std::string(info.param), info.index, taken);
        else
            return case_name(::testing::PrintToString(info.param), info.index, taken);
    }
};

}  // namespace planx::test
