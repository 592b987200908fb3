#include "drawing/style_schema.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/path_shown.h"
#include "core/report.h"
#include "drawing/style_msg.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The value split into the key's fields, unescaped; a single field keeps the whole value.
std::vector<std::string> split(const schema_key& key, const std::string& value) {
    std::vector<std::string> out;
    if (key.fields.size() <= 1) {
        out.push_back(value);
        return out;
    }
    std::string field;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == ',' || value[i + 1] == '\\')) {
            field += value[++i];
        } else if (value[i] == ',' && out.size() + 1 < key.fields.size()) {
            out.push_back(field);
            field.clear();
        } else {
            field += value[i];
        }
    }
    out.push_back(field);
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

bool schema_number(const std::string& text, schema_kind kind, double& out) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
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

// 1 when the field's text keeps its rule (a number out of range may be replaced), else 0.
int check_field(const schema_field& f, std::string& text) {
    text = f.keep_blanks ? trimmed(text) : without_blanks(text);
    if (text.empty()) return f.required ? 0 : 1;
    // Every style value ends up in the drawing's texts, which cannot hold a NUL.
    if (text.find('\0') != std::string::npos) return 0;
    if (f.kind == schema_kind::text) return f.max_length == 0 || text.size() <= f.max_length;
    double v = 0.0;
    if (!schema_number(text, f.kind, v)) return 0;
    if (f.ranged && (v < f.min || v > f.max)) {
        if (!f.outside_default) return 0;
        text = f.kind == schema_kind::integer ? std::to_string(static_cast<long>(f.outside_value))
                                               : dfl_real(f.outside_value);
    }
    return 1;
}

}  // namespace

void schema_warn(const std::string& key, const std::string& value, const std::string& path) {
    // A NUL would end the message there: it is shown as \0.
    std::string shown;
    for (char c : value) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    const std::string text = "\nWARNING: Invalid value \"" + shown + "\" for " + key + " in style file \"" +
                             path_shown(path) +
                             "\", ignored ...";
    show_error(text.c_str());
}

int schema_line::integer(std::size_t i) const { return std::atoi(values.at(i).c_str()); }
double schema_line::real(std::size_t i) const { return std::atof(values.at(i).c_str()); }

const schema_key* schema_find(const style_schema& schema, std::string_view key) {
    for (const schema_key& k : schema)
        if (k.key == key) return &k;
    return nullptr;
}

int schema_check(const style_schema& schema, const std::string& key, const std::string& value,
                 const std::string& path, schema_line& line) {
    const schema_key* k = schema_find(schema, key);
    if (!k) return 0;
    std::vector<std::string> values = split(*k, value);
    for (std::size_t i = 0; i < k->fields.size(); ++i)
        if (!check_field(k->fields[i], values[i])) {
            schema_warn(key, value, path);
            return -1;
        }
    line.key = k;
    line.values = std::move(values);
    return 1;
}

int schema_read_file(const style_schema& schema, const std::string& path,
                     const std::function<void(const schema_line&)>& take) {
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        schema_line line;
        const int checked = schema_check(schema, key, value, path, line);
        if (checked > 0)
            take(line);
        else if (checked == 0)
            style_message(-3030, key.c_str(), path.c_str(), 0);
    });
}

std::string schema_item(const schema_key& key, const std::vector<std::string>& values) {
    std::string value;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) value += ',';
        value += key.fields.size() > 1 ? escaped(values[i]) : values[i];
    }
    return dfl_item(key.key, value);
}
