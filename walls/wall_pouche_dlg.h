// The pouches of the style being edited (wall_comp_pouche): for each component whether it is
// filled in plan, solid or with a hatch pattern, and the hatch's scale and rotation, fixed or
// automatic. The caller keeps a copy of the pouche list and puts it back on Cancel.
#pragma once

// 1 on OK; 0 on Cancel, without pouches or when the dialog cannot be opened.
int wall_pouche_dialog();
