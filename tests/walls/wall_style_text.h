// Wall styles as text, for comparing whole lists in the style tests.
#pragma once

#include "core/nlist.h"
#include "wall_engine/wall_tool.h"

#include <cstdio>
#include <string>
#include <vector>

namespace walls_test {

// "name:offset,thickness,elevation,height,follows,reference,priority"
inline std::vector<std::string> components_text(const wall_tool_rec& r) {
    std::vector<std::string> out;
    for (const nlist* c = r.components.get(); c; c = c->NEXT) {
        char buf[256];
        // A null reference prints as "(null)", because passing null to %s is undefined. %g drops
        // trailing zeros, so a component "stud" with offset 0, thickness 3.5, elevation and height
        // 0, follows 1, no reference and priority 50 reads "stud:0,3.5,0,0,1,(null),50".
        std::snprintf(buf, sizeof buf, "%s:%g,%g,%g,%g,%d,%s,%d", c->STR1, c->POINT[0], c->POINT[1], c->POINT[2],
                      c->REAL, c->INT1, c->STR2 ? c->STR2 : "(null)", c->INT2);
        out.push_back(buf);
    }
    return out;
}

// "name:on,pattern,auto scale,scale,auto rotation,rotation,solid"
inline std::vector<std::string> pouches_text(const wall_tool_rec& r) {
    std::vector<std::string> out;
    for (const nlist* p = r.pouches.get(); p; p = p->NEXT) {
        char buf[256];
        // The automatic rotation flag is held in REAL and the solid flag in POINT[2], so both go
        // through %g and a flag of 1 still prints as "1".
        std::snprintf(buf, sizeof buf, "%s:%d,%s,%d,%g,%g,%g,%g", p->STR1, p->INT1, p->STR2 ? p->STR2 : "(null)",
                      p->INT2, p->POINT[0], p->REAL, p->POINT[1], p->POINT[2]);
        out.push_back(buf);
    }
    return out;
}

// "name:mode,group,layer,colour,linetype,material,id|marks"
inline std::vector<std::string> props_text(const wall_tool_rec& r) {
    std::vector<std::string> out;
    for (const nlist* n = r.props.get(); n; n = n->NEXT) {
        char buf[400];
        // The five strings go to %s unchecked, so each entry must have them set. The three marks
        // after the bar come from POINT.
        std::snprintf(buf, sizeof buf, "%s:%d,%s,%s,%d,%s,%s,%g|%g,%g,%g", n->STR1, n->INT1, n->STR2, n->STR3, n->INT2,
                      n->STR4, n->STR5, n->REAL, n->POINT[0], n->POINT[1], n->POINT[2]);
        out.push_back(buf);
    }
    return out;
}

// Walks by its own copy of the pointer, so the caller's list is untouched; a null list gives an
// empty vector.
inline std::vector<std::string> names_of(const nlist* l) {
    std::vector<std::string> out;
    for (; l; l = l->NEXT) out.push_back(l->STR1 ? l->STR1 : "(null)");
    return out;
}

// Keeps the store's order and any duplicates, so a comparison also checks the order.
inline std::vector<std::string> names_of(const style_store& styles) {
    std::vector<std::string> out;
    for (const style_entry& s : styles) out.push_back(s.name);
    return out;
}

}  // namespace walls_test
