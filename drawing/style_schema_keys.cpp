#include "drawing/style_schema_keys.h"

#include "drawing/props.h"

#include <sstream>
#include <vector>

schema_key schema_props_rule() {
    schema_key key{"PROPS", {}};
    for (const char* name : {"name", "layer mode", "group", "layer", "colour", "linetype", "material", "id"}) {
        // Names may hold blanks; a name stops at a NUL and at the longest a drawing's names take.
        schema_field f = schema_text(name, schema_blanks::keep);
        f.max_length = 255;
        f.cut = true;
        key.fields.push_back(f);
    }
    return key;
}

void schema_props_merge(const schema_line& line, nlist* list) {
    std::vector<std::string> values = line.values;
    std::vector<char*> fields;
    for (std::string& v : values) fields.push_back(v.data());
    props_merge(fields.data(), list);
}

std::string schema_props_text(const nlist* list) {
    std::ostringstream out;
    props_write(out, list);
    return out.str();
}
