/*
 * Builds, repairs and resets the style fields of the wall tool's record, where components, pouches
 * and PROPS are separate lists joined by component name. The component list decides:
 * wall_style_complete first makes sure it is not empty, then adds what the other two lists lack
 * and removes what matches no component. The unit is kept as a base unit's index in text, which
 * wall_style_set_unit writes and wall_style_unit reads back.
 */
#include "wall_engine/wall_style.h"

#include "core/names.h"
#include "core/settings.h"
#include "drawing/props.h"

#include <cstdlib>
#include <string_view>

using planx::settings;

namespace {

constexpr ads_point component_marks = {999.999, 0, 777.777};
constexpr ads_point assembly_marks = {0, 888.888, 666.666};

// The default component's offset and thickness in the drawing's unit system.
double metric_or(double metric, double imperial) { return settings().metric ? metric : imperial; }

nlist* assembly_node_new() {
    return props_node_new(wall_assembly_name, 0, "Walls", "WALLS", 1, "CONTINUOUS", "BYLAYER", wall_assembly_id,
                          assembly_marks);
}

// The component a PROPS entry belongs to: its name less a ":pouche" suffix.
std::string owner_of(const wall_tool_rec& rec, const char* entry) {
    std::string_view name = entry ? entry : "";
    const std::string& suffix = rec.pouche_suffix;
    // The suffix is compared without regard to case, and a name shorter than it is left whole;
    // with the suffix ":pouche", "wall:Pouche" gives "wall".
    if (name.size() >= suffix.size() && name_icmp(name.substr(name.size() - suffix.size()), suffix) == 0)
        name.remove_suffix(suffix.size());
    return std::string(name);
}

void set_marks(nlist* n, const ads_point marks) { ads_point_set(marks, n->POINT); }

}  // namespace

