// Picking the plane a projected roof dies into or walls are projected to: a 3DFACE, a face of a
// polyface mesh (a wall's, say) or a face of a roof, shown and confirmed; a roof's faces can be
// cycled through by component until the right one is found.
#pragma once

#include "roofs/roof_record.h"

#include <string>

// component: the roof faces asked for (ROOF_EXTERIOR or ROOF_INTERIOR); a picked roof face of
// another component gives the asked one with the same face code. 1 with the plane's points
// (current UCS) and, for a roof face, the roof's handle and the face code (left untouched
// otherwise); 0 when nothing is picked or the prompt is cancelled.
int roof_pick_plane(const char* prompt, std::string& roof_handle, int& face_code, roof_quad& points, int component);
// 1 a face was chosen, -1 the user left the cycling (pick again), 0 failure.
int roof_face_cycle(const ads_name roof, const ads_name skip, int& face_code, roof_quad& points, int component);
// The next face record of the component after the cursor (which advances): 1, -1 at the end of
// the mesh, 0 on failure.
int roof_next_face(ads_name cursor, const ads_name skip, int& face_code, roof_quad& points, int component);
