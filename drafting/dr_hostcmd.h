// What the drafting tools that drive the host's own commands share: one request sent and a
// refusal reported under the command's name, the entity under a picked point, the direction of an
// object at a point, and the temporary circle that serves TRIM as its cutting edge.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <vector>

// Sends the request (released here); a refusal is reported as -2000 with the name. 1 or 0.
int dr_send(resbuf* request, const char* name);
// The drawing's last entity; 1 or 0.
int dr_last(ads_name out);
// Snaps the point to the nearest object and takes the first object there. 1 with both; 0 after
// "No object was found.".
int dr_object_at(const ads_point pick, ads_point snapped, ads_name object);
// The direction (UCS radians) of the object at P: along the tangent for a circle or an arc, else
// from the object's end nearest P to P.
double dr_object_direction(const ads_name object, const ads_point p);
// A CIRCLE (UCS centre) with the header's properties, or the current ones when header is null.
int dr_circle(const ads_point centre, double radius, const ent_header* header, ads_name out);
// One object picked at a point, as TRIM and STRETCH take it.
struct dr_pick {
    ads_name ent;
    ads_point at;
};
// TRIM with the one cutting edge and the objects picked at their points. 1 or 0 (reported).
int dr_trim(const ads_name edge, const std::vector<dr_pick>& objects);
// The automatic-layering group's layer, colour and linetype made current (popped by cmd_exit).
void dr_group_current(int group_tag, const char* description);
