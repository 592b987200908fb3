/*
 * Lists a directory by wildcard, adding the "." and ".." entries that the C++ directory iterator
 * leaves out. find_files splits a search path and hands both halves to list_directory, which
 * resolves the directory, filters names through wildcard_match, adds attributes and sizes, and
 * sorts the result. Failures come back as nullopt, not as exceptions.
 */
#include "platform/fs/fs_dir.h"

#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace planx::fs {

namespace {

// Folds ASCII letters only; other bytes, such as those of UTF-8 names, must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool match_from(std::string_view p, std::string_view n) {
    // Iterative glob with one backtrack point: linear in practice and never recursive.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes in one more character and the rest of the pattern
            // is tried again. With *.dfl and a.b.dfl, the first dot fails at b, so the star grows
            // until it covers a.b.
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The platform's file system keeps names in the order of their upper-case forms ("_" after "Z").
bool less_name(const DirEntry& a, const DirEntry& b) {
    std::string ua = upper(a.name), ub = upper(b.name);
    if (ua != ub) return ua < ub;
    // Names that differ only in case, such as A and a, still get a fixed order.
    return a.name < b.name;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    if (match_from(pattern, name)) return true;
    // For a pattern like *. the final dot is dropped, so README matches, while A.B contains a dot
    // and is refused.
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos)
        return match_from(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

std::optional<std::vector<DirEntry>> list_directory(std::string_view dos_dir, std::string_view pattern) {
    try {
        auto dir = resolve(dos_dir);
        if (!dir) return std::nullopt;
        struct stat st {};
        if (::stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            detail::set_error(dos_dir, "not a directory");
            return std::nullopt;
        }
        std::error_code ec;
        std::filesystem::directory_iterator it(*dir, ec);
        if (ec) {
            detail::set_error(dos_dir, ec.message());
            return std::nullopt;
        }
        std::vector<DirEntry> out;
        // A root has no "." and ".." entries.
        PathParts parts = split_path(dos_dir);
        bool root = parts.parts.empty() && !parts.base.empty();
        for (const char* dot : {".", ".."})
            if (!root && wildcard_match(pattern, dot)) out.push_back({dot, ATTR_DIRECTORY, 0});
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (!wildcard_match(pattern, name)) continue;
            std::string full = it->path().string();
            DirEntry e{name, attributes_of(full, name), 0};
            if (!(e.attributes & ATTR_DIRECTORY)) {
                struct stat fst {};
                // If this call fails, the entry is still listed, with size 0.
                if (::stat(full.c_str(), &fst) == 0) e.size = static_cast<std::uint64_t>(fst.st_size);
            }
            out.push_back(std::move(e));
        }
        // The iterator gives no particular order. The dot entries are sorted with the rest, so a
        // name starting with "!" comes before them.
        std::sort(out.begin(), out.end(), less_name);
        return out;
    } catch (const std::exception&) {
        detail::set_error(dos_dir, "cannot list");
        return std::nullopt;
    }
}

std::optional<std::vector<DirEntry>> find_files(std::string_view dos_search) {
    std::size_t cut = dos_search.find_last_of("\\/:");
    if (cut == std::string_view::npos) return list_directory(".", dos_search);
    std::string_view pattern = dos_search.substr(cut + 1);
    // The separator stays with the directory, so \*.* searches "\" and not an empty path, and
    // C:*.TXT searches "C:".
    std::string_view dir = dos_search.substr(0, cut + 1);
    return list_directory(dir, pattern.empty() ? "*" : pattern);
}

}  // namespace planx::fs
