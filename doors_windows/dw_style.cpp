/*
 * Builds the default component list of a style and moves its heading fields to and from xdata.
 */
#include "doors_windows/dw_style.h"

#include "drawing/props.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"

// The node whose id equals main_id gets marks 0.0, 888.888, 666.666; the others get 999.999, 0.0,
// 777.777. Nodes are sorted by name, so the order of components does not matter.
void dw_default_props(nlist_ptr& props, std::span<const dw_component> components, double main_id) {
    props.reset();
    for (const dw_component& c : components) {
        const bool main = c.id == main_id;
        const ads_real marks[3] = {main ? 0.0 : 999.999, main ? 888.888 : 0.0, main ? 666.666 : 777.777};
        nlist_insert(slot_of(props),
                     props_node_new(c.name, c.mode, c.group, "0", c.color, "CONTINUOUS", "BYLAYER", c.id, marks),
                     NLIST_STR1_UP);
    }
}

// *out is overwritten without being freed, so it must not hold a list still needed. A null name is
// stored as "".
void dw_style_head_to_xdata(resbuf** out, const char* name, const std::string& unit, const std::string& description) {
    const char* app = xtag_default_app;
    *out = nullptr;
    xtag_set_string(out, STYLE_TAG_NAME, name ? name : "", app);
    xtag_set_string(out, STYLE_TAG_UNIT, unit.c_str(), app);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, description.c_str(), app);
}

void dw_style_description_from_xdata(resbuf* xdata, std::string& description, std::size_t max) {
    if (xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, description, 0) && description.size() > max)
        description.resize(max);
}
