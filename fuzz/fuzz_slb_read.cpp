// The slide-library reader on arbitrary bytes: the header check and the directory with sizes.
// A directory that is accepted must describe slides inside the file, one after the other; an
// accepted library is then extended by one slide, and the result must read back. Nothing may
// crash, hang or leak. Links planxcore.
#include "core/nlist.h"
#include "core/slb.h"
#include "fuzz/fuzz_tree.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path tree() {
    static std::filesystem::path root = [] {
        std::filesystem::path dir = fuzz_scratch("slb");
        std::ofstream(dir / "new.sld", std::ios::binary) << "NEWSLIDE";
        return dir;
    }();
    return root;
}

// Reads the directory and checks what an accepted one promises; the node count, or -1.
int checked_read(const std::string& path, int64_t expected_size) {
    planx::fs::File f = planx::fs::open_file(path, "rb");
    if (!f) std::abort();
    slb_check_header(f.get());
    nlist* list = nullptr;
    int64_t size = -1;
    int ok = slb_read_dir(f.get(), "FUZZ.SLB", 1, &list, &size);
    if (!ok && list) __builtin_trap();
    int count = ok ? nlist_count(list) : -1;
    if (ok) {
        if (expected_size >= 0 && size != expected_size) __builtin_trap();
        int64_t at = static_cast<int64_t>(SLB_ENTRY_SIZE) * count + SLB_HEADER_SIZE + SLB_ENTRY_SIZE;
        for (nlist* n = list; n; n = n->NEXT) {
            if (n->ENAME[0] < at || n->ENAME[1] < 0 || n->ENAME[0] + n->ENAME[1] > size) __builtin_trap();
            if (!n->STR2 || !*n->STR2) __builtin_trap();
            at = n->ENAME[0];
        }
    }
    nlist_free(&list);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path root = tree();
    std::string lib = planx::fs::to_dos((root / "fuzz.slb").string());
    {
        std::ofstream out(root / "fuzz.slb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int count = checked_read(lib, static_cast<int64_t>(size));
    if (count < 0) return 0;

    nlist* slides = nlist_new(planx::fs::to_dos((root / "new.sld").string()).c_str(), "ADDED", nullptr, 0, 0, 0.0,
                              nullptr, nullptr);
    int owns = 1;
    int added = slb_add_slides(slides, lib.c_str(), 0, 1, 1, &owns);
    if (owns) nlist_free(&slides);
    if (added) {
        int after = checked_read(lib, -1);
        if (after < 1 || after > count + 1) __builtin_trap();
    }
    return 0;
}
