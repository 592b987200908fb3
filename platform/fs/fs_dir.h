// Directory listings as the program's platform gives them: the entries of one directory whose
// names match a wildcard pattern, with attributes and sizes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::fs {

struct DirEntry {
    std::string name;  // as the file system spells it
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;  // 0 for directories
    bool operator==(const DirEntry&) const = default;
};

// `*` any run of characters, `?` any one character, without regard to case. "*.*" matches every
// name, and a pattern ending in a dot also matches the names without an extension ("*." the
// names without a dot).
bool wildcard_match(std::string_view pattern, std::string_view name);

// The entries matching `pattern` in the directory, "." and ".." included when the pattern matches
// them, in ascending order of their upper-case forms (ties in byte order). Nullopt when the directory
// cannot be searched; an empty list when nothing matches.
std::optional<std::vector<DirEntry>> list_directory(std::string_view dos_dir, std::string_view pattern);

// The same for a search path whose last component is the pattern ("C:\X\*.DFL"); a path ending in
// a separator lists everything.
std::optional<std::vector<DirEntry>> find_files(std::string_view dos_search);

}  // namespace planx::fs
