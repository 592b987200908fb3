// Saving: the whole file is written through the path layer's safe save, so that a failed save
// leaves an existing file as it was.
#include "host/dxf/dxf.h"
#include "host/dxf/dxf_write_parts.h"
#include "platform/fs/fs_save.h"

namespace planx::dxf {

namespace {

void note_left_out(const Out& o, std::vector<DxfError>* warnings) {
    if (warnings == nullptr) return;
    for (const auto& what : o.left_out) warnings->push_back({0, what});
}

}  // namespace

// Completes d itself before writing, so the caller's drawing stays changed even when the write
// fails. A WriteError gives an empty string, and warnings then gains nothing, since the notes are
// added only after write_drawing returns.
std::string dxf_write_string(db::Drawing& d, DxfError* error, std::vector<DxfError>* warnings) {
    try {
        prepare_for_write(d);
        Out o;
        write_drawing(d, o);
        note_left_out(o, warnings);
        return o.take();
    } catch (const WriteError& e) {
        if (error != nullptr) *error = {0, e.what()};
        return {};
    }
}

std::optional<DxfError> dxf_write(db::Drawing& d, const std::string& path, std::vector<DxfError>* warnings) {
    std::string name = dxf_file_name(path);
    // Held apart from the caller's list, which gains entries only once the save has succeeded.
    std::vector<DxfError> notes;
    auto problem = fs::save_file(name, [&](std::FILE* f, std::string& error) {
        try {
            prepare_for_write(d);
            Out o(f);
            write_drawing(d, o);
            // Done inside the try, before success is reported, so that a WriteError raised here
            // also fails the save.
            o.flush();
            // Starts afresh, so a repeated run of this callback would not list an omission twice.
            notes.clear();
            note_left_out(o, &notes);
            return true;
        } catch (const WriteError& e) {
            error = e.what();
            return false;
        }
    });
    if (problem) return DxfError{0, "cannot write " + name + ": " + *problem};
    if (warnings != nullptr) warnings->insert(warnings->end(), notes.begin(), notes.end());
    return std::nullopt;
}

}  // namespace planx::dxf
