// The CAS style-file reader on arbitrary text: every read leaves a complete style (its two
// components with their ids, a description of at most 255 characters, an approach
// angle the style can use); the style written back reads again to the same file. Nothing may
// crash, hang or leak. Links planxopenings.
#include "core/settings.h"
#include "drawing/props.h"
#include "fuzz/fuzz_tree.h"
#include "host/session/tr_transcript.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_file.h"
#include "platform/fs/fs_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path tree() {
    static std::filesystem::path root = [] {
        std::filesystem::path dir = fuzz_scratch("cas");
        fuzz_base_units({{"inches", "in"}, {"millimeters", "mm"}, {"feet", "ft"}});
        return dir;
    }();
    return root;
}

void check(const casing_work& r) {
    const nlist* first = r.props.get();
    if (!first || !first->NEXT || first->NEXT->NEXT) __builtin_trap();
    const double a = first->REAL, b = first->NEXT->REAL;
    const double main_id = CASING_PART_MAIN, casing_id = CASING_PART_CASING;
    if (!((a == main_id && b == casing_id) || (a == casing_id && b == main_id)))
        __builtin_trap();
    if (r.description.size() > casing_description_max) __builtin_trap();
    if (!casing_angle_ok(r.size(CASING_EB_ANGLE))) __builtin_trap();
}

std::string text_of(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path in = tree() / "fuzz.cas", out = tree() / "back.cas", again = tree() / "again.cas";
    // The alerts of unknown units are kept by the host until cleared.
    planx::host::transcript().clear();
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    planx::settings().metric = static_cast<int>(size & 1);
    casing_work first;
    if (!casing_style_read_file(first, planx::fs::to_dos(in.string()).c_str())) __builtin_trap();
    check(first);
    if (!casing_style_write_file(first, planx::fs::to_dos(out.string()).c_str())) __builtin_trap();
    casing_work second;
    if (!casing_style_read_file(second, planx::fs::to_dos(out.string()).c_str())) __builtin_trap();
    check(second);
    if (!casing_style_write_file(second, planx::fs::to_dos(again.string()).c_str())) __builtin_trap();
    if (text_of(out) != text_of(again)) __builtin_trap();
    return 0;
}
