// The multiple-line template reader on arbitrary text: every read gives a template whose
// description fits its field, whose offsets are finite and whose components are complete; the
// template written back reads again to the same lines, and written once more reads to the very
// same ones. Nothing may crash, hang or leak. Links planxtool_drafting.
#include "core/work_record.h"
#include "drafting/mparl_record.h"
#include "fuzz/fuzz_tree.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& tree() {
    static const std::filesystem::path dir = fuzz_scratch("mlt");
    return dir;
}

bool same_text(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

void check(const mparl_record& r) {
    if (r.description.size() > mparl_description_max || r.edited) __builtin_trap();
    for (const mparl_line& l : r.lines) {
        if (!std::isfinite(l.offset)) __builtin_trap();
        const nlist* c = l.component.get();
        if (c && (!c->STR1 || !c->STR2 || !c->STR3 || !c->STR4 || !c->STR5 || c->NEXT)) __builtin_trap();
    }
}

void check_same(const mparl_record& a, const mparl_record& b, bool exact) {
    if (a.lines.size() != b.lines.size() || a.description != b.description) __builtin_trap();
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        const double x = a.lines[i].offset, y = b.lines[i].offset;
        if (exact ? x != y : std::fabs(x - y) > 1e-12 * (1 + std::fabs(x))) __builtin_trap();
        const nlist *c = a.lines[i].component.get(), *d = b.lines[i].component.get();
        if (!c != !d) __builtin_trap();
        if (exact && c &&
            (!same_text(c->STR1, d->STR1) || !same_text(c->STR2, d->STR2) || !same_text(c->STR3, d->STR3) ||
             !same_text(c->STR4, d->STR4) || !same_text(c->STR5, d->STR5) || c->INT1 != d->INT1 ||
             c->INT2 != d->INT2))
            __builtin_trap();
    }
}

// Reads the file into the record, hung for the reader as the command hangs it.
void read_into(mparl_record& r, const std::filesystem::path& file) {
    work_scope hung(r);
    if (!mparl_template_read(planx::fs::to_dos(file.string()))) __builtin_trap();
}

void save_from(mparl_record& r, const std::filesystem::path& file) {
    work_scope hung(r);
    if (!mparl_template_save(planx::fs::to_dos(file.string()))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path in = tree() / "fuzz.mlt", back = tree() / "back.mlt", again = tree() / "again.mlt";
    // The host keeps the alerts of unit conversions until cleared.
    planx::host::transcript().clear();
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    mparl_record first, second, third;
    read_into(first, in);
    check(first);
    save_from(first, back);
    read_into(second, back);
    check(second);
    check_same(first, second, false);
    save_from(second, again);
    read_into(third, again);
    check_same(second, third, true);
    return 0;
}
