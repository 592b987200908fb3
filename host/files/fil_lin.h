// The host's linetype file: "*NAME,description" lines, each followed by its pattern line
// "A,dash,dash,..." (positive lengths are dashes, negative ones gaps, 0 a dot). Lines starting
// with ";;" are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::files {

struct Linetype {
    std::string name;         // as written
    std::string description;
    char alignment = 'A';
    std::vector<double> dashes;
    double length() const;    // the pattern's total length (absolute values)
};

struct LinFile {
    std::vector<Linetype> types;
    std::vector<std::string> errors;  // "line N: ..." for lines that could not be read
    const Linetype* find(std::string_view name) const;  // without regard to case
};

LinFile lin_parse(std::string_view text);
// Reads a file through the path layer; none when it cannot be opened.
std::optional<LinFile> lin_read(const std::string& path);

}  // namespace planx::files
