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
inline nlist* add_loaded_style(double_record& rec, const char* name, const char* description, double size) {
    rec.description = description;
    rec.size = size;
    nlist* node = nlist_new(name, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    style_op_encode(rec, name, &node->RB, nullptr);
    rec.styles.insert(node);
    return node;
}

// The description of a loaded style, decoded by the kind.
inline std::string loaded_description(double_record& rec, const char* name) {
    nlist* n = rec.styles.find(name);
    if (!n) return "(not loaded)";
    style_op_decode(rec, n->RB);
    return rec.description;
}

inline std::vector<std::string> loaded_names(const double_record& rec) {
    std::vector<std::string> out;
    for (const nlist* n = rec.styles.list; n; n = n->NEXT) out.push_back(n->STR1);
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
