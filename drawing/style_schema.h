// Style files described by a schema: for each key of the file, the fields its value holds, what
// each field is (text, whole number or real), the range it must lie in and what becomes of the
// blanks in it. One engine reads and writes every file of such a schema, so that each kind checks
// its values alike: a value that breaks its field's rule is refused with a warning naming the key
// and the file, and the rest of the file is read as usual.
#pragma once

#include "core/dfl_num.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class schema_kind { text, integer, real };

// What reading does with the blanks and tabs of a field.
enum class schema_blanks {
    trim,   // those at its ends go, those inside stay
    strip,  // every one goes (numbers, units, codes)
    keep,   // the field stays as the file has it
};

struct schema_field {
    std::string name;  // says what the field is
    schema_kind kind = schema_kind::text;
    schema_blanks blanks = schema_blanks::trim;
    // An empty field refuses the line.
    bool required = false;
    // Numbers: the range, both ends included unless above_min, when ranged.
    bool ranged = false;
    double min = 0.0;
    double max = 0.0;
    bool above_min = false;
    // Numbers outside the range become this instead of being refused, when set.
    bool outside_default = false;
    double outside_value = 0.0;
    // Texts: longer ones are refused, or cut when cut is set; 0 for no limit.
    std::size_t max_length = 0;
    // Texts: cut at max_length and at a NUL instead of being refused.
    bool cut = false;
};

// Fields of the usual kinds. Reals from a style file end up in geometry: real_bound is their
// widest range.
schema_field schema_text(std::string name, schema_blanks blanks = schema_blanks::trim);
schema_field schema_int(std::string name, int min = INT_MIN, int max = INT_MAX);
schema_field schema_real(std::string name, double min = -real_bound, double max = real_bound);
// A real above zero.
schema_field schema_positive(std::string name);
// A real as a distance box of those flags takes it (EB_NONNEG, EB_POSITIVE; others: any).
schema_field schema_box(std::string name, int eb_flags);

// One key of a file. A key with one field takes the whole value as it stands; with several the
// value is split at commas (a backslash before a comma keeps it in its field).
struct schema_key {
    std::string key;
    std::vector<schema_field> fields;
};

// How a refused value is reported, and what becomes of its line.
enum class schema_warning {
    // "\nWARNING: Invalid value \"VALUE\" for KEY in style file \"PATH\", ignored ...": the
    // whole line is refused.
    invalid_line,
    // "\nWARNING: Value out of range for \"KEY\" in style file \"PATH\", ignored ..." once a
    // line: the refused fields are left empty, the others taken.
    out_of_range,
    // "\nInvalid value \"FIELD\" for \"KEY\" in style file \"PATH\", ignored ..." for each
    // refused field, left empty; the others taken.
    invalid_field,
};

// How the text of a number is read: the whole of it (blanks at its ends aside), or the number at
// its start with anything after it ignored, as the older files were read.
enum class schema_numbers { whole, leading };

struct style_schema {
    std::vector<schema_key> keys;
    schema_warning warning = schema_warning::invalid_line;
    schema_numbers numbers = schema_numbers::whole;
};

// One accepted line: its key and the values of its fields, checked and in order (missing or
// refused fields empty).
struct schema_line {
    const schema_key* key = nullptr;
    std::vector<std::string> values;

    bool is(std::string_view k) const { return key && key->key == k; }
    const std::string& text(std::size_t i) const { return values.at(i); }
    bool given(std::size_t i) const { return !values.at(i).empty(); }
    int integer(std::size_t i) const;
    double real(std::size_t i) const;
};

// The key of the schema, or null.
const schema_key* schema_find(const style_schema& schema, std::string_view key);

// Checks one key/value pair of a file against the schema. 1 with line filled; 0 for a key the
// schema lacks (nothing shown: the caller decides) and -1 for a line refused, after its warning.
// A refused field of a schema that keeps the rest is warned about and left empty (1).
int schema_check(const style_schema& schema, const std::string& key, const std::string& value,
                 const std::string& path, schema_line& line);

