/*
 * Reads and writes the defaults file that lists the tag blocks, and turns raw field values into
 * the text a tag shows. A block line opens an entry and the spec lines after it belong to that
 * entry, with only those for the current unit system being kept. Specs are later found again by
 * block name, and formatting applies them to a value list in place.
 */
#include "records/assoctag_file.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/names.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"
#include "records/rep_postfix.h"
#include "records/rep_rows.h"
#include "records/rep_sources.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* file_name = "assoctag.dfl";
constexpr std::size_t value_max = 255;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& assoctag_default_lines() {
    // The order matters: a spec line applies to the nearest TAG_BLK above it, so a block inserted
    // between the two would take over the specs.
    static const std::vector<std::pair<std::string, std::string>> lines = {
        {"TAG_BLK", ",^/01(01psdw01),^/01/01psdw01,Size3_8,Doortags"},
        {"TAG_BLK", ",^/01(01psdw02),^/01/01psdw02,Size3_8,Doortags"},
        {"TAG_BLK", ",^/01(01psdw05),^/01/01psdw05,Size3_8,Doortags"},
        {"TAG_BLK", ",^/01(01psdw07),^/01/01psdw07,Size3_8,Doortags"},
        {"TAG_BLK", ",^/01(01psdw06),^/01/01psdw06,Size3_8,Doortags"},
        {"ATT_SPEC_I", "_WIDTH,1,,-1,-1,"},
        {"ATT_SPEC_I", "_HEIGHT,1,,-1,-1,"},
        {"ATT_SPEC_M", "_WIDTH,1,%s cm,2,0,A 10 /"},
        {"ATT_SPEC_M", "_HEIGHT,1,%s cm,2,0,A 10 /"},
        {"TAG_BLK", ",^/01(01psdw08),^/01/01psdw08,Size3_8,Doortags"},
        {"ATT_SPEC_I", "_WIDTH,1,,-1,-1,"},
        {"ATT_SPEC_I", "_HEIGHT,1,,-1,-1,"},
        {"ATT_SPEC_M", "_WIDTH,1,%s cm,2,0,A 10 /"},
        {"ATT_SPEC_M", "_HEIGHT,1,%s cm,2,0,A 10 /"},
        {"TAG_BLK", ",^/01(01pdes01),^/01/01pdes01,Size1_8,Drawing_Tags"},
        {"TAG_BLK", ",^/01(01pare01),^/01/01pare01,Size1_8,Room_Tags"},
        {"ATT_SPEC_I", "_AREA,1,%s SQ. FT.,2,2,A 144 /"},
        {"ATT_SPEC_M", "_AREA,1,%s SQ. M.,2,2,A 1000000 /"},
        {"TAG_BLK", ",^/01(01pare02),^/01/01pare02,Size1_8,Room_Tags"},
        {"ATT_SPEC_I", "_AREA,1,%s SQ. FT.,2,2,A 144 /"},
        {"ATT_SPEC_M", "_AREA,1,%s SQ. M.,2,2,A 1000000 /"},
    };
    return lines;
}

