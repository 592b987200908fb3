/*
 * Turns DOS paths into Linux paths through resolve() or map_for_create(), then runs the matching
 * system, stdio or stream call on the result. Lookups and removals go through resolve(), which
 * needs an existing entry; opening with creation, making a directory and the target of a rename go
 * through map_for_create(), which also accepts a missing last component. Failures come back as
 * values, usually with a reason left in last_error(), the text shared with the path layer.
 * Exceptions are turned into such failures too, because one that leaves a noexcept function ends
 * the process.
 */
#include "platform/fs/fs_file.h"

#include "platform/fs/fs_path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planx::fs {

namespace {

// Gives an empty name for a path ending in a slash, such as "/", so callers must cope with an
// empty result.
std::string base_name(const std::string& linux_path) {
    auto slash = linux_path.find_last_of('/');
    return slash == std::string::npos ? linux_path : linux_path.substr(slash + 1);
}

// Fills `st` only on success. stat() follows symbolic links, so the tests built on this describe a
// link's target. A false result has already set last_error(), even when the caller was merely
// probing.
bool stat_path(std::string_view dos, struct stat& st) {
    auto p = resolve(dos);
    if (!p) return false;
    if (::stat(p->c_str(), &st) != 0) {
        detail::set_error(dos, std::strerror(errno));
        return false;
    }
    return true;
}

// "r+" is not among these: it writes but needs an existing file, so it must go through resolve().
bool creates(const char* mode) { return mode[0] == 'w' || mode[0] == 'a'; }

bool writes(const char* mode) { return creates(mode) || std::strchr(mode, '+') != nullptr; }

// A read-only file refuses writing, as on the program's platform, even to a privileged user.
bool read_only(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

// Runs one change of the file system; running out of memory fails it like any other fault.
template <class Change>
bool guarded(std::string_view dos, Change change) noexcept {
    try {
        return change();
    } catch (const std::exception&) {
        detail::set_error(dos, "out of memory");
        return false;
    }
}

// Maps the path and refuses directories and read-only files before anything is opened, so a
// truncating open never touches them. A failed stat() is no error here: with `create` the file may
// simply not exist yet, and the open itself reports any other trouble.
std::optional<std::string> path_for_mode(std::string_view dos, bool create, bool write) {
    auto p = create ? map_for_create(dos) : resolve(dos);
    struct stat st {};
    if (p && ::stat(p->c_str(), &st) == 0) {
        // Needed for reading as well, since Linux lets a directory be opened read-only and would
        // fail only at the first read.
        if (S_ISDIR(st.st_mode)) {
            detail::set_error(dos, "is a directory");
            return std::nullopt;
        }
        if (write && read_only(st)) {
            detail::set_error(dos, "read-only file");
            return std::nullopt;
        }
    }
    return p;
}

}  // namespace

void FileCloser::operator()(std::FILE* f) const noexcept {
    if (f) std::fclose(f);
}

File open_file(std::string_view dos, const char* mode) noexcept {
    try {
        // creates() looks at mode[0], so a null or empty mode has to be turned away first.
        if (!mode || !*mode) {
            detail::set_error(dos, "no open mode");
            return nullptr;
        }
        auto p = path_for_mode(dos, creates(mode), writes(mode));
        if (!p) return nullptr;
        File f(std::fopen(p->c_str(), mode));
        if (!f) detail::set_error(dos, std::strerror(errno));
        return f;
    } catch (const std::exception&) {
        detail::set_error(dos, "out of memory");
        return nullptr;
    }
}

// Failure shows as a stream that is not open. Test is_open() rather than the stream's state: when
// the path is refused, open() is never called and no fail bit is set.
std::ifstream open_in(std::string_view dos, bool binary) noexcept {
    std::ifstream in;
    try {
        auto p = path_for_mode(dos, false, false);
        if (p) in.open(*p, binary ? std::ios::in | std::ios::binary : std::ios::in);
        if (p && !in.is_open()) detail::set_error(dos, "cannot open");
    } catch (const std::exception&) {
        detail::set_error(dos, "cannot open");
    }
    return in;
}

std::ofstream open_out(std::string_view dos, bool binary, bool append) noexcept {
    std::ofstream out;
    try {
        auto p = path_for_mode(dos, true, true);
        // Exactly one of app and trunc is set, so an existing file is either extended or emptied,
        // never overwritten from its start with old bytes left behind.
        std::ios::openmode m = std::ios::out | (append ? std::ios::app : std::ios::trunc);
        if (binary) m |= std::ios::binary;
        if (p) out.open(*p, m);
        if (p && !out.is_open()) detail::set_error(dos, "cannot open");
    } catch (const std::exception&) {
        detail::set_error(dos, "cannot open");
    }
    return out;
}

bool exists(std::string_view dos) noexcept {
    struct stat st {};
    return stat_path(dos, st);
}

bool is_directory(std::string_view dos) noexcept {
    struct stat st {};
    return stat_path(dos, st) && S_ISDIR(st.st_mode);
}

bool is_file(std::string_view dos) noexcept {
    struct stat st {};
    return stat_path(dos, st) && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> file_size(std::string_view dos) noexcept {
    struct stat st {};
    // A directory's st_size says nothing about its contents, so it counts as having no size; this
    // case leaves last_error() unchanged.
    if (!stat_path(dos, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

// Works on a path that is already mapped and sets no error. For example, a regular file ".cfg"
// without owner write permission gives 0x20 | 0x1 | 0x2 = 0x23.
std::uint32_t attributes_of(const std::string& linux_path, std::string_view name) noexcept {
    struct stat st {};
    if (::stat(linux_path.c_str(), &st) != 0) return 0;
    std::uint32_t a = 0;
    if (S_ISDIR(st.st_mode))
        a = ATTR_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        a = (st.st_mode & S_IWUSR) ? std::uint32_t{ATTR_ARCHIVE} : std::uint32_t{ATTR_ARCHIVE | ATTR_READONLY};
    else
        a = ATTR_SYSTEM;
    // "." and ".." are directory references rather than hidden names; resolve() yields "." for the
    // current directory.
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= ATTR_HIDDEN;
    return a;
}

std::optional<std::uint32_t> attributes(std::string_view dos) noexcept {
    try {
        auto p = resolve(dos);
        if (!p) return std::nullopt;
        return attributes_of(*p, base_name(*p));
    } catch (const std::exception&) {
        detail::set_error(dos, "out of memory");
        return std::nullopt;
    }
}

bool make_directory(std::string_view dos) noexcept {
    return guarded(dos, [&] {
        // An existing entry comes back in its own spelling, so making "DATA" beside "data" tries
        // "data" and fails with EEXIST instead of creating a second directory that differs only in
        // case.
        auto p = map_for_create(dos);
        if (!p) return false;
        if (::mkdir(p->c_str(), 0777) != 0) {
            detail::set_error(dos, errno == EEXIST ? "already exists" : std::strerror(errno));
            return false;
        }
        return true;
    });
}

bool remove_file(std::string_view dos) noexcept {
    return guarded(dos, [&] {
        auto p = resolve(dos);
        if (!p) return false;
        struct stat st {};
        if (::stat(p->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            detail::set_error(dos, "is a directory");
            return false;
        }
        // unlink() asks for write permission on the directory, not on the file, so the read-only
        // rule must be enforced here. If stat() failed, `st` is still all zero, which is not a
        // regular file, and unlink() reports the error.
        if (read_only(st)) {
            detail::set_error(dos, "read-only file");
            return false;
        }
        if (::unlink(p->c_str()) != 0) {
            detail::set_error(dos, std::strerror(errno));
            return false;
        }
        return true;
    });
}

bool remove_directory(std::string_view dos) noexcept {
    return guarded(dos, [&] {
        auto p = resolve(dos);
        if (!p) return false;
        // rmdir() itself refuses a non-empty directory or something that is not a directory, so no
        // test comes before it.
        if (::rmdir(p->c_str()) != 0) {
            detail::set_error(dos, std::strerror(errno));
            return false;
        }
        return true;
    });
}

bool rename(std::string_view from, std::string_view to) noexcept {
    return guarded(from, [&] {
        auto src = resolve(from);
        if (!src) return false;
        auto dst = map_for_create(to);
        if (!dst) return false;
        struct stat a {
        }, b{};
        // map_for_create() returns an existing entry whatever its case, so success here means the
        // name is taken, either by another file or by the source itself.
        if (::stat(dst->c_str(), &b) == 0) {
            ::stat(src->c_str(), &a);
            // Device and inode together identify a file, which makes this comparison independent
            // of how the two paths are spelled.
            bool same = a.st_dev == b.st_dev && a.st_ino == b.st_ino;
            if (!same) {
                detail::set_error(to, "already exists");
                return false;
            }
            // The same entry under another case: give it the new name as typed, in lower case.
            std::string lowered = dst->substr(0, dst->size() - base_name(*dst).size()) + to_lower(base_name(*dst));
            // Renaming "Save.dat" to "SAVE.DAT" maps to the existing "Save.dat" and lowers to
            // "save.dat". If the source already has that name, nothing is left to do.
            if (lowered == *src) return true;
            struct stat c {};
            // Linux may hold "Save.dat" and "save.dat" side by side. rename() would silently
            // replace the second one, so it is refused here.
            if (::stat(lowered.c_str(), &c) == 0 && !(c.st_dev == a.st_dev && c.st_ino == a.st_ino)) {
                detail::set_error(to, "already exists");
                return false;
            }
            dst = lowered;
        }
        if (::rename(src->c_str(), dst->c_str()) != 0) {
            detail::set_error(from, std::strerror(errno));
            return false;
        }
        return true;
    });
}

std::optional<std::string> temp_file_name(std::string_view dos_dir, std::string_view prefix) noexcept {
    try {
        auto dir = resolve(dos_dir);
        if (!dir) return std::nullopt;
        if (!is_directory(dos_dir)) {
            detail::set_error(dos_dir, "not a directory");
            return std::nullopt;
        }
        static unsigned counter = 0;
        // The process id spreads different processes over the number range, and the counter moves
        // each further call of this process one place on. The mask keeps the value within four
        // hexadecimal digits.
        unsigned start = (static_cast<unsigned>(::getpid()) + counter++) & 0xFFFFu;
        static const char hex[] = "0123456789abcdef";
        for (unsigned n = 0; n < 0x10000u; ++n) {
            unsigned u = (start + n) & 0xFFFFu;
            // Zero is skipped, leaving 65535 candidate names, each tried at most once.
            if (u == 0) continue;
            std::string name = to_lower(prefix);
            // Takes the digits from the highest down: with prefix "TMP" and u = 0x1234 the shifts
            // 12, 8, 4 and 0 give "tmp1234.tmp".
            for (int shift = 12; shift >= 0; shift -= 4) name += hex[(u >> shift) & 0xFu];
            name += ".tmp";
            std::string full = *dir + (dir->back() == '/' ? "" : "/") + name;
            std::string out(dos_dir);
            if (!out.empty() && out.back() != '\\' && out.back() != '/' && out.back() != ':') out += '\\';
            out += name;
            // O_EXCL below catches only the exact spelling, so this lookup finds an existing
            // "TMP1234.TMP". A free name makes resolve() fail, which means last_error() is
            // overwritten even when this function succeeds.
            if (resolve(out)) continue;  // taken under another case
            // O_EXCL makes test and creation one step: if another process takes the name first,
            // the open fails with EEXIST and the next number is tried.
            int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                detail::set_error(dos_dir, std::strerror(errno));
                return std::nullopt;
            }
            ::close(fd);
            return out;
        }
        detail::set_error(dos_dir, "no unique name left");
        return std::nullopt;
    } catch (const std::exception&) {
        detail::set_error(dos_dir, "out of memory");
        return std::nullopt;
    }
}

}  // namespace planx::fs
