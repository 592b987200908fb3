// The navigator's description-file reader on arbitrary text, for the tag of the text's first
// section and for the whole file: no line comes back with a line feed or as a comment, and the
// lines of a tag are never more than those of the whole file. Nothing may crash, hang or leak.
// Links planxtool_navigator.
#include "fuzz/fuzz_tree.h"
#include "navigator/nav_files.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz_scratch("navd"), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string tag = "t";
    if (text.rfind("**", 0) == 0) tag = text.substr(2, text.find('\n') - 2);
    std::vector<std::string> all, some;
    std::istringstream a(text), b(text);
    if (nvd_parse(a, "", all) != 1) __builtin_trap();
    nvd_parse(b, tag, some);
    if (some.size() > all.size()) __builtin_trap();
    for (const auto* list : {&all, &some})
        for (const std::string& l : *list)
            if (l.find('\n') != std::string::npos || (!l.empty() && l[0] == '#') || l.size() > 499) __builtin_trap();
    return 0;
}
