#include "platform/fs/fs_path.h"

#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace planx::fs {

namespace {

std::mutex roots_mutex;
std::array<std::string, 26> roots;  // empty: the default "/"
// One per thread, so a failure elsewhere cannot replace the reason before the caller reads it.
// Successful calls do not clear it; it has meaning only right after a failure.
thread_local std::string error_text;

// Gives 0 to 25 for an ASCII letter in either case, else -1, which callers must test before using
// it as an index.
int drive_index(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

std::string join(const std::string& dir, std::string_view name) {
    // An empty `dir` stands for the current directory; adding a slash would turn the relative name
    // into one under "/".
    if (dir.empty()) return std::string(name);
    std::string out = dir;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

// Works on the text alone. The parent of the current directory, held as "", is "..", and going up
// again gives "../..", because cutting the last component off ".." would lead back down.
std::string parent_of(const std::string& cur) {
    if (cur.empty()) return "..";
    if (cur == "/") return cur;
    std::string_view v = cur;
    if (v == ".." || (v.size() > 2 && v.substr(v.size() - 3) == "/..")) return cur + "/..";
    auto slash = v.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(v.substr(0, slash));
}

enum class Kind { Missing, Directory, Other };

Kind kind_of(const struct stat& st) { return S_ISDIR(st.st_mode) ? Kind::Directory : Kind::Other; }

Kind kind_of(const std::string& linux_path, struct stat* out = nullptr) {
    struct stat st {};
    if (::stat(linux_path.empty() ? "." : linux_path.c_str(), &st) != 0) return Kind::Missing;
    if (out) *out = st;
    return kind_of(st);
}

// Directories listed for names that did not match exactly. A path from the program is in capitals
// while the files are in lower case, so every component of every path used to list its directory;
// a listing is kept while the directory's identity and times are those it was read under.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    off_t size = 0;
    // Folded name -> the entries of that name in byte order, each with "is a symbolic link".
    std::unordered_map<std::string, std::vector<std::pair<std::string, bool>>> names;
};

std::mutex listings_mutex;
std::unordered_map<std::string, Listing> listings;
constexpr std::size_t kMaxListings = 512;

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool unchanged(const Listing& l, const struct stat& st) {
    return l.dev == st.st_dev && l.ino == st.st_ino && l.size == st.st_size && same_time(l.mtime, st.st_mtim) &&
           same_time(l.ctime, st.st_ctim);
}

// A change made after a listing must show in the directory's times. It does once the clock the
// file system stamps with has passed the times the listing was read under by more than their
// granularity: times with no fraction of a second may come from a file system that keeps whole
// (or two) seconds.
bool settled(const struct stat& st) {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return false;
    auto settled_one = [&](const timespec& t) {
        const long long margin_ns = t.tv_nsec == 0 ? 3'000'000'000LL : 50'000'000LL;
        const long long age = (static_cast<long long>(now.tv_sec) - t.tv_sec) * 1'000'000'000LL +
                              (static_cast<long long>(now.tv_nsec) - t.tv_nsec);
        return age > margin_ns;
    };
    return settled_one(st.st_mtim) && settled_one(st.st_ctim);
}

// Whether the folder lies on a file system that stamps a folder whenever an entry comes or goes, with
// this machine's clock (local disks and memory; not network, FUSE or kernel file systems such as /proc).
bool stamps_folders(const std::string& dir) {
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x01021994UL:  // tmpfs
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x794C7630UL:  // overlay
    case 0xF2F52010UL:  // f2fs
        return true;
    default:
        return false;
    }
}

// The entry of a case-insensitive match: the exact name when it is listed and no link (a link is
// asked of the file system, as before), else the first of the names in byte order.
std::optional<std::string> listed_entry(const std::vector<std::pair<std::string, bool>>& same, const std::string& dir,
                                        std::string_view name) {
    for (const auto& [entry, link] : same)
        if (entry == name) {
            if (!link || kind_of(join(dir, name)) != Kind::Missing) return entry;
            break;
        }
    if (same.empty()) return std::nullopt;
    return same.front().first;
}

// The entry of `dir` whose name equals `name` without regard to case; the exact name first.
// `dir_st` is the directory's status, when the caller has it.
std::optional<std::string> find_entry(const std::string& dir, std::string_view name, const struct stat* dir_st) {
    const std::string key = dir.empty() ? std::string(".") : dir;
    if (dir_st) {
        std::lock_guard lock(listings_mutex);
        auto it = listings.find(key);
        if (it != listings.end()) {
            if (unchanged(it->second, *dir_st)) {
                auto same = it->second.names.find(to_lower(name));
                if (same == it->second.names.end()) return std::nullopt;
                return listed_entry(same->second, dir, name);
            }
            listings.erase(it);
        }
    }
    std::string exact = join(dir, name);
    if (kind_of(exact) != Kind::Missing) return std::string(name);
    // A directory that cannot be searched lists names that stat() cannot reach: not kept.
    const bool keep = dir_st && settled(*dir_st) && ::access(key.c_str(), X_OK) == 0 && stamps_folders(key);
    Listing l;
    std::error_code ec;
    std::filesystem::directory_iterator it(key, ec);
    std::optional<std::string> best;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (keep) {
            std::error_code lec;
            l.names[to_lower(entry)].emplace_back(entry, it->is_symlink(lec));
        }
        if (iequal(entry, name) && (!best || entry < *best)) best = entry;
    }
    if (keep && !ec) {
        for (auto& [folded, same] : l.names) std::sort(same.begin(), same.end());
        l.dev = dir_st->st_dev;
        l.ino = dir_st->st_ino;
        l.mtime = dir_st->st_mtim;
        l.ctime = dir_st->st_ctim;
        l.size = dir_st->st_size;
        std::lock_guard lock(listings_mutex);
        if (listings.size() >= kMaxListings) listings.clear();
        listings.insert_or_assign(key, std::move(l));
    }
    return best;
}