int assoctag_write_defaults(const std::string& path) {
    std::ostringstream text;
    dfl_header(text);
    for (const auto& [key, value] : assoctag_default_lines()) text << dfl_item(key, value);
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    out << text.str();
    // Closing comes before the check because buffered text may be written only then, and a full
    // disk would otherwise go unnoticed.
    out.close();
    if (!out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

// For example "_WIDTH,1,%s cm,2,0,A 10 /" gives field _WIDTH, kind 1, format "%s cm", units 2,
// precision 0 and formula "A 10 /". A line without a field name is refused and leaves the output
// untouched.
int assoctag_parse_spec(const std::string& value, assoctag_spec& out) {
    dfl_fields<6> f;
    split_fields(value, f.f, 6, ',', 0);
    if (!f.given(1)) return 0;
    out = assoctag_spec{};
    out.field = f.at(1);
    out.kind = f.integer(2);
    out.format = f.given(3) ? f.at(3) : "%s";
    int n = 0;
    out.units = f.number(4, n) ? n : 2;
    out.precision = f.number(5, n) ? n : -1;
    out.formula = f.at(6);
    return 1;
}

int assoctag_read_file(const std::string& path, int metric, std::vector<assoctag_choice>& out) {
    out.clear();
    const char* own_specs = metric ? "ATT_SPEC_M" : "ATT_SPEC_I";
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "TAG_BLK") {
            dfl_fields<5> f;
            split_fields(value, f.f, 5, ',', 0);
            out.push_back({f.at(1), f.at(2), f.at(3), f.at(4), f.at(5), {}});
        } else if (key == own_specs && !out.empty()) {
            assoctag_spec s;
            // Specs are put in front, and formatting takes the first match, so the last line for a
            // field wins.
            if (assoctag_parse_spec(value, s)) out.back().specs.insert(out.back().specs.begin(), std::move(s));
        }
    });
}

// Reduces a file reference to the block name it defines: "^/01/01psdw01" becomes "01PSDW01".
// Slashes are unified first, and trailing ones are removed so that the base name is not empty.
std::string assoctag_block_of(const std::string& reference) {
    std::string r = reference;
    for (char& c : r)
        if (c == '/') c = '\\';
    while (!r.empty() && r.back() == '\\') r.pop_back();
    std::string base;
    path_base_name(r, base);
    if (const auto dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
    return upper(base);
}

int assoctag_read_specs(const std::string& block, assoctag_specs& out) {
    out.clear();
    std::string path;
    // Unlike the choice of a block, a lookup does not create a missing file; the specs stay empty
    // and values are shown unformatted.
    if (!support_file("defaults", file_name, path, 0)) return 0;
    std::vector<assoctag_choice> choices;
    if (!assoctag_read_file(path, planx::settings().metric, choices)) return 0;
    for (assoctag_choice& c : choices)
        if (name_icmp(assoctag_block_of(c.block), block) == 0) {
            out = std::move(c.specs);
            return 1;
        }
    return 0;
}

std::string assoctag_format_text(const std::string& format, const std::string& text) {
    std::string out = format.empty() ? std::string("%s") : format;
    // Only the first %s is replaced and the text goes in literally, so percent signs inside a
    // value are kept. A format without %s is shown as it stands.
    if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, text);
    if (out.size() > value_max) out.resize(value_max);
    return out;
}

// Must run once on freshly collected values: with the formula "A 10 /", 914.4 becomes 91.44 and
// then "91 cm" at precision 0, and a second pass would divide the 91 again. Fields without a spec
// keep their raw text.
void assoctag_format_values(nlist* values, const assoctag_specs& specs) {
    for (nlist* v = values; v; v = v->NEXT) {
        if (!v->STR1) continue;
        const assoctag_spec* format = nullptr;
        for (const assoctag_spec& s : specs)
            if (name_icmp(s.field, v->STR1) == 0) {
                format = &s;
                break;
            }
        if (!format) continue;
        const char* raw = v->STR2 ? v->STR2 : "";
        std::string text;
        if (format->kind == 1) {
            char* end = nullptr;
            double n = std::strtod(raw, &end);
            // Text that does not start with a number counts as zero, and a formula that fails
            // leaves the number unconverted.
            if (end == raw) n = 0.0;
            double computed = 0.0;
            if (!format->formula.empty() && postfix_eval(format->formula, n, &computed)) n = computed;
            text = report_rtos(n, format->units, format->precision);
        } else if (format->kind == 2) {
            text = bool_text(raw);
        } else {
            text = raw;
        }
        // The raw pointer refers to the string replaced here, so the text must be complete before
        // this call.
        nlist_set_str(&v->STR2, assoctag_format_text(format->format, text).c_str());
    }
}
