// Saving: the whole file goes to a temporary name beside the target, is flushed to the disk, and
// only then replaces the target.
#include "host/dxf/dxf.h"
#include "host/dxf/dxf_write_parts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planx::dxf {

std::string dxf_write_string(db::Drawing& d, DxfError* error) {
    try {
        prepare_for_write(d);
        Out o;
        write_drawing(d, o);
        return o.take();
    } catch (const WriteError& e) {
        if (error != nullptr) *error = {0, e.what()};
        return {};
    }
}

std::optional<DxfError> dxf_write(db::Drawing& d, const std::string& path) {
    std::string name = dxf_file_name(path);
    std::string temp = name + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return DxfError{0, "cannot write " + name + ": " + std::strerror(errno)};
    struct stat old {};
    ::fchmod(fd, ::stat(name.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return DxfError{0, "cannot write " + name};
    }
    std::optional<DxfError> err;
    try {
        prepare_for_write(d);
        Out o(f);
        write_drawing(d, o);
        o.flush();
        if (std::fflush(f) != 0 || ::fsync(fd) != 0) throw WriteError("cannot write " + name);
    } catch (const WriteError& e) {
        err = DxfError{0, e.what()};
    }
    if (std::fclose(f) != 0 && !err) err = DxfError{0, "cannot write " + name};
    if (!err && std::rename(temp.c_str(), name.c_str()) != 0)
        err = DxfError{0, "cannot replace " + name + ": " + std::strerror(errno)};
    if (err) ::unlink(temp.c_str());
    return err;
}

}  // namespace planx::dxf
