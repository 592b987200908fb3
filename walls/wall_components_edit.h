// The component editing of the wall styles dialog: the component list in its order (priority,
// then name), the edit fields loaded from the selected components, shown, and applied back to
// them, and adding and deleting components with their layer properties and pouches.
#pragma once

#include "adsdlg.h"
#include "wall_engine/wall_tool.h"

#include <optional>
#include <string>
#include <vector>

// The selected list positions of the record's selection text.
std::vector<int> wall_selected_positions(const wall_tool_rec& rec);
// The components re-ordered by priority, then name (case-insensitive), positions renumbered.
void wall_components_sort(wall_tool_rec& rec);
// list2 refilled in that order; its value the position of the named component, else the
// record's selection.
void wall_components_list_fill(ads_hdlg dlg, wall_tool_rec& rec, const char* name);
// One line of list2: name, edge offset, thickness, elevation, reference, height, priority.
std::string wall_component_list_line(const wall_tool_rec& rec, const nlist* component);

// The edit fields of a new component.
void wall_component_edit_clear(wall_tool_rec& rec);
// The edit fields from the selected components, with their varies marks.
void wall_components_edit_load(wall_tool_rec& rec);
void wall_component_edit_show(ads_hdlg dlg, wall_tool_rec& rec);
void wall_component_buttons_mode(ads_hdlg dlg, const wall_tool_rec& rec);

// What an edit gives the selected components; each value is optional.
struct wall_component_edit {
    std::optional<std::string> name;
    std::optional<double> offset, thickness, elevation, height;
    std::optional<int> follows_top;
    std::optional<std::string> reference;
    std::optional<int> priority;
};
// The edit of one of the four values (edge offset, thickness, elevation, height); a height of its
// own stops the components following the wall's top.
wall_component_edit wall_component_value_edit(wall_tool_rec& rec, int box, double value);
// Applies the edit to every selected component (a new name renames its PROPS entries and its
// pouche), marks the style changed, refills list2 and keeps the same components selected.
void wall_components_apply_edit(ads_hdlg dlg, wall_tool_rec& rec, const wall_component_edit& edit);
// The same on the record alone (the dialog closed for a pick), the selection kept.
void wall_components_apply_to_record(wall_tool_rec& rec, const wall_component_edit& edit);

// The name checks of edit2; with rename the selected components take the accepted name.
int wall_component_name_check(ads_hdlg dlg, wall_tool_rec& rec, const char* text, int rename);
// button2 and button3.
void wall_component_add(ads_hdlg dlg, wall_tool_rec& rec);
void wall_components_delete(wall_tool_rec& rec);
