/*
 * Converts a report definition to and from the text of a template file and handles reading and
 * saving it. Each line is a key with a value, and structured values are parts joined by
 * semicolons, escaped on writing and unescaped by rpt_split. Lengths are stored in inches, so the
 * writer and the reader scale by opposite factors. The order of parts in report_template_text and
 * the part numbers in apply_props, field_from and the parser describe the same layout and must
 * change together. Function checks run before a definition is written and after one is read.
 */
#include "records/rep_template.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "platform/fs/fs_file.h"
#include "records/rec_state.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <sstream>

namespace {

std::string num(int v) { return std::to_string(v); }

// strtol yields a long, which on some platforms is wider than int; clamping avoids an arbitrary
// value from the narrowing cast.
int clamp_int(long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A real written as an integer (the double-line switch, the component id), saturated.
int whole(double v) {
    // The negated comparison is also true for NaN, which is then returned as 0. Both limits are
    // handled before the cast, because casting an out-of-range double to int is undefined.
    if (!(v > std::numeric_limits<int>::min())) return v != v ? 0 : std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
std::string real(double v) { return dfl_real(v); }

std::string join(std::initializer_list<std::string> parts) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) out += ';';
        out += p;
        first = false;
    }
    return out;
}

double to_inches_factor() {
    // Starts at 1 because the result of unit_convert is not checked: if it leaves f alone, lengths
    // are stored unscaled.
    double f = 1.0;
    unit_convert(unit_base().c_str(), "in", 1.0, &f);
    return f;
}

double from_inches_factor() {
    double f = 1.0;
    unit_convert("in", unit_base().c_str(), 1.0, &f);
    return f;
}

// The parts of one split line: numbers of missing parts read as 0, texts as "".
struct line_parts {
    std::vector<std::string> p;
    bool has(std::size_t n) const { return n >= 1 && n <= p.size(); }
    const std::string& text(std::size_t n) const {
        static const std::string none;
        return has(n) ? p[n - 1] : none;
    }
    int integer(std::size_t n) const { return clamp_int(std::strtol(text(n).c_str(), nullptr, 10)); }
    // Infinity, NaN and overflowing numbers become 0, so they cannot spread into widths and
    // positions.
    double number(std::size_t n) const {
        const double v = std::strtod(text(n).c_str(), nullptr);
        return std::isfinite(v) ? v : 0.0;
    }
};

line_parts split(const std::string& value, std::size_t n) {
    line_parts parts;
    rpt_split(value, parts.p, n);
    return parts;
}

// Part 8 identifies the component, so a line with fewer than 8 parts, or naming a component the
// definition lacks, is ignored. Parts that are absent leave the component's present values alone;
// POINT[1] is not a length and is not scaled.
void apply_props(report_def& def, const line_parts& l, double factor) {
    if (!l.has(8)) return;
    nlist* c = report_component(def.components.get(), l.number(8));
    if (!c) return;
    if (l.has(1)) nlist_set_str(&c->STR1, l.text(1).c_str());
    if (l.has(2)) c->INT1 = l.integer(2);
    if (l.has(3)) nlist_set_str(&c->STR2, l.text(3).c_str());
    if (l.has(4)) nlist_set_str(&c->STR3, l.text(4).c_str());
    if (l.has(5)) c->INT2 = l.integer(5);
    if (l.has(6)) nlist_set_str(&c->STR4, l.text(6).c_str());
    if (l.has(7)) nlist_set_str(&c->STR5, l.text(7).c_str());
    if (l.has(9)) c->POINT[0] = l.number(9) * factor;
    if (l.has(10)) c->POINT[1] = l.number(10);
    if (l.has(11)) c->POINT[2] = l.number(11) * factor;
}

