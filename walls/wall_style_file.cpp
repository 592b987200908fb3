// WAL files: one wall style in the data-file format.
#include "wall_engine/wall_style.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/names.h"
#include "drawing/props.h"
#include "drawing/style_msg.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr int field_count = 8;

using line_fields = dfl_fields<field_count>;

// A field without a usable name names the default component.
std::string component_or_default(const wall_tool_rec& rec, const char* field) {
    std::string name = wall_component_name(field);
    return name.empty() ? rec.default_comp : name;
}

std::string escaped(const char* text) { return escape_sep(text ? text : "", ','); }

void read_component(wall_tool_rec& rec, const line_fields& v) {
    const std::string name = component_or_default(rec, v.at(1));
    nlist* c = wall_component_new(name.c_str(), "0", 1, wall_priority_default, 0.0, -0.5, 1.0, 0.0);
    for (int i = 0; i < 3; ++i)
        if (v.given(2 + i)) c->POINT[i] = v.real(2 + i);
    if (v.given(5)) c->REAL = v.real(5);
    if (v.given(6) && v.integer(6) == 0) c->INT1 = 0;
    if (std::string(v.at(7)) == "1") nlist_set_str(&c->STR2, "1");
    if (v.given(8) && v.integer(8) >= 1 && v.integer(8) <= 100) c->INT2 = v.integer(8);
    wall_list_replace(&rec.components, c);
}

void read_pouche(wall_tool_rec& rec, const line_fields& v) {
    const std::string name = component_or_default(rec, v.at(1));
    nlist* p = wall_pouche_new(name.c_str());
    if (v.given(2)) p->INT1 = v.integer(2);
    std::string pattern = v.at(3);
    nlist_set_str(&p->STR2, downcase(pattern).c_str());
    if (v.given(4)) p->INT2 = v.integer(4);
    if (v.given(5)) p->POINT[0] = v.real(5);
    if (v.given(6)) p->REAL = v.real(6);
    if (v.given(7)) p->POINT[1] = v.real(7);
    if (v.given(8)) p->POINT[2] = v.real(8);
    wall_list_replace(&rec.pouches, p);
}

// A PROPS line names its entry; the id field is not read (sync gives each its own).
void read_props(wall_tool_rec& rec, const line_fields& v) {
    nlist* n = wall_props_node_new("X");
    nlist_set_str(&n->STR1, v.at(1));
    n->INT1 = static_cast<short>(v.integer(2));
    nlist_set_str(&n->STR2, v.at(3));
    nlist_set_str(&n->STR3, v.at(4));
    n->INT2 = static_cast<short>(v.integer(5));
    nlist_set_str(&n->STR4, v.at(6));
    nlist_set_str(&n->STR5, v.at(7));
    wall_list_replace(&rec.props, n);
}

std::string style_text(const wall_tool_rec& rec) {
    std::ostringstream out;
    out << dfl_item("UNIT", wall_style_unit(rec));
    out << dfl_item("DESCRIPTION", rec.description);
    for (const nlist* c = rec.components; c; c = c->NEXT)
        out << dfl_item("WALL_COMPONENT", escaped(c->STR1) + "," + dfl_real(c->POINT[0]) + "," +
                                              dfl_real(c->POINT[1]) + "," + dfl_real(c->POINT[2]) + "," +
                                              dfl_real(c->REAL) + "," + std::to_string(c->INT1) + "," +
                                              escaped(c->STR2) + "," + std::to_string(c->INT2));
    for (const nlist* p = rec.pouches; p; p = p->NEXT)
        out << dfl_item("COMPONENT_POUCHE", escaped(p->STR1) + "," + std::to_string(p->INT1) + "," +
                                                escaped(p->STR2) + "," + std::to_string(p->INT2) + "," +
                                                dfl_real(p->POINT[0]) + "," +
                                                std::to_string(static_cast<int>(std::trunc(p->REAL))) + "," +
                                                dfl_real(p->POINT[1]) + "," + dfl_real(p->POINT[2]));
    props_write(out, rec.props);
    return out.str();
}

}  // namespace

int wall_style_write_file(wall_tool_rec& rec, const char* path) {
    if (!dfl_write_file(path, style_text(rec))) return 0;
    rec.style_changed() = 0;
    return 1;
}

int wall_style_read_file(wall_tool_rec& rec, const char* path) {
    wall_style_reset(rec);
    line_fields v;
    const int read = dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "DESCRIPTION") {
            rec.description = value.substr(0, wall_description_max);
            return;
        }
        split_fields(value, v.f, field_count, ',', 1);
        if (key == "UNIT") {
            if (v.given(1)) wall_style_set_unit(rec, v.at(1));
        } else if (key == "WALL_COMPONENT") {
            read_component(rec, v);
        } else if (key == "COMPONENT_POUCHE") {
            read_pouche(rec, v);
        } else if (key == "PROPS") {
            read_props(rec, v);
        } else {
            style_message(-3030, key.c_str(), path, 0);
        }
    });
    if (!read) return 0;
    wall_style_complete(rec);
    return 1;
}
