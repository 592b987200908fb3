// REC files: one record style as a data file. DESCRIPTION, then per field a TAG line (name and
// type code) followed by its VAL lines, the default value with a leading "!".
#include "records/rec_style_ops.h"

#include "core/dfl_file.h"
#include "core/names.h"
#include "core/report.h"
#include "drawing/style_schema.h"

#include <string>

namespace {

const style_schema& rec_schema() {
    static const style_schema schema = [] {
        schema_field description{.name = "description", .max_length = rec_description_max};
        schema_field name{.name = "field name", .required = true, .max_length = rec_value_max};
        // Old files hold other codes, which mean a character field.
        schema_field type{.name = "field type",
                          .kind = schema_kind::integer,
                          .blanks = schema_blanks::strip,
                          .ranged = true,
                          .min = REC_CHAR,
                          .max = REC_BOOLEAN,
                          .outside_default = true,
                          .outside_value = REC_CHAR};
        schema_field value{.name = "value"};
        return style_schema{{{"DESCRIPTION", {description}}, {"TAG", {name, type}}, {"VAL", {value}}}};
    }();
    return schema;
}

const schema_key& key_of(const char* key) { return *schema_find(rec_schema(), key); }

// A standard value the field can hold: a number for a numeric field, TRUE or FALSE for a boolean.
bool value_suits(const record_field& f, record_value& v) {
    if (f.type == REC_NUMERIC) {
        double number = 0.0;
        return schema_number(v.text, schema_kind::real, number);
    }
    if (f.type == REC_BOOLEAN) {
        std::string upper = v.text;
        upcase(upper);
        if (upper != "TRUE" && upper != "FALSE") return false;
        v.text = upper;
    }
    return v.text.size() <= rec_value_max;
}

// A boolean field keeps exactly TRUE and FALSE, with the default the file gave it.
void complete_boolean(record_field& f) {
    bool true_default = false;
    for (const record_value& v : f.values)
        if (v.is_default) true_default = v.text == "TRUE";
    rec_field_make_boolean(f);
    if (true_default) {
        f.values[0].is_default = true;
        f.values[1].is_default = false;
        f.default_value = "TRUE";
    }
}

}  // namespace

int rec_style_write_file(record_tool& tool, const char* path) {
    std::string text = schema_item(key_of("DESCRIPTION"), {tool.description});
    for (const record_field& f : tool.fields) {
        text += schema_item(key_of("TAG"), {f.name, std::to_string(f.type)});
        for (const record_value& v : f.values) text += schema_item(key_of("VAL"), {rec_value_encode(v)});
    }
    return dfl_write_file(path, text);
}

int rec_style_read_file(record_tool& tool, const char* path) {
    rec_style_reset(tool);
    std::string file = path;
    std::string last;  // the field of the last TAG line
    const int read = schema_read_file(rec_schema(), file, [&](const schema_line& line) {
        if (line.is("DESCRIPTION")) {
            tool.description = line.text(0);
        } else if (line.is("TAG")) {
            record_field f;
            f.name = line.text(0);
            f.type = line.integer(1);
            last = f.name;
            const int at = rec_field_find(tool.fields, f.name);
            if (at >= 0)
                tool.fields[at] = std::move(f);  // a field named twice: the later one counts
            else
                rec_field_insert(tool.fields, std::move(f));
        } else if (last.empty()) {
            show_error("\nWARNING: VAL tag found without TAG!");
        } else {
            record_field& f = tool.fields[rec_field_find(tool.fields, last)];
            record_value v = rec_value_decode(line.text(0));
            if (value_suits(f, v))
                f.values.push_back(std::move(v));
            else
                schema_warn("VAL", line.text(0), file);
        }
    });
    if (!read) return 0;
    for (record_field& f : tool.fields) {
        if (f.type == REC_BOOLEAN) complete_boolean(f);
        rec_field_fill_default(f);
    }
    if (!tool.fields.empty()) {
        tool.field = 0;
        tool.value = tool.fields[0].values.empty() ? -1 : 0;
    }
    return 1;
}