report_field field_from(const line_parts& l, int index, double factor) {
    report_field f;
    f.source = l.text(2);
    f.name = l.text(3);
    f.type = field_type_letter(l.integer(4));
    // The index comes from the caller's count of fields read, not from part 1 of the line; SORTING
    // and FUNCTION lines are matched against this count.
    f.index = index;
    f.column = 0;
    report_field_spec& s = f.spec;
    s.invisible = l.integer(5);
    s.heading = l.text(6);
    s.heading_rotation = l.number(7);
    s.heading_just = l.integer(8);
    s.totals = l.integer(9);
    s.totals_in_place = l.integer(10);
    s.auto_width = l.integer(11);
    s.cell_width = l.number(12) * factor;
    s.body_just = l.integer(13);
    s.number_format = l.integer(14);
    s.precision = l.integer(15);
    s.letter_case = l.integer(16);
    s.bool_style = l.integer(17);
    s.bool_block = l.text(18);
    // Sorting starts switched off; a SORTING line for the field fills these in at the end of the
    // parse.
    s.sort_on = s.sort_priority = s.subtotals = s.case_sensitive = 0;
    s.ascending = 0;
    const int role = l.integer(19);
    // A missing part would read as 0, which is a valid role, hence the has(19) test. Any value but
    // 0 or 1 also means not concatenated.
    f.role = l.has(19) && (role == 0 || role == 1) ? role : REP_CONCAT_NONE;
    f.concat_format = l.text(20);
    return f;
}

report_field* field_at(report_def& def, int index) {
    for (report_field& f : def.fields)
        if (f.index == index) return &f;
    return nullptr;
}

}  // namespace

// Puts a backslash before semicolons and backslashes so that rpt_split can tell text from
// separators: a;b becomes a\;b.
std::string rpt_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ';' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Yields at most n parts and drops the rest: "a;b;c" with n = 2 gives a and b. A separator at the
// end gives a final empty part if n allows, and an empty line gives one empty part.
void rpt_split(std::string_view line, std::vector<std::string>& parts, std::size_t n) {
    parts.clear();
    std::size_t i = 0;
    while (parts.size() < n) {
        std::string part;
        bool ended = true;
        while (i < line.size()) {
            const char c = line[i];
            // Only an escaped semicolon or backslash loses its backslash; before any other
            // character, or at the end of the line, it is kept as text.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == ';' || line[i + 1] == '\\')) {
                part += line[i + 1];
                i += 2;
            } else if (c == ';') {
                ++i;
                ended = false;
                break;
            } else {
                part += c;
                ++i;
            }
        }
        parts.push_back(std::move(part));
        if (ended) break;
    }
}

std::string report_template_text(const report_def& def, double factor) {
    std::string out;
    // Title and description are written unescaped because the parser takes their whole value
    // without splitting it.
    out += dfl_item("TITLE", def.title);
    out += dfl_item("DESCRIPTION", def.description);
    out += dfl_item("DRAW_TITLE", num(def.draw_title));
    out += dfl_item("DRAW_HEADINGS", num(def.draw_headings));
    for (const nlist* c = def.components.get(); c; c = c->NEXT) {
        auto s = [](const char* t) { return rpt_escape(t ? t : ""); };
        out += dfl_item("REPORT_PROPS",
                        join({s(c->STR1), num(c->INT1), s(c->STR2), s(c->STR3), num(c->INT2), s(c->STR4), s(c->STR5),
                              num(whole(std::round(c->REAL))), real(c->POINT[0] * factor),
                              num(whole(c->POINT[1])), real(c->POINT[2] * factor)}));
    }
    for (const report_field& f : def.fields) {
        const report_field_spec& s = f.spec;
        // A format left on a field that is no longer concatenated is not written.
        const std::string format = f.role != REP_CONCAT_NONE && f.concat_format ? *f.concat_format : "";
        out += dfl_item("FIELD", join({num(f.index), rpt_escape(f.source), rpt_escape(f.name),
                                       num(field_type_code(f.type)), num(s.invisible), rpt_escape(s.heading),
                                       real(s.heading_rotation), num(s.heading_just), num(s.totals),
                                       num(s.totals_in_place), num(s.auto_width), real(s.cell_width * factor),
                                       num(s.body_just), num(s.number_format), num(s.precision), num(s.letter_case),
                                       num(s.bool_style), rpt_escape(s.bool_block), num(f.role), rpt_escape(format)}));
    }
    for (const report_field& f : def.fields) {
        const report_field_spec& s = f.spec;
        if (s.sort_on)
            out += dfl_item("SORTING", join({num(f.index), num(s.sort_on), num(s.sort_priority), num(s.ascending),
                                             num(s.subtotals), num(s.case_sensitive)}));
    }
    for (const report_field& f : def.fields) {
        if (f.source != "FUNC" || !f.spec.function) continue;
        const report_function& fn = *f.spec.function;
        out += dfl_item("FUNCTION", join({num(f.index), rpt_escape(fn.formula), rpt_escape(fn.postfix),
                                          rpt_escape(fn.description)}));
        // VAR lines carry no field index; they belong to the FUNCTION line before them, so they
        // must directly follow it.
        for (const report_function_var& v : fn.vars)
            out += dfl_item("VAR", join({rpt_escape(v.name), rpt_escape(v.source), rpt_escape(v.field)}));
    }
    return out;
}

