// Loaded styles as the tests make and read them through the kind doubles, for both fixtures.
#pragma once

#include "drawing/style_kind.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "support/style_double.h"

#include <string>
#include <vector>

namespace stylecmd_test {

using namespace style_doubles;

// A loaded style encoded by the kind from these values.
inline style_entry* add_loaded_style(double_record& rec, const char* name, const char* description, double size) {
    rec.description = description;
    rec.size = size;
    resbuf* node_xdata = nullptr;
    style_op_encode(rec, name, &node_xdata, nullptr);
    style_entry* node = &rec.styles.insert(style_entry(name, rb_ptr(node_xdata)));
    return node;
}

// The description of a loaded style, decoded by the kind.
inline std::string loaded_description(double_record& rec, const char* name) {
    style_entry* n = rec.styles.find(name);
    if (!n) return "(not loaded)";
    style_op_decode(rec, n->xdata.get());
    return rec.description;
}

inline std::vector<std::string> loaded_names(const double_record& rec) {
    std::vector<std::string> out;
    for (const style_entry& n : rec.styles) out.push_back(n.name);
    return out;
}

// The loaded styles and the doubles' state, cleared around every test.
inline void style_state_clear(double_record& rec) {
    rec.styles.clear();
    style_mesh_refs_clear();
    rec.styles.standard_created = 0;
    install_doubles();
}

}  // namespace stylecmd_test
