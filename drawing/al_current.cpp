#include "drawing/al_current.h"

#include "core/varstack.h"
#include "drawing/al_resolve.h"

std::string al_color_text(int color) {
    // The host takes CECOLOR as text; the numbers 256 and 0 are not its words for these two.
    if (color == 256) return "BYLAYER";
    if (color == 0) return "BYBLOCK";
    return std::to_string(color);
}

void al_put_current(const char* layer, const char* ltype, int color) {
    var_push_str("clayer", layer);
    var_push_str("celtype", ltype);
    var_push_str("cecolor", al_color_text(color).c_str());
}

void al_set_current(const char* description, const char* group) {
    std::string layer, ltype, material;
    int color = 256;
    al_resolve(description, group, layer, &color, ltype, material);
    al_put_current(layer.c_str(), ltype.c_str(), color);
}

void al_pop_current() {
    var_pop("clayer");
    var_pop("celtype");
    var_pop("cecolor");
}
