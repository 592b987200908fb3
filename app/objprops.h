// The object properties dialog: a styled object's components (a PROPS list) in a list tile,
// with, for the chosen one, how its layer, colour, linetype and material are found and the
// pickers that change them.
#pragma once

#include "core/nlist.h"

// Marks in a component's POINT: X this one cannot use automatic layering, Z it is bound to the
// style rather than to the insert.
inline constexpr double props_no_autolayer_mark = 999.999;
inline constexpr double props_style_binding_mark = 777.777;

// Edits the list's nodes in place as the user works, whatever the end; text says what is being
// edited. The material texts come from mat_list and layer_mat_list, which the caller loaded
// (mat_load). 1 when the user closed the dialog with OK, else 0 (also for an empty list or a
// dialog that cannot be shown). Callers that must not keep changes on Cancel hand in a copy.
int object_props(const char* text, nlist* list);
// The same on a copy of *list, which takes the list's place only when the user closes with OK
// (the old list freed); on any other end *list stays as it was. 1 when it was replaced.
int object_props_edit(const char* text, nlist** list);