std::string wall_component_name(std::string_view text) {
    std::string lowered(text);
    downcase(lowered);
    std::string name;
    // Characters outside the set are dropped, not replaced, and do not count towards the limit:
    // "Brick-Veneer 01" becomes "brickvene". Different texts can therefore end as the same name.
    for (char c : lowered)
        if (name.size() < wall_component_name_max && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            name += c;
    return name;
}

nlist* wall_component_new(const char* name, const char* reference, int follows_top, int priority, double height,
                          double offset, double thickness, double elevation) {
    const ads_point p = {offset, thickness, elevation};
    return nlist_new(name, reference, nullptr, follows_top, priority, height, p, nullptr);
}

nlist* wall_pouche_new(const char* name) {
    // Scale 1, rotation 0, solid fill. With the arguments below (not pouched, automatic scale and
    // rotation) these are the values wall_style_reset puts in the pouche edit fields, so the two
    // have to change together.
    const ads_point p = {1.0, 0.0, 1.0};
    return nlist_new(name, "", nullptr, 0, 1, 1.0, p, nullptr);
}

nlist* wall_props_node_new(const char* name) {
    return props_node_new(name, 1, "NONE", "0", 7, "CONTINUOUS", "NONE", 0, component_marks);
}

void wall_list_replace(nlist** list, nlist* node) {
    // Deleting first keeps one node per name, so of two entries with the same name the later one
    // stays.
    nlist_delete_str1(list, node->STR1, nullptr, nullptr, 0);
    nlist_insert(list, node, NLIST_STR1_UP);
}

std::string wall_style_unit(const wall_tool_rec& rec) {
    const nlist* unit = nlist_find_index(settings().baseunits.get(), std::atoi(rec.unit_pos.c_str()));
    return unit && unit->STR2 ? unit->STR2 : "in";
}

void wall_style_set_unit(wall_tool_rec& rec, const char* abbreviation) {
    const nlist* unit = find_baseunit(abbreviation, 1);
    // When no base unit is found the record keeps the unit it had.
    if (!unit) return;
    rec.unit_pos = std::to_string(unit->INDEX);
    rec.units_mode = unit->INT2;
}

void wall_style_reset(wall_tool_rec& rec) {
    wall_style_set_unit(rec, settings().metric ? "mm" : "in");
    rec.description.clear();
    rec.components.reset();
    rec.pouches.reset();
    rec.props.reset();
    rec.comp_selection = "0";
    rec.comp_name = rec.default_comp;
    // The offset is half the thickness, negated, which centres the default component on the
    // baseline: -150 with 300 spans -150 to 150, and -2.75 with 5.5 spans -2.75 to 2.75.
    // wall_style_ensure_default repeats these numbers for the component it makes.
    rec.comp_eb[WALL_EB_OFFSET].value = metric_or(-150, -2.75);
    rec.comp_eb[WALL_EB_THICKNESS].value = metric_or(300, 5.5);
    rec.comp_eb[WALL_EB_ELEVATION].value = 0.0;
    rec.comp_eb[WALL_EB_HEIGHT].value = 0.0;
    rec.comp_follows_top = 1;
    rec.comp_from_top = 0;
    rec.priority_eb[0].value = wall_priority_default;
    rec.pouche_on = 0;
    rec.pouche_solid = 1;
    rec.pouche_auto_scale = 1;
    rec.pouche_auto_rotation = 1;
    rec.pouche_eb[WALL_EB_SCALE].value = 1.0;
    rec.pouche_eb[WALL_EB_ROTATION].value = 0.0;
}

void wall_style_ensure_default(wall_tool_rec& rec) {
    const char* name = rec.default_comp.c_str();
    if (!rec.components.get()) {
        nlist_insert(slot_of(rec.components),
                     wall_component_new(name, "0", 1, wall_priority_default, 0.0, metric_or(-150, -2.75),
                                        metric_or(300, 5.5), 0.0),
                     NLIST_STR1_UP);
        // Without components the old entries have no owner, so PROPS and pouches both start again.
        // This drops "*ASSEMBLY*" too, which the last step then puts back with its defaults.
        rec.props.reset();
        nlist_insert(slot_of(rec.props), wall_props_node_new(name), NLIST_STR1_UP);
        nlist_insert(slot_of(rec.props), wall_props_node_new((rec.default_comp + rec.pouche_suffix).c_str()), NLIST_STR1_UP);
        rec.pouches.reset();
        nlist_insert(slot_of(rec.pouches), wall_pouche_new(name), NLIST_STR1_UP);
    } else if (!rec.pouches.get()) {
        nlist_insert(slot_of(rec.pouches), wall_pouche_new(name), NLIST_STR1_UP);
    }
    if (nlist* assembly = nlist_find_str(rec.props.get(), wall_assembly_name, 1)) assembly->REAL = wall_assembly_id;
    else nlist_insert(slot_of(rec.props), assembly_node_new(), NLIST_STR1_UP);
}

void wall_style_props_sync(wall_tool_rec& rec) {
    for (const nlist* c = rec.components.get(); c; c = c->NEXT) {
        const std::string pouche = std::string(c->STR1) + rec.pouche_suffix;
        for (const std::string& entry : {std::string(c->STR1), pouche})
            if (!nlist_find_str(rec.props.get(), entry.c_str(), 1))
                nlist_insert(slot_of(rec.props), wall_props_node_new(entry.c_str()), NLIST_STR1_UP);
    }
    for (nlist* n = rec.props.get(); n;) {
        nlist* next = n->NEXT;
        // Tested before the component lookup, because the assembly entry names no component and
        // would otherwise be deleted.
        if (name_icmp(n->STR1 ? n->STR1 : "", wall_assembly_name) == 0) {
            n->REAL = wall_assembly_id;
            set_marks(n, assembly_marks);
        } else if (nlist_find_str(rec.components.get(), owner_of(rec, n->STR1).c_str(), 1)) {
            set_marks(n, component_marks);
        } else {
            nlist_delete_node(slot_of(rec.props), n, nullptr, nullptr, 0);
        }
        n = next;
    }
}

void wall_pouches_sync(wall_tool_rec& rec) {
    for (const nlist* c = rec.components.get(); c; c = c->NEXT)
        if (!nlist_find_str(rec.pouches.get(), c->STR1, 1)) nlist_insert(slot_of(rec.pouches), wall_pouche_new(c->STR1), NLIST_STR1_UP);
    for (nlist* p = rec.pouches.get(); p;) {
        // Read before p can be deleted, as the walk could not go on from a freed node.
        nlist* next = p->NEXT;
        if (!nlist_find_str(rec.components.get(), p->STR1, 1)) nlist_delete_node(slot_of(rec.pouches), p, nullptr, nullptr, 0);
        p = next;
    }
}

void wall_style_complete(wall_tool_rec& rec) {
    // Has to come first: with no components, the two syncs would find no owner for the pouches and
    // PROPS entries and delete them all except the assembly.
    wall_style_ensure_default(rec);
    wall_style_props_sync(rec);
    wall_pouches_sync(rec);
}