// Walks the directories of `parts` (all of them, or all but the last); the path on success.
std::optional<std::string> walk(std::string_view dos, const PathParts& p, std::size_t count) {
    std::string cur = p.base;
    std::vector<std::string> trail;  // the directories walked down from, for ".."
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& c = p.parts[i];
        struct stat st {};
        if (kind_of(cur, &st) != Kind::Directory) {
            detail::set_error(dos, "path not found");
            return std::nullopt;
        }
        if (c == "..") {
            // A root is its own parent, as on the program's platform; a relative path may climb.
            if (!trail.empty()) {
                cur = std::move(trail.back());
                trail.pop_back();
            } else if (p.base.empty()) {
                cur = parent_of(cur);
            }
            continue;
        }
        auto entry = find_entry(cur, c, &st);
        if (!entry) {
            detail::set_error(dos, i + 1 == p.parts.size() ? "file not found" : "path not found");
            return std::nullopt;
        }
        trail.push_back(cur);
        cur = join(cur, *entry);
    }
    return cur.empty() ? std::string(".") : cur;
}

}  // namespace

void detail::set_error(std::string_view dos, std::string_view reason) {
    error_text.assign(1, '"');
    error_text.append(dos).append("\": ").append(reason);
}

const std::string& last_error() { return error_text; }

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Unsigned values keep bytes above 127 out of the letter ranges; such bytes must match
        // exactly.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string to_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void set_drive_root(char letter, std::string root) {
    int i = drive_index(letter);
    if (i < 0) return;
    std::lock_guard lock(roots_mutex);
    roots[static_cast<std::size_t>(i)] = std::move(root);
}

void reset_drive_roots() {
    std::lock_guard lock(roots_mutex);
    for (auto& r : roots) r.clear();
}

std::string drive_root(char letter) {
    int i = drive_index(letter);
    // The mutex is not recursive, so this must not be called while it is held. to_dos() therefore
    // collects the drives first and asks for each root afterwards.
    std::lock_guard lock(roots_mutex);
    if (i < 0 || roots[static_cast<std::size_t>(i)].empty()) return "/";
    return roots[static_cast<std::size_t>(i)];
}

std::vector<std::string> logical_drives() {
    std::vector<std::string> out;
    std::lock_guard lock(roots_mutex);
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (i == 'C' - 'A' || !roots[i].empty()) out.push_back(std::string(1, static_cast<char>('A' + i)) + ":\\");
    return out;
}

