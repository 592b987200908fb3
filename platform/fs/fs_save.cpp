/*
 * Replaces a file by writing a hidden temporary file in the same folder and renaming it over the
 * target. save_file() first asks save_problem(), follows links with save_target() and clears
 * abandoned temporary files, then runs the caller's writer, flushes to disk and only after that
 * touches the target. A lock on the temporary file, held through its descriptor for the whole
 * save, tells a running save from an abandoned one. A target with several hard links has its
 * contents rewritten instead, since a rename would detach it from the other names.
 */
#include "platform/fs/fs_save.h"

#include "platform/fs/fs_fd.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planx::fs {

namespace {

// "/work/a.txt" gives "/work", "/a.txt" gives "/" and "a.txt" gives ".", so the result can always
// be opened as a folder.
std::string folder_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of a save are hidden beside their target: ".NAME.planx-XXXXXX".
std::string temp_prefix(const std::string& target) { return "." + name_of(target) + ".planx-"; }
constexpr std::size_t kTempSuffix = 6;  // what mkstemp fills in

// A save in progress holds a lock on its temporary file; one that nobody holds was left behind.
void remove_stale_temps(const std::string& target) {
    std::string dir = folder_of(target), prefix = temp_prefix(target);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // For "a.txt" the prefix ".a.txt.planx-" has 13 characters, so only names of exactly 19
        // with that beginning qualify.
        if (name.size() != prefix.size() + kTempSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string path = dir + "/" + name;
        // O_NONBLOCK keeps the open from waiting on a pipe of that name, and O_NOFOLLOW refuses a
        // symbolic link.
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The kernel drops a lock when its last descriptor closes, also when a process dies, so
        // getting it at once means no save is using the file.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
    ::closedir(d);
}

mode_t new_file_mode() {
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // a new file gets 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Reads errno, so call it straight after the failing call, before any cleanup that could change
// it.
std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Copies the finished temporary file over the target's own contents.
bool rewrite_in_place(int from, const std::string& target) {
    // Truncating keeps the same inode, which is how the other hard links see the new contents.
    Fd to(::open(target.c_str(), O_WRONLY | O_TRUNC));
    // The writer's stream shared this file offset and left it at the end, so copying has to start
    // by going back to 0.
    if (to.get() < 0 || ::lseek(from, 0, SEEK_SET) != 0) return false;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) break;
        // write() may take only part of the buffer: after 40000 of 65536 bytes, the next round
        // offers the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to.get(), buf + done, static_cast<std::size_t>(n - done));
            if (w < 0) return false;
            done += w;
        }
    }
    return ::fsync(to.get()) == 0;
}

// While it is held, a write beyond the file size limit fails (EFBIG) instead of killing the
// process: such a save fails as one on a full disk does.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        held_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
    }
    ~FileSizeSignalIgnored() {
        // The signal setting belongs to the whole process, so the earlier one is restored, but
        // only if it was really saved.
        if (held_) ::sigaction(SIGXFSZ, &old_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction old_ {};
    bool held_ = false;
};

}  // namespace

std::string save_target(const std::string& path) {
    std::string p = path;
    // A circle of links never ends by itself; after 40 steps the empty result reports it.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // Some file systems report a link size of 0, so 255 is assumed then. readlink() adds no
        // terminator, hence the resize to the count it returns.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0) return p;
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds it: "/work/a" pointing to "b/c" leads
        // to "/work/b/c".
        p = (!link.empty() && link[0] == '/') ? link : folder_of(p) + "/" + link;
    }
    return {};
}

std::optional<std::string> save_problem(const std::string& path) {
    if (path.empty()) return "no file name";
    std::string target = save_target(path);
    if (target.empty()) return "too many levels of symbolic links";
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "is a directory";
        if (!S_ISREG(st.st_mode)) return "not a regular file";
    }
    std::string dir = folder_of(target);
    struct stat ds {};
    if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) return "folder " + dir + " not found";
    // Checked even for an existing target, because making the temporary file and renaming it both
    // change the folder.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "folder " + dir + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> save_file(const std::string& path,
                                     const std::function<bool(std::FILE*, std::string& error)>& write) {
    if (auto problem = save_problem(path)) return problem;
    std::string target = save_target(path);
    remove_stale_temps(target);
    FileSizeSignalIgnored over_the_limit_fails;

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    std::string temp = folder_of(target) + "/" + temp_prefix(target) + std::string(kTempSuffix, 'X');
    // mkstemp() replaces the six X characters in `temp` itself, so from here on `temp` is the real
    // name. The file is created with mode 0600, hence the mode change that follows.
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) return reason("cannot make a temporary file");
    // Held until the save is over, so that another save of the target leaves this file alone.
    ::flock(fd.get(), LOCK_EX);
    ::fchmod(fd.get(), exists ? (old.st_mode & 07777) : new_file_mode());

    std::string error;
    bool ok = false;
    // The stream gets its own descriptor: fclose() closes only that one, while `fd` keeps the lock
    // and stays usable for the in-place copy.
    int dup = ::dup(fd.get());
    if (std::FILE* f = dup >= 0 ? ::fdopen(dup, "wb") : nullptr) {
        ok = write(f, error);
        // fflush() hands the buffered bytes to the kernel and fsync() sends them to the disk, so
        // the order matters. A writer that returns true but leaves an error text is treated as
        // failed just below.
        if (ok && (std::fflush(f) != 0 || ::fsync(fd.get()) != 0)) error = reason("cannot write");
        ok = ok && error.empty();
        if (std::fclose(f) != 0 && ok) {
            error = reason("cannot write");
            ok = false;
        }
    } else {
        if (dup >= 0) ::close(dup);
        error = reason("cannot write");
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return error.empty() ? "cannot write" : error;
    }
    if (exists && old.st_nlink > 1) {
        // If this fails the target may already be cut short, so the temporary file is kept and
        // named in the message.
        if (!rewrite_in_place(fd.get(), target))
            return reason("cannot rewrite the file in place") + " (the new contents are in " + temp + ")";
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    // Both names are in one folder, so the rename swaps the file in a single step, and readers
    // find either the old contents or the new.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string why = reason("cannot replace the file");
        ::unlink(temp.c_str());
        return why;
    }
    return std::nullopt;
}

}  // namespace planx::fs
