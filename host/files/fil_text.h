// Small text helpers the readers of the host's support files share.
#pragma once

#include <string>
#include <string_view>

namespace planx::files {

// The text without leading and trailing white space.
std::string fil_trim(std::string_view s);

// A whole field as a finite number (a leading "+" allowed); false for anything else.
bool fil_number(const std::string& field, double& v);

}  // namespace planx::files
