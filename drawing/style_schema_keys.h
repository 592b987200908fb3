// The keys every styled kind's file shares: the unit of its sizes, its description and the
// PROPS lines of its components.
#pragma once

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/nlist.h"
#include "drawing/style_schema.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The eight fields of a PROPS line: name, layer mode, group, layer, colour, linetype, material,
// id; texts as the file holds them, numbers read by the component list.
schema_key schema_props_rule();
// An accepted PROPS line applied to the component of its id (props_merge).
void schema_props_merge(const schema_line& line, nlist* list);
// One PROPS line per component of the list.
std::string schema_props_text(const nlist* list);

// UNIT: the abbreviation of the style's unit, looked up when the file gives one.
template <class Rec>
schema_codec_key<Rec> schema_unit_key(std::string (*get)(const Rec&), void (*set)(Rec&, const char*)) {
    return {{"UNIT", {schema_text("unit", schema_blanks::strip)}},
            {},
            [set](Rec& rec, const schema_line& line) {
                if (line.given(0)) set(rec, line.text(0).c_str());
            },
            [get](const Rec& rec) { return dfl_item("UNIT", get(rec)); }};
}

// DESCRIPTION: the whole value, cut to max characters (and at a NUL, which no drawing text
// holds).
template <class Rec>
schema_codec_key<Rec> schema_description_key(std::string& (*at)(Rec&), std::size_t max) {
    schema_field f = schema_text("description", schema_blanks::keep);
    f.max_length = max;
    f.cut = true;
    return {{"DESCRIPTION", {f}},
            {},
            [at](Rec& rec, const schema_line& line) { at(rec) = line.text(0); },
            [at](const Rec& rec) { return dfl_item("DESCRIPTION", at(const_cast<Rec&>(rec))); }};
}

// PROPS: the component list of the style.
template <class Rec>
schema_codec_key<Rec> schema_props_key(nlist* (*list)(const Rec&)) {
    return {schema_props_rule(),
            {},
            [list](Rec& rec, const schema_line& line) { schema_props_merge(line, list(rec)); },
            [list](const Rec& rec) { return schema_props_text(list(rec)); }};
}

// A styled kind's file in the order its writer keeps: UNIT, the kind's own keys, DESCRIPTION and
// the PROPS lines.
template <class Rec>
schema_codec<Rec> schema_style_codec(std::string (*unit)(const Rec&), void (*set_unit)(Rec&, const char*),
                                     std::vector<schema_codec_key<Rec>> own, std::string& (*description)(Rec&),
                                     std::size_t description_max, nlist* (*props)(const Rec&)) {
    schema_codec<Rec> c;
    c.keys.push_back(schema_unit_key<Rec>(unit, set_unit));
    for (auto& k : own) c.keys.push_back(std::move(k));
    c.keys.push_back(schema_description_key<Rec>(description, description_max));
    c.keys.push_back(schema_props_key<Rec>(props));
    return c;
}

// Writes the record as a style file; 1, or 0 after the -2003 warning.
template <class Rec>
int schema_codec_write(const schema_codec<Rec>& codec, const Rec& rec, const std::string& path) {
    return dfl_write_file(path, schema_codec_text(codec, rec));
}
