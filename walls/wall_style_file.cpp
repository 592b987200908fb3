// WAL files: one wall style in the data-file format. Each component and each pouche is a line
// of its own that names it; a later line of the same name replaces it.
#include "wall_engine/wall_style.h"

#include "core/dfl_file.h"
#include "core/names.h"
#include "drawing/style_schema_keys.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using refs = std::vector<schema_ref>;

std::string& description(wall_tool_rec& r) { return r.description; }

std::string text_of(const char* s) { return s ? s : ""; }

// A field without a usable name names the default component.
std::string component_or_default(const wall_tool_rec& rec, const std::string& field) {
    std::string name = wall_component_name(field);
    return name.empty() ? rec.default_comp : name;
}

// The places of a component line: name, offset, thickness, elevation, height, follows the top,
// reference, priority.
refs component_refs(nlist* c, std::string& name, std::string& reference) {
    return {&name, &c->POINT[0], &c->POINT[1], &c->POINT[2], &c->REAL, &c->INT1, &reference, &c->INT2};
}

// A pouche line: name, fill, pattern, pattern kind, scale, angle, offsets.
refs pouche_refs(nlist* p, std::string& name, std::string& pattern) {
    return {&name, &p->INT1, &pattern, &p->INT2, &p->POINT[0], &p->REAL, &p->POINT[1], &p->POINT[2]};
}

void read_component(wall_tool_rec& rec, const schema_line& line) {
    std::string name, reference;
    nlist* c = wall_component_new("", "0", 1, wall_priority_default, 0.0, -0.5, 1.0, 0.0);
    schema_assign(component_refs(c, name, reference), line);
    nlist_set_str(&c->STR1, component_or_default(rec, name).c_str());
    if (reference == "1") nlist_set_str(&c->STR2, "1");
    wall_list_replace(slot_of(rec.components), c);
}

void read_pouche(wall_tool_rec& rec, const schema_line& line) {
    std::string name, pattern;
    nlist* p = wall_pouche_new("");
    schema_assign(pouche_refs(p, name, pattern), line);
    nlist_set_str(&p->STR1, component_or_default(rec, name).c_str());
    nlist_set_str(&p->STR2, downcase(pattern).c_str());
    wall_list_replace(slot_of(rec.pouches), p);
}

// A PROPS line names its entry; the id field is not read (sync gives each its own).
void read_props(wall_tool_rec& rec, const schema_line& line) {
    nlist* n = wall_props_node_new("X");
    nlist_set_str(&n->STR1, line.text(0).c_str());
    n->INT1 = static_cast<short>(std::atoi(line.text(1).c_str()));
    nlist_set_str(&n->STR2, line.text(2).c_str());
    nlist_set_str(&n->STR3, line.text(3).c_str());
    n->INT2 = static_cast<short>(std::atoi(line.text(4).c_str()));
    nlist_set_str(&n->STR4, line.text(5).c_str());
    nlist_set_str(&n->STR5, line.text(6).c_str());
    wall_list_replace(slot_of(rec.props), n);
}

const schema_codec<wall_tool_rec>& codec();

const schema_key& rule_of(const char* key) {
    for (const auto& k : codec().keys)
        if (k.rule.key == key) return k.rule;
    throw std::logic_error("no wall style key");
}

std::string write_components(const wall_tool_rec& rec) {
    const schema_key& key = rule_of("WALL_COMPONENT");
    std::string text;
    for (nlist* c = rec.components.get(); c; c = c->NEXT) {
        std::string name = text_of(c->STR1), reference = text_of(c->STR2);
        text += schema_item(key, schema_values(component_refs(c, name, reference)));
    }
    return text;
}

std::string write_pouches(const wall_tool_rec& rec) {
    const schema_key& key = rule_of("COMPONENT_POUCHE");
    std::string text;
    for (nlist* p = rec.pouches.get(); p; p = p->NEXT) {
        std::string name = text_of(p->STR1), pattern = text_of(p->STR2);
        std::vector<std::string> values = schema_values(pouche_refs(p, name, pattern));
        // The angle is written in whole degrees.
        values[5] = std::to_string(static_cast<int>(std::trunc(p->REAL)));
        text += schema_item(key, values);
    }
    return text;
}

const schema_codec<wall_tool_rec>& codec() {
    static const schema_codec<wall_tool_rec> c = [] {
        schema_codec<wall_tool_rec> k;
        const schema_field name = schema_text("name");
        const schema_field real = schema_real("size");
        const schema_field whole = schema_int("number");
        k.keys = {
            schema_unit_key<wall_tool_rec>(wall_style_unit, wall_style_set_unit),
            schema_description_key<wall_tool_rec>(description, wall_description_max),
            // Sizes as the component boxes take them: a thickness above zero, a height not below
            // it (0 follows the wall's top).
            {{"WALL_COMPONENT",
              {name, real, schema_positive("thickness"), real, schema_real("height", 0.0), schema_int("top", 0, 1),
               schema_text("reference", schema_blanks::strip), schema_int("priority", 1, 100)}},
             {},
             read_component,
             write_components},
            {{"COMPONENT_POUCHE", {name, whole, name, whole, schema_positive("scale"), real, real, real}},
             {},
             read_pouche,
             write_pouches},
            {schema_props_rule(), {}, read_props, [](const wall_tool_rec& r) { return schema_props_text(r.props.get()); }},
        };
        return k;
    }();
    return c;
}

}  // namespace

int wall_style_write_file(wall_tool_rec& rec, const char* path) {
    if (!dfl_write_file(path, schema_codec_text(codec(), rec))) return 0;
    rec.style_changed() = 0;
    return 1;
}

int wall_style_read_file(wall_tool_rec& rec, const char* path) {
    wall_style_reset(rec);
    if (!schema_codec_read(codec(), rec, path)) return 0;
    wall_style_complete(rec);
    return 1;
}
