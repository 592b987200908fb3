// New walls: baselines made from LINEs, ARCs and CIRCLEs or drawn point by point, each drawn at
// once with the walls it meets regenerated afterwards; and the generate step that chooses between
// the two.
#pragma once

#include "ads.h"

#include <string>
#include <vector>

// The wall layer of the current style (its "*ASSEMBLY*" entry resolved through automatic
// layering) and the baseline layer derived from it, which is made when missing. 0 after the alert
// when the baseline layer is locked.
int wall_layers_resolve(std::string& wall_layer, std::string& baseline_layer);
// The selected LINEs, ARCs and CIRCLEs turned into baselines (ARCs and CIRCLEs in wallres pieces
// per turn) in the current group; the originals are erased. new_set receives the new baselines
// (a new set the caller frees). 1, or 0 when the layers or the group cannot be had.
int baselines_from_entities(const ads_name set, ads_name new_set);
// The tool's default records put at the end of each new baseline's entity list.
void baselines_attach_records(const std::vector<std::string>& handles);
// Baselines from the entities, then their walls; the walls they meet regenerated (wallauto). 1/0.
int walls_generate(const ads_name set);
// The polyline-like drawing of walls with Height, Undo and Close. 1, or 0 on a failure.
int walls_draw_interactive();
// Asks the starting and ending height into the tool record. 0 when either is cancelled.
int walls_prompt_heights();
// "Select baselines to generate walls or RETURN to draw walls. ": generate or draw. -2.
int walls_add_select();
// The same with a given set and no prompt. 1.
int walls_add_from_set(const ads_name set);
