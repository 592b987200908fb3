// The readers of the program's data files on arbitrary text: the preference file, the base-unit
// file and any key/value file through the line reader and the splitters. Nothing may crash,
// hang or leak, and a read leaves the settings within their ranges. Links planxcore.
#include "core/dfl.h"
#include "core/dirs.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "fuzz/fuzz_tree.h"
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
        std::filesystem::path dir = fuzz_scratch("dfl");
        std::filesystem::create_directories(dir / "defaults");
        return dir;
    }();
    return root;
}

void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

void splitters(const std::string& text) {
    std::istringstream in(text);
    std::string line, key, value, first, second;
    char* fields[6];
    fields_clear(fields, 6);
    while (dfl_read_line(in, line)) {
        if (line.size() > dfl_line_max + 1) __builtin_trap();
        split_key_value(line, key, value);
        split_key_pair(line, key, first, second);
        split_pair(line, first, second);
        split_fields(line, fields, 6, ',', 1);
        split_fields(line, fields, 3, ':', 0);
        std::string copy = line;
        strip_blanks(copy);
        is_blank_line(line);
        escape_sep(line, ',');
    }
    fields_free(fields, 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    splitters(text);

    // The first half is the base-unit file, the rest the preference file.
    std::filesystem::path root = tree();
    std::size_t cut = text.find('\x01');
    std::string units = cut == std::string::npos ? text : text.substr(0, cut);
    std::string prefs = cut == std::string::npos ? text : text.substr(cut + 1);
    write(root / "defaults" / "baseunit.dfl", units);
    write(root / "defaults" / "planxprf.dfl", prefs);
    planx::dirs().user_dir = planx::fs::to_dos(root.string());
    planx::dirs().dir = planx::dirs().user_dir;
    planx::dirs().user_dir_separate = 0;
    baseunits_load(planx::settings().baseunits);
    if (!planx::settings().baseunits.get()) __builtin_trap();
    prefs_load();
    if (!planx::settings().baseunit) __builtin_trap();
    for (const auto& d : settings_all())
        if (d.ranged && d.type == setting_type::integer && (*d.i < d.lo || *d.i > d.hi) && *d.i != d.repl)
            __builtin_trap();
    settings_free();
    return 0;
}