void report_template_parse(report_def& def, std::istream& in, double factor) {
    // Fields are replaced, but components, titles and switches keep their current values unless
    // the file has a line for them.
    def.fields.clear();
    def.edited = 0;
    // SORTING and FUNCTION lines are collected and applied after the loop, so they may stand
    // before the FIELD lines they refer to. It also means field_at hands out pointers only once
    // the vector has stopped growing.
    std::vector<line_parts> sorts;
    std::vector<std::pair<int, report_function>> functions;
    std::string line, key, value;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        split_key_value(line, key, value);
        if (key == "REPORT_PROPS") {
            apply_props(def, split(value, 11), factor);
        } else if (key == "TITLE") {
            def.title = value;
        } else if (key == "DESCRIPTION") {
            def.description = value;
        } else if (key == "DRAW_TITLE") {
            def.draw_title = clamp_int(std::strtol(value.c_str(), nullptr, 10));
        } else if (key == "DRAW_HEADINGS") {
            def.draw_headings = clamp_int(std::strtol(value.c_str(), nullptr, 10));
        } else if (key == "FIELD") {
            def.fields.push_back(field_from(split(value, 20), static_cast<int>(def.fields.size()), factor));
        } else if (key == "SORTING") {
            sorts.push_back(split(value, 6));
        } else if (key == "FUNCTION") {
            const line_parts l = split(value, 4);
            functions.emplace_back(l.integer(1), report_function{l.text(2), l.text(3), l.text(4), {}});
        } else if (key == "VAR") {
            // A VAR line before any FUNCTION has no owner and is skipped.
            if (functions.empty()) continue;
            const line_parts l = split(value, 3);
            functions.back().second.vars.push_back({l.text(1), l.text(2), l.text(3)});
        }
    }
    for (const line_parts& l : sorts) {
        report_field* f = field_at(def, l.integer(1));
        // Lines naming an index without a field are dropped; if several name the same field, the
        // last one wins.
        if (!f) continue;
        f->spec.sort_on = l.integer(2);
        f->spec.sort_priority = l.integer(3);
        f->spec.ascending = l.integer(4);
        f->spec.subtotals = l.integer(5);
        f->spec.case_sensitive = l.integer(6);
    }
    for (auto& [index, fn] : functions)
        if (report_field* f = field_at(def, index)) f->spec.function = std::move(fn);
}

namespace {

int write_file(report_def& def, const std::string& path) {
    if (!dfl_write_file(path, report_template_text(def, to_inches_factor()))) return 0;
    // Cleared only after a successful write, so a failed save leaves the definition's edited flag
    // as it was.
    def.edited = 0;
    return 1;
}

}  // namespace

int report_template_write_to(report_def& def, const std::string& path) {
    report_functions_check(def);
    return write_file(def, path);
}

int report_template_write(report_def& def, int save_as) {
    // Works on a local path, so a cancelled file dialog or failed write leaves the definition's
    // template path unchanged.
    std::string path = def.template_path;
    const bool ask = save_as || name_icmp(path, "*UNNAMED*") == 0 || path.empty();
    report_functions_check(def);
    if (ask) {
        if (!get_restricted_file("Save Report Template As", def.templates_dir, "RPT", nullptr, 1, 0, path)) return 0;
    }
    if (!write_file(def, path)) return 0;
    if (ask) {
        def.template_path = path;
        std::string dir, name;
        std::string copy = path;
        path_split(copy, dir, name);
        report_last_template = fname_strip_ext(name);
    }
    return 1;
}

int report_template_read(report_def& def, const std::string& path) {
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    // Reached only with an open file, so a failed open leaves the definition untouched. The
    // function check has to come afterwards, since the parser attaches functions as its last step.
    report_template_parse(def, in, from_inches_factor());
    report_functions_check(def);
    return 1;
}
