// The slide and slide-library readers on arbitrary bytes: refuse or read, never crash. A slide that
// reads must write back to bytes that read to the same slide.
#include "host/files/sld_library.h"
#include "host/files/sld_slide.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace planx::host::sld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    Slide s;
    if (sld_read(bytes, s, why)) {
        Slide again;
        // Dots of foreign records may lie outside the screen range; the writer clamps them.
        bool in_range = true;
        for (const auto& it : s.items)
            for (const auto& p : it.points)
                if (p.x < 0 || p.y < 0 || p.x > kMaxDot || p.y > kMaxDot) in_range = false;
        for (const auto& it : s.items)
            if (it.kind == Item::Fill && it.points.empty()) in_range = false;  // not written back
        if (!sld_read(sld_write(s), again, why)) __builtin_trap();
        if (in_range && again.items != s.items) __builtin_trap();
    }
    std::vector<LibEntry> dir;
    if (slb_directory(bytes, dir, why)) {
        for (const auto& e : dir) {
            std::string slide;
            if (!slb_extract(bytes, e.name, slide, why)) __builtin_trap();
            Slide inner;
            sld_read(slide, inner, why);
        }
    }
    return 0;
}
