// Saving a file whole or not at all. The new contents go to a temporary file beside the target,
// flushed to the disk, which then takes the target's place. Paths here are Linux paths as given
// (the console's output, the host's drawing files), not DOS paths.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace planx::fs {

// The file a save of `path` writes: a symbolic link is followed to its target (which need not
// exist yet). Empty when the links go round in a circle.
std::string save_target(const std::string& path);

// Why a file cannot be saved at `path`: its folder is missing or cannot be written, or it names
// something other than a regular file (a directory, a device, a pipe). None when it can be saved.
std::optional<std::string> save_problem(const std::string& path);

// Writes the file through `write`, which fills the stream and returns false with its reason when
// it cannot. A symbolic link is written through to its target; an existing file keeps its mode (a
// new one gets 0666 less the umask); a file with other hard links is rewritten in place, so that
// every link sees the new contents. Temporary files that an interrupted save of the same target
// left behind are removed first. On failure the reason comes back and the target is as it was.
std::optional<std::string> save_file(const std::string& path,
                                     const std::function<bool(std::FILE*, std::string& error)>& write);

}  // namespace planx::fs
