/*
 * Converts each loaded style into the form the engine draws from. wall_styles_load decodes a style
 * into the record, and style_node_of copies the record into a node, scaling component lengths to
 * drawing units and moving the resolved PROPS entries into their component or pouche.
 * wall_style_find then hands out pointers into that list, which hold until the list is freed or
 * loaded again.
 */
#include "wall_engine/wall_styles.h"

#include "core/dlg.h"
#include "core/names.h"
#include "core/settings.h"
#include "drawing/al_props.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "wall_engine/wall_tool.h"

#include <cmath>

using planx::settings;

namespace {

constexpr std::size_t pattern_max = 50;

// The resolved PROPS entry of that name, taken out of the list.
nlist_owner take_props(nlist** resolved, const std::string& name) {
    // Unlinking hands the entry to the caller, so it is not freed with the rest of props_resolved,
    // and each entry can be taken only once.
    return nlist_owner(nlist_unlink_str1(resolved, name.c_str(), nullptr, nullptr, 0));
}

std::unique_ptr<wall_pouche> pouche_of(wall_tool_rec& rec, const nlist* entry, const std::string& component) {
    auto p = std::make_unique<wall_pouche>();
    p->on = entry->INT1;
    // Truncated, so 1.0 gives 1 and 0.9 gives 0.
    p->solid = static_cast<int>(std::trunc(entry->POINT[2]));
    p->auto_scale = entry->INT2;
    p->auto_rotation = static_cast<int>(std::trunc(entry->REAL));
    p->pattern = entry->STR2 ? entry->STR2 : "";
    if (p->pattern.size() > pattern_max) p->pattern.resize(pattern_max);
    p->scale = entry->POINT[0];
    p->rotation = entry->POINT[1];
    p->props = take_props(slot_of(rec.props_resolved), component + rec.pouche_suffix);
    return p;
}

std::unique_ptr<wall_style_node> style_node_of(wall_tool_rec& rec, const char* name) {
    auto node = std::make_unique<wall_style_node>();
    node->name = name ? name : "";
    const std::string from = wall_style_unit(rec), to = unit_base();
    // The number of drawing units in one style unit. A millimetre style in a centimetre drawing
    // gets 0.1: thickness 300 becomes a half of 15, and offset -150 becomes -15.
    double factor = 1.0;
    if (from != to) {
        unit_convert(from.c_str(), to.c_str(), 1.0, &factor);
        if (settings().spy)
            ads_printf("%s", ("\nSPY: Converting style \"" + node->name + "\" values from \"" + from + "\" to \"" +
                              to + "\" ...")
                                 .c_str());
    }
    // Resolving works on a copy, so the record's own PROPS stay as the style has them.
    rec.props_resolved.reset(nlist_copy(rec.props.get()));
    props_resolve_all(rec.props_resolved.get());
    for (const nlist* c = rec.components.get(); c; c = c->NEXT) {
        auto comp = std::make_unique<wall_comp>();
        comp->name = c->STR1 ? c->STR1 : "";
        comp->from_top = c->STR2 && std::string(c->STR2) == "1";
        comp->follows_top = c->INT1;
        comp->priority = c->INT2;
        comp->height = c->REAL * factor;
        comp->offset = c->POINT[0] * factor;
        comp->half = c->POINT[1] / 2 * factor;
        comp->elevation = c->POINT[2] * factor;
        comp->props = take_props(slot_of(rec.props_resolved), comp->name);
        if (const nlist* entry = nlist_find_str(rec.pouches.get(), comp->name.c_str(), 1))
            comp->pouche = pouche_of(rec, entry, comp->name);
        node->components.push_back(std::move(comp));
    }
    rec.props_resolved.reset();
    return node;
}

}  // namespace

int wall_styles_load(wall_tool_rec& rec, wall_style_list& out) {
    wall_styles_free(out);
    style_ensure_standard(rec);
    for (const style_entry& s : rec.styles) {
        // Overwrites the record's style fields on each pass; after the loop they hold the last
        // style of rec.styles, whatever was there before.
        wall_style_from_xdata(rec, s.xdata.get());
        out.insert(out.begin(), style_node_of(rec, s.name.c_str()));
    }
    return 1;
}

void wall_styles_free(wall_style_list& list) { list.clear(); }

const wall_style_node* wall_style_find(const wall_style_list& list, const std::string& name) {
    const std::string& wanted = name.empty() ? wall_current_style : name;
    const wall_style_node* standard = nullptr;
    for (const auto& s : list) {
        if (name_icmp(s->name, wanted) == 0) return s.get();
        // Remembered in the same pass, but returned only once the whole list has failed to give
        // the wanted name.
        if (!standard && name_icmp(s->name, "standard") == 0) standard = s.get();
    }
    if (standard) return standard;
    return list.empty() ? nullptr : list.front().get();
}
