// The predefined-wall file reader on arbitrary text: a read either fails or gives a style without
// blanks and heights that are finite and above 0, each only when its key had a usable value.
// Nothing may crash, hang or leak. Links planxwalls.
#include "core/settings.h"
#include "fuzz/fuzz_tree.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "walls/wall_predefined.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path tree() {
    static std::filesystem::path root = [] {
        std::filesystem::path dir = fuzz_scratch("pdl");
        fuzz_base_units({{"inches", "in"}, {"millimeters", "mm"}});
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path in = tree() / "fuzz.pdl";
    planx::host::transcript().clear();
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    predefined_wall w;
    if (!predefined_wall_read_file(planx::fs::to_dos(in.string()), w)) return 0;
    if (w.has_style == w.style.empty()) __builtin_trap();
    for (char c : w.style)
        if (std::isspace(static_cast<unsigned char>(c))) __builtin_trap();
    if (w.has_start && !(std::isfinite(w.start_height) && w.start_height > 0.0)) __builtin_trap();
    if (w.has_end && !(std::isfinite(w.end_height) && w.end_height > 0.0)) __builtin_trap();
    if (!w.has_start && w.start_height != 0.0) __builtin_trap();
    return 0;
}