// With D at "/data" and C at "/", "/data/maps/x" lies in both; D's root is 5 characters long
// against 0 for C, so the result is "D:\maps\x". If no root holds the path, the result has no
// drive letter.
std::string to_dos(std::string_view linux_path) {
    std::error_code ec;
    std::string path(linux_path.empty() ? std::string_view(".") : linux_path);
    auto abs = std::filesystem::absolute(path, ec);
    if (!ec) path = abs.lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string best_drive;
    std::size_t best_len = 0;
    for (const std::string& drive : logical_drives()) {
        std::string root = drive_root(drive[0]);
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        // The slash after the root is required, or "/database" would count as lying inside
        // "/data".
        bool inside = root == "/" || path == root || (path.rfind(root, 0) == 0 && path[root.size()] == '/');
        // "/" counts as length 0 so that its slash stays in the rest and becomes the leading
        // backslash.
        std::size_t len = root == "/" ? 0 : root.size();
        if (inside && (best_drive.empty() || len > best_len)) {
            best_drive = drive.substr(0, 2);
            best_len = len;
        }
    }
    std::string rest = best_drive.empty() ? path : path.substr(best_len);
    for (char& c : rest)
        if (c == '/') c = '\\';
    if (rest.empty() || rest[0] != '\\') rest.insert(rest.begin(), '\\');
    return best_drive + rest;
}

std::string current_directory() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return to_dos(ec ? std::string("/") : cwd.string());
}

// Purely textual apart from the drive root lookup: nothing is checked on disk, and ".." stays as a
// component for walk(). Repeated separators yield empty components, which are dropped.
PathParts split_path(std::string_view dos) {
    PathParts p;
    std::string_view rest = dos;
    if (rest.size() >= 2 && drive_index(rest[0]) >= 0 && rest[1] == ':') {
        p.base = drive_root(rest[0]);
        rest.remove_prefix(2);
    } else if (!rest.empty() && is_sep(rest[0])) {
        p.base.push_back('/');  // (an assignment here trips a false -Wrestrict of GCC 12)
    }
    while (!rest.empty()) {
        std::size_t n = 0;
        const CodePage& cp = ansi_code_page();
        while (n < rest.size() && !is_sep(rest[n])) n += cp.is_lead(static_cast<unsigned char>(rest[n])) ? 2 : 1;
        // A lead byte skips its second byte too, since that byte may have the value of a
        // backslash. A lead byte at the very end makes n one too large, which this corrects.
        n = std::min(n, rest.size());
        std::string_view c = rest.substr(0, n);
        if (!c.empty() && c != ".") p.parts.push_back(linux_name(c));
        rest.remove_prefix(n < rest.size() ? n + 1 : n);
    }
    return p;
}

std::optional<std::string> resolve(std::string_view dos) {
    try {
        if (dos.empty()) {
            detail::set_error(dos, "empty path");
            return std::nullopt;
        }
        PathParts p = split_path(dos);
        auto out = walk(dos, p, p.parts.size());
        // Catches what walk() does not: a drive root that does not exist when there are no
        // components, and a last entry that is a dangling link.
        if (out && kind_of(*out) == Kind::Missing) {
            detail::set_error(dos, p.parts.empty() ? "path not found" : "file not found");
            return std::nullopt;
        }
        return out;
    } catch (const std::exception&) {
        detail::set_error(dos, "out of memory");
        return std::nullopt;
    }
}

std::optional<std::string> map_for_create(std::string_view dos) {
    try {
        PathParts p = split_path(dos);
        if (p.parts.empty() || p.parts.back() == "..") {
            detail::set_error(dos, "not a file name");
            return std::nullopt;
        }
        auto dir = walk(dos, p, p.parts.size() - 1);
        if (!dir) return std::nullopt;
        struct stat st {};
        if (kind_of(*dir, &st) != Kind::Directory) {
            detail::set_error(dos, "path not found");
            return std::nullopt;
        }
        const std::string& last = p.parts.back();
        auto entry = find_entry(*dir, last, &st);
        return join(*dir, entry ? *entry : to_lower(last));
    } catch (const std::exception&) {
        detail::set_error(dos, "out of memory");
        return std::nullopt;
    }
}

}  // namespace planx::fs
