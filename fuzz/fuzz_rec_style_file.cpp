// The REC style-file reader on arbitrary text: every read leaves a style whose fields are sorted
// by name, unique, of a known type, with a non-empty name; a boolean field holds exactly TRUE and
// FALSE; a numeric field's values are numbers; the default value is that of the last flagged
// value. The style written back reads again to the same style, and its extended data decodes to
// it too. Nothing may crash, hang or leak. Links the records tool.
#include "core/names.h"
#include "drawing/style_schema.h"
#include "fuzz/fuzz_tree.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "records/rec_style_ops.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path tree() {
    static std::filesystem::path root = fuzz_scratch("rec");
    return root;
}

void check(const record_tool& t) {
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const record_field& f = t.fields[i];
        if (f.name.empty()) __builtin_trap();
        if (i + 1 < t.fields.size() && name_icmp(f.name, t.fields[i + 1].name) >= 0) __builtin_trap();
        if (f.type != REC_CHAR && f.type != REC_NUMERIC && f.type != REC_BOOLEAN) __builtin_trap();
        if (f.type == REC_BOOLEAN &&
            (f.values.size() != 2 || f.values[0].text != "TRUE" || f.values[1].text != "FALSE"))
            __builtin_trap();
        std::string def;
        for (const record_value& v : f.values) {
            if (v.text.size() > rec_value_max) __builtin_trap();
            double number = 0.0;
            if (f.type == REC_NUMERIC && !schema_number(v.text, schema_kind::real, number)) __builtin_trap();
            if (v.is_default) def = v.text;
        }
        if (f.default_value != def) __builtin_trap();
    }
    if (t.description.size() > rec_description_max) __builtin_trap();
}

bool same(const record_tool& a, const record_tool& b) {
    if (a.description != b.description || a.fields.size() != b.fields.size()) return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const record_field &x = a.fields[i], &y = b.fields[i];
        if (x.name != y.name || x.type != y.type || x.values.size() != y.values.size()) return false;
        for (std::size_t j = 0; j < x.values.size(); ++j)
            if (x.values[j].text != y.values[j].text || x.values[j].is_default != y.values[j].is_default) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path in = tree() / "fuzz.rec", out = tree() / "back.rec";
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    record_tool first;
    if (!rec_style_read_file(first, planx::fs::to_dos(in.string()).c_str())) __builtin_trap();
    check(first);
    if (!rec_style_write_file(first, planx::fs::to_dos(out.string()).c_str())) __builtin_trap();
    record_tool again;
    if (!rec_style_read_file(again, planx::fs::to_dos(out.string()).c_str())) __builtin_trap();
    check(again);
    resbuf* xdata = nullptr;
    rec_style_to_xdata(first, "fuzz", &xdata);
    record_tool decoded;
    rec_style_from_xdata(decoded, xdata);
    ads_relrb(xdata);
    if (!same(first, decoded)) __builtin_trap();
    // A name long enough that its escaped TAG line outgrows a data-file line cannot come back.
    bool short_names = true;
    for (const record_field& f : first.fields) short_names = short_names && f.name.size() * 2 + 30 < 498;
    if (short_names && !same(first, again)) __builtin_trap();
    return 0;
}
