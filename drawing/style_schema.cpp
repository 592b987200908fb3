/*
 * Reads and writes the key and value lines of style files by a schema that says which fields a key
 * has and what each may hold. On reading, a value is split into fields, each field is cleaned and
 * checked, and the surviving texts go to the caller's function as a line, from which they can be
 * assigned to variables. On writing, the variables become texts again and are joined into one
 * item. Escaping and splitting mirror each other, so a change to one needs the same change in the
 * other.
 */
#include "drawing/style_schema.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/path_shown.h"
#include "core/report.h"
#include "drawing/style_msg.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>

namespace {

// The value split into the key's fields, unescaped; a single field keeps the whole value.
std::vector<std::string> split(const schema_key& key, const std::string& value) {
    std::vector<std::string> out;
    // Commas and backslashes are plain text here, as the writer leaves a single value unescaped.
    if (key.fields.size() <= 1) {
        out.push_back(value);
        return out;
    }
    std::string field;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash counts as an escape just before a comma or another backslash; elsewhere it
        // is kept, so a path such as "a\b" survives.
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == ',' || value[i + 1] == '\\')) {
            // Takes the escaped character and moves past it, so its comma does not end the field.
            field += value[++i];
        } else if (value[i] == ',' && out.size() + 1 < key.fields.size()) {
            out.push_back(field);
            field.clear();
        } else {
            field += value[i];
        }
    }
    out.push_back(field);
    // Fields missing from a short value become empty, so the checks can index one text per field.
    out.resize(key.fields.size());
    return out;
}

// A backslash before every comma and backslash of a field.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ',' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Also removes blanks inside the text: "1 000" becomes "1000", where trimming would leave it
// alone.
std::string without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

std::string trimmed(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

}  // namespace

// The whole trimmed text must be a number, so "12x" fails; the result is written on success and
// left alone otherwise.
bool schema_number(const std::string& text, schema_kind kind, double& out) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // The conversions set errno on overflow but do not clear it, so an old error would refuse a
    // good number.
    errno = 0;
    if (kind == schema_kind::integer) {
        long v = std::strtol(t.c_str(), &end, 10);
        if (errno || *end) return false;
        out = static_cast<double>(v);
    } else {
        double v = std::strtod(t.c_str(), &end);
        // Record values are data, not geometry: any finite number is one.
        if (errno || *end || !std::isfinite(v)) return false;
        out = v;
    }
    return true;
}

