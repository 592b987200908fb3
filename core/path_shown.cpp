/*
 * Asks for an existing file first and only then for a place to create one; empty stays empty.
 */
#include "core/path_shown.h"

#include "platform/fs/fs_path.h"

#include <optional>

std::string path_shown(std::string_view path) {
    if (path.empty()) return {};
    if (std::optional<std::string> p = planx::fs::resolve(path)) return *p;
    if (std::optional<std::string> p = planx::fs::map_for_create(path)) return *p;
    return std::string(path);
}
