// Packing slides into a slide library with the program's library writer, for the programs that
// make the shipped libraries.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "core/slb.h"
#include "host/files/sld_slide.h"
#include "platform/fs/fs_path.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace planx::tools {

// Writes each slide as NAME.sld into a folder beside `out`, packs them in their order into the
// library `out` (the entries named NAME in upper case) and removes the folder. False with the
// reason.
inline bool pack_slides(const std::vector<std::pair<std::string, host::sld::Slide>>& slides,
                        const std::filesystem::path& out, std::string& why) {
    namespace stdfs = std::filesystem;
    stdfs::path work = out.parent_path() / (out.stem().string() + "-slides");
    stdfs::create_directories(work);
    nlist_ptr list;
    for (const auto& [name, slide] : slides) {
        stdfs::path file = work / (name + ".sld");
        if (!host::sld::sld_write_file(file.string(), slide, why)) return false;
        std::string dos = fs::to_dos(file.string());
        nlist_insert(slot_of(list), nlist_new(dos.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    }
    std::string lib = fs::to_dos(out.string());
    int ok = slb_create(list.get(), lib.c_str(), 1, 1);
    std::error_code ec;
    stdfs::remove(work, ec);
    if (!ok) why = "could not write " + out.string();
    return ok != 0;
}

}  // namespace planx::tools