namespace {

std::string blanks_done(const std::string& text, schema_blanks blanks) {
    switch (blanks) {
    case schema_blanks::trim: return trimmed(text);
    case schema_blanks::strip: return without_blanks(text);
    case schema_blanks::keep: break;
    }
    return text;
}

bool number_of(const std::string& text, schema_kind kind, schema_numbers rule, double& out) {
    // Under the whole rule nothing may follow the number; otherwise the defaults-file parsers
    // decide what is accepted.
    if (rule == schema_numbers::whole) return schema_number(text, kind, out);
    if (kind == schema_kind::integer) {
        int v = 0;
        if (!dfl_int_parse(text, v)) return false;
        out = v;
        return true;
    }
    return dfl_real_parse(text, out);
}

bool in_range(const schema_field& f, double v) {
    if (!f.ranged) return true;
    // above_min shuts out the bound itself: with a minimum of 0, the value 0 fails when it is set
    // and passes when it is not.
    if (f.above_min ? v <= f.min : v < f.min) return false;
    // Written so that a NaN, which fails every comparison, is out of range.
    return v <= f.max;
}

// 1 when the field's text keeps its rule (a number out of range may be replaced), else 0; the
// text is left with its blanks done.
int check_field(const schema_field& f, schema_numbers rule, std::string& text) {
    // Blanks go first, so they neither use up the length limit nor make an empty field look
    // filled.
    text = blanks_done(text, f.blanks);
    // Ends the text at the first NUL or at the length limit, whichever comes first; a limit of 0
    // means none. With a limit of 8, "abcdefghij" becomes "abcdefgh".
    if (f.cut) text = text.substr(0, std::min(text.find('\0'), f.max_length ? f.max_length : std::string::npos));
    if (text.empty()) return f.required ? 0 : 1;
    // Every style value ends up in the drawing's texts, which cannot hold a NUL.
    if (text.find('\0') != std::string::npos) return 0;
    if (f.kind == schema_kind::text) return f.max_length == 0 || text.size() <= f.max_length;
    double v = 0.0;
    if (!number_of(text, f.kind, rule, v)) return 0;
    // A field with a replacement value takes it and passes, so no warning follows; without one it
    // is refused.
    if (!in_range(f, v)) {
        if (!f.outside_default) return 0;
        // Written back as text because the line carries texts; the number is read again when it is
        // assigned.
        text = f.kind == schema_kind::integer ? std::to_string(static_cast<long>(f.outside_value))
                                               : dfl_real(f.outside_value);
    }
    return 1;
}

// A NUL would end a message there: it is shown as \0.
std::string shown(const std::string& value) {
    std::string out;
    for (char c : value) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

void warn_field(const std::string& key, const std::string& field, const std::string& path) {
    const std::string text = "\nInvalid value \"" + shown(field) + "\" for \"" + key + "\" in style file \"" +
                             path_shown(path) + "\", ignored ...";
    ads_printf("%s", text.c_str());
}

}  // namespace

schema_field schema_text(std::string name, schema_blanks blanks) {
    return {.name = std::move(name), .blanks = blanks};
}

schema_field schema_int(std::string name, int min, int max) {
    // Blanks are stripped even between digits, so "1 0" is read as 10. Both bounds are allowed
    // values.
    return {.name = std::move(name),
            .kind = schema_kind::integer,
            .blanks = schema_blanks::strip,
            .ranged = true,
            .min = static_cast<double>(min),
            .max = static_cast<double>(max)};
}

schema_field schema_real(std::string name, double min, double max) {
    return {.name = std::move(name),
            .kind = schema_kind::real,
            .blanks = schema_blanks::strip,
            .ranged = true,
            .min = min,
            .max = max};
}

schema_field schema_positive(std::string name) {
    schema_field f = schema_real(std::move(name), 0.0);
    f.above_min = true;
    return f;
}

schema_field schema_box(std::string name, int eb_flags) {
    // Tested first, so a box with both flags accepts 0.
    if (eb_flags & EB_NONNEG) return schema_real(std::move(name), 0.0);
    if (eb_flags & EB_POSITIVE) return schema_positive(std::move(name));
    return schema_real(std::move(name));
}

void schema_warn(const std::string& key, const std::string& value, const std::string& path) {
    const std::string text = "\nWARNING: Invalid value \"" + shown(value) + "\" for " + key + " in style file \"" +
                             path_shown(path) + "\", ignored ...";
    show_error(text.c_str());
}

// An empty text reads as 0, so ask whether the field was given first; an index past the fields
// throws.
int schema_line::integer(std::size_t i) const { return std::atoi(values.at(i).c_str()); }
double schema_line::real(std::size_t i) const { return std::atof(values.at(i).c_str()); }

// Keys must match exactly, case included. The pointer refers into the schema, which must outlive
// it.
const schema_key* schema_find(const style_schema& schema, std::string_view key) {
    for (const schema_key& k : schema.keys)
        if (k.key == key) return &k;
    return nullptr;
}

// Gives 1 with the line filled, 0 for an unknown key and -1 when the whole line is dropped after
// its warning. The line is written just in the first case and then points into the schema.
int schema_check(const style_schema& schema, const std::string& key, const std::string& value,
                 const std::string& path, schema_line& line) {
    const schema_key* k = schema_find(schema, key);
    if (!k) return 0;
    std::vector<std::string> values = split(*k, value);
    bool refused = false;
    for (std::size_t i = 0; i < k->fields.size(); ++i) {
        if (check_field(k->fields[i], schema.numbers, values[i])) continue;
        refused = true;
        // One bad field costs the whole line, so the rest need no check.
        if (schema.warning == schema_warning::invalid_line) break;
        if (schema.warning == schema_warning::invalid_field) warn_field(key, values[i], path);
        // Emptied after the warning, which still shows the text; the empty field is then skipped
        // on assignment, so the variable keeps its earlier value while the good fields are used.
        values[i].clear();
    }
    if (refused && schema.warning == schema_warning::invalid_line) {
        schema_warn(key, value, path);
        return -1;
    }
    // One warning per line, however many fields were refused.
    if (refused && schema.warning == schema_warning::out_of_range) dfl_warn_value(key, "style file", path);
    line.key = k;
    line.values = std::move(values);
    return 1;
}

namespace {

std::function<void(const std::string&, const std::string&)> checker(
    const style_schema& schema, const std::string& path, const std::function<void(const schema_line&)>& take) {
    // Holds references to all three arguments, so it must not be kept beyond the call that made
    // it; both readers use it at once.
    return [&schema, &path, &take](const std::string& key, const std::string& value) {
        schema_line line;
        // A result of -1 needs nothing more, as the check has already warned.
        const int checked = schema_check(schema, key, value, path, line);
        if (checked > 0)
            take(line);
        else if (checked == 0)
            style_message(-3030, key.c_str(), path.c_str(), 0);
    };
}

}  // namespace

int schema_read_file(const style_schema& schema, const std::string& path,
                     const std::function<void(const schema_line&)>& take) {
    return dfl_read_items(path, checker(schema, path, take));
}

void schema_read_stream(const style_schema& schema, std::istream& in, const std::string& path,
                        const std::function<void(const schema_line&)>& take) {
    dfl_read_stream_items(in, checker(schema, path, take));
}

void schema_assign(const std::vector<schema_ref>& refs, const schema_line& line) {
    // The variables must stand in the order of the key's fields; the shorter list ends the loop.
    for (std::size_t i = 0; i < refs.size() && i < line.values.size(); ++i) {
        if (!line.given(i)) continue;
        // get_if gives the address of the stored pointer, hence the two stars to reach the
        // variable.
        if (int* const* n = std::get_if<int*>(&refs[i]))
            **n = line.integer(i);
        else if (double* const* r = std::get_if<double*>(&refs[i]))
            **r = line.real(i);
        else
            *std::get<std::string*>(refs[i]) = line.text(i);
    }
}

// The counterpart of the assignment: the same list of variables gives the texts in field order.
std::vector<std::string> schema_values(const std::vector<schema_ref>& refs) {
    std::vector<std::string> out;
    for (const schema_ref& ref : refs) {
        if (int* const* n = std::get_if<int*>(&ref))
            out.push_back(std::to_string(**n));
        else if (double* const* r = std::get_if<double*>(&ref))
            out.push_back(dfl_real(**r));
        else
            out.push_back(*std::get<std::string*>(ref));
    }
    return out;
}

std::string schema_item(const schema_key& key, const std::vector<std::string>& values) {
    std::string value;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) value += ',';
        // Escaped just for keys with several fields, to match the splitting: "a,b" and "c" are
        // written as "a\,b,c" and read back as the same two texts.
        value += key.fields.size() > 1 ? escaped(values[i]) : values[i];
    }
    return dfl_item(key.key, value);
}
