// The current wall style drawn as a schematic cross-section in image1 of the wall dialogs: one
// outline per component by edge offset, thickness, elevation and height, with marks for the
// bottom (B) and top (T) of the wall and for the baseline. The preview mode of the record (0, 1,
// 2) stretches the drawing to fill the tile.
#pragma once

#include "adsdlg.h"
#include "wall_engine/wall_tool.h"

#include <vector>

void wall_section_preview(ads_hdlg dlg, const wall_tool_rec& rec);
// The components in the order the dialogs list them and colour them: by priority, then by name.
std::vector<const nlist*> wall_components_in_list_order(const nlist* components);
