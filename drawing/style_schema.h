// Style files described by a schema: for each key of the file, the fields its value holds, what
// each field is (text, whole number or real), the range it must lie in and whether blanks inside
// it are kept. One engine reads and writes every file of such a schema, so that each kind checks
// its values alike: a line whose value breaks its field's rule is refused with a warning naming
// the key, the value and the file, and the rest of the file is read as usual.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class schema_kind { text, integer, real };

struct schema_field {
    std::string name;  // named in the warning
    schema_kind kind = schema_kind::text;
    // Blanks and tabs inside the field are kept (those at its ends are not); when not, every one
    // is removed on reading.
    bool keep_blanks = true;
    // An empty field refuses the line.
    bool required = false;
    // Numbers: the range, both ends included, when ranged.
    bool ranged = false;
    double min = 0.0;
    double max = 0.0;
    // Numbers outside the range become this instead of refusing the line, when set.
    bool outside_default = false;
    double outside_value = 0.0;
    // Texts: longer ones refuse the line; 0 for no limit.
    std::size_t max_length = 0;
};

// One key of a file. A key with one field takes the whole value as it stands; with several the
// value is split at commas (a backslash before a comma keeps it in its field).
struct schema_key {
    std::string key;
    std::vector<schema_field> fields;
};

using style_schema = std::vector<schema_key>;

// One accepted line: its key and the values of its fields, checked and in order (missing fields
// empty).
struct schema_line {
    const schema_key* key = nullptr;
    std::vector<std::string> values;

    bool is(std::string_view k) const { return key && key->key == k; }
    const std::string& text(std::size_t i) const { return values.at(i); }
    int integer(std::size_t i) const;
    double real(std::size_t i) const;
};

// The key of the schema, or null.
const schema_key* schema_find(const style_schema& schema, std::string_view key);

// Checks one key/value pair of a file against the schema. 1 with line filled; 0 for a key the
// schema lacks (nothing shown: the caller decides) and -1 for a value refused, after the warning
// "Invalid value ... for KEY in style file PATH".
int schema_check(const style_schema& schema, const std::string& key, const std::string& value,
                 const std::string& path, schema_line& line);

// The whole text (blanks at its ends aside) read as a number of the kind; false when it is none.
bool schema_number(const std::string& text, schema_kind kind, double& out);

// The warning of a refused value, for the checks a reader makes beyond its schema (a value that
// must suit what an earlier line said).
void schema_warn(const std::string& key, const std::string& value, const std::string& path);

// Reads every item line of a style file: each accepted line goes to take, a key the schema lacks
// is reported by the style message -3030 and skipped, a refused value is warned about and
// skipped. 1, or 0 after the -2002 warning when the file cannot be opened.
int schema_read_file(const style_schema& schema, const std::string& path,
                     const std::function<void(const schema_line&)>& take);

// The item line of the key (its values joined by commas, each comma inside a value escaped when
// the key has several fields), ending in a line feed.
std::string schema_item(const schema_key& key, const std::vector<std::string>& values);
