// Saving: the whole file is written through the path layer's safe save, so that a failed save
// leaves an existing file as it was.
#include "host/dxf/dxf.h"
#include "host/dxf/dxf_write_parts.h"
#include "platform/fs/fs_save.h"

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
    auto problem = fs::save_file(name, [&](std::FILE* f, std::string& error) {
        try {
            prepare_for_write(d);
            Out o(f);
            write_drawing(d, o);
            o.flush();
            return true;
        } catch (const WriteError& e) {
            error = e.what();
            return false;
        }
    });
    if (problem) return DxfError{0, "cannot write " + name + ": " + *problem};
    return std::nullopt;
}

}  // namespace planx::dxf
