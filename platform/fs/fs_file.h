// Files and directories named by DOS paths: opening, tests, attributes, creation, removal,
// renaming and temporary names. Failures are results (false, null, nullopt) with the reason in
// last_error(); nothing here throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace planx::fs {

// The attribute bits of the program's platform.
enum : std::uint32_t {
    ATTR_READONLY = 0x1,
    ATTR_HIDDEN = 0x2,
    ATTR_SYSTEM = 0x4,
    ATTR_DIRECTORY = 0x10,
    ATTR_ARCHIVE = 0x20,
    ATTR_NORMAL = 0x80,
    ATTR_COMPRESSED = 0x800,
};

struct FileCloser {
    void operator()(std::FILE* f) const noexcept;
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// fopen modes ("r", "rb", "w", "wb", "a", "ab", "r+", "rb+", "w+", "a+"): reading modes need an
// existing file; writing and appending modes create it (lower case) when it is missing. A
// read-only file (ATTR_READONLY) cannot be opened for writing nor removed.
File open_file(std::string_view dos, const char* mode) noexcept;
std::ifstream open_in(std::string_view dos, bool binary = false) noexcept;
std::ofstream open_out(std::string_view dos, bool binary = false, bool append = false) noexcept;

bool exists(std::string_view dos) noexcept;
bool is_directory(std::string_view dos) noexcept;
bool is_file(std::string_view dos) noexcept;
std::optional<std::uint64_t> file_size(std::string_view dos) noexcept;

// Directories have ATTR_DIRECTORY; plain files ATTR_ARCHIVE, with ATTR_READONLY when the owner
// may not write them; names beginning with a dot are ATTR_HIDDEN; devices, pipes and sockets are
// ATTR_SYSTEM.
std::optional<std::uint32_t> attributes(std::string_view dos) noexcept;
// The same for a Linux path whose last component is `name`; 0 when it cannot be read.
std::uint32_t attributes_of(const std::string& linux_path, std::string_view name) noexcept;

// One level; fails when the entry exists already or its parent is missing.
bool make_directory(std::string_view dos) noexcept;
bool remove_file(std::string_view dos) noexcept;
bool remove_directory(std::string_view dos) noexcept;  // an empty one
// Fails when the target exists, unless it is the source itself under another case.
bool rename(std::string_view from, std::string_view to) noexcept;

// Creates a new empty file "<prefix>XXXX.tmp" in lower case (XXXX four hexadecimal digits, unique
// without regard to case) in the directory and gives its DOS path: the directory as given, a
// backslash unless it ends in a separator or a colon, and the name. Nullopt when the directory
// is missing or every name is taken.
std::optional<std::string> temp_file_name(std::string_view dos_dir, std::string_view prefix) noexcept;

}  // namespace planx::fs
