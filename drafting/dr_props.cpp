/*
 * Looks up drafting settings: a layering group resolved into an entity header, and the text line
 * step.
 */
#include "drafting/dr_props.h"

#include "core/defdb.h"
#include "drawing/al_resolve.h"

#include <string>

void dr_resolve(int group_tag, const char* description, ent_header& h) {
    std::string group, layer, ltype, material;
    int color = 256;
    al_group(group_tag, group);
    al_resolve(description, group.c_str(), layer, &color, ltype, material);
    ent_set_text(h.layer, layer.c_str());
    ent_set_text(h.ltype, ltype.c_str());
    h.color = color;
}

double dr_line_spacing() {
    constexpr int line_spacing_tag = 1023;
    // Stands when the lookup stores nothing: text 3 high then steps about 5.
    double s = 1.66667;
    defdb_real(line_spacing_tag, &s, 0);
    return s;
}
