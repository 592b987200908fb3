// Whether the current level still exists in the current multilevel template.
#pragma once

// 1 when the level named by multilvl_level_format (applied to an empty name) is a LEVEL of the
// current template; otherwise the user is told why, the level format is emptied and 0.
int multilvl_check_level();
