// The keynote file reader on arbitrary text: the whole file into divisions, and the lookup of the
// ids it holds (and one it lacks). Nothing may crash, hang or leak; every id is free of blanks and
// every text line free of tabs, both at most 255 characters; and the lookup finds exactly the ids
// the divisions hold, each with the text lines of all its keynotes. Links planxtool_drafting.
#include "core/nlist.h"
#include "drafting/keynote_file.h"
#include "fuzz/fuzz_tree.h"
#include "platform/fs/fs_path.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& file() {
    static const std::string path = [] {
        std::filesystem::path dir = fuzz_scratch("keynote");
        return (dir / "fuzz.key").string();
    }();
    return path;
}

bool bad_text(const char* s, bool id) {
    if (!s || std::strlen(s) > 255) return true;
    for (const char* c = s; *c; ++c)
        if (*c == '\t' || (id && *c == ' ')) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string dos = planx::fs::to_dos(file());
    nlist* divisions = nullptr;
    if (keynote_read_file(dos.c_str(), &divisions) != 1) __builtin_trap();
    // The ids wanted: each once (the first spelling met), and one no file line can give.
    nlist* wanted = nullptr;
    for (const nlist* d = divisions; d; d = d->NEXT) {
        if (!d->STR1) __builtin_trap();
        for (const nlist* k = d->NESTED; k; k = k->NEXT) {
            if (bad_text(k->STR1, true)) __builtin_trap();
            for (const nlist* t = k->NESTED; t; t = t->NEXT)
                if (bad_text(t->STR1, false) || t->INT1 != 1) __builtin_trap();
            if (!nlist_find_str(wanted, k->STR1, 1)) nlist_add(&wanted, k->STR1, NLIST_LAST)->INT2 = 0;
        }
    }
    nlist_add(&wanted, "no such id", NLIST_LAST)->INT2 = 0;
    if (keynote_file_read_ids(dos.c_str(), wanted) != 1) __builtin_trap();
    for (const nlist* w = wanted; w; w = w->NEXT) {
        int lines = 0, keynotes = 0;
        for (const nlist* d = divisions; d; d = d->NEXT)
            for (const nlist* k = d->NESTED; k; k = k->NEXT)
                if (nlist_find_str(const_cast<nlist*>(w), k->STR1, 1) == w) {
                    ++keynotes;
                    lines += nlist_count(k->NESTED);
                }
        if ((w->INT2 == 1) != (keynotes > 0) || nlist_count(w->NESTED) != lines) __builtin_trap();
    }
    nlist_free(&wanted);
    nlist_free(&divisions);
    return 0;
}
