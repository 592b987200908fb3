// The host's hatch-pattern file: "*NAME,description" lines, each followed by its line families
// "angle, x-origin,y-origin, delta-x,delta-y [,dash,...]". Lines starting with ";" are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::files {

struct PatLine {
    double angle = 0;  // degrees
    double x = 0, y = 0, dx = 0, dy = 0;
    std::vector<double> dashes;
};

struct Pattern {
    std::string name;
    std::string description;
    std::vector<PatLine> lines;
};

struct PatFile {
    std::vector<Pattern> patterns;
    std::vector<std::string> errors;
    const Pattern* find(std::string_view name) const;  // without regard to case
};

PatFile pat_parse(std::string_view text);
std::optional<PatFile> pat_read(const std::string& path);

}  // namespace planx::files
