#include "host/files/sld_library.h"

#include "platform/fs/fs_fd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planx::host::sld {

namespace {

// The length is given because the text ends in a zero byte, which a view built from the bare
// literal would drop.
constexpr std::string_view kLibIdent("AutoCAD Slide Library 1.0\r\n\x1a\0", 29);
constexpr size_t kHeader = 32;
constexpr size_t kEntry = 36;

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The file's bytes in one read, with what it was when read (a file changed since differs in one of them).
struct FileStamp {
    // Device and inode tell a file put in the old one's place, and ctime shows a change even when
    // mtime was set back.
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp stamp_of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

planx::fs::Fd open_read(const std::string& path) {
    return planx::fs::Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool read_fd(int fd, const struct stat& st, std::string& bytes) {
    // The size from fstat is only a first guess: a file that shrank ends the first loop early and
    // is cut to what arrived.
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    // A file that grew while read: the rest too.
    char more[65536];
    for (;;) {
        ssize_t n = ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(more, static_cast<size_t>(n));
    }
}

bool read_all(const std::string& path, std::string& bytes) {
    const planx::fs::Fd f = open_read(path);
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return read_fd(f.get(), st, bytes);
}

// A library's directory, kept while its file is unchanged: dialogs show its slides again and again. The
// slides' bytes are read from the file when one is shown, not the whole library.
struct CachedLibrary {
    FileStamp stamp;
    bool valid = false;
    std::string why;  // when not valid
    std::vector<LibEntry> dir;
};

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<const CachedLibrary>>& cache() {
    static std::map<std::string, std::shared_ptr<const CachedLibrary>> c;
    return c;
}

// Reads count bytes at offset; false when they are not all there.
bool read_at(int fd, uint64_t offset, size_t count, std::string& bytes) {
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

enum class Parsed { ok, refused, short_of_bytes };

// The directory from the first bytes of a library of `size` bytes; short_of_bytes when the
// directory runs on past them.
Parsed parse_directory(std::string_view b, uint64_t size, std::vector<LibEntry>& out, std::string& why);

// The directory read from the file: its head, longer while the directory runs on. Null when the
// file cannot be read.
std::optional<Parsed> read_directory(int fd, uint64_t size, std::vector<LibEntry>& out, std::string& why) {
    std::string head;
    for (uint64_t want = 65536;; want *= 4) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(want, size));
        if (!read_at(fd, 0, n, head)) return std::nullopt;
        const Parsed p = parse_directory(head, size, out, why);
        if (p != Parsed::short_of_bytes) return p;
    }
}

// The library at path as it is now, open in f: its directory from the cache when the file is unchanged, else
// read again.
std::shared_ptr<const CachedLibrary> library_at(const std::string& path, const planx::fs::Fd& f) {
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
    const FileStamp now = stamp_of(st);
    {
        std::lock_guard lock(cache_mutex());
        auto it = cache().find(path);
        if (it != cache().end() && it->second->stamp == now) return it->second;
    }
    auto lib = std::make_shared<CachedLibrary>();
    lib->stamp = now;
    const auto parsed = read_directory(f.get(), static_cast<uint64_t>(st.st_size), lib->dir, lib->why);
    if (!parsed) return nullptr;
    lib->valid = *parsed == Parsed::ok;
    // Kept only when the file was last changed well before now: file times move in clock ticks, so a
    // file rewritten within one could keep its stamp.
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    const bool keep = clock.tv_sec - st.st_mtim.tv_sec > 2 && clock.tv_sec - st.st_ctim.tv_sec > 2;
    std::shared_ptr<const CachedLibrary> out = std::move(lib);
    if (keep) {
        std::lock_guard lock(cache_mutex());
        cache()[path] = out;
    }
    return out;
}

// The file-name part of a path, in either separator.
bool has_extension(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    auto dot = path.rfind('.');
    // The dot must follow the last separator: "v1.2/part" has no extension, "part.slb" has one.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

namespace {

Parsed parse_directory(std::string_view b, uint64_t size, std::vector<LibEntry>& out, std::string& why) {
    out.clear();
    if (size < kHeader || b.substr(0, kLibIdent.size()) != kLibIdent) {
        why = "not a slide library";
        return Parsed::refused;
    }
    for (size_t pos = kHeader;; pos += kEntry) {
        if (pos + kEntry > size) {
            why = "slide library directory has no end entry";
            return Parsed::refused;
        }
        if (pos + kEntry > b.size()) return Parsed::short_of_bytes;
        std::string_view name = b.substr(pos, 32);
        name = name.substr(0, std::min(name.find('\0'), name.size()));
        if (name.empty()) break;
        uint32_t off = 0;
        for (int i = 0; i < 4; ++i) off |= static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 32 + i])) << (8 * i);
        out.push_back({std::string(name), off, 0});
    }
    for (size_t i = 0; i < out.size(); ++i) {
        uint64_t end = i + 1 < out.size() ? out[i + 1].offset : size;
        if (out[i].offset > size || end < out[i].offset || end > size) {
            why = "slide library entry \"" + out[i].name + "\" lies outside the file";
            return Parsed::refused;
        }
        out[i].size = static_cast<uint32_t>(end - out[i].offset);
    }
    return Parsed::ok;
}

}  // namespace

bool slb_directory(std::string_view b, std::vector<LibEntry>& out, std::string& why) {
    return parse_directory(b, b.size(), out, why) == Parsed::ok;
}

bool slb_extract(std::string_view b, const std::string& name, std::string& slide, std::string& why) {
    std::vector<LibEntry> dir;
    if (!slb_directory(b, dir, why)) return false;
    for (const auto& e : dir) {
        if (same_name(e.name, name)) {
            slide.assign(b.substr(e.offset, e.size));
            return true;
        }
    }
    why = "no slide \"" + name + "\" in the library";
    return false;
}

bool sld_load(const std::string& ref, const std::function<std::string(const std::string&)>& resolve, Slide& out,
              std::string& why) {
    auto path_of = [&](const std::string& n) { return resolve ? resolve(n) : n; };
    std::string bytes;
    auto open = ref.rfind('(');
    if (!ref.empty() && ref.back() == ')' && open != std::string::npos && open > 0) {
        std::string lib = ref.substr(0, open);
        std::string name = ref.substr(open + 1, ref.size() - open - 2);
        if (!has_extension(lib)) lib += ".slb";
        const std::string path = path_of(lib);
        const planx::fs::Fd f = open_read(path);
        auto cached = library_at(path, f);
        if (!cached) {
            why = "cannot open the slide library \"" + lib + "\"";
            return false;
        }
        if (!cached->valid) {
            why = "\"" + lib + "\": " + cached->why;
            return false;
        }
        auto e = std::find_if(cached->dir.begin(), cached->dir.end(),
                              [&](const LibEntry& d) { return same_name(d.name, name); });
        if (e == cached->dir.end()) {
            why = "\"" + lib + "\": no slide \"" + name + "\" in the library";
            return false;
        }
        if (!read_at(f.get(), e->offset, e->size, bytes)) {
            why = "\"" + lib + "\": slide library entry \"" + e->name + "\" lies outside the file";
            return false;
        }
    } else {
        std::string file = has_extension(ref) ? ref : ref + ".sld";
        if (!read_all(path_of(file), bytes)) {
            why = "cannot open the slide \"" + file + "\"";
            return false;
        }
    }
    if (!sld_read(bytes, out, why)) {
        why = "\"" + ref + "\": " + why;
        return false;
    }
    return true;
}

}  // namespace planx::host::sld