// The whole text (blanks at its ends aside) read as a number of the kind; false when it is none.
bool schema_number(const std::string& text, schema_kind kind, double& out);

// The warning of a refused value, for the checks a reader makes beyond its schema (a value that
// must suit what an earlier line said).
void schema_warn(const std::string& key, const std::string& value, const std::string& path);

// Reads every item line of a style file: each accepted line goes to take, a key the schema lacks
// is reported by the style message -3030 and skipped, a refused value is warned about. 1, or 0
// after the -2002 warning when the file cannot be opened.
int schema_read_file(const style_schema& schema, const std::string& path,
                     const std::function<void(const schema_line&)>& take);

// The same of a stream already open, path naming it in the warnings.
void schema_read_stream(const style_schema& schema, std::istream& in, const std::string& path,
                        const std::function<void(const schema_line&)>& take);

// The item line of the key (its values joined by commas, each comma inside a value escaped when
// the key has several fields), ending in a line feed.
std::string schema_item(const schema_key& key, const std::vector<std::string>& values);

// A kind's style file bound to its working record: each key either names where its fields live
// in the record (read fills them, write writes them), or reads and writes lines of its own (a
// unit looked up, component lists). Keys are written in their order.
using schema_ref = std::variant<int*, double*, std::string*>;

template <class Rec>
struct schema_codec_key {
    schema_key rule;
    // Where the fields live: a field left empty by the file leaves its value alone.
    std::function<std::vector<schema_ref>(Rec&)> refs;
    // Keys of their own: what an accepted line does, and the lines written.
    std::function<void(Rec&, const schema_line&)> read;
    std::function<std::string(const Rec&)> write;
};

template <class Rec>
struct schema_codec {
    schema_warning warning = schema_warning::out_of_range;
    schema_numbers numbers = schema_numbers::leading;
    std::vector<schema_codec_key<Rec>> keys;
};

// The schema of a codec's keys.
template <class Rec>
style_schema schema_of(const schema_codec<Rec>& codec) {
    style_schema s{{}, codec.warning, codec.numbers};
    for (const auto& k : codec.keys) s.keys.push_back(k.rule);
    return s;
}

// The given fields of the line into the places of the record.
void schema_assign(const std::vector<schema_ref>& refs, const schema_line& line);
// The values of the places as the file writes them (reals to 15 digits).
std::vector<std::string> schema_values(const std::vector<schema_ref>& refs);

// An accepted line of the codec's schema into the record.
template <class Rec>
void schema_codec_take(const schema_codec<Rec>& codec, const style_schema& schema, Rec& rec, const schema_line& line) {
    const auto& k = codec.keys[static_cast<std::size_t>(line.key - schema.keys.data())];
    if (k.read)
        k.read(rec, line);
    else
        schema_assign(k.refs(rec), line);
}

// Reads the file into the record (which the caller has reset). 1, or 0 after the -2002 warning.
template <class Rec>
int schema_codec_read(const schema_codec<Rec>& codec, Rec& rec, const std::string& path) {
    const style_schema schema = schema_of(codec);
    return schema_read_file(schema, path, [&](const schema_line& line) { schema_codec_take(codec, schema, rec, line); });
}

// The same of a stream already open.
template <class Rec>
void schema_codec_read_stream(const schema_codec<Rec>& codec, Rec& rec, std::istream& in, const std::string& path) {
    const style_schema schema = schema_of(codec);
    schema_read_stream(schema, in, path, [&](const schema_line& line) { schema_codec_take(codec, schema, rec, line); });
}

// The item lines of the record, key by key.
template <class Rec>
std::string schema_codec_text(const schema_codec<Rec>& codec, const Rec& rec) {
    std::string text;
    for (const auto& k : codec.keys) {
        if (k.write)
            text += k.write(rec);
        else if (k.refs)
            // refs only names the places; writing reads them.
            text += schema_item(k.rule, schema_values(k.refs(const_cast<Rec&>(rec))));
    }
    return text;
}
