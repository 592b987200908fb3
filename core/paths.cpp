/*
 * Takes apart and builds paths in upper case with backslashes, and lists folders into name lists.
 * path_split and path_join are counterparts: a drive or root keeps its colon or backslash when
 * split, so joining adds no second one. fname_set_ext runs a path through both. The listings read
 * the directory through the file system layer and sort by name as they insert.
 */
#include "core/paths.h"

#include "ads.h"
#include "core/names.h"
#include "core/report.h"
#include "platform/fs/fs_dir.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

namespace fs = planx::fs;

namespace {

bool has_drive(std::string_view s) { return s.size() >= 2 && s[1] == ':'; }

}  // namespace

std::string& path_upper(std::string& s) { return upcase(s); }

std::string& path_normalize(std::string& s) {
    for (char& c : s)
        if (c == '/') c = '\\';
    if (has_drive(s) && s.size() > 3 && s.back() == '\\') s.pop_back();
    return upcase(s);
}

void path_join(std::string& out, std::string_view dir, std::string_view name) {
    std::string r(dir);
    // C: and A.DWG give C:A.DWG, because a backslash would turn a path relative to the drive's
    // current folder into one from its root.
    bool drive_only = dir.size() == 2 && dir[1] == ':';
    bool drive_root = dir.size() == 3 && dir[1] == ':' && dir[2] == '\\';
    if (!dir.empty() && !drive_only && !drive_root && dir.back() != '\\' && (name.empty() || name.front() != '\\'))
        r += '\\';
    r += name;
    // The result is built apart from out, so out may be the string that dir or name refers to.
    out = std::move(upcase(r));
}

std::string path_join(std::string_view dir, std::string_view name) {
    std::string out;
    path_join(out, dir, name);
    return out;
}

void path_split(std::string& path, std::string& dir, std::string& name) {
    // The caller's path is itself changed to upper case, not just the two parts.
    upcase(path);
    dir.clear();
    name.clear();
    if (path.empty()) return;
    std::size_t sep = path.find_last_of("\\:");
    if (sep == std::string::npos || sep == 0) {
        if (path[0] == '\\') {
            dir = "\\";
            name = path.substr(1);
        } else {
            name = path;
        }
        return;
    }
    if (path[sep] == ':' && sep != 1) {
        // A colon past the drive letter is no separator of ours: the whole text is a directory.
        dir = path;
        return;
    }
    name = path.substr(sep + 1);
    // A separator is kept only where it is part of the drive or root: C:A.DWG gives C:, C:\A.DWG
    // gives C:\, and C:\P\A.DWG gives C:\P.
    bool keep = (sep == 1 && path[1] == ':') || (sep == 2 && path[1] == ':' && path[2] == '\\');
    dir = path.substr(0, keep ? sep + 1 : sep);
}

std::string& fname_strip_ext(std::string& name) {
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return name;
    std::size_t bs = name.find_last_of('\\');
    // A dot before the last backslash belongs to a folder, so C:\V1.2\PLAN stays whole.
    if (bs == std::string::npos || dot > bs) name.erase(dot);
    return name;
}

void fname_get_ext(std::string_view path, std::string& ext) {
    ext.clear();
    std::size_t start = path.find_last_of("\\/:");
    std::string_view last = start == std::string_view::npos ? path : path.substr(start + 1);
    std::size_t dot = last.find_last_of('.');
    // The extension comes without its dot; a name without a dot leaves it empty.
    if (dot != std::string_view::npos) ext = last.substr(dot + 1);
}

void nlist_strip_ext(nlist* list) {
    for (nlist* n = list; n; n = n->NEXT) {
        if (!n->STR1) continue;
        std::string s = n->STR1;
        fname_strip_ext(s);
        nlist_set_str(&n->STR1, s.c_str());
    }
}

std::string& fname_set_ext(std::string& path, std::string_view ext) {
    std::string dir, base;
    path_split(path, dir, base);
    // A dot at the very start is no extension mark, so the name is not erased down to nothing.
    std::size_t dot = base.size() > 1 ? base.find_last_of('.') : std::string::npos;
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    // HOUSEPLAN1.DWG with BAK becomes HOUSEPLA.BAK; the cut comes after the old extension is gone,
    // so it counts the base name alone.
    if (base.size() > 8) {
        base.resize(8);
        ads_printf("%s", "\nWARNING: Filename was truncated to 8 characters.");
    }
    base += '.';
    base += ext;
    path_join(path, dir, base);
    return path;
}

int is_directory(std::string_view path) { return !path.empty() && fs::is_directory(path) ? 1 : 0; }

int path_exists(std::string_view path) { return !path.empty() && fs::exists(path) ? 1 : 0; }

void dir_list_files(nlist** list, std::string_view dir, std::string_view pattern) {
    auto entries = fs::list_directory(dir, pattern);
    // An unreadable directory adds nothing and leaves the list as it was.
    if (!entries) return;
    constexpr std::uint32_t both = fs::ATTR_ARCHIVE | fs::ATTR_COMPRESSED;
    int read = 0;
    bool told = false;
    for (const auto& e : *entries) {
        // The notice appears once, at the 51st entry, and not while a dialog is active.
        if (++read > 50 && !told) {
            told = true;
            if (!dialog_active(0)) ads_printf("%s", "\nScanning files ... ");
        }
        std::uint32_t a = e.attributes;
        bool plain = a == fs::ATTR_NORMAL || a == fs::ATTR_ARCHIVE || a == fs::ATTR_COMPRESSED || (a & both) == both;
        if (plain) nlist_add(list, e.name.c_str(), NLIST_STR1_UP);
    }
}

int dir_list_dirs(nlist** list, std::string_view dir, int parent) {
    *list = nullptr;
    // The list starts empty here: nodes the caller still held in it would be lost, not freed.
    constexpr std::uint32_t both = fs::ATTR_DIRECTORY | fs::ATTR_COMPRESSED;
    if (auto entries = fs::list_directory(dir, "*.*")) {
        for (const auto& e : *entries) {
            if (e.name == ".") continue;
            bool listed = e.name == ".." ? parent != 0
                                         : (e.attributes == fs::ATTR_DIRECTORY || (e.attributes & both) == both);
            // INT1 = 0 marks folders; drives keep the 1 that nlist_add sets, so a caller can tell
            // them apart.
            if (listed) nlist_add(list, e.name.c_str(), NLIST_STR1_UP)->INT1 = 0;
        }
    }
    // Drives are sorted in a list of their own and joined last, so they follow the folders, even
    // when the directory could not be read.
    nlist* drives = nullptr;
    for (const std::string& d : fs::logical_drives()) nlist_add(&drives, d.substr(0, 2).c_str(), NLIST_STR1_UP);
    nlist_join(list, drives);
    return 1;
}
