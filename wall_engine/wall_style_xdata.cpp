/*
 * Turns the style fields of the wall tool's record into extended data and back. Components and
 * pouches are each one tagged group holding flat runs of six values, so the order of the g.add
 * calls and that of the reads must stay the same. Reading starts from a reset record and ends with
 * wall_style_complete, which brings the three lists into line.
 */
#include "wall_engine/wall_style.h"

#include "core/names.h"
#include "drawing/props.h"
#include "drawing/style_kind.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"

#include <string>

namespace {

void read_components(wall_tool_rec& rec, resbuf* xdata) {
    resbuf* cur = xgroup_first(xdata, WALL_STYLE_TAG_COMPONENTS);
    for (;;) {
        std::string name, reference;
        ads_point p;
        double height = 0.0;
        int follows = 0, priority = 0;
        // The loop ends only here, at the first value that cannot be read as the expected type; a
        // run that breaks off halfway adds nothing, while the components before it stay.
        if (!xcur_string(&cur, name) || !xcur_point(&cur, p) || !xcur_real(&cur, &height) ||
            !xcur_int(&cur, &follows) || !xcur_string(&cur, reference) || !xcur_int(&cur, &priority))
            break;
        name = wall_component_name(name);
        // The whole run is already consumed, so skipping it leaves the cursor at the next one.
        // Replacing goes by the cleaned name: "Brick-1" followed by "brick1" leaves one component,
        // with the second's values.
        if (name.empty()) continue;
        // Only "1" means the top of the wall.
        wall_list_replace(slot_of(rec.components), wall_component_new(name.c_str(), reference == "1" ? "1" : "0", follows,
                                                              priority, height, p[0], p[1], p[2]));
    }
}

void read_pouches(wall_tool_rec& rec, resbuf* xdata) {
    resbuf* cur = xgroup_first(xdata, WALL_STYLE_TAG_POUCHES);
    for (;;) {
        std::string name, pattern;
        int on = 0, auto_scale = 0;
        double auto_rotation = 0.0;
        ads_point p;
        if (!xcur_string(&cur, name) || !xcur_int(&cur, &on) || !xcur_string(&cur, pattern) ||
            !xcur_int(&cur, &auto_scale) || !xcur_real(&cur, &auto_rotation) || !xcur_point(&cur, p))
            break;
        // Names must be cleaned as in read_components, or wall_pouches_sync would find no
        // component for the pouche and drop it.
        name = wall_component_name(name);
        if (name.empty()) continue;
        wall_list_replace(slot_of(rec.pouches),
                          nlist_new(name.c_str(), pattern.c_str(), nullptr, on, auto_scale, auto_rotation, p, nullptr));
    }
}

}  // namespace

void wall_style_to_xdata(const wall_tool_rec& rec, const char* name, resbuf** out) {
    const char* app = xtag_default_app;
    std::string style = name ? name : "";
    downcase(style);
    *out = nullptr;
    xtag_set_string(out, STYLE_TAG_NAME, style.c_str(), app);
    xtag_set_string(out, STYLE_TAG_UNIT, wall_style_unit(rec).c_str(), app);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, rec.description.c_str(), app);
    xgroup_builder g;
    for (const nlist* c = rec.components.get(); c; c = c->NEXT) {
        g.add(xitem_text(1000, c->STR1));
        g.add(xitem_point(c->POINT));
        g.add(xitem_real(c->REAL));
        g.add(xitem_int(c->INT1));
        g.add(xitem_text(1000, c->STR2));
        g.add(xitem_int(c->INT2));
    }
    // Both groups share the builder, so the components have to be taken out before the first
    // pouche is added.
    xtag_put(out, WALL_STYLE_TAG_COMPONENTS, g.take(), app);
    for (const nlist* p = rec.pouches.get(); p; p = p->NEXT) {
        g.add(xitem_text(1000, p->STR1));
        g.add(xitem_int(p->INT1));
        g.add(xitem_text(1000, p->STR2));
        g.add(xitem_int(p->INT2));
        g.add(xitem_real(p->REAL));
        g.add(xitem_point(p->POINT));
    }
    xtag_put(out, WALL_STYLE_TAG_POUCHES, g.take(), app);
    props_to_xdata(out, STYLE_TAG_PROPS, rec.props.get());
}

void wall_style_from_xdata(wall_tool_rec& rec, resbuf* xdata) {
    // wall_styles_load decodes one style after another into the same record; without the reset a
    // style would inherit what its own data lacks from the one before.
    wall_style_reset(rec);
    std::string unit;
    if (xtag_get_string(xdata, STYLE_TAG_UNIT, unit, 1)) wall_style_set_unit(rec, unit.c_str());
    if (xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, rec.description, 0) &&
        rec.description.size() > wall_description_max)
        rec.description.resize(wall_description_max);
    read_components(rec, xdata);
    read_pouches(rec, xdata);
    props_from_xdata(xdata, STYLE_TAG_PROPS, slot_of(rec.props), 0);
    wall_style_complete(rec);
}
