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

// Takes the numbers of one line: an empty field leaves its value alone, one that is no number or
// one out of its range too, with one warning for the line.
class line_reader {
public:
    line_reader(const line_fields& v, const std::string& key, const char* path) : v_(v), key_(key), path_(path) {}
    template <class Ok>
    void real(int n, double& out, Ok ok) {
        if (!v_.given(n)) return;
        double x = 0.0;
        if (v_.number(n, x) && ok(x))
            out = x;
        else
            refused_ = true;
    }
    void real(int n, double& out) {
        real(n, out, [](double) { return true; });
    }
    void integer(int n, int& out) {
        if (!v_.given(n)) return;
        int x = 0;
        if (v_.number(n, x))
            out = x;
        else
            refused_ = true;
    }
    ~line_reader() {
        if (refused_) dfl_warn_value(key_, "style file", path_);
    }

private:
    const line_fields& v_;
    const std::string& key_;
    std::string path_;
    bool refused_ = false;
};

bool positive(double v) { return v > 0.0; }
bool nonneg(double v) { return v >= 0.0; }

// Sizes as the component boxes take them: a thickness above zero, a height not below it (0
// follows the wall's top).
void read_component(wall_tool_rec& rec, const line_fields& v, line_reader& r) {
    const std::string name = component_or_default(rec, v.at(1));
    nlist* c = wall_component_new(name.c_str(), "0", 1, wall_priority_default, 0.0, -0.5, 1.0, 0.0);
    r.real(2, c->POINT[0]);
    r.real(3, c->POINT[1], positive);
    r.real(4, c->POINT[2]);
    r.real(5, c->REAL, nonneg);
    if (v.given(6) && v.integer(6) == 0) c->INT1 = 0;
    if (std::string(v.at(7)) == "1") nlist_set_str(&c->STR2, "1");
    if (v.given(8) && v.integer(8) >= 1 && v.integer(8) <= 100) c->INT2 = v.integer(8);
    wall_list_replace(&rec.components, c);
}

void read_pouche(wall_tool_rec& rec, const line_fields& v, line_reader& r) {
    const std::string name = component_or_default(rec, v.at(1));
    nlist* p = wall_pouche_new(name.c_str());
    r.integer(2, p->INT1);
    std::string pattern = v.at(3);
    nlist_set_str(&p->STR2, downcase(pattern).c_str());
    r.integer(4, p->INT2);
    r.real(5, p->POINT[0], positive);
    r.real(6, p->REAL);
    r.real(7, p->POINT[1]);
    r.real(8, p->POINT[2]);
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
        line_reader r(v, key, path);
        if (key == "UNIT") {
            if (v.given(1)) wall_style_set_unit(rec, v.at(1));
        } else if (key == "WALL_COMPONENT") {
            read_component(rec, v, r);
        } else if (key == "COMPONENT_POUCHE") {
            read_pouche(rec, v, r);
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
