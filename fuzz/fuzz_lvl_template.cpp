// The multilevel template reader on arbitrary text: every level read has a valid upper-case
// identifier, a mode of 0 or 1 and finite lengths, every overlay is in name order; written and
// read back it keeps its levels and overlays, and written once more it reads to the very same
// text. Nothing may crash, hang or leak. Links planxtool_views.
#include "core/names.h"
#include "fuzz/fuzz_tree.h"
#include "views/multilvl.h"
#include "views/multilvl_template.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void check(const multilvl_template& t) {
    if (t.description.size() > multilvl_description_max) __builtin_trap();
    for (const multilvl_level& l : t.levels) {
        std::string up = l.id;
        if (!multilvl_id_valid(l.id) || upcase(up) != l.id) __builtin_trap();
        if (l.mode != 0 && l.mode != 1) __builtin_trap();
        if (!std::isfinite(l.elevation) || !std::isfinite(l.ceiling)) __builtin_trap();
        if (l.ucs != multilvl_current && l.ucs != multilvl_world && !multilvl_id_valid(l.ucs)) __builtin_trap();
        // The format of every level names it again.
        std::string id;
        int mode = -1;
        if (!multilvl_format_parse(multilvl_format_make(l.id, l.mode), id, mode) || id != l.id || mode != l.mode)
            __builtin_trap();
    }
    for (std::size_t i = 1; i < t.overlays.size(); ++i)
        if (name_icmp(t.overlays[i - 1].name, t.overlays[i].name) > 0) __builtin_trap();
}

multilvl_template parsed(const std::string& text) {
    multilvl_template t;
    std::istringstream in(text);
    multilvl_template_parse(in, t, 1.0);
    return t;
}

std::string formatted(const multilvl_template& t) {
    std::ostringstream out;
    multilvl_template_format(out, t, 1.0);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto scratch = fuzz_scratch("lvl");
    (void)scratch;
    const multilvl_template first = parsed(std::string(reinterpret_cast<const char*>(data), size));
    check(first);
    const std::string written = formatted(first);
    const multilvl_template second = parsed(written);
    check(second);
    if (second.levels.size() != first.levels.size() || second.overlays.size() != first.overlays.size())
        __builtin_trap();
    for (std::size_t i = 0; i < first.levels.size(); ++i)
        if (second.levels[i].id != first.levels[i].id || second.levels[i].mode != first.levels[i].mode)
            __builtin_trap();
    for (std::size_t i = 0; i < first.overlays.size(); ++i)
        if (second.overlays[i].entries.size() != first.overlays[i].entries.size()) __builtin_trap();
    const std::string again = formatted(second);
    if (formatted(parsed(again)) != again) __builtin_trap();
    return 0;
}
