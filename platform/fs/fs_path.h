// The Windows path layer: every file access of the host and of the program goes through here.
// A path is given in DOS form (`\` or `/` separators, an optional drive letter, any case); it is
// mapped onto the Linux file system by resolving each component case-insensitively. Messages keep
// the caller's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::fs {

// Drive letters map to Linux directories; every letter maps to "/" until set otherwise.
void set_drive_root(char letter, std::string root);
void reset_drive_roots();
std::string drive_root(char letter);

// The drives of the machine as "C:\" texts in order: C and every drive given a root.
std::vector<std::string> logical_drives();

// A Linux path in DOS form: the drive among logical_drives() whose root holds the path most
// closely (the first letter on a tie), then the rest with backslashes ("/work/x" -> "C:\work\x"
// by default). A relative path is taken from the current directory.
std::string to_dos(std::string_view linux_path);
// The current directory in DOS form.
std::string current_directory();

// A DOS path taken apart: the Linux directory it starts from and its components. A path with a
// drive letter starts at the drive's root ("C:X" too: a drive's current directory is its root); a
// path with a leading separator starts at "/"; any other path at the current directory.
struct PathParts {
    std::string base;
    std::vector<std::string> parts;  // without empty and "." components
};
PathParts split_path(std::string_view dos);

// The Linux path of an existing file or directory; each component is matched exactly when it can
// be, else without regard to case (the first in byte order when several match). An empty path
// names nothing.
std::optional<std::string> resolve(std::string_view dos);

// The Linux path under which a file or directory of this name is to be created: the directories
// must exist; the last component is an existing entry of that name in any case, else the name in
// lower case.
std::optional<std::string> map_for_create(std::string_view dos);

// The reason of the last failing call of this layer, naming the path as the caller gave it.
const std::string& last_error();

// ASCII case-insensitive comparisons, as the file system of the program's platform compares names.
bool iequal(std::string_view a, std::string_view b);
std::string to_lower(std::string_view s);

namespace detail {
void set_error(std::string_view dos, std::string_view reason);
}

}  // namespace planx::fs
