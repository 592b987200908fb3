// C:NRV_PLANX_EDGEOFF and C:NRV_PLANX_EDGEON: single edges of 3D faces and polyface-mesh faces
// hidden and shown again, picked in the plane of the view (the UCS is the view's while they run).
#pragma once

#include "ads.h"
#include "drawing/ent.h"

int cmd_edgeoff();
int cmd_edgeon();

// SPLFRAME 0 (with a note) so that hidden edges stay hidden; it is not set back.
void edge_splframe_off();

// The face's edges at the pick point (view UCS) hidden (show 0) or shown: 1 and count raised by
// the edges changed, 0 when none changed.
int edge_face_toggle(ent_3dface& face, const ads_point pick, int show, int* count);
// The same for a polyface face record, by the sign of its corner numbers; owner receives the
// mesh. -1 when the face's corners cannot be found (the notice is printed).
int edge_pface_toggle(ent_vertex& face, const ads_point pick, int show, int* count, ent_polyline& owner);

// The face written with every edge visible and its hidden edges drawn highlighted; the record
// keeps its own flags. all_visible is set when it has no hidden edge (nothing is written). 1, or
// 0 when the write fails.
int edge_face_show_hidden(ent_3dface& face, int* all_visible);
int edge_pface_show_hidden(ent_vertex& face, ent_polyline& owner, int* all_visible);
